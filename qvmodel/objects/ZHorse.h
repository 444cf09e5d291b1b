// ZHorse: one horse with its profile texts, its career and its pedigree.
// The texts stay empty when the horse is not found (callers test the code).
#ifndef QVMODEL_ZHORSE_H
#define QVMODEL_ZHORSE_H

#include "qvmodel/objects/ZBlood.h"
#include "qvmodel/objects/ZEntity.h"

#include <memory>
#include <string>

class ZHorseList;

class ZHorse : public ZEntity {
public:
    // From a search row (its record is copied) or a horse code (looked up
    // with get_uma2code; a failed lookup leaves error 1002).
    ZHorse(ZHorseDB *database, const ZHorseList *row);
    ZHorse(ZHorseDB *database, const char *code);
    ~ZHorse() override;

    // Loads the whole career, oldest first, and recomputes total(): the
    // number of runs, -1 when the lookup fails (no runs then).
    int searchrace();
    // The pedigree, looked up on the first call; null when none is stored.
    ZBlood *pedigree();

    using ZEntity::is_check;
    using ZEntity::reset_check;
    using ZEntity::set_check;

    std::string code, name;
    std::string mark;     // the horse mark of code table 3, "" for "00"
    std::string sex;      // 牡 牝 ｾﾝ
    std::string age;      // "3歳"
    std::string birthday; // "1999年 4月 5日生"
    std::string color;
    std::string stablecode, stablename;
    std::string affiliation; // "(栗)", "" without a place
    std::string owner, breedingplace, breeder;
    std::string sirecode, sirename;
    std::string aptitude; // "(短)", "(中)", "(長)", "" without one
    std::string dam, damsire, damdam;
    // 本賞金, 獲得賞金, 障害本賞金, 障害獲得賞金, 付加賞 as yen texts.
    std::string prize, earned, jumpprize, jumpearned, addedprize;
    std::string record; // "3-2-1-4"
    // 勝率, 連対率, 複勝率 of the record: "%5.1f％" (" 30.0％").
    std::string winrate, rentairate, fukushorate;
    // Aptitude marks (◎ ○ △ or ""): flat heavy going, flat dirt, jumps
    // heavy going, jumps dirt.
    std::string skill_ho, skill_hd, skill_so, skill_sd;

private:
    void set(const char *record);
    std::unique_ptr<ZBlood> pedigree_;
    bool pedigree_looked_up_ = false;
};

#endif
