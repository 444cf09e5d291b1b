// The readers of the betting terminal's files: its purchase history (a list
// of days and one file per day), a purchase converted into a bought ticket,
// and the odds and announced body weights of a race in the terminal's
// folder (set_patpath).
#include "qvbase/lookups/internal.h"
#include "qvbase/state.h"
#include "qvbase/userdata/user_files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bi = qv::base::rec::patbetinfo;
using pd = qv::base::rec::patday;
using pr = qv::base::rec::patrow;
using po = qv::base::rec::patodds;
using ph = qv::base::rec::patoddshead;
using hl = qv::base::rec::patoddsheadline;
using ol = qv::base::rec::patoddsline;
using pw = qv::base::rec::patweightrec;
using bt = qv::base::rec::buyticketrec;
using ReadResult = qv::base::ReadResult;

// One fixed-size record per day. The purchases themselves lie in separate files, each named by the
// BASE field of a day's record, which get_pat_buy opens.
const char kHistoryFile[] = "BETINFO.JRA";

// The race-code place of the terminal's places 1 to 10 (札幌, 函館, 福島,
// 新潟, 東京, 中山, 中京, 京都, 阪神, 小倉).
const char *const kPlaces[] = {"08", "09", "06", "07", "04", "05", "02", "00", "01", "03"};

// Reads the file of the terminal's folder named after a race: prefix, date,
// place, race, ".JRA". Missing too when no folder is set or the code is not
// 12 digits.
ReadResult read_race_file(const char *prefix, const char *race_code, std::string &bytes)
{
    // The length is tested before the digits so that a shorter code is not read past its end.
    // Callers rely on this check too: once the result is ok, race_code is known to be non-null
    // with 12 digits, and they use it without testing it again.
    const std::string &folder = qv::base::state().pat_path;
    if (folder.empty() || !race_code || strnlen(race_code, 12) < 12 || !qv::digits_at(race_code, 12))
        return ReadResult::missing;
    qv::ConstRecord code(race_code);
    std::string name = std::string(prefix);
    // The name puts the date before the place, while the code itself starts with the place: code
    // "042024052611" with prefix "OD" gives "OD202405260411.JRA".
    name.append(code.bytes(qv::RaceCode::DATE)).append(code.bytes(qv::RaceCode::PLACE));
    name.append(code.bytes(qv::RaceCode::RACE)).append(".JRA");
    return qv::base::read_file(qv::base::folder_file(folder.c_str(), name), bytes);
}

// Copies the records one after another into a single block. Each string must hold at least
// record_size bytes, since that many are copied whatever its length. An empty list gives a block
// of 0 records, and a failed allocation gives null.
void *block_of(const std::vector<std::string> &records, int record_size)
{
    void *block = alloc_data(record_size, static_cast<int>(records.size()));
    for (std::size_t i = 0; block && i < records.size(); ++i)
        std::memcpy(static_cast<char *>(block) + i * record_size, records[i].data(), record_size);
    return block;
}

// One odds line: "<type> <n1> <n2> <n3> <low> <high>", the type a ticket's
// bet type digit, numbers of 2 digits, odds texts of 5 characters.
bool parse_odds_line(std::string_view line, std::string &record)
{
    // The exact length comes first because the checks below read at fixed positions, and a view
    // into the file's text has no terminator to stop them.
    if (line.size() != static_cast<std::size_t>(ol::kSize))
        return false;
    qv::ConstRecord in(line.data());
    // These digits are one below the terminal's own bet types 1 to 7; conv_buy_pat2zy makes the
    // same shift, so odds and tickets can be matched by type.
    if (in.byte(ol::TYPE) < '0' || in.byte(ol::TYPE) > '6')
        return false;
    for (qv::Field gap : ol::kGaps)
        if (in.byte(gap) != ' ')
            return false;
    // The three numbers must be digits even when the bet type uses fewer. The two odds texts are
    // copied unchecked, so a reader of the record has to expect something other than a number
    // there.
    if (!in.digits(ol::NUM1) || !in.digits(ol::NUM2) || !in.digits(ol::NUM3))
        return false;
    // The caller passes the same string for line after line. Refilling it with blanks removes the
    // previous line's content and leaves the bytes between the fields defined.
    record.assign(po::kSize, ' ');
    qv::Record out(record.data());
    out.put_byte(po::TYPE, in.byte(ol::TYPE));
    out.copy(po::NUM1, in, ol::NUM1);
    out.copy(po::NUM2, in, ol::NUM2);
    out.copy(po::NUM3, in, ol::NUM3);
    out.copy(po::LOW, in, ol::LOW);
    out.copy(po::HIGH, in, ol::HIGH);
    return true;
}

} // namespace

