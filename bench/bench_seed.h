// What the benchmarks that fill a database row by row share: a prepared
// INSERT bound in order or by marker, and the entity rows of a generated
// season.
#ifndef BENCH_BENCH_SEED_H
#define BENCH_BENCH_SEED_H

#include "tools/datagen/datagen.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace bench {

// True when rc is a result of success; else reports the engine's message.
inline bool check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "bench setup: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Opens the database file of a benchmark's set-up, read-write when it is to
// be written; null (nothing left open) on failure.
inline sqlite3 *open_for_setup(const std::string &path, bool write)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        return db;
    sqlite3_close(db);
    return nullptr;
}

// A prepared INSERT of a benchmark's set-up: text and num bind the next
// marker, text(i, ..) and num(i, ..) marker i; run executes it and makes it
// ready for the next row (a failure is reported on standard error).
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : db_(db) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Insert() { sqlite3_finalize(st_); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    Insert &text(const std::string &v) { return text(++at_, v); }
    Insert &num(long long v) { return num(++at_, v); }
    Insert &text(int i, const std::string &v)
    {
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &num(int i, long long v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    bool run()
    {
        at_ = 0;
        int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE)
            std::fprintf(stderr, "bench setup: %s\n", sqlite3_errmsg(db_));
        return rc == SQLITE_DONE;
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
    int at_ = 0;
};

// The horses, sires, jockeys and stables of a season with the columns the
// lookups and searches read by code and name (insert or replace: seasons
// that share codes keep the last one's rows; a retired horse keeps the row
// of its last season).
inline bool seed_entities(sqlite3 *db, const qv::datagen::Season &s, int mkdate)
{
    using namespace qv::datagen;
    const std::string made = std::to_string(mkdate);
    Insert horse(db, ("insert or replace into QVHORSE (UMACD, KBAMEI, SEINEN, KEIROCD, SANTICD, UMAKICD, SEIBET, "
                      "SYUBOCD, FNAME, MCODE, MNAME, MFCODE, MFNAME, BANUSI, BKYUSCD, MKDATE) values (?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " +
                      made + ")")
                         .c_str());
    for (const Horse &h : s.horses) {
        if (h.retired)
            continue; // in no file of its season
        const Sire &sire = s.sires[static_cast<std::size_t>(h.sire)];
        horse.text(h.code).text(h.name).num(h.birth).text(h.coat).text(h.breeding_place);
        horse.text(h.mark).text(h.sex).text(sire.code).text(sire.name).text(h.dam_code);
        horse.text(h.dam_name).text(h.dam_sire_code).text(h.dam_sire_name).text(h.owner);
        horse.text(s.stables[static_cast<std::size_t>(h.stable)].code);
        if (!horse.run())
            return false;
    }
    Insert sire(db, ("insert or replace into QVSIRE (SYUBOCD, TBAMEI, SEINEN, KEIROCD, MKDATE) values (?, ?, ?, ?, " +
                     made + ")")
                        .c_str());
    for (const Sire &x : s.sires)
        if (!sire.text(x.code).text(x.name).num(x.birth_year).text(x.coat).run())
            return false;
    Insert jockey(db, ("insert or replace into QVJOCKEY (BKISYCD, KISYU, BKISYU, KANA, TOUZAI, MINARAI, MKDATE) "
                       "values (?, ?, ?, ?, ?, ?, " +
                       made + ")")
                          .c_str());
    for (const Jockey &x : s.jockeys)
        if (!jockey.text(x.code).text(x.name).text(x.short_name).text(x.kana).text(x.touzai).text(x.apprentice).run())
            return false;
    Insert stable(db, ("insert or replace into QVSTABLE (BKYUSCD, KYUSYA, BKYUSYA, KANA, TOUZAI, RTMKMM, MKDATE) "
                       "values (?, ?, ?, ?, ?, ?, " +
                       made + ")")
                          .c_str());
    for (const Stable &x : s.stables)
        if (!stable.text(x.code).text(x.name).text(x.short_name).text(x.kana).text(x.touzai).text(x.centre).run())
            return false;
    return true;
}

} // namespace bench

#endif
