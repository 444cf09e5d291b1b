// Where the export reads: the race database opened and checked without
// writing to it, and the races of a period with their runners, through the
// lookups of qvbase.
#include "qvexport/source.h"

#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZTidy.h"
#include "qvstore/qvstore.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace qv::exporter {

namespace {

namespace fs = std::filesystem;
using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;

std::string command_of(const Period &p) { return qv::format("TF=%08d&TT=%08d", p.from, p.to); }

// Tries 31, 30 and 29 and falls back to 28: for February 2024, 20240231 and 20240230 are refused
// and 20240229 gives 29; for February 2023 all three are refused.
int last_day_of_month(int year, int month)
{
    for (int day = 31; day > 28; --day)
        if (qv::valid_date(year * 10000 + month * 100 + day))
            return day;
    return 28;
}

} // namespace

// Gives the path of the database, or "" with *fault set; on success *fault is left alone. A --db
// file is only checked to exist, while a root goes through init_db, which has to succeed before
// get_mdb_path is asked.
std::string database_file(const ExportOptions &o, std::string *fault)
{
    if (!o.db.empty()) {
        std::error_code ec;
        // With an error_code the test answers false instead of throwing, so an unreadable path
        // ends in the same message.
        if (!fs::is_regular_file(o.db, ec)) {
            *fault = "no database file " + o.db;
            return "";
        }
        return o.db;
    }
    const std::string root = o.root.empty() ? qv::root() : o.root;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        *fault = "no installation at " + root + " (give --root, --db or set QV_ROOT)";
        return "";
    }
    // The database layer is given its paths in CP932, while the options are UTF-8.
    const std::string data = (fs::path(root) / "data").string() + "/";
    if (init_db(qv::utf8_to_cp932(data).c_str(), 0) != 0) {
        *fault = "no race database in " + (fs::path(root) / "dbf").string() + " (zxdb.mdb is looked for there)";
        return "";
    }
    return qv::native_path(get_mdb_path());
}

// Tells the kind of file from its first bytes, before the database layer is asked to open it. A
// file that cannot be read gives no bytes and ends in the last message.
std::string file_kind_fault(const std::string &file)
{
    char head[32] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    // The view covers only the bytes read, so a file shorter than 32 bytes is not matched against
    // the zeros behind them.
    const std::string_view h(head, static_cast<std::size_t>(in.gcount()));
    // The length is given because the signature is 15 characters and a NUL, and a view made from
    // the literal alone would stop before the NUL.
    if (h.substr(0, 16) == std::string_view("SQLite format 3\0", 16))
        return "";
    // The mark is 15 bytes long from offset 4, hence at least 19 bytes. The size test also keeps
    // substr(4) from throwing on a shorter file.
    if (h.size() >= 19 && (h.substr(4, 15) == "Standard Jet DB" || h.substr(4, 15) == "Standard ACE DB"))
        return file + " is an Access database of an earlier installation: register its data anew with the "
                      "registration manager, then export that database";
    return file + " is not a race database of this suite (not an SQLite file)";
}

std::string check_tables()
{
    // Every query the export makes, on the first year with results (a
    // query that finds no rows is not run to the end, so an empty period
    // would not tell): a table or column missing fails them.
    const int first = get_1st_year();
    // Without a known first year the probe falls back to 1900.
    const int year = first > 1900 ? first : 1900;
    const Period probe{year * 10000 + 101, year * 10000 + 1231};
    qv::Block races(get_race2cmd_nk(command_of(probe).c_str()));
    int day = year * 10000 + 101;
    // Takes the day of the first race found, so that the runner query below asks for a day that
    // has races. Otherwise 1 January of the year stays.
    if (races && races.count() > 0)
        day = qv::ConstRecord(races.record(0)).inner<qv::RaceCode>(rm::RACECD).number(qv::RaceCode::DATE);
    qv::Block runners(get_race22cmd(qv::format("negahi=%08d", day).c_str()));
    // An empty block means that its query failed. Both failing must be tested first, because the
    // next test is true in that case as well.
    if (!races && !runners)
        return "it holds no race tables of this suite";
    if (!races || !runners)
        return "its result tables are of an older form: open it once with the registration manager (qvloader), "
               "which brings them up to date, then export it";
    return "";
}

