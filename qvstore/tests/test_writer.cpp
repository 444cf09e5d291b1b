// A second process for the tests. Two modes:
//   writer DATABASE RACE-CODE: inserts one race row with that code, commits
//     and closes.
//   writer --import DATABASE KIND FILE WROTE-FLAG GO-FLAG: imports the data
//     file; after its first record it creates WROTE-FLAG and holds on (its
//     write uncommitted) until GO-FLAG exists and 300 ms more, then goes on.
// Exit status 0 when all went well, 13 when QVB_start failed busy; otherwise
// the step that failed and the last error on stderr. QV_TEST_BUSY_MS, when
// set, is the busy timeout.
#include "qvstore/db.h"
#include "qvstore/qvstore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string g_wrote, g_go;

void pause_ms(int ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

int hold_after_first_record(int current, int total, const char *)
{
    static bool held = false;
    if (held || current != 1 || total == 0)
        return 1;
    held = true;
    int fd = ::open(g_wrote.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0)
        ::close(fd);
    for (int waited = 0; waited < 20000 && ::access(g_go.c_str(), F_OK) != 0; waited += 10)
        pause_ms(10);
    pause_ms(300);
    return 1;
}

int import(char **argv)
{
    g_wrote = argv[5];
    g_go = argv[6];
    if (QVB_start(argv[2]) != 1) {
        std::fprintf(stderr, "start: %d\n", QVB_GetLastError());
        return 2;
    }
    if (QVB_register(std::atoi(argv[3]), argv[4], hold_after_first_record, nullptr) != 0) {
        std::fprintf(stderr, "import: %s\n", QVB_GetLastErrorText());
        return 3;
    }
    QVB_end();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 7 && std::string(argv[1]) == "--import")
        return import(argv);
    if (const char *busy = std::getenv("QV_TEST_BUSY_MS"))
        qv::store::db_set_busy_timeout(std::atoi(busy));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s database race-code | --import database kind file wrote-flag go-flag\n",
                     argv[0]);
        return 1;
    }
    if (QVB_start(argv[1]) != 1) {
        std::fprintf(stderr, "start: %s\n", QVB_GetLastErrorText());
        return QVB_GetLastError() == QVB_ERR_BUSY ? 13 : 2;
    }
    QVHSTMT insert = nullptr;
    int ind = 0;
    if (qv::store::db_prepare(&insert, "insert into QVSEI1 (RACECD) values (?)") != 0 ||
        qv::store::db_bind_text_param(insert, 1, argv[2], &ind) != 0 || qv::store::db_execute(insert) != 0) {
        std::fprintf(stderr, "insert failed\n");
        return 3;
    }
    qv::store::db_drop_statement(&insert);
    if (QVB_commit(1) != 0) {
        std::fprintf(stderr, "commit failed\n");
        return 4;
    }
    QVB_end();
    return 0;
}
