// The user's bought tickets: a list in memory, ordered by race, bet and
// amount, read from "zbuy.dat" of the data folder and written back only on
// request (wf_buy_ticket). Also the reader of an earlier installation's
// ticket file.
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"
#include "qvbase/userdata/user_files.h"
#include "qvutil/boundary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bt = qv::base::rec::buyticketrec;
using Ticket = qv::base::BoughtTicket;

const char kFileName[] = "zbuy.dat";
const char kOldFileName[] = "buy.dat";

std::int32_t seq_of(const char *ticket) { return qv::ConstRecord(ticket).int32(bt::SEQ); }

void put_seq(char *ticket, std::int32_t seq) { qv::Record(ticket).put_int32(bt::SEQ, seq); }

// The race code of a ticket.
qv::ConstRecord race_of(const char *ticket) { return qv::ConstRecord(ticket).inner<qv::RaceCode>(bt::RACECD); }

int compare(qv::ConstRecord a, qv::ConstRecord b, qv::Field f) { return a.bytes(f).compare(b.bytes(f)); }
int compare(const Ticket &a, const Ticket &b, qv::Field f)
{
    return compare(qv::ConstRecord(a.data()), qv::ConstRecord(b.data()), f);
}

bool key_less(const Ticket &a, const Ticket &b) { return compare(a, b, bt::KEY) < 0; }

// The tickets of the lines of a ticket file, numbered 0, 1, 2, ... in file
// order. A line is its first 31 characters; shorter lines are skipped. False
// when a whole line is no ticket: the program writes digits only, so the
// file is damaged or another file, and a write would lose what it holds. An
// earlier installation's file has blanks in its codes: there only the short
// lines count.
bool parse_lines(std::string_view bytes, std::vector<Ticket> &tickets, bool older_file = false)
{
    tickets.clear();
    constexpr std::size_t kWidth = bt::LINE.width;
    for (std::string_view line : qv::base::text_lines(bytes)) {
        if (line.size() < kWidth)
            continue;
        if (!older_file &&
            !std::all_of(line.begin(), line.begin() + kWidth, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        Ticket t;
        t.fill('0');
        put_seq(t.data(), static_cast<std::int32_t>(tickets.size()));
        qv::Record(t.data()).assign(bt::LINE, line);
        tickets.push_back(t);
    }
    return true;
}

void *block_of(const std::vector<Ticket> &tickets)
{
    void *block = alloc_data(bt::kSize, static_cast<int>(tickets.size()));
    if (!block)
        return nullptr;
    for (std::size_t i = 0; i < tickets.size(); ++i)
        std::memcpy(static_cast<char *>(block) + i * bt::kSize, tickets[i].data(), bt::kSize);
    return block;
}

// What a ticket line may hold: digits only, so that every ticket reads back
// as the same line.
bool storable(const char *ticket) { return qv::ConstRecord(ticket).digits(bt::LINE); }

// A race code whose year reads below 1000 is an assumed race card's: its code
// changes with the day and with deletions, so a ticket on it would later
// belong to another card.
bool assumed_card(const char *ticket) { return race_of(ticket).number(qv::RaceCode::YEAR) < 1000; }

// Whether this process may change the list: the first instance, no
// registration of another process running (it stores the terminal's tickets
// and writes the file), and a ticket file that was read whole (a list made
// over an unreadable or damaged file could only be written in its place).
bool may_change()
{
    if (!qv::base::may_write_user_files() || qv::base::registration_locked_elsewhere())
        return false;
    const qv::base::State &s = qv::base::state();
    return s.tickets_loaded || !qv::base::is_unreadable(qv::base::data_file(kFileName));
}

} // namespace

extern "C" {

int reinit_buy_ticket()
{
    return qv::no_throw(
        [&]() -> int {
            qv::base::State &s = qv::base::state();
            s.tickets.clear();
            s.tickets_loaded = false;
            std::string bytes;
            switch (qv::base::read_file(qv::base::data_file(kFileName), bytes)) {
            case qv::base::ReadResult::missing: s.tickets_loaded = true; break; // no ticket bought yet
            case qv::base::ReadResult::failed: break;
            case qv::base::ReadResult::ok:
                if (!parse_lines(bytes, s.tickets)) {
                    // Damaged: no list, and held read-only, so that no write
                    // replaces the tickets that are still in the file.
                    s.tickets.clear();
                    qv::base::mark_unreadable(qv::base::data_file(kFileName));
                    break;
                }
                std::stable_sort(s.tickets.begin(), s.tickets.end(), key_less);
                s.tickets_loaded = true;
                break;
            }
            return 0;
        },
        0);
}

void term_buy_ticket()
{
    qv::base::State &s = qv::base::state();
    s.tickets.clear();
    s.tickets.shrink_to_fit();
    s.tickets_loaded = false;
}

int get_buy_ticket_count()
{
    const qv::base::State &s = qv::base::state();
    return s.tickets_loaded ? static_cast<int>(s.tickets.size()) : -1;
}

int add_buy_ticket(_tagBUYTICKETREC *ticket)
{
    return qv::no_throw(
        [&]() -> int {
            if (!ticket || !qv::base::may_write_user_files())
                return -1;
            char *t = ticket->bytes;
            if (!storable(t) || assumed_card(t) || !may_change())
                return -1;
            qv::base::State &s = qv::base::state();
            // One more than the largest number given, so that a number stays
            // unique after deletions (the count alone would repeat one).
            std::int32_t seq = static_cast<std::int32_t>(s.tickets.size());
            for (const Ticket &e : s.tickets)
                seq = std::max(seq, seq_of(e.data()) + 1);
            Ticket e;
            std::memcpy(e.data(), t, bt::kSize);
            put_seq(e.data(), seq);
            s.tickets.insert(std::upper_bound(s.tickets.begin(), s.tickets.end(), e, key_less), e);
            s.tickets_loaded = true;
            put_seq(t, seq);
            return 0;
        },
        -1);
}

int del_buy_ticket(const _tagBUYTICKETREC *ticket)
{
    return qv::no_throw(
        [&]() -> int {
            qv::base::State &s = qv::base::state();
            if (!ticket || !may_change() || !s.tickets_loaded)
                return -1;
            std::int32_t seq = seq_of(ticket->bytes);
            auto it = std::find_if(s.tickets.begin(), s.tickets.end(),
                                   [&](const Ticket &e) { return seq_of(e.data()) == seq; });
            if (it != s.tickets.end())
                s.tickets.erase(it);
            return 0;
        },
        -1);
}

void *get_buy_ticket2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            const qv::base::State &s = qv::base::state();
            if (!race_code || !s.tickets_loaded)
                return nullptr;
            std::vector<Ticket> found;
            constexpr std::size_t kCode = bt::RACECD.width;
            if (strnlen(race_code, kCode) == kCode)
                for (const Ticket &e : s.tickets)
                    if (qv::ConstRecord(e.data()).bytes(bt::RACECD) == std::string_view(race_code, kCode))
                        found.push_back(e);
            return block_of(found);
        },
        nullptr);
}