// The steps build on each other: the file's kind is checked before it is opened, and the tables
// are queried through the open connection. On "" the connection stays open for the caller; on a
// fault of the tables it is closed here.
std::string open_for_reading(const std::string &file)
{
    if (std::string fault = file_kind_fault(file); !fault.empty())
        return fault;
    if (QVB_start_c(qv::utf8_to_cp932(file).c_str()) != 1)
        return "cannot open " + file + ": " + qv::cp932_to_utf8(QVB_GetLastErrorText());
    if (std::string fault = check_tables(); !fault.empty()) {
        QVB_end();
        return file + ": " + fault;
    }
    init_code_table("");
    return "";
}

// Cuts a period into calendar months, the first and last trimmed to its ends: 20240115 to 20240310
// gives 20240115-20240131, 20240201-20240229 and 20240301-20240310. Nothing comes back when from
// lies in a later month than to; within one month the caller must keep them in order.
std::vector<Period> months_of(int from, int to)
{
    std::vector<Period> months;
    for (int y = from / 10000, m = from / 100 % 100; y * 100 + m <= to / 100;) {
        Period p{y * 10000 + m * 100 + 1, y * 10000 + m * 100 + last_day_of_month(y, m)};
        p.from = std::max(p.from, from);
        p.to = std::min(p.to, to);
        months.push_back(p);
        // After December the month goes back to 1 and the year moves on, so 202412 is followed by
        // 202501.
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return months;
}

// Fills in only the end left at 0, with whole years: a first year of 2005 gives 20050101. Without
// known years the ends are 19000101 and 20991231, the limits read_date also keeps. The ends are
// not compared here: a --from after the last year leaves from later than to, and months_of then
// gives no months.
void default_period(const ExportOptions &o, int &from, int &to)
{
    from = o.from;
    to = o.to;
    if (!from) {
        int first = get_1st_year();
        from = (first > 1900 ? first : 1900) * 10000 + 101;
    }
    if (!to) {
        int last = get_last_year();
        to = (last > 1900 ? last : 2099) * 10000 + 1231;
    }
}

// Appends the codes to what codes already holds, with no separator, so that calls for several
// periods add up. Returns the number added, 0 for a period without races and -1 when the query
// fails.
int race_codes(const Period &period, std::string &codes)
{
    const qv::Field code[] = {rm::RACECD};
    qv::Block races(qv::base::races_of_command(command_of(period).c_str(), code));
    if (!races)
        return -1;
    int n = 0;
    for (qv::ConstRecord r : qv::Records<const rm>(races)) {
        codes.append(r.bytes(rm::RACECD));
        ++n;
    }
    return n;
}

// Reads the races and the runners with one query each and joins them in memory by RACECD.
// runners_of has one list per race, in the order of races, holding positions in batch.runners. On
// false it is left empty.
bool read_batch(const Period &period, RaceBatch &batch)
{
    batch.races.reset(get_race2cmd_nk(command_of(period).c_str()));
    batch.runners_of.clear();
    if (!batch.races)
        return false;
    // Only the columns the tidy rows read.
    batch.runners.reset(qv::base::runners_of_spec(
        qv::format("negahi+>>I=%08d&negahi+<<I=%08d", period.from, period.to).c_str(), ZTidy::runner_fields()));
    if (!batch.runners)
        return false;
    qv::Records<const rm> races(batch.races);
    // The keys are views of the codes inside batch.races, so that block must stay as it is while
    // the index is in use.
    std::unordered_map<std::string_view, int> index;
    index.reserve(static_cast<std::size_t>(races.size()));
    for (int i = 0; i < races.size(); ++i)
        index.emplace(races[i].bytes(rm::RACECD), i);
    // Each race gets a list, even one without runners, so that a race's position is valid in both.
    batch.runners_of.assign(static_cast<std::size_t>(races.size()), {});
    qv::Records<const rh> runners(batch.runners);
    for (int i = 0; i < runners.size(); ++i) {
        // Past runs of races without a result are not the period's runners.
        auto at = index.find(runners[i].bytes(rh::RACECD));
        if (at != index.end())
            batch.runners_of[static_cast<std::size_t>(at->second)].push_back(i);
    }
    // Sorts positions, not records: runners 10, 11 and 12 with UMABAN 3, 1 and 2 become 11, 12,
    // 10. Equal numbers keep the order of the query.
    for (std::vector<int> &list : batch.runners_of)
        std::stable_sort(list.begin(), list.end(),
                         [&](int a, int b) { return runners[a].number(rh::UMABAN) < runners[b].number(rh::UMABAN); });
    return true;
}

} // namespace qv::exporter
