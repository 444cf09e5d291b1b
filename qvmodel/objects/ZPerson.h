// ZPerson: what the jockey and the stable objects share: the texts of the
// record's person fields, this year's prizes and placings and those of all
// years, and the runs of a period.
#ifndef QVMODEL_ZPERSON_H
#define QVMODEL_ZPERSON_H

#include "qvmodel/objects/ZEntity.h"

#include <string>

class ZPersonList;

class ZPerson : public ZEntity {
public:
    ~ZPerson() override;

    // Drops the runs and loads those of the calendar year n (mode 2) or of
    // the n months up to today (any other mode). The number of runs; 0
    // without a 5-character code; -1 when the lookup fails.
    int searchrace(int mode, int n);

    using ZEntity::is_check;
    using ZEntity::reset_check;
    using ZEntity::set_check;

    std::string code, name, kana;
    std::string age;       // "35歳", "" without a birthday
    std::string birthday;  // "1967年 1月 5日"
    std::string firstyear; // "1986年"
    // This year's prizes, flat and jumps, main and added, as yen texts;
    // "0円" when the record was not made this year.
    std::string prize, addedprize, jumpprize, jumpaddedprize;
    // Placings "1-2-3-4": this year flat and jumps, all years flat and jumps.
    std::string yearflat, yearjumps, careerflat, careerjumps;
    // 勝率, 連対率, 複勝率 of this year and of all years ("12.5％", "" without runs).
    std::string yearwin, yearrentai, yearfukusho;
    std::string careerwin, careerrentai, careerfukusho;

protected:
    // watchkind 2 jockey, 4 stable; lookup the period's runs of a code.
    ZPerson(ZHorseDB *database, int watchkind, void *(*lookup)(const char *, const char *, const char *));
    // Fills the shared texts from a row over the record; added: the fields
    // of this year's added prizes (flat, jumps); made: the make date.
    void set(const ZPersonList &row, qv::ConstRecord record, qv::Field added, qv::Field jumpadded, qv::Field made);

private:
    void *(*lookup_)(const char *, const char *, const char *);
};

#endif