extern "C" {

// Returns the days of the purchase history, oldest first. An unset folder or a missing file is a
// terminal without history and gives 0 records; null is kept for a file that is there but cannot
// be read.
void *get_pat_betinfo(const char *folder)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!folder || !*folder)
                return alloc_data(bi::kSize, 0); // no terminal: no history
            std::string bytes;
            switch (qv::base::read_file(qv::base::folder_file(folder, kHistoryFile), bytes)) {
            case ReadResult::missing: return alloc_data(bi::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            std::vector<std::string> days;
            for (int i = 0; auto day = qv::record_in<bi>(bytes, i); ++i)
                days.emplace_back(day->data(), bi::kSize);
            // The dates are compared as text, which is date order as long as the field holds
            // digits from year to day. Entries of the same date keep the order of the file.
            std::stable_sort(days.begin(), days.end(), [](const std::string &a, const std::string &b) {
                return qv::ConstRecord(a.data()).bytes(bi::DATE) < qv::ConstRecord(b.data()).bytes(bi::DATE);
            });
            return block_of(days, bi::kSize);
        },
        nullptr);
}

// Reads the purchases of one day, entry being a record from get_pat_betinfo. The block holds the
// day file unchanged, ready for conv_buy_pat2zy.
void *get_pat_buy(const char *folder, const char *entry)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!entry)
                return nullptr;
            // The name comes out of a data file, so it goes through safe_name before it becomes
            // part of a path. If nothing is left of it, the call ends with null.
            std::string base = qv::base::safe_name(qv::ConstRecord(entry).bytes(bi::BASE));
            if (base.empty())
                return nullptr;
            std::string bytes;
            switch (qv::base::read_file(qv::base::folder_file(folder, base + ".JRA"), bytes)) {
            case ReadResult::missing: return alloc_data(pd::kHeadSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            // The head and exactly as many rows as it counts.
            if (bytes.size() < static_cast<std::size_t>(pd::kHeadSize))
                return nullptr;
            qv::ConstRecord head(bytes.data());
            if (!head.digits(pd::COUNT))
                return nullptr;
            // The row count fixes the file's exact length: row_offset(rows) is where a further row
            // would begin, so a file cut off in the middle or with bytes after its last row is
            // refused.
            int rows = head.number(pd::COUNT);
            if (bytes.size() != static_cast<std::size_t>(pd::row_offset(rows)))
                return nullptr;
            // The whole day is a single record whose size is the file's length. conv_buy_pat2zy
            // takes that size back from the block to find out how many rows it has room for.
            void *block = alloc_data(static_cast<int>(bytes.size()), 1);
            if (block)
                std::memcpy(block, bytes.data(), bytes.size());
            return block;
        },
        nullptr);
}

