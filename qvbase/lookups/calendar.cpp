// Meeting days from the racing calendar, the calendar's meeting numbers, the
// years that hold results, and the names of graded races.
#include "qvbase/lookups/column_maps.h"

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
using kh = qv::base::rec::kaihitext;
using rcd = qv::base::rec::racecoderec;
using rn = qv::base::rec::racenamerec;

using Day = std::array<char, rl::kSize>;
using Group = std::array<char, rl::kGroupSize>;
// Blocks of records are sorted in place through pointers to these arrays; if a size differed, the
// pointer steps would miss the record starts.
static_assert(sizeof(Day) == rl::kSize && sizeof(Group) == rl::kGroupSize);

enum class DayKind { RaceCards, Results };

// The calendar columns of a day: date, number of meetings, then per meeting
// its code, its meeting text (meeting number and day) and its race count.
const char kCardColumns[] = "RDATE, KCNT, RACEKCODE1, KAIHI1, DENRCNT1, RACEKCODE2, KAIHI2, "
                            "DENRCNT2, RACEKCODE3, KAIHI3, DENRCNT3, YOBI35";
// Differs from the card list only in its count columns. Both lists must keep the same positions,
// because one table of indexes serves both.
const char kResultColumns[] = "RDATE, KCNT, RACEKCODE1, KAIHI1, SEIRCNT1, RACEKCODE2, KAIHI2, "
                              "SEIRCNT2, RACEKCODE3, KAIHI3, SEIRCNT3, YOBI35";
// Where the columns of each meeting stand in those lists (from 0).
struct MeetingColumns {
    std::size_t code, text, races;
};
// Date and meeting count take 0 and 1, so meeting j starts at 2 + 3j: the third one has its code
// at 8, text at 9 and count at 10.
constexpr MeetingColumns kMeetingColumns[] = {{2, 3, 4}, {5, 6, 7}, {8, 9, 10}};
static_assert(std::size(kMeetingColumns) == qv::base::rec::racelistrec::kGroups);

// The race code of a race number (0 to 99) of a meeting code (place and
// date); empty when the meeting code is shorter than that.
std::string race_of_meeting(std::string_view meeting, int race)
{
    using qv::RaceCode;
    if (meeting.size() < static_cast<std::size_t>(RaceCode::PLACE_DATE.width))
        return {};
    // Bytes that neither field below fills stay '0', so the result is a string of full length in
    // every case.
    std::string code(RaceCode::kSize, '0');
    qv::Record r(code.data());
    r.assign(RaceCode::PLACE_DATE, meeting);
    r.put(RaceCode::RACE, race);
    return code;
}

// Fills the group of one meeting from its reference race (name flag).
void add_reference_race(qv::Record group, const std::string &meeting, int races)
{
    // The reference is the race before the last: 12 races give race 11. The remainder keeps the
    // number within two digits, so a count of 101 gives 0 instead of 100.
    std::string code = race_of_meeting(meeting, (races - 1) % 100);
    if (!valid_race_code(code.c_str()))
        return;
    // When no race is found, the group keeps its zero bytes in the name, grade and condition
    // fields, and the day itself is still listed.
    qv::Block found(get_race2code_1_ex(code.c_str(), 1));
    qv::Records<const rm> race(found);
    if (race.empty())
        return;
    group.copy(rg::TOKU15, race[0], rm::TOKU15);
    group.copy(rg::GRADE, race[0], rm::GRADE);
    group.copy(rg::JYOKEN1, race[0], rm::JYOKEN1);
}

