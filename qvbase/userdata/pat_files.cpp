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
using pw = qv::base::rec::patweightrec;
using bt = qv::base::rec::buyticketrec;
using ReadResult = qv::base::ReadResult;

const char kHistoryFile[] = "BETINFO.JRA";

// The race-code place of the terminal's places 1 to 10 (札幌, 函館, 福島,
// 新潟, 東京, 中山, 中京, 京都, 阪神, 小倉).
const char *const kPlaces[] = {"08", "09", "06", "07", "04", "05", "02", "00", "01", "03"};

std::string_view field(const char *record, qv::Field f) { return {record + f.off, static_cast<std::size_t>(f.width)}; }

bool digits(const char *record, qv::Field f) { return qv::digits_at(record + f.off, f.width); }

// Reads the file of the terminal's folder named after a race: prefix, date,
// place, race, ".JRA". Missing too when no folder is set or the code is not
// 12 digits.
ReadResult read_race_file(const char *prefix, const char *race_code, std::string &bytes)
{
    const std::string &folder = qv::base::state().pat_path;
    if (folder.empty() || !race_code || strnlen(race_code, 12) < 12 || !qv::digits_at(race_code, 12))
        return ReadResult::missing;
    std::string name = std::string(prefix) + std::string(race_code + 2, 8) + std::string(race_code, 2) +
                       std::string(race_code + 10, 2) + ".JRA";
    return qv::base::read_file(qv::base::folder_file(folder.c_str(), name), bytes);
}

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
    if (line.size() != 22 || line[0] < '0' || line[0] > '6')
        return false;
    for (std::size_t at : {1u, 4u, 7u, 10u, 16u})
        if (line[at] != ' ')
            return false;
    if (!qv::digits_at(line.data() + 2, 2) || !qv::digits_at(line.data() + 5, 2) || !qv::digits_at(line.data() + 8, 2))
        return false;
    record.assign(po::kSize, ' ');
    record[po::TYPE.off] = line[0];
    record.replace(po::NUM1.off, 2, line.substr(2, 2));
    record.replace(po::NUM2.off, 2, line.substr(5, 2));
    record.replace(po::NUM3.off, 2, line.substr(8, 2));
    record.replace(po::LOW.off, 5, line.substr(11, 5));
    record.replace(po::HIGH.off, 5, line.substr(17, 5));
    return true;
}

int number(const char *row, qv::Field f) { return mui(row + f.off, f.width); }

} // namespace

extern "C" {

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
            for (std::size_t at = 0; at + bi::kSize <= bytes.size(); at += bi::kSize)
                days.push_back(bytes.substr(at, bi::kSize));
            // By date: year, month and day follow one another.
            std::stable_sort(days.begin(), days.end(), [](const std::string &a, const std::string &b) {
                return a.compare(bi::YEAR.off, 8, b, bi::YEAR.off, 8) < 0;
            });
            return block_of(days, bi::kSize);
        },
        nullptr);
}

void *get_pat_buy(const char *folder, const char *entry)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!entry)
                return nullptr;
            std::string base = qv::base::safe_name(field(entry, bi::BASE));
            if (base.empty())
                return nullptr;
            std::string bytes;
            switch (qv::base::read_file(qv::base::folder_file(folder, base + ".JRA"), bytes)) {
            case ReadResult::missing: return alloc_data(pd::kHeadSize, 0);
            case ReadResult::failed: return nullptr;
            case ReadResult::ok: break;
            }
            // The head and exactly as many rows as it counts.
            if (bytes.size() < static_cast<std::size_t>(pd::kHeadSize) || !digits(bytes.data(), pd::COUNT))
                return nullptr;
            int rows = number(bytes.data(), pd::COUNT);
            if (bytes.size() != static_cast<std::size_t>(pd::row_offset(rows)))
                return nullptr;
            void *block = alloc_data(static_cast<int>(bytes.size()), 1);
            if (block)
                std::memcpy(block, bytes.data(), bytes.size());
            return block;
        },
        nullptr);
}

