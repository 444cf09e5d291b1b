// ZJSTotal: one row of the jockey or stable table of ZRaceTotal: the
// jockey's or stable's short name ("その他" for the row of all later ones),
// its 5-character code (empty in that row) and one count row. A plain value:
// copies are independent.
#ifndef QVMODEL_ZJSTOTAL_H
#define QVMODEL_ZJSTOTAL_H

#include <string>

class ZJSTotal {
public:
    std::string name;
    std::string code;
    // 1st, 2nd, 3rd, others, 連対率, 勝率, 複勝率, ２着率, ３着率 (rates in
    // tenths of a percent). A new row holds zeros.
    int row[9] = {};

    // Empties both texts and zeroes the row.
    void clear();
};

#endif
