// A fresh database for import tests, recording callbacks, and a second
// connection that reads what was committed.
#ifndef QVSTORE_TESTS_IMPORT_TEST_UTIL_H
#define QVSTORE_TESTS_IMPORT_TEST_UTIL_H

#include "platform/tests/scratch_dir.h"
#include "tools/datagen/datagen.h"
#include "qvstore/db.h"
#include "qvstore/state.h"
#include "qvstore/import/import_framework.h"
#include "qvstore/qvstore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// What the callbacks received.
struct Calls {
    struct Progress {
        int current, total;
        std::string text;
    };
    std::vector<Progress> progress;
    std::vector<std::string> races; // date|place|kai|day|race
    int questions = 0;
    int answer = 0;

    // The per-record texts (the elapsed-time report left out).
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const Progress &p : progress)
            if (p.total != 0)
                t.push_back(p.text);
        return t;
    }
};

inline Calls *g_calls = nullptr;

inline int on_progress(int current, int total, const char *text)
{
    g_calls->progress.push_back({current, total, text});
    return 0; // a zero result would cancel elsewhere; the import must go on
}

inline void on_race_added(const char *date, const char *place, const char *kai, const char *day, const char *race)
{
    g_calls->races.push_back(std::string(date, 8) + "|" + std::string(place, 2) + "|" + std::string(kai, 2) + "|" +
                             std::string(day, 2) + "|" + std::string(race, 2));
}

inline int on_answer(int cached)
{
    EXPECT_EQ(cached, -1);
    ++g_calls->questions;
    return g_calls->answer;
}

// A database file with every table, connected; a clean import state.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::store::reset_state();
        dir_ = qv::test::scratch_dir("db_").string();
        ASSERT_FALSE(dir_.empty());
        db_path_ = dir_ + "/test.db";
        ASSERT_EQ(QVB_mk_DBfile(db_path_.c_str()), 1);
        ASSERT_EQ(QVB_start(db_path_.c_str()), 1);
        ASSERT_EQ(QVB_mk_table(), 1);
        g_calls = &calls;
    }

    void TearDown() override
    {
        if (reader_)
            sqlite3_close(reader_);
        QVB_end();
        qv::store::reset_state();
        g_calls = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    // Writes the records into a data file and returns its path.
    std::string file(const std::string &name, const std::vector<qv::datagen::Record> &records)
    {
        std::string p = path(name);
        qv::datagen::write_records(p, records);
        return p;
    }

    // QVB_register with the recording callbacks.
    int import(int kind, const std::string &p) { return QVB_register(kind, p.c_str(), on_progress, on_race_added); }

    // The first column of the first row, read on a connection of its own (it
    // sees only what was committed); nullopt for NULL or no row.
    std::optional<std::string> cell(const std::string &sql)
    {
        if (!reader_) {
            EXPECT_EQ(sqlite3_open_v2(db_path_.c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        }
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(reader_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::optional<std::string> out;
        if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = std::string(reinterpret_cast<const char *>(sqlite3_column_blob(st, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    int count(const std::string &table) { return std::stoi(cell("select count(*) from " + table).value_or("-1")); }

    // Runs a statement on the import connection and commits it.
    void exec(const std::string &sql)
    {
        ASSERT_EQ(qv::store::db_exec_once(sql.c_str()), 0) << sql;
        ASSERT_EQ(qv::store::db_end_transaction(1), 0);
    }

    Calls calls;
    std::string dir_, db_path_;
    sqlite3 *reader_ = nullptr;
};

// Every table of the database file as text: each table's name, then its
// rows ordered by every column, one line a row with its values quoted as
// SQL; for holding two databases equal table by table.
inline std::string database_rows(const std::string &path)
{
    sqlite3 *db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<cannot open " + path + ">";
    }
    std::vector<std::string> tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' order by name", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string &t : tables) {
        out += "== " + t + "\n";
        st = nullptr;
        sqlite3_prepare_v2(db, ("select * from " + t).c_str(), -1, &st, nullptr);
        int n = st ? sqlite3_column_count(st) : 0;
        sqlite3_finalize(st);
        std::string order;
        for (int i = 1; i <= n; ++i)
            order += (i > 1 ? "," : "") + std::to_string(i);
        st = nullptr;
        sqlite3_prepare_v2(db, ("select * from " + t + (n ? " order by " + order : "")).c_str(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                if (i)
                    out += '|';
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: out += "NULL"; break;
                case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(st, i)); break;
                default:
                    out += '\'';
                    out.append(reinterpret_cast<const char *>(sqlite3_column_blob(st, i)),
                               static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                    out += '\'';
                }
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The folders of the real race days in date order; empty when the real data
// is absent (the caller skips).
inline std::vector<std::filesystem::path> real_days() { return qv::datagen::real_race_days(); }

// Small fixtures: a race key and a race-card record with its usual fields.
inline qv::datagen::RaceKey key(const char *place, int date, int race, int kai = 1, int day = 1)
{
    return qv::datagen::RaceKey{place, date / 10000, kai, day, race, date};
}

inline qv::datagen::Record card(const qv::datagen::RaceKey &k, int mkdate, const char *name = "")
{
    qv::datagen::Record r(5);
    r.key(k).text("TOKU15", name).num("KYORI", 1600).num("TOSU", 12).num("MKDATE", mkdate);
    return r;
}

inline qv::datagen::Record runner(const qv::datagen::RaceKey &k, const char *horse, int number, int mkdate)
{
    qv::datagen::Record r(12);
    r.key(k)
        .text("UMACD", horse)
        .num("WAKBAN", (number + 1) / 2)
        .num("UMABAN", number)
        .text("KBAMEI", "テスト")
        .num("MKDATE", mkdate);
    return r;
}

inline qv::datagen::Record odds(const qv::datagen::RaceKey &k, int mkdate)
{
    qv::datagen::Record r(7);
    r.key(k).num("TOSU", 2).text("TAN", "0012000340").num("MKDATE", mkdate);
    return r;
}

} // namespace qv::test

#endif
