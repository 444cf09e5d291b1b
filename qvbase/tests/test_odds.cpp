// The odds record of a race, the odds lists by popularity and the predicted
// win odds as numbers.
#include "qvbase/tests/fixture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using qv::test::exec;
using od = qv::base::rec::oddsrec;
using oi = qv::base::rec::oddsitemrec;

// Texts of 5 (win, bracket) or 7 (quinella) characters joined.
std::string join(const std::vector<std::string> &texts)
{
    std::string s;
    for (const std::string &t : texts)
        s += t;
    return s;
}

// The quinella texts of all 153 pairs: "-" for all but the given ones.
std::string pairs(const std::vector<std::pair<std::pair<int, int>, std::string>> &set)
{
    // The pairs run (1,2), (1,3) to (17,18), which is 17 + 16 + ... + 1 = 153 texts of 7
    // characters, 1071 in all. add_odds cuts the string by position, so a given text must be
    // exactly 7 characters long.
    std::string s;
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b) {
            std::string t = "-      ";
            for (const auto &p : set)
                if (p.first == std::make_pair(a, b))
                    t = p.second;
            s += t;
        }
    return s;
}

// Stores one odds row of a race; the table decides whether the odds are predicted (QVYODDS) or
// final (QVKODDS). The texts go into the statement as they are, so they must not contain a quote.
void add_odds(const char *table, const char *race, int runners, const std::string &tan, const std::string &waku,
              const std::string &uma)
{
    // UMA01 takes horse 1 with horses 2 to 18, 17 texts of 7 = 119 characters; each later column
    // has one pair fewer, down to the 7 characters of (17,18) in UMA17. The widths add up to the
    // 1071 characters that pairs() gives; with a much shorter string substr would throw.
    static const int widths[] = {119, 112, 105, 98, 91, 84, 77, 70, 63, 56, 49, 42, 35, 28, 21, 14, 7};
    std::string names, values;
    std::size_t at = 0;
    for (int i = 0; i < 17; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "UMA%02d", i + 1);
        names += std::string(", ") + name;
        values += ", '" + uma.substr(at, static_cast<std::size_t>(widths[i])) + "'";
        at += static_cast<std::size_t>(widths[i]);
    }
    exec(std::string("insert into ") + table + " (RACECD, YMFLG, MTIME, TOSU, TAN, WAKU" + names +
         ", MKDATE) values ('" + race + "', '1', '1530', " + std::to_string(runners) + ", '" + tan + "', '" + waku +
         "'" + values + ", 20021207)");
}

// Win texts of ten runners (and an eleventh beyond them).
const std::string kWin =
    join({"00123", "*    ", "/    ", "-    ", "     ", "00025", "00123", "01234", "00056", "00078", "00001"});

std::string brackets()
{
    // A bracket can pair with itself, so eight brackets give 8 + 7 + ... + 1 = 36 texts. (1,1) to
    // (1,8) fill places 0 to 7, which puts (2,2) at 8.
    std::vector<std::string> w(36, "     ");
    w[0] = "00500";  // (1,1)
    w[1] = "00100";  // (1,2)
    w[8] = "/    ";  // (2,2)
    w[35] = "00050"; // (8,8)
    return join(w);
}

class Odds : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // Only the predicted table is filled, so a lookup of final odds must come back empty until
        // a test adds its own row.
        add_odds("QVYODDS", "052002120811", 10, kWin, brackets(),
                 pairs({{{1, 2}, "0000300"}, {{17, 18}, "0000020"}, {{2, 3}, "*      "}, {{3, 4}, "/      "}}));
    }
};

struct Item {
    std::string comb, odds;
};

// Cuts a list entry into the 4 characters of the combination and the 7 of the odds at offset 6,
// and checks on the way that the bytes between and after them are zero.
std::vector<Item> items(const Block &b)
{
    std::vector<Item> out;
    for (int i = 0; i < b.count(); ++i) {
        std::string r = qv::test::record(b.get(), oi::kSize, i);
        EXPECT_EQ(r.substr(4, 2), std::string(2, '\0'));
        EXPECT_EQ(r.substr(13), std::string(14, '\0')) << "second and third odds stay empty";
        out.push_back({r.substr(0, 4), r.substr(6, 7)});
    }
    return out;
}

// EXPECT_EQ on vectors of Item needs this comparison, and the stream operator below makes a failed
// one readable.
bool operator==(const Item &a, const Item &b) { return a.comb == b.comb && a.odds == b.odds; }
std::ostream &operator<<(std::ostream &o, const Item &i) { return o << i.comb << ':' << i.odds; }