// Converts row index (from 0) of a day block into a ticket. Null means the block or the row cannot
// be used; 0 records mean there is no such row or its race is unknown.
void *conv_buy_pat2zy(const void *day, int index)
{
    return qv::no_throw(
        [&]() -> void * {
            int size = qv::record_size_of(day);
            if (!day || get_rec_size(day) < 1 || size < pd::kHeadSize)
                return nullptr;
            qv::ConstRecord head(static_cast<const char *>(day));
            // The head's count is limited to the rows that fit into the block, so a count of 5 in
            // a block with room for 3 makes index 3 the first one out of range.
            int rows = std::min(head.number(pd::COUNT), (size - pd::kHeadSize) / pd::kRowSize);
            if (index < 0 || index >= rows)
                return alloc_data(bt::kSize, 0);
            qv::ConstRecord row(head.data() + pd::row_offset(index));

            char ticket_bytes[bt::kSize];
            // Filled with the character '0', not with zero bytes, so text fields that are not set
            // below read as the number 0. SEQ is a binary integer and is therefore written
            // separately; left alone it would hold four '0' characters.
            std::memset(ticket_bytes, '0', sizeof ticket_bytes);
            qv::Record ticket(ticket_bytes);
            ticket.put_int32(bt::SEQ, 0);
            // Decided before the other fields are looked at, so a purchase that was not accepted
            // still gives a ticket when its bet cannot be read.
            if (row.bytes(pr::STATUS) != "01") {
                // Not accepted: a ticket without its text.
                ticket.put(bt::LINE, "");
                void *block = alloc_data(bt::kSize, 1);
                if (block)
                    std::memcpy(block, ticket_bytes, bt::kSize);
                return block;
            }
            // A byte that is not a digit lands outside 1 to 7 after the subtraction, so the range
            // test below rejects it as well.
            int type = row.byte(pr::TYPE) - '0', day_kind = row.byte(pr::DAYKIND);
            if (type < 1 || type > 7 || (day_kind != '1' && day_kind != '2'))
                return nullptr;
            // The numbers a bet type uses: the horse of win and place is the
            // second number; a trio has three.
            bool uses_first = type >= 3, uses_third = type == 7;
            // These fields count for every bet type. The first and third numbers are tested
            // afterwards, only for the types that use them, because a row may leave them without
            // digits otherwise.
            for (qv::Field f : {pr::PLACE, pr::RACE, pr::NUM2, pr::AMOUNT})
                if (!row.digits(f))
                    return nullptr;
            if ((uses_first && !row.digits(pr::NUM1)) || (uses_third && !row.digits(pr::NUM3)))
                return nullptr;
            if (!head.digits(pd::YEAR) || !head.digits(pd::MONTH) || !head.digits(pd::DAY))
                return nullptr;
            int place = row.number(pr::PLACE);
            // The place becomes an index into kPlaces, so it must be 1 to 10: place 5 takes
            // kPlaces[4], which is "04".
            if (place < 1 || place > 10)
                return nullptr;
            // Bought the day before: the race is the next day.
            int date = head.number(pd::DATE);
            // Going through a day number carries the step over the end of a month or year:
            // 20240531 becomes 20240601, where adding 1 to the written date would give 20240532.
            if (day_kind == '2')
                date = jd2ut(ut2jd(date) + 1);
            std::string code(qv::RaceCode::kSize, '0');
            qv::Record race(code.data());
            race.put(qv::RaceCode::PLACE, kPlaces[place - 1]);
            race.put(qv::RaceCode::DATE, qv::format("%08d", date));
            race.copy(qv::RaceCode::RACE, row, pr::RACE);

            // Only a race the database knows.
            qv::Block result(get_race2code_1_ex(code.c_str(), 1));
            if (!result)
                return nullptr;
            // The race records are asked first and the race card second, so a race found only as a
            // card is accepted too. If neither knows it, the answer is 0 records, the same as for
            // an index past the end; a caller must not take an empty block for the end of the day.
            if (result.count() != 1) {
                qv::Block card(get_denma2kcode(code.c_str()));
                if (!card)
                    return nullptr;
                if (card.count() != 1)
                    return alloc_data(bt::kSize, 0);
            }

            int n[3] = {uses_first ? row.number(pr::NUM1) : 0, row.number(pr::NUM2),
                        uses_third ? row.number(pr::NUM3) : 0};
            // Win and place keep their horse in the row's second number, but the ticket wants it
            // first: {0, 7, 0} becomes {7, 0, 0}. Types 3 to 5 turn 5-3 into 3-5, and a trio of 9,
            // 2, 5 becomes 2, 5, 9. Type 6 passes through unchanged because its order is part of
            // the bet.
            if (!uses_first)
                n[0] = n[1], n[1] = 0;
            else if (type <= 5 && n[0] > n[1])
                std::swap(n[0], n[1]); // bracket quinella, quinella and wide: ascending
            else if (type == 7)
                std::sort(n, n + 3);
            // The date is taken from the race code, not from the day's head, so that a purchase
            // made the day before carries the date of the race.
            ticket.copy(bt::DATE, race, qv::RaceCode::DATE);
            ticket.assign(bt::RACECD, code);
            // Terminal types 1 to 7 become ticket digits '0' to '6'; a trio, type 7, is stored as
            // '6'.
            ticket.put_byte(bt::TYPE, static_cast<char>('0' + type - 1));
            ticket.put(bt::NUM1, n[0]);
            ticket.put(bt::NUM2, n[1]);
            ticket.put(bt::NUM3, n[2]);
            ticket.put(bt::AMOUNT, row.number(pr::AMOUNT));
            void *block = alloc_data(bt::kSize, 1);
            if (block)
                std::memcpy(block, ticket_bytes, bt::kSize);
            return block;
        },
        nullptr);
}

