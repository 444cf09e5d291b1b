// The command line of qvexport: its options read and checked, and its help.
#include "qvexport/qvexport.h"

#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::exporter {

namespace {

// A date option's value: yyyymmdd of the calendar, else the message.
std::string read_date(const std::string &option, const std::string &value, int &date)
{
    // The length and digit test comes first, so to_int gets at most 99999999, which fits an int.
    if (value.size() != 8 || !qv::all_digits(value))
        return option + " " + value + ": a date is written YYYYMMDD";
    int d = qv::to_int(value);
    // The first four digits give the year: 18991231 / 10000 is 1899 and is refused before the
    // calendar is asked.
    if (d / 10000 < 1900 || d / 10000 > 2099 || !qv::valid_date(d))
        return option + " " + value + ": not a day of the calendar between 1900 and 2099";
    // Set on success only; after a fault the option keeps its earlier value, 0 meaning an open
    // end.
    date = d;
    return "";
}

// Cuts a list at its commas and drops empty items. In "races,,odds," the commas are at 5, 6 and
// 11: races is taken, nothing lies between 5 and 6, then odds is taken, and the last turn at 12
// finds only the end.
std::vector<std::string> split(const std::string &list)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    // The test is <= so that the text after the last comma gets its turn; at then becomes size + 1
    // and ends the loop.
    while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > at)
            items.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

} // namespace

// The order here is the order written when --tables is absent. The usage text and the check of
// --tables read this list, but the message for an unknown table spells the names out and must be
// changed along with it.
const std::vector<std::string> &table_names()
{
    static const std::vector<std::string> names = {"races",   "runners", "payouts", "horses",
                                                   "jockeys", "stables", "sires",   "odds"};
    return names;
}

// A name's position is its bet type number, which parse_arguments stores, so the order must not
// change. "win" stands at 3, the default of ExportOptions::bet_type.
const std::vector<std::string> &simulation_bet_names()
{
    // ZKaishu's bet types 0 to 6.
    static const std::vector<std::string> names = {
        "quinella", "bracket_quinella", "quinella_place", "win", "place", "exacta", "trio"};
    return names;
}

std::string usage()
{
    std::string text = "usage: qvexport [--root R | --db FILE] [--from YYYYMMDD] [--to YYYYMMDD]\n"
                       "                [--tables T,T,...] --format sqlite|csv|xlsx [--excel] [--force] [--quiet] OUT\n"
                       "       qvexport [--root R] --simulation THEORY_CODE [--bet TYPE] [--from ..] [--to ..]\n"
                       "                --format sqlite|csv|xlsx OUT\n"
                       "\n"
                       "Exports the race database as tidy UTF-8 tables: one row per race, runner, payout,\n"
                       "horse, jockey, stable or sire, English column names, decoded values.\n"
                       "\n"
                       "  --root R      the installation (R/data and the database in R/dbf); default: QV_ROOT\n"
                       "                or the root of the settings\n"
                       "  --db FILE     the database file itself\n"
                       "  --from, --to  the first and last race day exported (default: every year with results)\n"
                       "  --tables      which tables, of: ";
    // The names come from the list that parse_arguments checks against, with a comma before each
    // but the first.
    for (std::size_t i = 0; i < table_names().size(); ++i)
        text += (i ? "," : "") + table_names()[i];
    text += "\n"
            "  --format      sqlite: a new database file; csv: a folder of one file per table;\n"
            "                xlsx: a workbook of one sheet per table\n"
            "  --excel       CSV for spreadsheets: a byte order mark and CR LF line ends\n"
            "  --force       replace OUT when it exists\n"
            "  --quiet       no progress lines on standard error\n"
            "  --columns     prints the tables and their columns (Markdown) and exits\n"
            "  --simulation  the recovery-rate simulation of a stored theory over the period,\n"
            "                one row per race (bought, hit, stake, return), and its totals\n"
            "  --bet TYPE    the simulation's bet type: ";
    for (std::size_t i = 0; i < simulation_bet_names().size(); ++i)
        text += (i ? "," : "") + simulation_bet_names()[i];
    text += " (default win)\n"
            "\n"
            "Exit codes: 0 done, 1 the export failed while writing, 2 bad arguments or input.\n";
    return text;
}

