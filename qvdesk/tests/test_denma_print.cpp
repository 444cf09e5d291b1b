// The print header of a real race card: its race lines, the going line with
// any other value printed as 不良, and the prizes up to the first empty one
// right-aligned at least twelve wide.
#include "qvdesk/denma_rules.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZDenma.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qv::test::insert_row;
using qv::test::lit;

constexpr const char *kRace = "052002120811";

class PrintHeader : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        insert_row("QVDEN1", qv::test::with(qv::test::sample_race(kRace), {{"SHOKIN2", "72000000"},
                                                                           {"SHOKIN3", "0"},
                                                                           {"SHOKIN4", "27000000"},
                                                                           {"HASOU", lit("15:25")},
                                                                           {"MAEURIF", lit("1")}}));
    }
};

TEST_F(PrintHeader, LinesOfARegisteredRaceCard)
{
    ZDenma card(&db, kRace);
    ASSERT_EQ(card.racecode, kRace);
    const std::vector<std::string> lines = qv::desk::denma_print_header(card, 7);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "出馬表");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "  " + card.kaisai + " " + card.racename + " 発走 15:25 前売りあり");
    EXPECT_EQ(lines[3], "  " + card.datetext + " " + card.conditions + " " + card.course + " 0頭");
    EXPECT_EQ(lines[5].rfind("  馬場　: 不良 ペース:", 0), 0u) << "a going past 3 prints 不良";
    // The third prize is empty: the first two prizes alone, then an empty line.
    ASSERT_FALSE(card.prizes[0].empty());
    ASSERT_FALSE(card.prizes[1].empty());
    ASSERT_TRUE(card.prizes[2].empty());
    std::size_t w = 12;
    for (const std::string &p : card.prizes)
        w = std::max(w, p.size());
    const std::string first = "  賞金  １着: " + std::string(w - card.prizes[0].size(), ' ') + card.prizes[0];
    auto at = std::find(lines.begin(), lines.end(), first);
    ASSERT_NE(at, lines.end());
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(*(at + 1), "        ２着: " + std::string(w - card.prizes[1].size(), ' ') + card.prizes[1]);
    EXPECT_EQ(*(at + 2), "");
    EXPECT_EQ(at + 3, lines.end());
}

} // namespace