// The meeting days of a query specification over the calendar: race-card
// days or result days, by date. Days whose meetings count no race are left
// out; a meeting without races takes no group.
void *meeting_days(DayKind kind, const char *progress, const std::string &spec, bool names)
{
    // The three callbacks below share these two variables by reference. That holds because
    // fetch_records runs inside this function, while both are still alive.
    std::vector<std::string> row; // the columns of the day being read
    bool any = false;             // the day has a meeting with races
    FetchPlan plan;
    plan.progress = progress;
    plan.kind = QVB_QUERY_CALENDAR;
    plan.record_size = rl::kSize;
    // Groups that no meeting takes stay all zero bytes, which is also what add_reference_race
    // leaves behind when it finds nothing.
    plan.block_fill = '\0';
    plan.count_shown = kind == DayKind::Results;
    plan.select_columns = kind == DayKind::RaceCards ? kCardColumns : kResultColumns;
    // Nothing goes into the record yet: the place of a meeting's group depends on the counts of
    // the meetings before it, so the columns are gathered first and laid out in after_row.
    plan.store = [&](char *, int column, const char *value) {
        // Columns are numbered from 1 here, while row is indexed from 0. The first column starts a
        // new day, so the previous day's texts must go.
        if (column == 1)
            row.clear();
        row.emplace_back(value);
        return true;
    };
    plan.after_row = [&](char *record) {
        qv::Record day(record);
        day.put(rl::RDATE, row[0]);
        // The calendar has three meeting slots, whatever KCNT says.
        int meetings = std::clamp(qv::to_int(row[1]), 0, rl::kGroups);
        int groups = 0;
        // Counts of 12, 0 and 10 fill groups 0 and 1: the index groups moves on only for a meeting
        // with races, so no gap is left between them.
        for (int j = 0; j < meetings; ++j) {
            const MeetingColumns &c = kMeetingColumns[j];
            const std::string &code = row[c.code];
            int races = qv::to_int(row[c.races]);
            if (races <= 0)
                continue;
            qv::Record group = day.inner<rg>(rl::kGroup[groups++]);
            group.put(rg::CODE, code);
            // A short text leaves the rest of the group's zero bytes.
            std::string text = row[c.text];
            // Resizing also cuts a longer text, and it guarantees that both copies below read
            // inside the string.
            text.resize(kh::kSize, '\0');
            group.copy(rg::KAI, qv::ConstRecord(text.data()), kh::KAI);
            group.copy(rg::KAISAI, qv::ConstRecord(text.data()), kh::KAISAI);
            // This costs one more race lookup per meeting while the days are being read, so it is
            // done only on request.
            if (names)
                add_reference_race(group, code, races);
        }
        // Only the filled groups are sorted, by the bytes of their meeting code, so the empty ones
        // stay at the end. The cast relies on the groups standing back to back from GROUP1 on.
        auto *first = reinterpret_cast<Group *>(day.at(rl::GROUP1));
        std::stable_sort(first, first + groups, [](const Group &a, const Group &b) {
            return qv::ConstRecord(a.data()).bytes(rg::CODE) < qv::ConstRecord(b.data()).bytes(rg::CODE);
        });
        any = groups > 0;
        return true;
    };
    // The record alone is not consulted; the flag set by after_row for the same day decides, so
    // after_row has to run first.
    plan.keep_row = [&](const char *) { return any; };
    void *block = fetch_records(plan, spec);
    if (block) {
        auto *days = static_cast<Day *>(block);
        auto date = [](const Day &d) { return qv::ConstRecord(d.data()).number(rl::RDATE); };
        // The plan names no sort of its own, so the date order is made here, on the finished
        // block. A null block from a failed fetch is passed on unsorted.
        std::stable_sort(days, days + get_rec_size(block),
                         [&](const Day &a, const Day &b) { return date(a) < date(b); });
    }
    return block;
}

// The query specification of the days inside a year (first 4 characters).
std::string year_bounds(const char *year)
{
    // At most four characters are read, and fewer if the text ends earlier. "2005" and "20050312"
    // both give 20050101 and 20051231; a null year counts as 0.
    int y = year ? mui(year, static_cast<int>(strnlen(year, 4))) : 0;
    return "rdate+>I=" + std::to_string(y * 10000 + 101) + "&rdate+<I=" + std::to_string(y * 10000 + 1231);
}

// One graded-race name as the condition dialogs list it.
struct Renaming {
    const char *former;
    const char *present;
    char east_west;
};
// Order matters, since convert_racename takes the first fitting row. Some names occur twice:
// ４歳牝馬特別 as a former name is told apart by its code, while 京王杯２歳ステークス as a present name has the
// same code in both rows, so going back gives 京王杯３歳ステークス.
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

// Unlike meeting_days, this stores the columns through a column map, one record per calendar row,
// and leaves days without races in.
void *fetch_calendar(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_CALENDAR, qv::base::rec::calendarrow::kSize, maps::kCalendarColumns);
    plan.progress = "成績";
    plan.sort = "&rdate+bo=a";
    plan.block_fill = '\0';
    return fetch_records(plan, spec);
}

