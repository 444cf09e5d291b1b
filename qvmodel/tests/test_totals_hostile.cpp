// Records of any content in the totals and the balance: runner records as
// runs counted in every category, race results as payout tables. Nothing is
// read outside a record and nothing undefined is computed (this test also
// runs under AddressSanitizer and UBSan).
#include "qvmodel/ZHaito.h"
#include "qvmodel/ZResultTotal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace rec = qv::base::rec;

// Records of a size filled four ways: random bytes, '9', blanks, zero bytes.
std::vector<std::string> fillings(int size, std::uint32_t seed)
{
    std::string random(static_cast<std::size_t>(size), ' ');
    for (char &c : random) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return {random, std::string(static_cast<std::size_t>(size), '9'), std::string(static_cast<std::size_t>(size), ' '),
            std::string(static_cast<std::size_t>(size), '\0')};
}

// Takes runs of records directly.
class Runs : public ZResultTotal {
public:
    Runs() : ZResultTotal(nullptr) {}
    void add(const std::string &record)
    {
        ZResultTotalRaceHorse r;
        r.set(reinterpret_cast<const _tagRACERHREC *>(record.data()));
        runs.push_back(r);
        std::stable_sort(runs.begin(), runs.end());
        horses.clear();
        for (const ZResultTotalRaceHorse &x : runs) {
            ZResultTotalHorse h;
            h.set(x);
            horses.push_back(h);
        }
    }
};

TEST(HostileTotals, RunsOfAnyRecordInEveryCategory)
{
    std::vector<std::string> records;
    for (std::uint32_t seed = 1; seed < 60; ++seed)
        for (std::string &r : fillings(rec::racerhrec::kSize, seed))
            records.push_back(r);
    Runs total;
    for (const std::string &r : records)
        total.add(r);
    for (int c = 0; c < total.getcategorycount(); ++c) {
        ASSERT_EQ(total.exec(c), 0) << c;
        for (int i = 0; i < total.getresultcount(); ++i) {
            const ZResultTotalRec &row = *total.getresult(i);
            EXPECT_EQ(row.total, row.chaku1 + row.chaku2 + row.chaku3 + row.chakugai);
            EXPECT_LE(row.winrate, 1000);
        }
    }
    total.setfilter(1, 3, 0x55, 10, 500, 0x0F0, 5);
    total.setfilter(0, 0, 0x7FFFFFFF, 0, 0, 1, 2);
    for (int c = 0; c < total.getcategorycount(); ++c)
        ASSERT_EQ(total.exec(c), 0) << c;
    ZRaceHorse out(nullptr);
    total.race(0, out);
}

TEST(HostileTotals, PayoutTablesOfAnyRaceResult)
{
    for (std::uint32_t seed = 1; seed < 60; ++seed)
        for (std::string &r : fillings(rec::racermrec::kSize, seed)) {
            ZHaito h;
            h.set(reinterpret_cast<const _tagRACERMREC *>(r.data()));
            for (int type = 0; type <= 8; ++type)
                EXPECT_GE(h.payout(type, h.tansho[0][0]), 0);
            EXPECT_EQ(h.code[12], '\0');
        }
}

} // namespace
