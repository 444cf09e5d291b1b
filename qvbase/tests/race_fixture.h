// Rows of races, runners and entities for the race and cross search tests,
// written with plain INSERTs over the fixture database.
#ifndef QVBASE_TESTS_RACE_FIXTURE_H
#define QVBASE_TESTS_RACE_FIXTURE_H

#include "qvbase/tests/search_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace race_fixture {

// A column and its SQL literal ("'05'", "1600", "NULL").
using Column = std::pair<const char *, std::string>;

inline std::string text(const std::string &v) { return qv::test::q(v); }

// Inserts one row; a later column of the same name overrides an earlier one.
inline void insert(const char *table, const std::vector<Column> &columns)
{
    std::vector<Column> unique;
    for (const Column &c : columns) {
        auto same = [&](const Column &u) { return std::strcmp(u.first, c.first) == 0; };
        auto it = std::find_if(unique.begin(), unique.end(), same);
        if (it != unique.end())
            it->second = c.second;
        else
            unique.push_back(c);
    }
    qv::test::insert(table, unique);
}

// The key columns of a race code shared by QVSEI1 and QVSEI2 rows.
inline std::vector<Column> race_key(const std::string &code, const std::string &kai = "01",
                                    const std::string &kaisai = "01")
{
    return {{"RACECD", text(code)},       {"NE", code.substr(2, 4)},
            {"GA", code.substr(6, 2)},    {"HI", code.substr(8, 2)},
            {"KAI", text(kai)},           {"BASYOCD", text(code.substr(0, 2))},
            {"KAISAI", text(kaisai)},     {"RACE", text(code.substr(10, 2))},
            {"NEGAHI", code.substr(2, 8)}};
}

// A race result row; extra columns override the defaults.
inline void add_race(const std::string &code, std::vector<Column> extra = {})
{
    std::vector<Column> columns = race_key(code);
    columns.insert(columns.end(), {{"TOKU15", text("レース" + code.substr(10, 2))},
                                   {"JYOKEN1", text("00003")},
                                   {"GRADE", "NULL"},
                                   {"HIRSYO", text("0")},
                                   {"SHIBADA", text("1")},
                                   {"KYORI", "1600"},
                                   {"TOSU", "3"},
                                   {"MKDATE", "20020101"}});
    columns.insert(columns.end(), extra.begin(), extra.end());
    insert("QVSEI1", columns);
}

// A runner result row of a race (the race's key columns copied).
inline void add_run(const std::string &race, const std::string &horse, int number, std::vector<Column> extra = {})
{
    std::vector<Column> columns = race_key(race);
    columns.insert(columns.end(),
                   {{"DATAFLG", text("1")},
                    {"UMACD", text(horse)},
                    {"UMABAN", std::to_string(number)},
                    {"WAKBAN", std::to_string((number + 1) / 2)},
                    {"KBAMEI", text("馬" + horse)},
                    {"JYOKEN1", text("00003")},
                    {"CYAKJUN", text(number < 10 ? " " + std::to_string(number) : std::to_string(number))},
                    {"BKISYCD", text("00100")},
                    {"BKYUSCD", text("01001")},
                    {"SYUBOCD", text("0000500")},
                    {"TOSU", "3"},
                    {"KYORI", "1600"}});
    columns.insert(columns.end(), extra.begin(), extra.end());
    insert("QVSEI2", columns);
}

// The first column of every row of a query, as texts.
inline std::vector<std::string> column_of(const std::string &sql)
{
    std::vector<std::string> out;
    QVHSTMT h = QVB_sqldirect(sql.c_str());
    if (!h)
        return QVB_GetLastError() ? std::vector<std::string>{"failed"} : out;
    int n = QVB_rowcount(h);
    while (true) {
        char buf[256] = {};
        int r = 0;
        for (int j = 1; j <= n; ++j) {
            char col[256] = {};
            r = QVB_sqlgetdata2(h, n, j, col, sizeof col);
            if (j == 1)
                std::memcpy(buf, col, sizeof buf);
            if (r < 0)
                break;
        }
        out.emplace_back(buf);
        if (r != 0)
            break;
    }
    QVB_freehstmt(h);
    return out;
}

// The 12-byte codes of a block of records with the code at offset, in order.
inline std::vector<std::string> codes_of(const void *block, int size, int offset, int width = 12)
{
    std::vector<std::string> out;
    for (int i = 0; block && i < get_rec_size(block); ++i)
        out.emplace_back(static_cast<const char *>(block) + static_cast<std::size_t>(i) * size + offset,
                         static_cast<std::size_t>(width));
    return out;
}

} // namespace race_fixture

#endif
