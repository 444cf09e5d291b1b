// A second process for the tests: opens the database file, inserts one race
// row with the given race code, commits and closes. Exit status 0 when all
// went well; otherwise the step that failed and the last error on stderr.
#include "qvstore/db.h"
#include "qvstore/qvstore.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s database race-code\n", argv[0]);
        return 1;
    }
    if (QVB_start(argv[1]) != 1) {
        std::fprintf(stderr, "start: %d\n", QVB_GetLastError());
        return 2;
    }
    QVHSTMT insert = nullptr;
    int ind = 0;
    if (db_prepare(&insert, "insert into QVSEI1 (RACECD) values (?)") != 0 ||
        db_bind_text_param(insert, 1, argv[2], &ind) != 0 || db_execute(insert) != 0) {
        std::fprintf(stderr, "insert failed\n");
        return 3;
    }
    db_drop_statement(&insert);
    if (QVB_commit(1) != 0) {
        std::fprintf(stderr, "commit failed\n");
        return 4;
    }
    QVB_end();
    return 0;
}
