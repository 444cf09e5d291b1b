// Small fixtures of the totals and balance tests: race results and their
// runners stored straight into the result tables (only the columns a test
// names, the race key columns filled from the race code), and an opened
// installation with the right to write the user files.
#ifndef QVMODEL_TESTS_TOTALS_FIXTURE_H
#define QVMODEL_TESTS_TOTALS_FIXTURE_H

#include "qvmodel/tests/fixture.h"

#include <string>

// qvbase's test hook: the right to write the user files without holding the
// single-instance lock (parallel tests cannot all hold it).
extern "C" void qvb_test_set_writer(int writer);

namespace qv::test {

// Inserts a row of a result table: the race key columns of the 12-character
// race code, then the given columns (values as SQL literals).
inline void add_result_row(const char *table, const std::string &code, const Columns &columns)
{
    Columns key = {{"RACECD", lit(code)},         {"NE", code.substr(2, 4)},           {"GA", code.substr(6, 2)},
                   {"HI", code.substr(8, 2)},     {"BASYOCD", lit(code.substr(0, 2))}, {"RACE", lit(code.substr(10))},
                   {"NEGAHI", code.substr(2, 8)}, {"MKDATE", code.substr(2, 8)}};
    insert_row(table, with(key, columns));
}

// A race result (QVSEI1).
inline void add_race(const std::string &code, const Columns &columns) { add_result_row("QVSEI1", code, columns); }

// A runner of a race result (QVSEI2).
inline void add_runner(const std::string &code, const Columns &columns)
{
    add_result_row("QVSEI2", code, with({{"DATAFLG", lit("1")}}, columns));
}

// A fresh installation, opened, with the right to write the user files (the
// ticket store).
class TicketInstallation : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        open();
        qvb_test_set_writer(1);
    }
    void TearDown() override
    {
        qvb_test_set_writer(0);
        Installation::TearDown();
    }
};

} // namespace qv::test

#endif
