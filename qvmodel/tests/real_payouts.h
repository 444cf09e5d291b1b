// The payouts of the real race days as their data files hold them (header
// only, tests): every paid entry of every race result of
// ../shared/realdata, read straight from zol_sei1.qv2 by the importer's own
// layout, so that the totals can be held against the files.
#ifndef QVMODEL_TESTS_REAL_PAYOUTS_H
#define QVMODEL_TESTS_REAL_PAYOUTS_H

#include "qvbase/records.h"
#include "qvstore/import/layouts/layouts.h"
#include "qvutil/qvutil.h"
#include "tools/datagen/datagen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qv::test {

// f(race record, bet kind 0 単勝 .. 6 ３連複, combination, yen) for each entry
// whose combination and amount read non-zero, day by day in file order.
template <class F> void for_each_real_payout(F &&f)
{
    namespace L = qv::store::layout;
    static const char *const kinds[7] = {"win", "place", "bracket", "quinella", "wide", "exacta", "trio"};
    for (const std::filesystem::path &day : qv::datagen::real_race_days()) {
        std::ifstream in(day / "zol_sei1.qv2", std::ios::binary);
        const std::string races(std::istreambuf_iterator<char>(in), {});
        for (std::size_t at = 0; at + 2756 <= races.size(); at += 2756) {
            qv::ConstRecord r(races.data() + at);
            for (int k = 0; k < 7; ++k) {
                const L::Block &b = *L::find_block(L::kRaceResultRace, kinds[k]);
                for (int i = 0; i < b.count; ++i) {
                    const char *e = r.data() + b.off + i * b.stride;
                    const L::Field &combination = b.fields[1], &yen = b.fields[2];
                    const int c = mui(e + combination.off, combination.width), y = mui(e + yen.off, yen.width);
                    if (c != 0 && y != 0)
                        f(r, k, c, y);
                }
            }
        }
    }
}

// The number of paid entries and the lowest and highest amount of each bet
// kind over the real race days.
struct RealPayouts {
    int count[7] = {};
    int lowest[7], highest[7];
};

inline RealPayouts read_real_payouts()
{
    RealPayouts p;
    std::fill(std::begin(p.lowest), std::end(p.lowest), 1 << 30);
    std::fill(std::begin(p.highest), std::end(p.highest), 0);
    for_each_real_payout([&](qv::ConstRecord, int k, int, int y) {
        ++p.count[k];
        p.lowest[k] = std::min(p.lowest[k], y);
        p.highest[k] = std::max(p.highest[k], y);
    });
    return p;
}

} // namespace qv::test

#endif
