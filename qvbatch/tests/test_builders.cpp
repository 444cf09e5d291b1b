// The result builders and the list texts without a database: the plain text
// in applied order, the sort key and the groups of five, the odds cells, the
// newspaper records' marks, labels and bet texts, the race days, the course
// letters and the 8-runner rule.
#include "qvbase/records.h"
#include "qvbatch/batch_texts.h"
#include "qvbatch/builders.h"
#include "qvbatch/race_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv::batch;
using od = qv::base::rec::oddsrec;

// Builds a record from the few fields a test cares about. The caller must pass at least 12
// characters in code and no more bets or ranks than the arrays hold, since nothing here checks it.
BatchResult result(const char *code, int theory, const char *name, int bettype, std::vector<int> bets,
                   std::vector<int> ranks = {})
{
    // Zeroing first matters for the ranks, which have no count of their own: positions a test
    // leaves out stay 0.
    BatchResult r{};
    // Exactly 12 bytes are copied, without a NUL, so readers of racecode must give the length, as
    // the sorting test does.
    std::memcpy(r.racecode, code, 12);
    r.theory = theory;
    std::snprintf(r.racetext, sizeof r.racetext, "race %s", code);
    std::snprintf(r.theoryname, sizeof r.theoryname, "%s", name);
    r.bettype = bettype;
    r.count = static_cast<int>(bets.size());
    for (std::size_t i = 0; i < bets.size(); ++i)
        r.bets[i] = bets[i];
    for (std::size_t i = 0; i < ranks.size(); ++i)
        r.ranks[i] = ranks[i];
    return r;
}

TEST(PlainText, EveryBetTypeInAppliedOrder)
{
    // The records are deliberately out of key order, race 11 before race 01, to show that
    // make_plain_text keeps the order it is given. Codes split by bet type: wide 305 is 3-5, win
    // 1000012 is horse 12, but bracket 12 is the pair 1-2.
    std::vector<BatchResult> results = {
        result("052026042511", 1, "理論Ｂ", kWide, {102, 305}),
        result("052026042501", 0, "理論Ａ", kWin, {1000003, 1000012}),
        result("052026042502", 0, "理論Ａ", kTrio, {10203}),
        result("052026042503", 0, "理論Ａ", kBracket, {12, 88}),
    };
    std::string text = make_plain_text(results);
    EXPECT_EQ(text, "race 052026042511\r\n理論Ｂ\r\n買目=ワイド\r\n1-2 3-5 \r\n---\r\n"
                    "race 052026042501\r\n理論Ａ\r\n買目=単勝\r\n3 12 \r\n---\r\n"
                    "race 052026042502\r\n理論Ａ\r\n買目=３連複\r\n1-2-3 \r\n---\r\n"
                    "race 052026042503\r\n理論Ａ\r\n買目=枠連\r\n1-2 8-8 \r\n---\r\n");
}

TEST(PlainText, LongTheoryNameIsCutWithoutSplittingACharacter)
{
    // 15 double-byte characters and one ASCII byte in front: 31 bytes.
    std::string name = "x" + std::string("あいうえおかきくけこさしすせそ");
    // The bet list is empty on purpose; the race and name lines are still written, and only the
    // name is examined.
    BatchResult r = result("052026042511", 0, name.c_str(), kQuinella, {});
    std::string text = make_plain_text({r});
    // Drops the race line with its CRLF; the next statement cuts at the following CRLF, leaving
    // the theory name alone.
    std::string line = text.substr(text.find("\r\n") + 2);
    line = line.substr(0, line.find("\r\n"));
    EXPECT_EQ(line, "xあいうえおかきくけこさしすせ") << "29 bytes: the 15th character would be split at 30";
}

TEST(Sorting, KeyIsDateCourseRaceTheoryAndBetType)
{
    // A race code is course, date, race number: this one is course 06 on 2026-04-25, race 01. Race
    // 11 of course 05 must still come before it, because the course outranks the race number, and
    // the record of the 24th comes first despite its theory 9.
    BatchResult a = result("062026042501", 3, "t", kWin, {});
    BatchResult b = result("052026042511", 2, "t", kWin, {});
    BatchResult c = result("052026042411", 9, "t", kWin, {});
    std::vector<BatchResult> v = {a, b, c};
    sort_results(v);
    EXPECT_EQ(std::string(v[0].racecode, 12), "052026042411");
    EXPECT_EQ(std::string(v[1].racecode, 12), "052026042511");
    EXPECT_EQ(std::string(v[2].racecode, 12), "062026042501");
    // The theory is padded to five digits so that comparing text agrees with comparing numbers.
    // The two closing NUL bytes are part of the key and have to be appended separately, because a
    // string built from a literal stops at its first NUL.
    EXPECT_EQ(sort_key(a), std::string("2026042506"
                                       "01"
                                       "00003"
                                       "3") +
                               std::string(2, '\0'));
}