// Returns one head record followed by one record per odds line, so the odds start at record 1. A
// missing file gives 0 records; a file whose head does not fit gives null.
void *get_pat_odds2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string bytes;
            switch (read_race_file("OD", race_code, bytes)) {
            case ReadResult::missing: return alloc_data(po::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            // The lines are views into bytes, which therefore has to stay unchanged until the
            // records are built.
            std::vector<std::string_view> lines = qv::base::text_lines(bytes);
            // The head: "<race code> <hhmm> <status>" of this race.
            if (lines.empty() || lines[0].size() != static_cast<std::size_t>(hl::kSize))
                return nullptr;
            qv::ConstRecord line(lines[0].data());
            // The file was found by its name, but its content must name the same race as well;
            // otherwise the odds of another race would be shown under this code.
            if (line.bytes(hl::RACECD) != std::string_view(race_code, hl::RACECD.width) || line.byte(hl::GAP1) != ' ' ||
                line.byte(hl::GAP2) != ' ' || !line.digits(hl::TIME))
                return nullptr;
            // The head travels in the same block as the odds, and block_of copies po::kSize bytes
            // of every record. The head's size must therefore stay equal to that of an odds
            // record.
            std::vector<std::string> records(1, std::string(ph::kSize, ' '));
            qv::Record head(records[0].data());
            head.copy(ph::RACECD, line, hl::RACECD);
            head.copy(ph::TIME, line, hl::TIME);
            head.put_byte(ph::STATUS, line.byte(hl::STATUS));
            std::string record;
            for (std::size_t i = 1; i < lines.size(); ++i)
                if (parse_odds_line(lines[i], record))
                    records.push_back(record);
            return block_of(records, po::kSize);
        },
        nullptr);
}

// Returns the announced weights of one race in file order. Both a missing file and a file without
// a record of this race give 0 records.
void *get_pat_weight2code(const char *race_code)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string bytes;
            switch (read_race_file("WT", race_code, bytes)) {
            case ReadResult::missing: return alloc_data(pw::kSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            std::vector<std::string> records;
            const std::string_view code(race_code, pw::RACECD.width);
            // The file's name alone does not decide: each record carries its own race code, and
            // only those equal to the requested one are taken.
            for (int i = 0; auto weight = qv::record_in<pw>(bytes, i); ++i)
                if (weight->bytes(pw::RACECD) == code)
                    records.emplace_back(weight->data(), pw::kSize);
            return block_of(records, pw::kSize);
        },
        nullptr);
}

} // extern "C"