// Serves both the name rows and the run rows of graded races; the caller's specification tells
// them apart by race code.
void *fetch_graded_races(std::string_view spec)
{
    FetchPlan plan = plan_of(QVB_QUERY_GRADED_RACE, gr::kSize, maps::kGradedRaceColumns);
    plan.progress = "重賞名";
    plan.shown_count = 1;
    plan.sort = "&gcode+bo=a";
    return fetch_records(plan, spec);
}

// Reads a single row without counting first. get_1st_year and get_last_year each run this query
// and take one field of that row.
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

// The year is worked out here only for the progress text; year_bounds reads it again for the
// query. An exception ends as a null result and does not cross the C interface.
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

// Sets only a lower bound, today's date, so all later card days in the calendar are included
// whatever their year.
void *get_denmalist2date_ov(int /*unused*/)
{
    return qv::no_throw(
        [&]() -> void * {
            return meeting_days(DayKind::RaceCards, "出馬表リスト作成中", "rdate+>>I=" + std::to_string(qv::today()),
                                false);
        },
        nullptr);
}

// A nonzero name_flag also fills each meeting's group from its reference race, which makes the
// list slower to build.
void *get_racelist2date_ex(const char *year, int name_flag)
{
    return qv::no_throw(
        [&]() -> void * { return meeting_days(DayKind::Results, "成績リスト", year_bounds(year), name_flag != 0); },
        nullptr);
}