void *conv_buy_pat2zy(const void *day, int index)
{
    return qv::no_throw(
        [&]() -> void * {
            int size = qv::record_size_of(day);
            if (!day || get_rec_size(day) < 1 || size < pd::kHeadSize)
                return nullptr;
            const char *head = static_cast<const char *>(day);
            int rows = std::min(number(head, pd::COUNT), (size - pd::kHeadSize) / pd::kRowSize);
            if (index < 0 || index >= rows)
                return alloc_data(bt::kSize, 0);
            const char *row = head + pd::row_offset(index);

            char ticket[bt::kSize];
            std::memset(ticket, '0', sizeof ticket);
            std::int32_t seq = 0;
            std::memcpy(ticket, &seq, sizeof seq);
            if (field(row, pr::STATUS) != "01") {
                // Not accepted: a ticket without its text.
                std::memset(ticket + bt::LINE.off, ' ', bt::LINE.width);
                void *block = alloc_data(bt::kSize, 1);
                if (block)
                    std::memcpy(block, ticket, bt::kSize);
                return block;
            }
            int type = row[pr::TYPE.off] - '0', day_kind = row[pr::DAYKIND.off];
            if (type < 1 || type > 7 || (day_kind != '1' && day_kind != '2'))
                return nullptr;
            // The numbers a bet type uses: the horse of win and place is the
            // second number; a trio has three.
            bool uses_first = type >= 3, uses_third = type == 7;
            for (qv::Field f : {pr::PLACE, pr::RACE, pr::NUM2, pr::AMOUNT})
                if (!digits(row, f))
                    return nullptr;
            if ((uses_first && !digits(row, pr::NUM1)) || (uses_third && !digits(row, pr::NUM3)))
                return nullptr;
            if (!digits(head, pd::YEAR) || !digits(head, pd::MONTH) || !digits(head, pd::DAY))
                return nullptr;
            int place = number(row, pr::PLACE);
            if (place < 1 || place > 10)
                return nullptr;
            // Bought the day before: the race is the next day.
            int date = mui(head + pd::YEAR.off, 8);
            if (day_kind == '2')
                date = jd2ut(ut2jd(date) + 1);
            std::string code =
                std::string(kPlaces[place - 1]) + qv::format("%08d", date) + std::string(field(row, pr::RACE));

            // Only a race the database knows.
            qv::Block result(get_race2code_1_ex(code.c_str(), 1));
            if (!result)
                return nullptr;
            if (result.count() != 1) {
                qv::Block card(get_denma2kcode(code.c_str()));
                if (!card)
                    return nullptr;
                if (card.count() != 1)
                    return alloc_data(bt::kSize, 0);
            }

            int n[3] = {uses_first ? number(row, pr::NUM1) : 0, number(row, pr::NUM2),
                        uses_third ? number(row, pr::NUM3) : 0};
            if (!uses_first)
                n[0] = n[1], n[1] = 0;
            else if (type <= 5 && n[0] > n[1])
                std::swap(n[0], n[1]); // bracket quinella, quinella and wide: ascending
            else if (type == 7)
                std::sort(n, n + 3);
            std::string text = qv::format("%08d", date) + code + static_cast<char>('0' + type - 1) +
                               qv::format("%02d%02d%02d%04d", n[0], n[1], n[2], number(row, pr::AMOUNT));
            std::memcpy(ticket + bt::LINE.off, text.data(), bt::LINE.width);
            void *block = alloc_data(bt::kSize, 1);
            if (block)
                std::memcpy(block, ticket, bt::kSize);
            return block;
        },
        nullptr);
}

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
            std::vector<std::string_view> lines = qv::base::text_lines(bytes);
            // The head: "<race code> <hhmm> <status>" of this race.
            if (lines.empty() || lines[0].size() != 19 || lines[0].compare(0, 12, race_code, 12) != 0 ||
                lines[0][12] != ' ' || lines[0][17] != ' ' || !qv::digits_at(lines[0].data() + 13, 4))
                return nullptr;
            std::vector<std::string> records(1, std::string(ph::kSize, ' '));
            records[0].replace(ph::RACECD.off, 12, lines[0].substr(0, 12));
            records[0].replace(ph::TIME.off, 4, lines[0].substr(13, 4));
            records[0][ph::STATUS.off] = lines[0][18];
            std::string record;
            for (std::size_t i = 1; i < lines.size(); ++i)
                if (parse_odds_line(lines[i], record))
                    records.push_back(record);
            return block_of(records, po::kSize);
        },
        nullptr);
}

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
            for (std::size_t at = 0; at + pw::kSize <= bytes.size(); at += pw::kSize)
                if (bytes.compare(at + pw::RACECD.off, 12, race_code, 12) == 0)
                    records.push_back(bytes.substr(at, pw::kSize));
            return block_of(records, pw::kSize);
        },
        nullptr);
}

} // extern "C"
