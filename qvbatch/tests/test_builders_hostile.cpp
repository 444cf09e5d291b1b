// The builders over hostile records, as a damaged or foreign block of batch
// results would hand them over: bet counts and ranks out of range, unknown
// bet types, unterminated texts, codes of every size, and odds records of
// bytes that are no odds; nothing is read or written past a record. Run once
// more with AddressSanitizer and UBSan.
#include "qvbase/records.h"
#include "qvbatch/builders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace qv::batch;
using od = qv::base::rec::oddsrec;

TEST(HostileResults, OutOfRangeFieldsAreClampedNeverFollowed)
{
    std::mt19937 random(57);
    std::vector<BatchResult> results;
    for (int i = 0; i < 40; ++i) {
        BatchResult r;
        auto *bytes = reinterpret_cast<unsigned char *>(&r);
        for (std::size_t b = 0; b < sizeof r; ++b)
            bytes[b] = static_cast<unsigned char>(random());
        int counts[] = {-1, INT_MIN, 0, 1, 36, 37, 128, 129, INT_MAX};
        r.count = counts[i % 9];
        int types[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, INT_MAX};
        r.bettype = types[i % 10];
        r.theory = i % 3 == 0 ? -5 : i;
        if (i % 4 == 0)
            std::memcpy(r.racecode, "052026042511", 12); // some share a race: groups of five
        results.push_back(r);
    }
    std::string plain = make_plain_text(results);
    EXPECT_FALSE(plain.empty());
    std::vector<QvpaperParam> paper = make_paper_records(results, default_marks());
    for (const QvpaperParam &p : paper) {
        EXPECT_GE(p.lines, 1);
        EXPECT_LE(p.lines, 5);
        for (int l = 0; l < 5; ++l) {
            EXPECT_EQ(p.bets[l][255], '\0');
            EXPECT_EQ(p.labels[l][63], '\0');
        }
    }
    std::vector<std::vector<int>> groups = group_results(results);
    for (const auto &g : groups)
        EXPECT_LE(g.size(), 5u);
}

TEST(HostileOdds, CellsOfAnyBytesGiveABracketedNumberOrNone)
{
    std::mt19937 random(25);
    std::string odds(od::kSize, ' ');
    for (int round = 0; round < 200; ++round) {
        for (char &c : odds)
            c = static_cast<char>(random());
        for (int type = -1; type <= 7; ++type)
            for (int code : {-1000001, -1, 0, 1, 11, 88, 89, 99, 102, 1718, 1819, 9999, 10203, 999999, 1000003, 1000018,
                             1000019, INT_MAX, INT_MIN}) {
                std::string t = odds_text(odds.data(), type, code);
                EXPECT_TRUE(t.empty() || (t[0] == '(' && t.size() >= 10 && t.size() <= 11))
                    << type << " " << code << " [" << t << "]";
            }
    }
}

} // namespace
