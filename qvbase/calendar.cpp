// Meeting days from the racing calendar, the calendar's meeting numbers, the
// years that hold results, and the names of graded races.
#include "column_maps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv::base {

namespace {

using rl = qv::base::rec::racelistrec;
using rg = qv::base::rec::racelistrec::group;
using rm = qv::base::rec::racermrec;
using gr = qv::base::rec::gradedrow;

using Day = std::array<char, rl::kSize>;
using Group = std::array<char, rl::kGroupSize>;
static_assert(sizeof(Day) == rl::kSize && sizeof(Group) == rl::kGroupSize);

// Picks the race-count columns to select in meeting_days, and whether the number of days is sent
// to the progress display once it is known.
enum class DayKind { RaceCards, Results };

// The calendar columns of a day: date, number of meetings, then per meeting
// its code, its meeting text (meeting number and day) and its race count.
const char kCardColumns[] = "RDATE, KCNT, RACEKCODE1, KAIHI1, DENRCNT1, RACEKCODE2, KAIHI2, "
                            "DENRCNT2, RACEKCODE3, KAIHI3, DENRCNT3, YOBI35";
// Must keep the column order of kCardColumns; only the three count columns differ. meeting_days
// reads both lists by the same positions.
const char kResultColumns[] = "RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, RACEKCODE2, KAIHI2, "
                              "SEIRCNT2, RACEKCODE3, KAIHI3, SEIRCNT3, YOBI35";
// Two leading columns, three for each of the three meeting slots, and YOBI35: 2 + 3 * 3 + 1 = 12.
// Both column lists must have this length.
constexpr int kDayColumns = 12;

// Fills the group of one meeting from its reference race (name flag).
void add_reference_race(char *group, const std::string &meeting, int races)
{
    char race[4];
    // The reference race is the one numbered one below the race count, so a meeting with 12 races
    // looks up race 11. The remainder keeps the number at two digits, which the length check below
    // relies on.
    std::snprintf(race, sizeof race, "%02d", (races - 1) % 100);
    std::string code = meeting.substr(0, 10) + race;
    // A meeting code shorter than ten characters ends here. The group then keeps the zero bytes
    // the caller filled it with, as it does when the lookup finds nothing.
    if (code.size() != 12 || !valid_race_code(code.c_str()))
        return;
    void *found = get_race2code_1_ex(code.c_str(), 1);
    if (found && get_rec_size(found) > 0) {
        const char *r = static_cast<const char *>(found);
        // The widths are those of the group, so the race record's fields must be at least as wide.
        std::memcpy(group + rg::TOKU15.off, r + rm::TOKU15.off, rg::TOKU15.width);
        std::memcpy(group + rg::GRADE.off, r + rm::GRADE.off, rg::GRADE.width);
        std::memcpy(group + rg::JYOKEN1.off, r + rm::JYOKEN1.off, rg::JYOKEN1.width);
    }
    release_data(found);
}

// The meeting days between two bounds of the calendar: race-card days or
// result days. where is the condition on RDATE. Days whose meetings count no
// race are left out; a meeting without races takes no group.
void *meeting_days(DayKind kind, const char *progress, const std::string &where, bool names)
{
    show_SCP_message(progress, 0, 0);
    // The count sizes the block and the select fills it, so both run inside the same read scope,
    // as do the reference race lookups.
    qv::ReadScope snapshot;
    int count = QVB_reccnt_direct(("select count(*) from QVCALENDER where " + where).c_str());
    // Callers can tell two outcomes apart: a null pointer means the query failed, a block of no
    // records means that no day matched.
    if (count < 0)
        return nullptr;
    if (count == 0)
        return alloc_data(rl::kSize, 0);
    if (kind == DayKind::Results)
        show_SCP_message(progress, count, 0);
    std::string sql = std::string("select ") + (kind == DayKind::RaceCards ? kCardColumns : kResultColumns) +
                      " from QVCALENDER where " + where;
    bool failed = false;
    qv::StatementPtr statement = run_sql(sql, &failed);
    if (!statement)
        return failed ? nullptr : alloc_data(rl::kSize, 0);
    // Sized for every counted day. Days without races are dropped while reading, and the surplus
    // is cut off at the end.
    void *block = alloc_data(rl::kSize, count);
    if (!block)
        return nullptr;
    auto *days = static_cast<Day *>(block);
    int kept = 0;
    std::vector<std::string> v;
    bool last = false;
    // The bound on count keeps the writes inside the block even if the select were to give more
    // rows than were counted.
    for (int row = 0; row < count && !last; ++row) {
        int r = read_row(statement.get(), kDayColumns, v);
        if (r < 0) {
            release_data(block);
            return nullptr;
        }
        // A result of 1 marks the last row, which still carries data, so the row is processed
        // before the loop ends.
        last = r == 1;
        // Indexed by kept, not by row: a skipped day leaves its slot to the next one. That is why
        // the slot is cleared each time, or groups of the skipped day would show through.
        Day &day = days[kept];
        day.fill(0);
        qv::cp932_put(day.data() + rl::RDATE.off, v[0], rl::RDATE.width, '0', true);
        // The calendar has three meeting slots, whatever KCNT says.
        int meetings = std::clamp(std::atoi(v[1].c_str()), 0, rl::kGroups);
        // groups counts the meetings that were stored, while j walks the calendar's slots. If slot
        // 1 has no races, the meeting of slot 2 goes into the first group, so the used groups have
        // no gaps.
        int groups = 0, sum = 0;
        for (int j = 0; j < meetings; ++j) {
            // Slot j starts at column 2 + 3 * j: for j = 1 the code, text and race count are
            // columns 5, 6 and 7.
            const std::string &code = v[static_cast<std::size_t>(2 + 3 * j)];
            const std::string &text = v[static_cast<std::size_t>(3 + 3 * j)];
            int races = std::atoi(v[static_cast<std::size_t>(4 + 3 * j)].c_str());
            if (races <= 0)
                continue;
            char *group = day.data() + rl::group_offset(groups);
            qv::cp932_put(group + rg::CODE.off, code, rg::CODE.width);
            // The text is the four-byte form written by racecalender_update: "0308" is split into
            // 03 for KAI and 08 for KAISAI. A shorter or empty text leaves the remaining bytes
            // zero.
            std::memcpy(group + rg::KAI.off, text.data(), std::min<std::size_t>(text.size(), 2));
            if (text.size() > 2)
                std::memcpy(group + rg::KAISAI.off, text.data() + 2, std::min<std::size_t>(text.size() - 2, 2));
            if (names)
                add_reference_race(group, code, races);
            sum += races;
            ++groups;
        }
        if (sum <= 0)
            continue;
        auto *first = reinterpret_cast<Group *>(day.data() + rl::GROUP1.off);
        // Only the used groups are sorted, so the zeroed ones stay at the end. The comparison
        // starts at the first byte of the group and so needs CODE to be its first field.
        std::stable_sort(first, first + groups, [](const Group &a, const Group &b) {
            return std::memcmp(a.data(), b.data(), rg::CODE.width) < 0;
        });
        ++kept;
    }
    statement.reset();
    // kept falls below count when days were left out or fewer rows arrived. The block may have a
    // new address after the cut, so days is set again before the sort.
    if (kept < count) {
        block = cut_block(block, rl::kSize, kept);
        if (!block)
            return nullptr;
        days = static_cast<Day *>(block);
    }
    // The select has no order of its own, so the date order is made here, from the first eight
    // bytes of each day.
    std::stable_sort(days, days + kept, [](const Day &a, const Day &b) { return mui(a.data(), 8) < mui(b.data(), 8); });
    return block;
}

// Builds the RDATE condition for one year. For "2024" it gives RDATE > 20240101 and RDATE <
// 20241231; both comparisons are strict, so the two bounds themselves do not match. A null year
// counts as 0 and gives the bounds 101 and 1231, below any eight-digit date. At most four
// characters are read, so year needs no terminator after the fourth.
std::string year_bounds(const char *year)
{
    int y = year ? mui(year, static_cast<int>(strnlen(year, 4))) : 0;
    char where[96];
    std::snprintf(where, sizeof where, "RDATE > %8d and RDATE < %8d", y * 10000 + 101, y * 10000 + 1231);
    return where;
}

// One graded-race name as the condition dialogs list it.
struct Renaming {
    const char *former;
    const char *present;
    // Tells apart rows that share a name: ４歳牝馬特別 became フィリーズレビュー under '0' and フローラステークス under
    // '1'.
    char east_west;
};
// The order of the rows matters, because convert_racename takes the first match. Two former names
// lead to 京王杯２歳ステークス, both under '1'; going back, that name gives 京王杯３歳ステークス, the earlier row.
const Renaming kRenamings[] = {
    {"函館３歳ステークス", "函館２歳ステークス", '1'},
    {"新潟３歳ステークス", "新潟２歳ステークス", '1'},
    {"小倉３歳ステークス", "小倉２歳ステークス", '0'},
    {"札幌３歳ステークス", "札幌２歳ステークス", '1'},
    {"デイリー杯３歳Ｓ", "デイリー杯２歳ステークス", '0'},
    {"京王杯３歳ステークス", "京王杯２歳ステークス", '1'},
    {"京成杯３歳ステークス", "京王杯２歳ステークス", '1'},
    {"東京スポーツ杯３歳ステークス", "東京スポーツ杯２歳ステークス", '1'},
    {"阪神３歳牝馬ステークス", "阪神ジュベナイルフィリーズ", '0'},
    {"朝日杯３歳ステークス", "朝日杯フューチュリティＳ", '1'},
    {"ラジオたんぱ杯３歳Ｓ", "ラジオたんぱ杯２歳ステークス", '0'},
    {"共同通信杯４歳ステークス", "共同通信杯", '1'},
    {"４歳牝馬特別", "フィリーズレビュー", '0'},
    {"ＮＺトロフィー４歳Ｓ", "ニュージーランドＴ", '1'},
    {"４歳牝馬特別", "フローラステークス", '1'},
    {"中日スポーツ賞４歳Ｓ", "ファルコンステークス", '0'},
    {"京都牝馬特別", "京都牝馬ステークス", '0'},
    {"阪神牝馬特別", "阪神牝馬ステークス", '0'},
    {"京王杯オータムハンデキャップ", "京成杯オータムハンデキャップ", '1'},
};

// A value that can stand in a query specification item as it is.
bool plain_value(std::string_view text) { return text.find('&') == std::string_view::npos; }

} // namespace

