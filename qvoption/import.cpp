// The import of an earlier installation's data: the entries' lines and their
// registration.
#include "qvoption/import.h"

#include "qvoption/import_texts.h"

#include "qvbase/qvbase.h"

#include <algorithm>
#include <cstring>

namespace qv::option {

namespace {

using bt = qv::base::rec::buyticketrec;
using mr = qv::base::rec::memorec;
using ch = qv::base::rec::checkhjrec;

constexpr int kTheoryLimit = 999; // stored theories the store may hold before one more
constexpr int kNameOffset = 7;    // horse name in a horse record
constexpr int kNameWidth = 30;
constexpr int kJockeyNameOffset = 5;
constexpr int kJockeyNameWidth = 32;

// The race code of an older ticket: its place, date and race number.
std::string ticket_race_code(ConstRecord t)
{
    return std::string(t.data() + bt::RACECD.off, 2) + std::string(t.bytes(bt::DATE)) +
           std::string(t.data() + bt::RACECD.off + 10, 2);
}

// What two tickets of one race must share to be the same ticket: the bet
// type, the three numbers and the whole amount (bytes 24 to 34).
bool same_bet(const char *a, const char *b) { return std::memcmp(a + bt::TYPE.off, b + bt::TYPE.off, 11) == 0; }

std::string place_name(int code)
{
    char name[64] = {};
    get_ncode2val(5, code, name, sizeof name);
    return name;
}

std::string ticket_line(ConstRecord t)
{
    const char *p = t.data();
    return ImportTexts::ticket_line(mui(p + 4, 4), mui(p + 8, 2), mui(p + 10, 2), mui(p + 18, 2),
                                    place_name(mui(p + 12, 2)), mui(p + 20, 2), mui(p + 22, 2), p[bt::TYPE.off],
                                    t.number(bt::NUM1), t.number(bt::NUM2), t.number(bt::AMOUNT) * 100);
}

std::string watch_line(ConstRecord e)
{
    std::string code = e.text(ch::CODE);
    char kind = e.data()[ch::KIND.off];
    if (kind == '1') {
        Block horse(get_uma2code(code.c_str()));
        if (horse && horse.count() == 1)
            return field_text(horse.record(0) + kNameOffset, kNameWidth);
        return std::string(ImportTexts::no_record());
    }
    if (kind == '2') {
        Block jockey(get_jockey2code(code.c_str()));
        if (jockey && jockey.count() >= 1)
            return field_text(jockey.record(0) + kJockeyNameOffset, kJockeyNameWidth);
        return std::string(ImportTexts::no_record());
    }
    return std::string(ImportTexts::unknown_kind());
}

} // namespace

std::string folder_of(std::string_view path)
{
    std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

// ---- The selection ----------------------------------------------------------------

ImportSelection::ImportSelection(ImportKind kind, std::string folder) : kind_(kind), folder_(std::move(folder))
{
    if (folder_.empty() || (folder_.back() != '\\' && folder_.back() != '/'))
        folder_ += '\\';
}

std::string ImportSelection::open()
{
    std::string data = data_folder();
    switch (kind_) {
    case ImportKind::Theories: blocks_[0].reset(get_theory_old_all(data.c_str())); break;
    case ImportKind::Memos:
        blocks_[0].reset(get_memo_old_all((data + "memo\\").c_str()));
        blocks_[1].reset(get_memo_all((data + "memo2\\").c_str()));
        if (!blocks_[1])
            return std::string(ImportTexts::search_failed());
        break;
    case ImportKind::Tickets: blocks_[0].reset(get_old_buyticket(data.c_str())); break;
    case ImportKind::Watch: blocks_[0].reset(get_checkhj_old_all(data.c_str())); break;
    }
    if (!blocks_[0])
        return std::string(ImportTexts::search_failed());
    int rows = blocks_[0].count() + blocks_[1].count();
    if (rows == 0)
        return std::string(ImportTexts::nothing_found());
    for (int i = 0; i < rows; ++i) {
        ConstRecord e(entry(i));
        switch (kind_) {
        case ImportKind::Theories: {
            const char *title = e.data() + 4;
            std::string name(title, strnlen(title, 64));
            lines_.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
            break;
        }
        case ImportKind::Memos:
            lines_.push_back(std::string(ImportTexts::memo_mark(e.data()[mr::KIND.off])) + e.text(mr::TITLE));
            break;
        case ImportKind::Tickets: lines_.push_back(ticket_line(e)); break;
        case ImportKind::Watch: lines_.push_back(watch_line(e)); break;
        }
    }
    selected_.assign(lines_.size(), false);
    return {};
}

const char *ImportSelection::entry(int row) const
{
    int first = blocks_[0].count();
    return row < first ? blocks_[0].record(row) : blocks_[1].record(row - first);
}

void ImportSelection::update() { any_ = std::find(selected_.begin(), selected_.end(), true) != selected_.end(); }

void ImportSelection::set_selected(int row, bool on)
{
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
    int stored = stored_list ? stored_list.count() : 0;
    std::string data = data_folder();
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        if (stored + k > kTheoryLimit)
            return ImportTexts::theory_limit(k, static_cast<int>(rows.size()) - k);
        std::int32_t id;
        std::memcpy(&id, entry(rows[static_cast<std::size_t>(k)]), sizeof id);
        Block theory(get_theory_old(data.c_str(), id));
        if (!theory || theory.count() != 1 || theory.record_size() != static_cast<int>(sizeof(_tagTHEORYREC)))
            continue;
        auto *t = static_cast<_tagTHEORYREC *>(theory.get());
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
        char kind = e.data()[mr::KIND.off];
        std::string code = e.text(mr::CODE);
        std::string target = code;
        bool race = kind == '4' || kind == '5';
        if (race) {
            char converted[13] = {};
            if (code.size() < 12 || !convert_racecode(converted, code.substr(0, 12).c_str()))
                continue;
            target.assign(converted, 12);
        }
        // A memo of the record already there is kept, and so is one that
        // cannot be read.
        Block existing(get_memo2code(target.c_str(), kind));
        if (!existing || existing.count() > 0)
            continue;
        Block memo(from_second_block(row) ? get_memo2code_new(current.c_str(), code.c_str(), kind)
                                          : get_memo2code_old(older.c_str(), code.c_str(), kind));
        if (!memo || memo.count() != 1 || memo.record_size() != mr::kSize)
            continue;
        if (race)
            std::memcpy(memo.record(0) + mr::CODE.off, target.data(), 12);
        set_memo(static_cast<const _tagMEMOREC *>(memo.get()));
    }
}

void ImportSelection::register_tickets(const std::vector<int> &rows)
{
    // The checking pass marks the tickets that a stored ticket of their race
    // equals (a blank bet type).
    std::vector<std::string> tickets;
    for (int row : rows)
        tickets.emplace_back(entry(row), bt::kSize);
    for (std::string &t : tickets) {
        if (t[bt::TYPE.off] == ' ')
            continue;
        std::string race = ticket_race_code(ConstRecord(t.data()));
        Block stored(get_buy_ticket2code(race.c_str()));
        for (int i = 0; stored && i < stored.count(); ++i)
            if (same_bet(stored.record(i), t.data())) {
                t[bt::TYPE.off] = ' ';
                break;
            }
    }
    for (std::string &t : tickets) {
        if (t[bt::TYPE.off] == ' ')
            continue;
        std::string race = ticket_race_code(ConstRecord(t.data()));
        _tagBUYTICKETREC ticket;
        std::memcpy(ticket.bytes, t.data(), bt::kSize);
        std::memcpy(ticket.bytes + bt::RACECD.off, race.data(), 12);
        add_buy_ticket(&ticket);
    }
    wf_buy_ticket();
}

void ImportSelection::register_watch(const std::vector<int> &rows)
{
    for (int row : rows) {
        ConstRecord e(entry(row));
        char kind = e.data()[ch::KIND.off];
        if (kind == '1' || kind == '2')
            set_checkhj(e.text(ch::CODE).c_str(), kind - '0');
    }
}

} // namespace qv::option
