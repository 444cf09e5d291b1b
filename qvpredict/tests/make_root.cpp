// The installation of the program test: <root>/dbf/zxdb.mdb with every table
// and <root>/data/ with one stored user theory, so that qvpredict opens its
// dialog. Run with an XDG_RUNTIME_DIR of its own (it takes the lock that
// lets a process write the user files).
//   qvpredict_make_root ROOT
#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvstore/qvstore.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    namespace fs = std::filesystem;
    fs::path root = argv[1];
    fs::create_directories(root / "dbf");
    fs::create_directories(root / "data");
    std::string db_path = (root / "dbf" / "zxdb.mdb").string();
    if (QVB_mk_DBfile(db_path.c_str()) != 1 || QVB_start(db_path.c_str()) != 1 || QVB_mk_table() != 1)
        return 1;
    QVB_end();
    if (find_prev_wnd(2) != 0)
        return 1;
    ZHorseDB db;
    if (!db.init((root / "data").string() + "/"))
        return 1;
    ZTheories theories(&db);
    ZTheory t;
    t.settitle("勝率の理論");
    t.additem(13, 100, 0, 0);
    int code = theories.store(&t);
    db.term();
    std::printf("theory %d\n", code);
    return code > 0 ? 0 : 1;
}
