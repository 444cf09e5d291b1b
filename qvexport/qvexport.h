// qvexport: the race database as tidy UTF-8 tables for the tools analysts
// use (pandas, R, DuckDB, spreadsheets): a new SQLite file, CSV files or an
// xlsx workbook, decoded through ZTidy (qvmodel).
//
// Contract:
// - The race database is only read, through the lookups of qvbase: opened
//   without the start-up set-up, so that an export writes nothing to it
//   (the simulation opens it as the programs do, through ZHorseDB).
// - The output is written under a temporary name beside OUT and renamed
//   into place when complete; a failure leaves nothing behind.
// - Results are exit codes: 0 done, 1 the export failed while writing, 2
//   bad input (arguments, the database, an OUT that exists); the message
//   goes to the error stream given.
// - Everything runs on the caller's thread; one export at a time (the
//   database layer has one connection per process).
#ifndef QVEXPORT_QVEXPORT_H
#define QVEXPORT_QVEXPORT_H

#include <cstdio>
#include <string>
#include <vector>

namespace qv::exporter {

enum class Format { Sqlite, Csv, Xlsx };

// What the command line asks for.
struct ExportOptions {
    std::string root;                // an installation: ROOT/data/ and the database in ROOT/dbf/
    std::string db;                  // or the database file itself
    int from = 0;                    // yyyymmdd, 0: from the first year with results
    int to = 0;                      // yyyymmdd, 0: to the last year with results
    std::vector<std::string> tables; // in the order written
    Format format = Format::Sqlite;
    bool excel = false;  // CSV: a byte order mark and CR LF
    bool force = false;  // replace an OUT that exists
    std::string out;     // a file (sqlite, xlsx) or a folder (csv), UTF-8
    int simulation = -1; // a stored theory's code: its simulation instead
    int bet_type = 3;    // of the simulation, as ZKaishu counts them (3 win)
    bool quiet = false;  // no progress lines
    bool help = false;
    bool columns = false; // print the tables and their columns
};

// Every table the export knows, in its default order.
const std::vector<std::string> &table_names();
// The bet type names --bet takes, by ZKaishu's bet type number.
const std::vector<std::string> &simulation_bet_names();

// Reads the arguments (without the program name) into options. "" when they
// are sound, else the message that says which argument is wrong and why.
std::string parse_arguments(const std::vector<std::string> &args, ExportOptions &options);
// The help text.
std::string usage();
// Every table with its key and columns, as the Markdown that
// docs/qvexport.md carries (qvexport --columns prints it).
std::string tables_markdown();

// Runs the export: progress lines to progress (null: none), the summary to
// summary, errors to errors. The exit code (0, 1 or 2).
int run_export(const ExportOptions &options, std::FILE *progress, std::FILE *summary, std::FILE *errors);

} // namespace qv::exporter

#endif