void *get_buy_ticket2year(const char *year)
{
    return qv::no_throw(
        [&]() -> void * {
            const qv::base::State &s = qv::base::state();
            if (!year || !s.tickets_loaded)
                return nullptr;
            std::vector<Ticket> found;
            constexpr std::size_t kYear = qv::RaceCode::YEAR.width;
            if (strnlen(year, kYear) == kYear)
                for (const Ticket &e : s.tickets)
                    if (race_of(e.data()).bytes(qv::RaceCode::YEAR) == std::string_view(year, kYear))
                        found.push_back(e);
            // Race date, then place, then race number, bet and amount.
            std::stable_sort(found.begin(), found.end(), [&](const Ticket &a, const Ticket &b) {
                qv::ConstRecord x = race_of(a.data()), y = race_of(b.data());
                for (qv::Field f : {qv::RaceCode::DATE, qv::RaceCode::PLACE, qv::RaceCode::RACE})
                    if (int c = compare(x, y, f))
                        return c < 0;
                return compare(a, b, bt::BET) < 0;
            });
            return block_of(found);
        },
        nullptr);
}

int wf_buy_ticket()
{
    return qv::no_throw(
        [&]() -> int {
            const qv::base::State &s = qv::base::state();
            // Nothing to write without a list. A second instance cannot have
            // changed its list (it may not add or delete), and writing it would
            // undo what the first instance stored meanwhile.
            if (!s.tickets_loaded || !qv::base::may_write_user_files())
                return 0;
            // A registration of another process may be storing the tickets
            // of the terminal meanwhile.
            if (qv::base::registration_locked_elsewhere())
                return -1;
            return qv::base::change_locked(kFileName, [&](const std::string &path) -> int {
                std::string bytes;
                bytes.reserve(s.tickets.size() * (bt::LINE.width + 2));
                for (const Ticket &e : s.tickets) {
                    bytes.append(qv::ConstRecord(e.data()).bytes(bt::LINE));
                    bytes += "\r\n";
                }
                return qv::base::replace_file(path, bytes) ? 0 : -1;
            });
        },
        -1);
}

void *get_old_buyticket(const char *folder)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string bytes;
            if (qv::base::read_file(qv::base::folder_file(folder, kOldFileName), bytes) != qv::base::ReadResult::ok)
                return nullptr;
            std::vector<Ticket> tickets;
            parse_lines(bytes, tickets, true);
            return block_of(tickets);
        },
        nullptr);
}

} // extern "C"