TEST_F(Odds, RecordIsByteExactAndFinalOddsAreSeparate)
{
    Block b(get_odds2code_ex("052002120811", 0));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    std::string r = qv::test::record(b.get(), od::kSize, 0);
    EXPECT_EQ(r.substr(0, 12), "052002120811");
    EXPECT_EQ(r.substr(12, 92), std::string(92, '\0'));
    // YMFLG '1', MTIME "1530" and TOSU "10" stand side by side, followed by two zero bytes.
    EXPECT_EQ(r.substr(104, 9), std::string("11530") + "10" + std::string(2, '\0'));
    EXPECT_EQ(r.substr(od::TAN.off, 55), kWin);
    // The eleven stored texts fill 55 bytes; the places of runners 12 to 18, 7 times 5 = 35 bytes,
    // are blank.
    EXPECT_EQ(r.substr(od::TAN.off + 55, 35), std::string(35, ' '));
    EXPECT_EQ(r.substr(od::UMA01.off, 7), "0000300");
    EXPECT_EQ(r.substr(od::UMA02.off, 7), "*      ");
    EXPECT_EQ(r.substr(od::UMA17.off, 7), "0000020");
    // The record ends in eight '0' characters although the row was stored with MKDATE 20021207.
    EXPECT_EQ(r.substr(1454), "00000000");

    Block final_odds(get_odds2code_ex("052002120811", 1));
    ASSERT_NE(final_odds.get(), nullptr);
    EXPECT_EQ(final_odds.count(), 0) << "only predicted odds are stored";
    // The win text differs from the predicted "00123", so reading the wrong table would show.
    add_odds("QVKODDS", "052002120811", 10, "00999", "", pairs({}));
    Block stored(get_odds2code_ex("052002120811", 1));
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(qv::test::record(stored.get(), od::kSize, 0).substr(od::TAN.off, 5), "00999");

    // The code has the right length of 12 and fails by its quote alone; the answer is an empty
    // block, not null.
    Block refused(get_odds2code_ex("05200212081'", 0));
    ASSERT_NE(refused.get(), nullptr);
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(Odds, PopularityOrderOfWinBracketAndQuinellaLists)
{
    Block odds(get_odds2code_ex("052002120811", 0));
    ASSERT_EQ(odds.count(), 1);
    // Scratched ("/") and missing odds ("-", blank) are left out, a mark ("*")
    // sorts last, equal odds keep horse-number order, the runner beyond
    // TOSU is not considered.
    Block win(make_sorted_odds(odds.get(), 0));
    ASSERT_NE(win.get(), nullptr);
    // Five-character win odds are widened to seven: "00025" gives "0000025". Runner 11, at
    // "00001", would head the list if TOSU did not leave it out.
    EXPECT_EQ(items(win), (std::vector<Item>{{"0006", "0000025"},
                                             {"0009", "0000056"},
                                             {"0010", "0000078"},
                                             {"0001", "0000123"},
                                             {"0007", "0000123"},
                                             {"0008", "0001234"},
                                             {"0002", "*      "}}));
    Block bracket(make_sorted_odds(odds.get(), 1));
    EXPECT_EQ(items(bracket), (std::vector<Item>{{"0808", "0000050"}, {"0102", "0000100"}, {"0101", "0000500"}}));
    Block quinella(make_sorted_odds(odds.get(), 2));
    // TOSU does not limit this list: 1718 leads it in a race of ten runners. Pair (3,4) is missing
    // because of its "/".
    EXPECT_EQ(items(quinella), (std::vector<Item>{{"1718", "0000020"}, {"0102", "0000300"}, {"0203", "*      "}}));
}

TEST_F(Odds, SortedOddsRefuseNullBlocksAndOtherTypes)
{
    Block odds(get_odds2code_ex("052002120811", 0));
    EXPECT_EQ(make_sorted_odds(nullptr, 0), nullptr);
    EXPECT_EQ(make_sorted_odds(odds.get(), 3), nullptr);
    EXPECT_EQ(make_sorted_odds(odds.get(), -1), nullptr);
    // Race 12 has no odds row. Its empty block is valid input and gives an empty list, where a
    // null block gives null.
    Block none(get_odds2code_ex("052002120812", 0));
    ASSERT_NE(none.get(), nullptr);
    ASSERT_EQ(none.count(), 0);
    Block empty(make_sorted_odds(none.get(), 2));
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty.count(), 0);
}

std::vector<int> ints(const Block &b)
{
    std::vector<int> v(static_cast<std::size_t>(b.count()));
    for (int i = 0; i < b.count(); ++i) {
        std::int32_t x;
        // The block is plain bytes, so each 4-byte number is copied out instead of read through a
        // cast pointer.
        std::memcpy(&x, static_cast<const char *>(b.get()) + 4 * i, 4);
        v[static_cast<std::size_t>(i)] = x;
    }
    return v;
}

// A blank win odds read as 0.0, the strongest favourite.
TEST_F(Odds, PredictedWinOddsFromTheNinthOfOctober1999WithBlankAsNoOdds)
{
    // The two rows differ only in the date inside the race code, 8 and 9 October 1999, so the date
    // alone explains the different results.
    add_odds("QVYODDS", "051999100811", 10, kWin, "", pairs({}));
    add_odds("QVYODDS", "051999100911", 10, kWin, "", pairs({}));
    Block before(get_yodds_tan2code("051999100811"));
    ASSERT_NE(before.get(), nullptr);
    EXPECT_EQ(before.count(), 0) << "races before 1999-10-09 have no predicted win odds";

    Block on(get_yodds_tan2code("051999100911"));
    ASSERT_NE(on.get(), nullptr);
    // One more than the largest five-digit text, 99999, so it cannot be mistaken for stored odds.
    const int none = 100000;
    // There are 18 numbers whatever TOSU says, and runner 11 keeps its 1 here. The mark "*" reads
    // as 500, while "/", "-" and blank read as no odds.
    EXPECT_EQ(ints(on), (std::vector<int>{123, 500, none, none, none, 25, 123, 1234, 56, 78, 1, none, none, none, none,
                                          none, none, none}));

    Block missing(get_yodds_tan2code("052002120812"));
    ASSERT_NE(missing.get(), nullptr);
    EXPECT_EQ(missing.count(), 0);
}

} // namespace
