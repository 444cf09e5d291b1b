// ZWalkForwardPage: what the "検証" page of the theory construction window
// shows of a walk-forward, as CP932 texts a window paints as they stand:
// the table of steps (test period, races, fitted fitness, test recovery,
// its interval, the favourite's recovery) with a pooled row, the sentence
// that says whether the theory's test recovery can be told from the
// favourite's, the takeout line, and the points of the plot of fitted
// against test recovery per step. A step whose theory bought nothing on its
// test races reads "対象なし", never 0 %. A race list too short for one step
// gets the sentence that says how many races each period needs.
#ifndef QVMODEL_ZWALKFORWARDPAGE_H
#define QVMODEL_ZWALKFORWARDPAGE_H

#include "qvmodel/theory/ZWalkForward.h"

#include <array>
#include <string>
#include <vector>

class ZWalkForwardPage {
public:
    static constexpr int kColumns = 6;
    // One point of the plot: the best genome's recovery on the fitted races
    // (x) against the theory's on the test races (y), in percent.
    struct Point {
        double x = 0, y = 0;
        int step = 0; // 1 to steps
    };

    explicit ZWalkForwardPage(const ZWalkForwardSummary &run);

    // 期間 レース数 学習適応度 検証回収率 信頼区間 人気１位回収率
    static const std::array<std::string, kColumns> &headers();
    // One row a finished step, then the pooled row (通算) when there is a step.
    const std::vector<std::array<std::string, kColumns>> &rows() const { return rows_; }
    // The verdict on the pooled test recovery against the favourite's, or why
    // there is no step.
    const std::string &sentence() const { return sentence_; }
    // "全通り購入（控除率の水準）の回収率: 79.8%（75.0%～84.1%）"; empty without a step.
    const std::string &fieldline() const { return fieldline_; }
    // The steps with a test recovery; the axes run from 0 to axismax.
    const std::vector<Point> &points() const { return points_; }
    double axismax() const { return axismax_; }

    // "2014/01～2014/03" of months as year × 12 + month - 1, last excluded.
    static std::string periodtext(int first, int end);

private:
    std::vector<std::array<std::string, kColumns>> rows_;
    std::string sentence_, fieldline_;
    std::vector<Point> points_;
    double axismax_ = 150;
};

#endif