TEST(Sorting, SixRecordsOfOneRaceMakeTwoGroups)
{
    std::vector<BatchResult> v;
    // The theories go in as 5 down to 0, so the ascending order checked at the end can only come
    // from the sort.
    for (int t = 0; t < 6; ++t)
        v.push_back(result("052026042511", 5 - t, "t", kWin, {}));
    v.push_back(result("052026042512", 0, "t", kWin, {}));
    sort_results(v);
    // Race 11 fills one group of five and leaves one record over. Race 12 then opens a third group
    // although the second still has four places, so a group holds one race only.
    std::vector<std::vector<int>> groups = group_results(v);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 5u);
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[2].size(), 1u);
    EXPECT_EQ(v[0].theory, 0);
    EXPECT_EQ(v[5].theory, 5);
}

TEST(Odds, CellsOfTheThreeTypesAndTheirMarks)
{
    // Cells not written below stay blank, which the "blank cell" case for horse 7 relies on.
    std::string odds(od::kSize, ' ');
    // Copies the text without its NUL into a zero-based cell; the width must be the one of that
    // table, or later cells land at the wrong offset. Cell 2 of width 5 starts 10 bytes after the
    // base.
    auto put = [&](qv::Field base, int cell, int width, const char *text) {
        std::memcpy(odds.data() + base.off + cell * width, text, std::strlen(text));
    };
    put(od::TAN, 2, 5, "00035");       // horse 3: 3.5
    put(od::TAN, 3, 5, "*    ");       // horse 4
    put(od::TAN, 4, 5, "-    ");       // horse 5
    put(od::TAN, 5, 5, "/    ");       // horse 6
    // Bracket cells run 1-1 to 1-8, then 2-2 to 2-8 and so on, equal pairs included. The first row
    // takes cells 0 to 7, so 2-2 is cell 8, and 8-8 is the last of 36, cell 35.
    put(od::WAKU, 0, 5, "01234");      // 1-1
    put(od::WAKU, 35, 5, "00100");     // 8-8
    put(od::WAKU, 8, 5, "00070");      // 2-2
    // Horse pairs have no equal numbers, so 18 horses give 18 * 17 / 2 = 153 cells and 17-18 is
    // cell 152. The seven digits count tenths: 0123456 reads 12345.6.
    put(od::UMA01, 0, 7, "0000152");   // 1-2
    put(od::UMA01, 152, 7, "0123456"); // 17-18
    // Every non-empty text is 10 bytes wide, the double-byte marks counting two each, so numbers
    // and marks line up in a column.
    struct Case {
        const char *name;
        int bettype, code;
        const char *want;
    } cases[] = {
        {"win", kWin, 1000003, "(    3.5) "},          {"win as a plain number", kWin, 3, "(    3.5) "},
        {"star", kWin, 1000004, "(   ※  ) "},          {"dash", kWin, 1000005, "(   －  ) "},
        {"scratched", kWin, 1000006, "(   取消) "},    {"blank cell", kWin, 1000007, ""},
        {"bracket 1-1", kBracket, 11, "(  123.4) "},   {"bracket 2-2", kBracket, 22, "(    7.0) "},
        {"bracket 8-8", kBracket, 88, "(   10.0) "},   {"pair 1-2", kQuinella, 102, "(   15.2) "},
        {"pair 17-18", kQuinella, 1718, "(12345.6) "}, {"wide has none", kWide, 102, ""},
        {"place has none", kPlace, 1000003, ""},       {"exacta has none", kExacta, 102, ""},
        {"trio has none", kTrio, 10203, ""},           {"horse 19 has no cell", kWin, 1000019, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(odds_text(odds.data(), c.bettype, c.code), c.want) << c.name;
    EXPECT_EQ(odds_text(nullptr, kWin, 3), "") << "no odds record";
}

TEST(PaperRecords, MarksLabelsTypesAndBets)
{
    MarkTable marks = default_marks();
    // Forty win codes cycling through horses 1 to 18 (i = 17 gives 1000018, i = 18 gives 1000001
    // again), four more than a bet text takes.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(1000000 + 1 + i % 18);
    std::vector<BatchResult> v = {
        // Ranks 1, 2, 2, 3: the second 2 takes the next unused mark.
        result("052026042511", 0, "一番理論", kWide, {102, 1012}, {1, 2, 2, 3, 0, 4}),
        result("052026042511", 1, "二番理論", kWin, many, {3, 1, 2}),
    };
    // Both records belong to one race, so they share one paper record and become its columns 0 and
    // 1. In marks the first index is the horse number minus 1, the second the column.
    std::vector<QvpaperParam> p = make_paper_records(v, marks);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(std::string(p[0].race_code), "052026042511");
    EXPECT_EQ(p[0].lines, 2);
    EXPECT_STREQ(p[0].labels[0], "一番理論");
    EXPECT_STREQ(p[0].labels[1], "二番理論");
    EXPECT_STREQ(p[0].bet_types[0], "WIDE");
    EXPECT_STREQ(p[0].bet_types[1], "単勝");
    EXPECT_STREQ(p[0].marks[0][0], "◎");
    EXPECT_STREQ(p[0].marks[1][0], "○");
    EXPECT_STREQ(p[0].marks[2][0], "▲") << "a tied rank takes the next mark";
    EXPECT_STREQ(p[0].marks[3][0], "△") << "rank 3 moves past the mark the tie took";
    EXPECT_STREQ(p[0].marks[4][0], "") << "the walk stops at the first rank outside 1 to 19";
    EXPECT_STREQ(p[0].marks[5][0], "");
    // The second theory has no tie, so its rank 3 gets the third mark directly; the marks used up
    // in column 0 do not affect column 1.
    EXPECT_STREQ(p[0].marks[0][1], "▲");
    // One-digit numbers are written full-width and two-digit ones in ASCII, so each takes two
    // bytes and the bets align.
    EXPECT_STREQ(p[0].bets[0], "１-２ 10-12 ");
    // Each bet ends in one space, so counting spaces counts the bets.
    std::string bets = p[0].bets[1];
    int count = 0;
    for (char c : bets)
        count += c == ' ';
    EXPECT_EQ(count, 36) << "at most 36 bets: " << bets;
    EXPECT_EQ(bets.substr(0, 6), "１ ２ ");
}

TEST(PaperRecords, BetTextIsCutAtACharacterBoundary)
{
    std::vector<int> many(128, 10203); // "１-２-３ " is 9 bytes: 36 of them pass 254 bytes
    std::vector<BatchResult> v = {result("052026042511", 0, "t", kTrio, many)};
    // 28 * 9 = 252 bytes, and the two-byte digit of the next bet brings the text to 254.
    std::vector<QvpaperParam> p = make_paper_records(v, default_marks());
    std::string bets = p[0].bets[0];
    EXPECT_EQ(bets.size(), 254u) << "28 bets of 9 bytes and the first digit of the next one";
    EXPECT_EQ(bets.substr(252), "１");
    EXPECT_EQ(p[0].bets[0][255], '\0');
}

TEST(Marks, RankZeroAndRanksOfTheTable)
{
    // Ranks without a mark give two spaces, as wide as a mark, not an empty string. The default
    // marks end at rank 5, and a rank as far out as 129 is answered the same way.
    MarkTable t = default_marks();
    EXPECT_EQ(t.of(0), "  ");
    EXPECT_EQ(t.of(1), "◎");
    EXPECT_EQ(t.of(5), "×");
    EXPECT_EQ(t.of(6), "  ");
    EXPECT_EQ(t.of(129), "  ");
}

TEST(BetNumbers, SinglesFromTheEngineGiveTheHorseNumber)
{
    // Singles carry an offset of 1000000; combinations use two decimal digits per horse. Exacta
    // 1203 gives 12 then 3, in the order of the code and not sorted, since the finishing order
    // counts.
    EXPECT_EQ(bet_numbers(kWin, 1000012), std::vector<int>({12}));
    EXPECT_EQ(bet_numbers(kPlace, 1000003), std::vector<int>({3}));
    EXPECT_EQ(bet_numbers(kExacta, 1203), std::vector<int>({12, 3}));
    EXPECT_EQ(bet_numbers(kTrio, 10203), std::vector<int>({1, 2, 3}));
}

TEST(ListTexts, DaysCoursesAndBetRule)
{
    // One-digit months and days are full-width, two-digit ones ASCII, which keeps the byte width
    // equal.
    EXPECT_EQ(make_date_string(6, 2), "６月２日");
    EXPECT_EQ(make_date_string(12, 28), "12月28日");
    EXPECT_EQ(make_date_string(9, 10), "９月10日");
    EXPECT_EQ(course_letter("00"), "京");
    EXPECT_EQ(course_letter("05"), "中");
    EXPECT_EQ(course_letter("09"), "函");
    // A number past the last course and a code that is not a number both give two blanks.
    EXPECT_EQ(course_letter("10"), "  ");
    EXPECT_EQ(course_letter("3A"), "  ");
    // With 8 runners quinella and wide turn into bracket; 9 runners leave quinella alone, and
    // exacta stays as it is even with 5.
    EXPECT_EQ(applied_bettype(kQuinella, 8), kBracket);
    EXPECT_EQ(applied_bettype(kWide, 8), kBracket);
    EXPECT_EQ(applied_bettype(kQuinella, 9), kQuinella);
    EXPECT_EQ(applied_bettype(kExacta, 5), kExacta);
    EXPECT_EQ(BatchTexts::bet_letter(kExacta), "Ｔ");
    EXPECT_EQ(BatchTexts::subject(20260425), "蹄音予想結果(2026/04/25)");
}

} // namespace
