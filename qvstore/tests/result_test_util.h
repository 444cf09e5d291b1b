// Small result fixtures: a race result (kind 4), a runner result (kind 8) and
// a course record (kind 99) with their usual fields.
#ifndef QVSTORE_TESTS_RESULT_TEST_UTIL_H
#define QVSTORE_TESTS_RESULT_TEST_UTIL_H

#include "qvstore/tests/import_test_util.h"

namespace qv::test {

// Only key, date, name and grade vary, so two calls that differ in mkdate alone give an older and
// a newer record of the same race.
inline qv::datagen::Record result(const qv::datagen::RaceKey &k, int mkdate, const char *name = "",
                                  const char *grade = " ")
{
    qv::datagen::Record r(4);
    r.key(k)
        .text("TOKU15", name)
        .text("GRADE", grade)
        .num("KYORI", 1600)
        .num("TOSU", 12)
        .text("BABA", "1")
        .num("MKDATE", mkdate);
    return r;
}

inline qv::datagen::Record runner_result(const qv::datagen::RaceKey &k, const char *horse, int number, int mkdate)
{
    qv::datagen::Record r(8);
    // Two neighbouring numbers share a WAKBAN by integer division: 1 and 2 give 1, 3 and 4 give 2,
    // 11 and 12 give 6. CYAKJUN is fixed, so several runners built for one race all carry "01".
    r.key(k)
        .text("UMACD", horse)
        .num("WAKBAN", (number + 1) / 2)
        .num("UMABAN", number)
        .text("KBAMEI", "テスト")
        .text("KISYU", "騎手 一郎")
        .text("CYAKJUN", "01")
        .text("KTIME", "1345")
        .num("MKDATE", mkdate);
    return r;
}

// Takes its key as ready text, where the two fixtures above expand a RaceKey.
inline qv::datagen::Record course_record(const std::string &racecd, int mkdate)
{
    qv::datagen::Record r(99);
    r.text("racecd", racecd)
        .text("CRECFLG", "1")
        .num("CRNEGAHI", 20010505)
        .text("CRTIME", "1321")
        .text("CRKBAMEI", "レコード馬")
        .num("CRKINRYO", 570)
        .text("CRKISYU", "騎手")
        .num("mkdate", mkdate);
    return r;
}

} // namespace qv::test

#endif