// Works in two passes: the loop reads each argument and checks it by itself, then the tests below
// it compare options with each other, so their order on the command line does not matter. The
// first fault ends the reading and leaves in o what was read before it. A repeated option
// overrides its earlier value, but a second OUT is a fault.
std::string parse_arguments(const std::vector<std::string> &args, ExportOptions &o)
{
    bool format_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the next argument as the value and moves i past it, whatever it looks like:
        // "--root --force" makes "--force" the root. The reference a was bound before i moves, so
        // it still names the option in the messages.
        auto value = [&](std::string &v) -> std::string {
            if (i + 1 >= args.size())
                return a + " needs a value";
            v = args[++i];
            return "";
        };
        std::string v, fault;
        // Returns at once and skips the checks after the loop, so o may lack a format, an OUT and
        // its tables; the caller has to test help and columns first.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return "";
        } else if (a == "--columns") {
            o.columns = true;
            return "";
        } else if (a == "--excel") {
            o.excel = true;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--root") {
            fault = value(o.root);
        } else if (a == "--db") {
            fault = value(o.db);
        } else if (a == "--from" || a == "--to") {
            // Both dates share this branch; the option's name picks the field that read_date
            // fills.
            fault = value(v);
            if (fault.empty())
                fault = read_date(a, v, a == "--from" ? o.from : o.to);
        } else if (a == "--tables") {
            fault = value(v);
            if (fault.empty()) {
                // A second --tables replaces the first instead of adding to it.
                o.tables.clear();
                for (const std::string &t : split(v)) {
                    if (std::find(table_names().begin(), table_names().end(), t) == table_names().end())
                        return "--tables: no table \"" + t +
                               "\" (the tables: races, runners, payouts, horses, "
                               "jockeys, stables, sires, odds)";
                    // A table named twice is written once, at its first place: "odds,races,odds"
                    // gives odds, races.
                    if (std::find(o.tables.begin(), o.tables.end(), t) == o.tables.end())
                        o.tables.push_back(t);
                }
                // A value such as "," names nothing. It has to be refused here, because an empty
                // list after the loop stands for every table.
                if (o.tables.empty())
                    return "--tables: no table named";
            }
        } else if (a == "--format") {
            fault = value(v);
            if (fault.empty()) {
                // o.format already holds Sqlite by default, so only this flag tells a format that
                // was given from none.
                format_given = true;
                if (v == "sqlite")
                    o.format = Format::Sqlite;
                else if (v == "csv")
                    o.format = Format::Csv;
                else if (v == "xlsx")
                    o.format = Format::Xlsx;
                else
                    return "--format " + v + ": the formats are sqlite, csv and xlsx";
            }
        } else if (a == "--simulation") {
            fault = value(v);
            if (fault.empty()) {
                // Four digits at most keep the code between 0 and 9999. Code 0 counts as given,
                // since -1 is the mark for no simulation.
                if (v.empty() || v.size() > 4 || !qv::all_digits(v))
                    return "--simulation " + v + ": a theory code is a number of up to 4 digits";
                o.simulation = qv::to_int(v);
            }
        } else if (a == "--bet") {
            fault = value(v);
            if (fault.empty()) {
                const auto &names = simulation_bet_names();
                auto at = std::find(names.begin(), names.end(), v);
                if (at == names.end())
                    return "--bet " + v +
                           ": the bet types are quinella, bracket_quinella, quinella_place, win, "
                           "place, exacta, trio";
                // The position found is the bet type number: "place" is the fifth name and gives
                // 4.
                o.bet_type = static_cast<int>(at - names.begin());
            }
        } else if (!a.empty() && a[0] == '-') {
            // Tested before OUT, so an output whose name starts with a dash has to be written with
            // a folder before it, as in ./-name.
            return "unknown option " + a + " (qvexport --help lists them)";
        } else if (o.out.empty()) {
            // An empty argument also lands here and leaves out empty, which the check for a
            // missing OUT reports.
            o.out = a;
        } else {
            return "more than one OUT: " + o.out + " and " + a;
        }
        // One exit for the faults of value() and read_date, which the branches above only store.
        if (!fault.empty())
            return fault;
    }
    if (!o.root.empty() && !o.db.empty())
        return "--root and --db both given: name the installation or the database file, not both";
    if (!format_given)
        return "no --format: give sqlite, csv or xlsx";
    if (o.out.empty())
        return "no OUT given: the file (sqlite, xlsx) or folder (csv) to write";
    // Compared only when both ends are given, as 0 is an open end. Equal dates pass and ask for a
    // single day.
    if (o.from && o.to && o.from > o.to)
        return "--from " + std::to_string(o.from) + " is after --to " + std::to_string(o.to);
    if (o.excel && o.format != Format::Csv)
        return "--excel applies to --format csv only";
    // The test is >= 0 and not > 0, so that theory code 0 is held to this rule too.
    if (o.simulation >= 0 && !o.db.empty())
        return "--simulation reads the stored theories of an installation: give --root, not --db";
    // Filled in last, so that after a full parse without fault the list is never empty.
    if (o.tables.empty())
        o.tables = table_names();
    return "";
}

} // namespace qv::exporter
