// qvtheory_make_root: a root for the binary smoke: <dir>/dbf/zxdb.mdb with
// every table, an empty <dir>/data/ and the given theory titles stored as
// the store writes them. Usage: qvtheory_make_root DIR [TITLE...]
#include "qvstore/qvstore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvtheory_make_root DIR [TITLE...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "dbf");
    std::filesystem::create_directories(dir / "data");
    const std::string db = (dir / "dbf" / "zxdb.mdb").string();
    if (QVB_mk_DBfile(db.c_str()) != 1 || QVB_start(db.c_str()) != 1 || QVB_mk_table() != 1) {
        std::fprintf(stderr, "no database at %s\n", db.c_str());
        return 1;
    }
    QVB_end();
    std::ofstream out(dir / "data" / "theory.dat", std::ios::binary);
    for (int i = 2; i < argc; ++i) {
        out << i - 1 << "\t" << argv[i] << "\t1\t45,60,0,0,0";
        for (int k = 1; k < 8; ++k)
            out << "\t0,0,0,0,0";
        out << "\r\n";
    }
    return out ? 0 : 1;
}