// Rewrites the three meeting texts of every calendar row from the race results. All rows are read
// first, then each is updated, and QVB_commit(1) comes only after the last one. A failed lookup or
// update calls QVB_commit(0) and returns -1.
int racecalender_update()
{
    return qv::no_throw(
        [&]() -> int {
            // An empty table has to leave here, because the read loop below stores a row before it
            // checks whether that was the last.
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
            // The rows are copied out so that the statement and the read scope, both local to the
            // next block, end before the first update runs.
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
                    // A negative result is a failure. A result of 1 comes with the last row, whose
                    // values are still good, so the loop breaks only after storing it.
                    int r = read_row(statement.get(), 4, v);
                    if (r < 0)
                        return -1;
                    Entry e;
                    e.date = qv::to_int(v[0]);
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
                    // Stored codes may be padded with blanks; trimming turns an all-blank column
                    // into an empty code.
                    while (!code.empty() && code.back() == ' ')
                        code.pop_back();
                    // The first empty slot ends the day's meetings. Texts not reached stay empty
                    // and are written so.
                    if (code.empty())
                        break;
                    // Race 1 stands for the whole meeting, as only its meeting number and day are
                    // wanted. A code that gives no valid race code leaves this text empty, and the
                    // next slot is still tried.
                    std::string first = race_of_meeting(code, 1);
                    if (!valid_race_code(first.c_str()))
                        continue;
                    qv::Block found(get_race2code_1_ex(first.c_str(), 1));
                    if (!found) {
                        // A failed lookup must not erase the stored value.
                        QVB_commit(0);
                        return -1;
                    }
                    // A null block was a failure, but an empty one only means that the race is not
                    // known; the text then stays empty and the update stores it that way.
                    if (qv::Records<const rm> race(found); !race.empty()) {
                        char text[kh::kSize];
                        qv::Record meeting(text);
                        meeting.put(kh::KAI, race[0].text(rm::KAI));
                        meeting.put(kh::KAISAI, race[0].text(rm::KAISAI));
                        // The buffer has no terminating zero, so the length must be given.
                        e.texts[j].assign(text, kh::kSize);
                    }
                }
                // Only the date, an integer, is formatted into the statement. The texts are bound
                // to the three markers in order, and their pointers stay valid because e outlives
                // the call.
                std::string sql =
                    qv::format("update QVCALENDER set KAIHI1 = ?, KAIHI2 = ?, KAIHI3 = ? where RDATE = %8d", e.date);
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
    return qv::no_throw([&]() -> int { return year_of(fetch_years(), qv::base::rec::yearrow::FIRST); }, -1);
}

int get_last_year()
{
    return qv::no_throw([&]() -> int { return year_of(fetch_years(), qv::base::rec::yearrow::LAST); }, -1);
}

// Lists the graded races by name. Rows whose race code is all zeros carry the names;
// get_racename_list excludes those same rows when it wants actual runs.
void *get_racename()
{
    return qv::no_throw(
        [&]() -> void * {
            qv::Block rows(fetch_graded_races("racecd=000000000000"));
            if (!rows)
                return nullptr;
            qv::Records<const gr> graded(rows);
            qv::Block block = qv::Block::alloc(rn::kSize, graded.size());
            qv::Records<rn> entries(block);
            for (int i = 0; i < entries.size(); ++i) {
                qv::Record e = entries[i];
                e.copy(rn::TOKU15, graded[i], gr::TOKU15);
                // Trailing blanks become zero bytes: the name reads as a terminated text.
                for (char *c = e.at(rn::TOKU15) + rn::TOKU15.width - 1; c >= e.at(rn::TOKU15) && *c == ' '; --c)
                    *c = 0;
                e.copy(rn::GRADE, graded[i], gr::GRADE);
                e.copy(rn::TOUZAI, graded[i], gr::TOUZAI);
            }
            // Releasing hands the block to the caller; otherwise it would be freed on return.
            return block.release();
        },
        nullptr);
}

// Works in two steps: the name, grade and side find a group code, then that code finds the runs,
// returned as race codes by year. Null means a null name or a failed fetch; an unknown or refused
// name gives an empty block.
void *get_racename_list(const char *name, int grade, int east_west)
{
    return qv::no_throw(
        [&]() -> void * {
            if (!name)
                return nullptr;
            // The texts become items of a query specification: refuse what would
            // change its structure.
            if (!plain_value(name) || grade == '&' || grade == 0 || east_west == '&' || east_west == 0)
                return alloc_data(rcd::kSize, 0);
            std::string spec = std::string("toku15=") + name + "&grade=" + static_cast<char>(grade);
            // A blank stands for either side and adds no condition.
            if (east_west != ' ')
                spec += std::string("&touzai=") + static_cast<char>(east_west);
            qv::Block names(fetch_graded_races(spec));
            if (!names)
                return nullptr;
            qv::Records<const gr> named(names);
            // The rows come sorted by group code, so if several groups share the name, the first
            // of them is used.
            std::string gcode = named.empty() ? "" : named[0].text(gr::GCODE);
            if (gcode.empty() || !plain_value(gcode))
                return alloc_data(rcd::kSize, 0);
            // Group codes are numbered within their grade: the runs are those of
            // the template's grade.
            qv::Block runs(
                fetch_graded_races("gcode=" + gcode + "&grade=" + static_cast<char>(grade) + "&racecd+!=000000000000"));
            if (!runs)
                return nullptr;
            qv::Records<const gr> graded(runs);
            qv::Block block = qv::Block::alloc(rcd::kSize, graded.size());
            qv::Records<rcd> codes(block);
            for (int i = 0; i < codes.size(); ++i)
                codes[i].copy(rcd::RACECD, graded[i], gr::RACECD);
            using Code = std::array<char, rcd::kSize>;
            // Only the year inside the race code is compared. The sort is stable, so runs of one
            // year keep the order in which they were fetched.
            auto year = [](const Code &c) {
                return qv::ConstRecord(c.data()).inner<qv::RaceCode>(rcd::RACECD).number(qv::RaceCode::YEAR);
            };
            auto *first = reinterpret_cast<Code *>(block.data());
            std::stable_sort(first, first + codes.size(),
                             [&](const Code &a, const Code &b) { return year(a) < year(b); });
            return block.release();
        },
        nullptr);
}

// Translates a name from former to present when direction is nonzero, and back when it is zero.
// The result can be longer than the input, as 共同通信杯 becomes 共同通信杯４歳ステークス, so out_name needs room
// for the longest table name too. It must not overlap name, which is still compared after the
// copy.
void convert_racename(char *out_name, char *out_east_west, const char *name, const char *east_west, int direction)
{
    // The input is copied first, so a name that fits no row comes back unchanged with its own
    // code.
    std::strcpy(out_name, name);
    // A missing code counts as blank, which fits either side.
    char code = east_west ? east_west[0] : ' ';
    *out_east_west = code;
    for (const Renaming &r : kRenamings) {
        const char *from = direction ? r.former : r.present;
        const char *to = direction ? r.present : r.former;
        // ４歳牝馬特別 with a blank code becomes フィリーズレビュー with '0'; with '1' it passes that row and
        // becomes フローラステークス. The row's code is returned, so a blank is filled in.
        if (std::strcmp(name, from) == 0 && (code == ' ' || code == r.east_west)) {
            std::strcpy(out_name, to);
            *out_east_west = r.east_west;
            return;
        }
    }
}

} // extern "C"
