// ZWalkForwardPage: the texts, verdict and plot points of the page that
// shows a walk-forward of the theory search.
#include "qvmodel/theory/ZWalkForwardPage.h"

#include "qvmodel/theory/ZRateInterval.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cmath>

namespace {

// The forced plus sign marks the figure as a difference: 4 reads "+4.0%" and -2.5 reads "-2.5%".
std::string signed_rate(double x) { return qv::format("%+.1f%%", x); }

// Only a NaN is unequal to itself, so f == f sends a missing fitness to the text rather than to
// the number format.
std::string fitness_text(double f) { return f == f ? qv::format("%.1f", f) : "対象なし"; }

} // namespace

const std::array<std::string, ZWalkForwardPage::kColumns> &ZWalkForwardPage::headers()
{
    // The order must match the six texts of each row the constructor pushes, since cells and
    // headings are paired by position alone.
    static const std::array<std::string, kColumns> h = {"期間",       "レース数", "学習適応度",
                                                        "検証回収率", "信頼区間", "人気１位回収率"};
    return h;
}

std::string ZWalkForwardPage::periodtext(int first, int end)
{
    // The end month is excluded, so one is taken off before the division: 24168 to 24171 gives
    // last 24170, hence 2014/01 to 2014/03. Splitting the end itself would show a month too many.
    const int last = end - 1;
    return qv::format("%04d/%02d～%04d/%02d", first / 12, first % 12 + 1, last / 12, last % 12 + 1);
}

ZWalkForwardPage::ZWalkForwardPage(const ZWalkForwardSummary &run)
{
    const ZWalkForwardSettings &s = run.settings;
    const std::vector<ZWalkForwardRow> &steps = run.rows;
    // Without rows only the sentence is set; the table, points and takeout line stay empty.
    // Missing ranks are tested before a step count of 0, so such a run is not blamed on a short
    // list.
    if (steps.empty()) {
        if (!run.ranked)
            sentence_ = "レースの順位が計算されていないため検証できません。";
        else if (run.steps == 0)
            sentence_ = qv::format("このレース一覧（%dレース）では検証できません。学習期間（%dか月）に%dレース以上、"
                                   "続く検証期間（%dか月）に%dレース以上が必要です。",
                                   run.races, s.fitmonths, std::max(s.minfitraces, 1), s.testmonths,
                                   std::max(s.mintestraces, 1));
        else if (run.cancelled)
            sentence_ = "検証は中止されました。終わった期間はありません。";
        else
            sentence_ = "検証できませんでした。";
        return;
    }
    double top = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const ZWalkForwardRow &r = steps[k];
        // The second cell sets the number of fitted races beside the race count of the test
        // interval, not the size of the step's test list.
        rows_.push_back({periodtext(r.step.testfirst, r.step.testend),
                         qv::format("%d / %d", static_cast<int>(r.step.fit.size()), r.test.races),
                         fitness_text(r.fitted.fitness), ZRateInterval::ratetext(r.test.rate),
                         ZRateInterval::rangetext(r.test), ZRateInterval::ratetext(r.favourite.rate)});
        // A point needs both coordinates, so a NaN on either side keeps it out of the plot and out
        // of the axis maximum. The number is k + 1 even after a skipped step, so it still matches
        // the table row.
        if (r.test.valid() && r.fitted.recoveryrate == r.fitted.recoveryrate) {
            points_.push_back({r.fitted.recoveryrate, r.test.rate, static_cast<int>(k) + 1});
            top = std::max({top, r.fitted.recoveryrate, r.test.rate});
        }
    }
    // Rounds up to the next multiple of 50 with a floor of 150: a top of 163.2 gives 200, a top of
    // 90 gives 150.
    axismax_ = std::max(150.0, std::ceil(top / 50) * 50);
    const ZInterval &pooled = run.pooled, &favourite = run.favourite, &field = run.field, &versus = run.versus;
    // The fitness cell is blank because each step has its own best genome and nothing pools them.
    rows_.push_back({"通算", qv::format("%d", pooled.races), "", ZRateInterval::ratetext(pooled.rate),
                     ZRateInterval::rangetext(pooled), ZRateInterval::ratetext(favourite.rate)});
    fieldline_ = "全通り購入（控除率の水準）の回収率: " + ZRateInterval::text(field);
    const std::string head =
        run.cancelled ? qv::format("中止までの%d期間で、", static_cast<int>(steps.size())) : std::string();
    // Tested first, because the branches below print the bounds of both intervals.
    if (!pooled.valid() || !versus.valid()) {
        sentence_ = head + "検証期間に理論が買ったレースがなく、人気１位と比べられません。";
    } else if (versus.holds(0)) {
        sentence_ = head + "検証期間の回収率 " + ZRateInterval::text(pooled) + " は人気１位の回収率 " +
                    ZRateInterval::ratetext(favourite.rate) + " と区別できません（差 " + signed_rate(versus.rate) +
                    "、95%区間 " + signed_rate(versus.low) + "～" + signed_rate(versus.high) + "）。";
    } else {
        // The interval does not hold 0 here, so both ends lie on one side and the sign of low
        // decides: +2.1 to +9.0 is above, -9.0 to -2.1 below.
        sentence_ = head + "検証期間の回収率 " + ZRateInterval::text(pooled) + " は人気１位の回収率 " +
                    ZRateInterval::ratetext(favourite.rate) + " を" +
                    (versus.low > 0 ? "上回っています" : "下回っています") + "（差 " + signed_rate(versus.rate) +
                    "、95%区間 " + signed_rate(versus.low) + "～" + signed_rate(versus.high) + "）。";
    }
}
