#include "ZHorseDB.h"

#include "qvbase/qvbase.h"
#include "qvstore/qvstore.h"
#include "qvutil/qvutil.h"

#include <utility>

namespace {

// The object that holds the process's one database connection.
const ZHorseDB *g_holder = nullptr;

// The database file beside the data folder: the first present of the names
// the installations have used.
std::string find_database(const std::string &folder)
{
    static const char *const kNames[] = {"zxdb.mdb", "zxdba.mdb", "zxdbb.mdb", "zxdbc.mdb", "zxdbt.mdb"};
    for (const char *name : kNames) {
        std::string path = folder + "..\\dbf\\" + name;
        if (is_fileexist(path.c_str()) == 1)
            return path;
    }
    return "";
}

// Connects and starts the modules the data objects use. False, with
// nothing left open, when a step fails.
bool open_database(const std::string &folder)
{
    std::string path = find_database(folder);
    if (path.empty())
        return false;
    set_data_path(folder.c_str());
    if (QVB_start(path.c_str()) != 1)
        return false;
    if (init_code_table(folder.c_str()) != 0) {
        QVB_end();
        return false;
    }
    // A damaged list of manual changes leaves it unloaded; the race cards
    // are then shown as published.
    init_denmatn();
    return true;
}

void close_database()
{
    term_denmatn();
    term_code_table();
    QVB_end();
}

} // namespace

const char *ZHorseDB::msg[5] = {"初期化されていません", "データベースでエラーが発生しました", "メモリが確保できません",
                                "パラメータが不正です", "初期化済みです"};

ZHorseDB::~ZHorseDB() { term(); }

bool ZHorseDB::init(std::string datafolder)
{
    if (open_ || g_holder) {
        seterror(1005, "", 0);
        return false;
    }
    if (datafolder.empty() || (datafolder.back() != '\\' && datafolder.back() != '/'))
        datafolder += '\\';
    if (!open_database(datafolder)) {
        seterror(1002, "", 0);
        return false;
    }
    open_ = true;
    g_holder = this;
    clearerror();
    return true;
}

void ZHorseDB::term()
{
    if (!open_)
        return;
    close_database();
    open_ = false;
    g_holder = nullptr;
}

void ZHorseDB::seterror(int code, std::string text, int line)
{
    code_ = code;
    text_ = std::move(text);
    line_ = line;
}

void ZHorseDB::clearerror() { seterror(0, "", 0); }

std::string ZHorseDB::geterrmessage() const { return code_ >= 1001 && code_ <= 1005 ? msg[code_ - 1001] : ""; }

void ZHorseDB::getyear(int &first, int &last)
{
    if (!open_)
        return;
    first = get_1st_year();
    last = get_last_year();
}

void ZHorseDB::getyear_denma(int &first, int &last)
{
    int f = open_ ? get_1st_year_den() : -1;
    int l = open_ ? get_last_year_den() : -1;
    if (f <= 0 || l <= 0)
        f = l = -1;
    first = f;
    last = l;
}

bool ZHorseDB::islocked() { return is_locked() != 0; }

// The ticket book is not stored yet: no purchased-ticket data exist.
bool ZHorseDB::ismoneydataexist() { return false; }