void *fetch_calendar(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_CALENDAR, qv::base::rec::calendarrow::kSize, maps::kCalendarColumns);
    plan.progress = "成績";
    plan.sort = "&rdate+bo=a";
    plan.block_fill = '\0';
    return fetch_records(plan, spec);
}

// The specification is handed on as it is, so a caller that builds it from outside text must first
// keep '&' out of the values.
void *fetch_graded_races(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_GRADED_RACE, gr::kSize, maps::kGradedRaceColumns);
    plan.progress = "重賞名";
    plan.shown_count = 1;
    plan.sort = "&gcode+bo=a";
    return fetch_records(plan, spec);
}

// One row holds both the first and the last year; get_1st_year and get_last_year each fetch it
// anew and read their own field.
void *fetch_years()
{
    FetchPlan plan = plan_of(QVB_QUERY_YEARS, qv::base::rec::yearrow::kSize, maps::kResultYearColumns);
    plan.counted = false;
    plan.max_rows = 1;
    return fetch_records(plan, "");
}

} // namespace qv::base

using namespace qv::base;

extern "C" {

// The year is parsed here only for the progress text; year_bounds parses it again in the same way
// for the query. The days come without reference race fields, which stay zero. An exception ends
// as a null pointer, like a failed query.
void *get_denmalist2date_ex(const char *year, int /*unused*/)
{
    return qv::no_throw(
        [&]() -> void * {
            char progress[64];
            int y = year ? mui(year, static_cast<int>(strnlen(year, 4))) : 0;
            std::snprintf(progress, sizeof progress, "出馬表リスト作成中[%d年]", y);
            return meeting_days(DayKind::RaceCards, progress, year_bounds(year), false);
        },
        nullptr);
}

void *get_denmalist2date_ov(int /*unused*/)
{
    return qv::no_throw(
        [&]() -> void * {
            char where[48];
            // There is no upper bound: today and every later day in the calendar are listed.
            std::snprintf(where, sizeof where, "RDATE >= %8d", qv::today());
            return meeting_days(DayKind::RaceCards, "出馬表リスト作成中", where, false);
        },
        nullptr);
}

// A non-zero name_flag costs one extra race lookup for each meeting that has races.
void *get_racelist2date_ex(const char *year, int name_flag)
{
    return qv::no_throw(
        [&]() -> void * { return meeting_days(DayKind::Results, "成績リスト", year_bounds(year), name_flag != 0); },
        nullptr);
}

// Rewrites the meeting texts of the whole calendar from the first race of each meeting. All days
// form one unit: QVB_commit(1) is reached only after the last update, and a failed lookup or
// update calls QVB_commit(0) and returns -1. An empty calendar is a success.
int racecalender_update()
{
    return qv::no_throw(
        [&]() -> int {
            int rows = QVB_reccnt_direct("select count(*) from QVCALENDER ");
            if (rows < 0)
                return -1;
            if (rows == 0)
                return 0;
            struct Entry {
                int date;
                std::string codes[3];
                std::string texts[3];
            };
            // The rows are gathered first so that the statement and the read scope have ended
            // before the updates to the same table begin.
            std::vector<Entry> entries;
            {
                qv::ReadScope snapshot;
                bool failed = false;
                qv::StatementPtr statement =
                    run_sql("select RDATE, RACEKCODE1, RACEKCODE2, RACEKCODE3 from QVCALENDER ", &failed);
                if (!statement)
                    return failed ? -1 : 0;
                std::vector<std::string> v;
                for (;;) {
                    int r = read_row(statement.get(), 4, v);
                    if (r < 0)
                        return -1;
                    Entry e;
                    e.date = std::atoi(v[0].c_str());
                    for (int j = 0; j < 3; ++j)
                        e.codes[j] = v[static_cast<std::size_t>(j + 1)];
                    entries.push_back(std::move(e));
                    if (r == 1)
                        break;
                }
            }
            for (Entry &e : entries) {
                for (int j = 0; j < 3; ++j) {
                    std::string code = e.codes[j];
                    while (!code.empty() && code.back() == ' ')
                        code.pop_back();
                    // A blank slot ends the day, so the slots must be filled from the left; a code
                    // after a blank one would not be looked up.
                    if (code.empty())
                        break;
                    // Ten characters of the meeting code plus race 01. A code that is too short
                    // fails the length test, and its text stays empty.
                    std::string first = code.substr(0, 10) + "01";
                    if (first.size() != 12 || !valid_race_code(first.c_str()))
                        continue;
                    void *found = get_race2code_1_ex(first.c_str(), 1);
                    if (!found) {
                        // A failed lookup must not erase the stored value.
                        QVB_commit(0);
                        return -1;
                    }
                    // When the race is not found the text stays empty, and the update below writes
                    // that over the stored one, unlike a failed lookup, which stops the run.
                    if (get_rec_size(found) > 0) {
                        const char *r = static_cast<const char *>(found);
                        char text[5];
                        qv::cp932_put(text, qv::field_text(r + rm::KAI.off, 2), 2, '0', true);
                        qv::cp932_put(text + 2, qv::field_text(r + rm::KAISAI.off, 2), 2, '0', true);
                        // Takes exactly four bytes, KAI then KAISAI, the layout meeting_days takes
                        // apart again.
                        e.texts[j].assign(text, 4);
                    }
                    release_data(found);
                }
                char where[32];
                std::snprintf(where, sizeof where, " where RDATE = %8d", e.date);
                // The date goes into the statement as a number, the three texts as parameters. All
                // three columns are set at once, including those of unused slots.
                std::string sql = std::string("update QVCALENDER set KAIHI1 = ?, KAIHI2 = ?, KAIHI3 = ?") + where;
                const char *texts[] = {e.texts[0].c_str(), e.texts[1].c_str(), e.texts[2].c_str()};
                QVHSTMT h = QVB_sqldirect_nofetch_params(sql.c_str(), 3, texts);
                if (!h) {
                    QVB_commit(0);
                    return -1;
                }
                QVB_freehstmt(h);
            }
            QVB_commit(1);
            return 0;
        },
        -1);
}

int get_1st_year()
{
    return qv::no_throw([&]() -> int { return year_of(fetch_years(), qv::base::rec::yearrow::FIRST.off); }, -1);
}

int get_last_year()
{
    return qv::no_throw([&]() -> int { return year_of(fetch_years(), qv::base::rec::yearrow::LAST.off); }, -1);
}

void *get_racename()
{
    return qv::no_throw(
        [&]() -> void * {
            using rn = qv::base::rec::racenamerec;
            void *rows = fetch_graded_races("racecd=000000000000");
            if (!rows)
                return nullptr;
            int n = get_rec_size(rows);
            void *block = alloc_data(rn::kSize, n);
            if (block) {
                for (int i = 0; i < n; ++i) {
                    const char *row = static_cast<const char *>(rows) + i * gr::kSize;
                    char *entry = static_cast<char *>(block) + i * rn::kSize;
                    std::memcpy(entry + rn::TOKU15.off, row + gr::TOKU15.off, rn::TOKU15.width);
                    // Turns the trailing blanks into zeros and keeps blanks inside the name. Going
                    // byte by byte cannot split a character, because 0x20 is never a trail byte in
                    // CP932.
                    for (int k = rn::TOKU15.width - 1; k >= 0 && entry[k] == ' '; --k)
                        entry[k] = 0;
                    entry[rn::NUL.off] = 0;
                    entry[rn::GRADE.off] = row[gr::GRADE.off];
                    entry[rn::TOUZAI.off] = row[gr::TOUZAI.off];
                }
            }
            release_data(rows);
            return block;
        },
        nullptr);
}

// Works in two steps: name, grade and side lead to a GCODE, and that GCODE leads to the codes of
// its races, whatever name each race carried. Null stands for a missing name or a failed query, an
// empty block for a name that is refused or unknown.
void *get_racename_list(const char *name, int grade, int east_west)
{
    return qv::no_throw(
        [&]() -> void * {
            using rc = qv::base::rec::racecoderec;
            if (!name)
                return nullptr;
            // The texts become items of a query specification: refuse what would
            // change its structure.
            if (!plain_value(name) || grade == '&' || grade == 0 || east_west == '&' || east_west == 0)
                return alloc_data(rc::kSize, 0);
            std::string spec = std::string("toku15=") + name + "&grade=" + static_cast<char>(grade);
            // A blank means either side, so the condition is left out.
            if (east_west != ' ')
                spec += std::string("&touzai=") + static_cast<char>(east_west);
            void *names = fetch_graded_races(spec);
            if (!names)
                return nullptr;
            if (get_rec_size(names) == 0) {
                release_data(names);
                return alloc_data(rc::kSize, 0);
            }
            // Only the first row counts if several match. The code is copied into a string because
            // the rows are released before the second query.
            std::string gcode = qv::field_text(static_cast<const char *>(names) + gr::GCODE.off, gr::GCODE.width);
            release_data(names);
            // The stored code becomes a specification item too, so it gets the same check as the
            // caller's name.
            if (gcode.empty() || !plain_value(gcode))
                return alloc_data(rc::kSize, 0);
            void *runs = fetch_graded_races("gcode=" + gcode + "&racecd+!=000000000000");
            if (!runs)
                return nullptr;
            int n = get_rec_size(runs);
            void *block = alloc_data(rc::kSize, n);
            if (block) {
                for (int i = 0; i < n; ++i)
                    std::memcpy(static_cast<char *>(block) + i * rc::kSize,
                                static_cast<const char *>(runs) + i * gr::kSize + gr::RACECD.off, rc::kSize);
                using Code = std::array<char, rc::kSize>;
                auto *codes = static_cast<Code *>(block);
                // Sorts by the four digits after the first two characters, which play no part: a
                // code beginning 070512 comes before one beginning 060630, as 512 < 630. Equal
                // keys keep the order of the query.
                std::stable_sort(codes, codes + n, [](const Code &a, const Code &b) {
                    return mui(a.data() + 2, 4) < mui(b.data() + 2, 4);
                });
            }
            release_data(runs);
            return block;
        },
        nullptr);
}

// A non-zero direction turns former names into present ones, zero the reverse. out_name must not
// overlap name and must have room for the longest name in the table, 14 full-width characters, as
// well as for name itself.
void convert_racename(char *out_name, char *out_east_west, const char *name, const char *east_west, int direction)
{
    // Copied first, so a name that is not in the table comes back unchanged, with the side the
    // caller gave.
    std::strcpy(out_name, name);
    // A null or blank side matches either value, and the matching row then supplies the real one.
    char code = east_west ? east_west[0] : ' ';
    *out_east_west = code;
    for (const Renaming &r : kRenamings) {
        const char *from = direction ? r.former : r.present;
        const char *to = direction ? r.present : r.former;
        // The comparison is exact, so a name padded with blanks finds no row. With a blank side,
        // ４歳牝馬特別 becomes フィリーズレビュー and '0', the earlier of its two rows; with '1' it becomes
        // フローラステークス.
        if (std::strcmp(name, from) == 0 && (code == ' ' || code == r.east_west)) {
            std::strcpy(out_name, to);
            *out_east_west = r.east_west;
            return;
        }
    }
}

} // extern "C"
