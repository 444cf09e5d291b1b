// Where the export reads: the race database opened and checked (without
// writing to it), and the races of a period month by month, each with its
// runners, through the lookups. Private to qvexport and its tests.
#ifndef QVEXPORT_SOURCE_H
#define QVEXPORT_SOURCE_H

#include "qvexport/qvexport.h"
#include "qvutil/qvutil.h"

#include <functional>
#include <string>
#include <vector>

namespace qv::exporter {

// The database file an installation's root or --db names (UTF-8), or ""
// with the message in *fault.
std::string database_file(const ExportOptions &options, std::string *fault);
// What the first bytes of a file say it is: "" an SQLite file; else the
// message why it is not a race database of this suite.
std::string file_kind_fault(const std::string &file);
// Connects to the database without the start-up set-up (nothing is
// written) and checks that it holds this suite's result tables in their
// present form; loads the code tables. "" or the message.
std::string open_for_reading(const std::string &file);
// Tests that the connected database's result tables read in their present
// form: "" or the message (for an open made elsewhere, as the simulation's).
std::string check_tables();

// The months of a period, as [from, to] days.
struct Period {
    int from, to;
};
std::vector<Period> months_of(int from, int to);
// The first and last day with results when the options leave them open.
void default_period(const ExportOptions &options, int &from, int &to);

// The races with results of a period, in order of date, place and race
// number, with their runners by horse number. Null races on failure.
struct RaceBatch {
    qv::Block races;   // racermrec, without the running data
    qv::Block runners; // racerhrec of the same days
    // For race i, its runners: indexes into runners, by horse number.
    std::vector<std::vector<int>> runners_of;
};
bool read_batch(const Period &period, RaceBatch &batch);
// The race codes of a period (12 bytes each, packed); -1 on failure.
int race_codes(const Period &period, std::string &codes);

} // namespace qv::exporter

#endif
