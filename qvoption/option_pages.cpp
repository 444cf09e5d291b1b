// The logic of the option pages other than the bet patterns.
#include "qvoption/option_pages.h"

#include "qvdial/qvdial.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstring>

namespace qv::option {

// strnlen stops at size, so a field filled to its last byte without a terminator is still read
// within its bounds.
std::string field_string(const char *field, std::size_t size) { return std::string(field, strnlen(field, size)); }

void put_field_string(char *field, std::size_t size, std::string_view text)
{
    // Clearing first keeps the tail of a longer old value out of the saved block: "abc" in a field
    // of 5 leaves two zero bytes.
    std::memset(field, 0, size);
    cp932_copy(field, size, text);
}

// ---- Prediction marks -----------------------------------------------------------

namespace {
// Each preset is five two-byte characters, 10 bytes in CP932. load() and save() depend on that
// length.
constexpr std::string_view kPresets[kMarkPresets] = {"◎○▲△×", "◎○▲△△", "◎○×△△"};
constexpr std::string_view kSymbols[kMarkSymbols] = {"  ", "×", "注", "？", "☆", "★", "※", "♪"};
constexpr int kFirstOtherPlace = 6;
constexpr int kLastChoosablePlace = 9;

// Places count from 1 and take two bytes each, so place 6 starts at byte 10, right after the
// preset.
char *place(char *field, int p) { return field + (p - 1) * 2; }
const char *place(const char *field, int p) { return field + (p - 1) * 2; }
} // namespace

std::string_view mark_preset(int index) { return kPresets[std::clamp(index, 0, kMarkPresets - 1)]; }
std::string_view mark_symbol(int index) { return kSymbols[std::clamp(index, 0, kMarkSymbols - 1)]; }

void MarksPage::load(const char *field)
{
    std::string_view head(field, 10);
    // A head that matches none of the presets is shown as preset 0, and the next save() writes
    // that preset over it.
    preset = head == kPresets[1] ? 1 : head == kPresets[2] ? 2 : 0;
    symbol = 0;
    std::string_view sixth(place(field, kFirstOtherPlace), 2);
    // Index 0, the blanks, is left out of the search. An unknown mark in place 6 also leaves
    // symbol at 0, so "other" reads as off.
    for (int i = 1; i < kMarkSymbols; ++i)
        if (sixth == kSymbols[i])
            symbol = i;
    other = symbol != 0;
    last_place = kFirstOtherPlace;
    // Counts the unbroken run of the same symbol from place 6. With ☆ in places 6 to 8 and blanks
    // in 9, last_place becomes 8.
    for (int p = kFirstOtherPlace + 1; p <= kLastChoosablePlace; ++p) {
        if (std::string_view(place(field, p), 2) != kSymbols[symbol])
            break;
        last_place = p;
    }
}

void MarksPage::set_other(bool on)
{
    other = on;
    if (!on)
        symbol = 0;
}

void MarksPage::save(char *field) const
{
    // preset and symbol index the tables directly here, without the clamping of mark_preset() and
    // mark_symbol(), so they must be in range.
    std::memcpy(field, kPresets[preset].data(), 10);
    // With "other" off the last place is 5, so the loop writes blanks to all of places 6 to 28.
    // With it on and last_place 8, places 6 to 8 get the symbol and 9 to 28 blanks.
    int last = other ? std::clamp(last_place, kFirstOtherPlace, kLastChoosablePlace) : kFirstOtherPlace - 1;
    for (int p = kFirstOtherPlace; p <= kMarkedPlaces; ++p)
        std::memcpy(place(field, p), (p <= last ? kSymbols[symbol] : kSymbols[0]).data(), 2);
}

// ---- Search years ---------------------------------------------------------------

SearchYearsPage::SearchYearsPage(int first_year, int last_year, const int (&years)[4])
    : first_(first_year), last_(last_year)
{
    std::copy(std::begin(years), std::end(years), years_);
}

std::vector<int> SearchYearsPage::items() const
{
    std::vector<int> out;
    // A first year of 0 or less means there are no years, and the list stays empty.
    for (int y = last_; y >= first_ && first_ > 0; --y)
        out.push_back(y);
    return out;
}

int SearchYearsPage::index(int kind) const
{
    int y = years_[kind];
    // The list runs backwards, so the index is the distance from the last year: with 2020 to 2024,
    // the year 2022 has index 2. choose() reverses this.
    return first_ > 0 && y >= first_ && y <= last_ ? last_ - y : -1;
}

void SearchYearsPage::choose(int kind, int index)
{
    // An index of -1 changes nothing, so a year outside the list is kept until the user picks
    // another.
    if (index >= 0 && index <= last_ - first_)
        years_[kind] = last_ - index;
}

// ---- Mail -----------------------------------------------------------------------

void MailPage::open(const _tagOPMAILREC &block, int use_res_detail)
{
    address = field_string(block.MAILADDR, sizeof block.MAILADDR);
    server = field_string(block.SMTPSERVER, sizeof block.SMTPSERVER);
    from = field_string(block.FROM, sizeof block.FROM);
    add_from = block.ADDFROM != 0;
    add_subject = block.ADDSUBJECT != 0;
    split = block.SPLITBYTE != 0;
    split_bytes = split ? block.SPLITBYTE : 0;
    end_send = block.ENDOFSEND != 0;
    dial = block.SBEFDIAL != 0;
    hang_up = block.SAFDCONNECT != 0;
    detailed = use_res_detail != 0;
    dupname_ = field_string(block.DUPNAME, sizeof block.DUPNAME);
    // The first exchange applies the saving rule of dial-up off.
    if (!dial) {
        // This comes before the phonebook lookup, so with dial-up off no earlier name is searched
        // for.
        dupname_.clear();
        hang_up = false;
    }

    entries.clear();
    selected = -1;
    // The first call asks only for the number of entries; the second fills a block of that size.
    int count = QV_GetDialupName(nullptr, 0);
    if (count > 0) {
        Block rows = Block::alloc(sizeof(DIALUPNAMEREC), count);
        auto *names = static_cast<DIALUPNAMEREC *>(rows.get());
        // If the second call reports another count than the first, the rows are not used and the
        // entries stay empty.
        if (rows && QV_GetDialupName(names, count) == count && rows.count() == count) {
            for (int i = 0; i < count; ++i)
                entries.push_back(field_string(names[i].szEntryName, sizeof names[i].szEntryName));
            // A saved name that is no longer in the phonebook leaves selected at -1 while dial-up
            // is on; with dial-up off the first entry is preselected.
            auto same = std::find(entries.begin(), entries.end(), dupname_);
            if (same != entries.end())
                selected = static_cast<int>(same - entries.begin());
            else if (!dial)
                selected = 0;
        }
    }
    if (!split)
        split_bytes = 0;
    dial_check_enabled_ = !entries.empty();
}

void MailPage::save(_tagOPMAILREC &block, int &use_res_detail)
{
    put_field_string(block.MAILADDR, sizeof block.MAILADDR, address);
    put_field_string(block.SMTPSERVER, sizeof block.SMTPSERVER, server);
    put_field_string(block.FROM, sizeof block.FROM, from);
    // 0 stands for no splitting, and open() reads it back that way.
    block.SPLITBYTE = split ? split_bytes : 0;
    block.ADDSUBJECT = add_subject;
    block.ADDFROM = add_from;
    block.SBEFDIAL = dial;
    block.SAFDCONNECT = hang_up;
    // The end-of-sending flag is stored only together with an address.
    block.ENDOFSEND = !address.empty() && end_send;
    if (selected < 0 || selected >= static_cast<int>(entries.size())) {
        dial_check_enabled_ = false;
        // With no entry chosen, the name read by open() is written back, so a missing phonebook
        // does not erase the setting.
        put_field_string(block.DUPNAME, sizeof block.DUPNAME, dupname_);
    } else if (dial) {
        put_field_string(block.DUPNAME, sizeof block.DUPNAME, entries[static_cast<std::size_t>(selected)]);
    } else {
        // With dial-up off the name and the hang-up are cleared, whatever the list and the check
        // show.
        put_field_string(block.DUPNAME, sizeof block.DUPNAME, "");
        block.SAFDCONNECT = 0;
    }
    use_res_detail = detailed;
}

} // namespace qv::option
