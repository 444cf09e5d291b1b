// ZResultTotalRec: one result row of a category of the result totals: the
// category value's label, how many runs finished first, second, third or
// worse, their total and five rates per mille (halves up), and what the row
// names: entity kind 0 nothing, 1 a horse, 2 a jockey, 3 a sire or dam sire,
// 10 a stable, with its code (or a sort text of the category).
#ifndef QVMODEL_ZRESULTTOTALREC_H
#define QVMODEL_ZRESULTTOTALREC_H

#include <string>

class ZResultTotalRec {
public:
    std::string name;
    int chaku1 = 0, chaku2 = 0, chaku3 = 0;
    int chakugai = 0; // any other finishing order, none included
    int total = 0;
    int winrate = 0;  // 勝率: first
    int renrate = 0;  // 連対率: first and second
    int fukurate = 0; // 3着内率: first to third
    int rate2 = 0;    // 2着率
    int rate3 = 0;    // 3着率
    int kind = 0;
    std::string code;

    // Rows compare as equal and none is below another (the windows sort
    // them themselves).
    bool operator==(const ZResultTotalRec &o) const;
    bool operator<(const ZResultTotalRec &o) const;
};

#endif
