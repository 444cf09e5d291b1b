// The import of an earlier installation's data: the entries' lines and their
// registration.
#include "qvoption/import.h"

#include "qvoption/import_texts.h"
#include "qvoption/option_records.h"

#include "qvbase/qvbase.h"

#include <algorithm>
#include <cstring>

namespace qv::option {

namespace {

using bt = qv::base::rec::buyticketrec;
using mr = qv::base::rec::memorec;
using hj = qv::base::rec::checkhjrec;
using hr = qv::base::rec::qvbumarec;
using jr = qv::base::rec::jockeyrec;
using rec::datefield;
using rec::oldtheoryentry;
using rec::ticketbet;

// Lists the entries of an earlier installation and stores the chosen ones through the qvbase
// services. open() reads the raw records into blocks_ and builds one line and one selection flag
// for each, so a row number means the same entry in blocks_, lines_ and selected_. The selection
// calls change the flags and recompute any_, which enables the buttons. ok() gathers the flagged
// rows in ascending order and hands them to the registration for the kind, which goes back to the
// raw records through entry(). open() therefore has to come first.
constexpr int kTheoryLimit = 999; // stored theories the store may hold before one more

// The race code of an older ticket, whose race field holds a meeting key:
// its place, the ticket's date and its race number.
std::string ticket_race_code(ConstRecord t)
{
    // The older ticket's race field is viewed as a meeting key. The fields are joined as raw bytes
    // in the order place, date, race, without conversion, and the same code serves both to find
    // stored tickets and to fill the new one.
    ConstRecord key = t.inner<MeetingKey>(bt::RACECD);
    return std::string(key.bytes(MeetingKey::PLACE)) + std::string(t.bytes(bt::DATE)) +
           std::string(key.bytes(MeetingKey::RACE));
}

// Two tickets of one race that share these are the same ticket.
bool same_bet(ConstRecord a, ConstRecord b) { return a.bytes(ticketbet::BET) == b.bytes(ticketbet::BET); }

std::string place_name(int code)
{
    // Zeroed, so a lookup that writes nothing gives an empty name.
    char name[64] = {};
    get_ncode2val(5, code, name, sizeof name);
    return name;
}

std::string ticket_line(ConstRecord t)
{
    ConstRecord date = t.inner<datefield>(bt::DATE);
    ConstRecord key = t.inner<MeetingKey>(bt::RACECD);
    // The amount is held in hundreds of yen: a stored 5 is shown as 500.
    return ImportTexts::ticket_line(date.number(datefield::YEAR), date.number(datefield::MONTH),
                                    date.number(datefield::DAY), key.number(MeetingKey::KAI),
                                    place_name(key.number(MeetingKey::PLACE)), key.number(MeetingKey::KAISAI),
                                    key.number(MeetingKey::RACE), t.byte(bt::TYPE), t.number(bt::NUM1),
                                    t.number(bt::NUM2), t.number(bt::AMOUNT) * 100);
}

// The entry holds only a kind and a code, so the name is looked up in the present data; a code
// without a record still gets a line, which keeps the rows in step with the entries.
std::string watch_line(ConstRecord e)
{
    std::string code = e.text(hj::CODE);
    char kind = e.byte(hj::KIND);
    if (kind == '1') {
        // A horse must match exactly one record, while a jockey lookup below takes the first of
        // several.
        Block horse(get_uma2code(code.c_str()));
        if (horse && horse.count() == 1)
            return ConstRecord(horse.record(0)).text(hr::KBAMEI);
        return std::string(ImportTexts::no_record());
    }
    if (kind == '2') {
        Block jockey(get_jockey2code(code.c_str()));
        if (jockey && jockey.count() >= 1)
            return ConstRecord(jockey.record(0)).text(jr::KISYU);
        return std::string(ImportTexts::no_record());
    }
    return std::string(ImportTexts::unknown_kind());
}

} // namespace

std::string folder_of(std::string_view path)
{
    // "C:\pat\x.exe" gives "C:\pat\", and "x.exe" gives an empty text.
    std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

// ---- The selection ----------------------------------------------------------------

ImportSelection::ImportSelection(ImportKind kind, std::string folder) : kind_(kind), folder_(std::move(folder))
{
    // The test for an empty folder also guards back(), which needs at least one character.
    if (folder_.empty() || (folder_.back() != '\\' && folder_.back() != '/'))
        folder_ += '\\';
}

// Lines are appended, so a second call on the same object would list the entries twice.
std::string ImportSelection::open()
{
    std::string data = data_folder();
    switch (kind_) {
    case ImportKind::Theories: blocks_[0].reset(get_theory_old_all(data.c_str())); break;
    case ImportKind::Memos:
        blocks_[0].reset(get_memo_old_all((data + "memo\\").c_str()));
        blocks_[1].reset(get_memo_all((data + "memo2\\").c_str()));
        // Memos come from two folders and both reads must succeed: this block is checked here, the
        // older one after the switch. A null block is a failed search, a block with no records an
        // empty folder.
        if (!blocks_[1])
            return std::string(ImportTexts::search_failed());
        break;
    case ImportKind::Tickets: blocks_[0].reset(get_old_buyticket(data.c_str())); break;
    case ImportKind::Watch: blocks_[0].reset(get_checkhj_old_all(data.c_str())); break;
    }
    if (!blocks_[0])
        return std::string(ImportTexts::search_failed());
    // Only memos fill the second block; for the other kinds the rows are those of the first.
    int rows = blocks_[0].count() + blocks_[1].count();
    if (rows == 0)
        return std::string(ImportTexts::nothing_found());
    for (int i = 0; i < rows; ++i) {
        ConstRecord e(entry(i));
        switch (kind_) {
        case ImportKind::Theories: {
            std::string name(e.terminated(oldtheoryentry::TITLE));
            // Cuts the trailing blanks: in "ABC  " the last other character is at 2, so 3 are
            // kept. A title of blanks only gives npos + 1, which is 0, and an empty line.
            lines_.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
            break;
        }
        case ImportKind::Memos:
            lines_.push_back(std::string(ImportTexts::memo_mark(e.byte(mr::KIND))) + e.text(mr::TITLE));
            break;
        case ImportKind::Tickets: lines_.push_back(ticket_line(e)); break;
        case ImportKind::Watch: lines_.push_back(watch_line(e)); break;
        }
    }
    selected_.assign(lines_.size(), false);
    return {};
}

// With 3 older memos, row 2 is the last record of the first block and row 5 is record 2 of the
// second. The row must be below the number of lines; it is not checked here.
const char *ImportSelection::entry(int row) const
{
    int first = blocks_[0].count();
    return row < first ? blocks_[0].record(row) : blocks_[1].record(row - first);
}

void ImportSelection::update() { any_ = std::find(selected_.begin(), selected_.end(), true) != selected_.end(); }

void ImportSelection::set_selected(int row, bool on)
{
    // Rows out of range are ignored here, whereas selected() expects a valid row.
    if (row >= 0 && row < static_cast<int>(selected_.size()))
        selected_[static_cast<std::size_t>(row)] = on;
    update();
}

void ImportSelection::select_all()
{
    std::fill(selected_.begin(), selected_.end(), true);
    update();
}

void ImportSelection::clear_selection()
{
    std::fill(selected_.begin(), selected_.end(), false);
    update();
}

// Only theories can return a message; the other kinds pass over entries they cannot register
// without a word.
std::string ImportSelection::ok()
{
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(selected_.size()); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            rows.push_back(i);
    switch (kind_) {
    case ImportKind::Theories: return register_theories(rows);
    case ImportKind::Memos: register_memos(rows); break;
    case ImportKind::Tickets: register_tickets(rows); break;
    case ImportKind::Watch: register_watch(rows); break;
    }
    return {};
}

// ---- Registration -----------------------------------------------------------------

std::string ImportSelection::register_theories(const std::vector<int> &rows)
{
    Block stored_list(get_theory_all());
    // A list that cannot be read counts as no stored theories.
    int stored = stored_list ? stored_list.count() : 0;
    std::string data = data_folder();
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        // With 998 stored and 3 chosen, k = 0 and k = 1 pass (998, 999) and k = 2 stops at 1000,
        // reporting 2 and 1 left.
        if (stored + k > kTheoryLimit)
            return ImportTexts::theory_limit(k, static_cast<int>(rows.size()) - k);
        std::int32_t id = ConstRecord(entry(rows[static_cast<std::size_t>(k)])).int32(oldtheoryentry::CODE);
        Block theory(get_theory_old(data.c_str(), id));
        // The block is used as a _tagTHEORYREC below, so its size has to match exactly.
        if (!theory || theory.count() != 1 || theory.record_size() != static_cast<int>(sizeof(_tagTHEORYREC)))
            continue;
        auto *t = static_cast<_tagTHEORYREC *>(theory.get());
        // The code belongs to the earlier installation's numbering and is not carried into this
        // store.
        t->code = 0;
        set_theory(t, 0);
    }
    return {};
}

void ImportSelection::register_memos(const std::vector<int> &rows)
{
    std::string data = data_folder();
    std::string older = data + "memo\\", current = data + "memo2\\";
    for (int row : rows) {
        ConstRecord e(entry(row));
        char kind = e.byte(mr::KIND);
        std::string code = e.text(mr::CODE);
        // Two codes are kept apart: code finds the memo in the source folder, target is what it is
        // stored under here. They differ only for the race kinds '4' and '5'.
        std::string target = code;
        bool race = kind == '4' || kind == '5';
        if (race) {
            char converted[RaceCode::kSize + 1] = {};
            constexpr std::size_t kCode = RaceCode::kSize;
            // A code that is too short or does not convert skips the memo; a longer one is cut to
            // the race code's size.
            if (code.size() < kCode || !convert_racecode(converted, code.substr(0, kCode).c_str()))
                continue;
            target.assign(converted, RaceCode::kSize);
        }
        // A memo of the record already there is kept, and so is one that
        // cannot be read.
        Block existing(get_memo2code(target.c_str(), kind));
        if (!existing || existing.count() > 0)
            continue;
        // The row's block decides both the reader and the folder, since the two folders have their
        // own read calls.
        Block memo(from_second_block(row) ? get_memo2code_new(current.c_str(), code.c_str(), kind)
                                          : get_memo2code_old(older.c_str(), code.c_str(), kind));
        if (!memo || memo.count() != 1 || memo.record_size() != mr::kSize)
            continue;
        // Without this the memo would be stored under the old code, and the check above would not
        // find it at the next import.
        if (race)
            Record(memo.record(0)).inner<rec::memocode>(mr::CODE).assign(rec::memocode::KEY, target);
        set_memo(static_cast<const _tagMEMOREC *>(memo.get()));
    }
}

void ImportSelection::register_tickets(const std::vector<int> &rows)
{
    // The checking pass marks the tickets that a stored ticket of their race
    // equals (a blank bet type).
    std::vector<std::string> tickets;
    // Copies are taken because the checking pass writes its mark into them.
    for (int row : rows)
        tickets.emplace_back(entry(row), bt::kSize);
    for (std::string &t : tickets) {
        Record r(t.data());
        // A ticket that arrives with a blank type is treated as already marked and is not stored.
        if (r.byte(bt::TYPE) == ' ')
            continue;
        std::string race = ticket_race_code(r);
        Block stored(get_buy_ticket2code(race.c_str()));
        // If the stored tickets cannot be read, the loop does not run and the ticket counts as
        // new.
        for (int i = 0; stored && i < stored.count(); ++i)
            if (same_bet(ConstRecord(stored.record(i)), r)) {
                r.put_byte(bt::TYPE, ' ');
                break;
            }
    }
    // Adding starts after all checks are done, so equal tickets within the selection are not
    // compared with each other.
    for (std::string &t : tickets) {
        if (ConstRecord(t.data()).byte(bt::TYPE) == ' ')
            continue;
        std::string race = ticket_race_code(ConstRecord(t.data()));
        _tagBUYTICKETREC ticket;
        std::memcpy(ticket.bytes, t.data(), bt::kSize);
        // The meeting key is replaced by the race code only now, as ticket_race_code() reads the
        // key from the same field.
        Record(ticket.bytes).assign(bt::RACECD, race);
        add_buy_ticket(&ticket);
    }
    wf_buy_ticket();
}

void ImportSelection::register_watch(const std::vector<int> &rows)
{
    for (int row : rows) {
        ConstRecord e(entry(row));
        char kind = e.byte(hj::KIND);
        // The digit becomes the number set_checkhj() takes, '1' giving 1. Other kinds, listed as
        // unknown, are skipped.
        if (kind == '1' || kind == '2')
            set_checkhj(e.text(hj::CODE).c_str(), kind - '0');
    }
}

} // namespace qv::option
