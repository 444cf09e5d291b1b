// ZHorseDB: the database object of a program.
#include "qvmodel/objects/ZHorseDB.h"

#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"

#include <utility>

namespace {

// The object that holds the process's one database connection.
const ZHorseDB *g_holder = nullptr;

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
    // The service library finds the database file beside the data folder,
    // connects and starts its modules (code tables, tickets, manual entries).
    if (init_db(datafolder.c_str(), 1) != 0) {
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
    term_db(1);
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

bool ZHorseDB::ismoneydataexist() { return open_ && get_buy_ticket_count() > 0; }
