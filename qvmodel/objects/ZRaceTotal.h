// ZRaceTotal: the finishing places of a list of runs counted by seventeen
// categories of the run. The horse, jockey, sire, stable and dam-sire objects
// hold one and recompute it after every load of their runs; the windows read
// the tables directly, so the order of the members and of their rows is part
// of the interface.
//
// Every row is nine int: 1st, 2nd, 3rd and other places, then 連対率
// (1st + 2nd), 勝率, 複勝率 (1st to 3rd), ２着率 and ３着率, each per mille
// of the row's runs, halves up (1000 = 100.0 %), 0 for a row without runs.
// A run without a place whose result mark is "消" or "外" (scratched,
// excluded) is not counted; any other run counts as one of the four.
#ifndef QVMODEL_ZRACETOTAL_H
#define QVMODEL_ZRACETOTAL_H

#include "qvmodel/objects/ZJSTotal.h"

#include <iosfwd>
#include <vector>

class ZRaceHorse;

class ZRaceTotal {
public:
    ZRaceTotal();
    virtual ~ZRaceTotal();
    ZRaceTotal(const ZRaceTotal &) = default;
    ZRaceTotal &operator=(const ZRaceTotal &) = default;

    // Recomputes every table from the runs, visited from the last to the
    // first: that order decides which 20 jockeys and stables get rows of
    // their own. The runs are only read; null entries are skipped.
    virtual void calctotal(std::vector<ZRaceHorse *> &runs);
    // Writes nothing.
    virtual void print(std::ostream &out);

    // ---- The tables, in this order -----------------------------------------
    int kyakushitsu[4][9]; // running style 逃げ, 先行, 差し, 追込
    // 札幌, 函館, 福島, 新潟, 東京, 中山, 中京, 京都, 阪神, 小倉, その他
    int basyo[11][9];
    int month[12][9];    // January to December
    int jockeycnt;       // rows of jockey in use, 0 to 21
    ZJSTotal jockey[21]; // the first 20 jockeys met, then "その他"
    int stablecnt;       // rows of stable in use, 0 to 21
    ZJSTotal stable[21]; // likewise for the stables
    int ninki[11][9];    // popularity 1 to 10, then 11 and worse
    int bataiju[22][9];  // body weight: up to 400 kg, 401-410 .. 591-600, above 600
    // Turf and dirt: blocks right-handed, left-handed, straight and all
    // directions; rows the bands 1000-1200, 1201-1400 .. 2201-2400, 2401 m
    // and longer, then the block's total.
    int siba[4][9][9];
    int dirt[4][9][9];
    int syogai[9];     // jump races
    int kinryo[12][9]; // weight carried: below 50 kg, 50.0-50.9 .. 59.0-59.9, 60 kg and more
    // Class category 0 新馬・未勝利・未出走, 1 500万下, 2 1000万下,
    // 3 1600万下, 4 オープン, 5 G3, 6 G2, 7 G1 (the jumps' grades alike).
    int raceclass[8][9];
    int baba[12][9]; // 良 稍重 重 不良 on turf (0-3), dirt (4-7), jumps (8-11)
    // Body-weight change: +10 and more, +5..+9, +1..+4, 0, -1..-4, -5..-9,
    // -10 and less, not announced.
    int zogen[8][9];
    int waku[8][9];    // bracket 1 to 8
    int umaban[28][9]; // horse number 1 to 28
    // Win odds 1.0-1.4, 1.5-1.9, 2.0-2.9, 3.0-4.9, 5.0-6.9, 7.0-9.9,
    // 10.0-19.9, 20.0-39.9, 40.0-59.9, 60.0-99.9, 100.0 and more.
    int odds[11][9];
    int pace[4][9]; // Ｈ, Ｍ, Ｓ, any other (none too)

protected:
    // Zeroes every table and both counters and empties the 42 named rows.
    virtual void clear();
    // The rates of a row; each 0 for a row without runs.
    virtual int calc_ren(const int *row);    // 1st and 2nd
    virtual int calc_2chakt(const int *row); // 2nd
    virtual int calc_3chakt(const int *row); // 3rd
    int calc_win(const int *row);            // 1st
    int calc_3chak(const int *row);          // 1st to 3rd

private:
    void count_person(ZJSTotal (&table)[21], int &count, const std::string &code, const std::string &name, int place);
    void set_rates(int *row);
};

#endif
