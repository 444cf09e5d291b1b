// ZJockey: one jockey with the profile texts and the rides of a period (see
// ZPerson). The texts stay empty when the jockey is not found.
#ifndef QVMODEL_ZJOCKEY_H
#define QVMODEL_ZJOCKEY_H

#include "qvmodel/objects/ZPerson.h"

#include <string>

class ZJockeyList;

class ZJockey : public ZPerson {
public:
    // From a search row (its record is read at once) or a jockey code
    // (looked up with get_jockey2code; a failed lookup leaves error 1002).
    ZJockey(ZHorseDB *database, const ZJockeyList *row);
    ZJockey(ZHorseDB *database, const char *code);
    ~ZJockey() override;

    std::string qualify;     // 平・障, 平地, 障害, 資格なし
    std::string shozoku;     // 関西, 関東, 招待
    std::string shozoku1;    // 西, 東, 招
    std::string stablecode;  // the jockey's stable, "00000" free
    std::string stablename;  // "フリー" for a free jockey
    std::string stableplace; // the stable's place "(栗)", "" for a free jockey
    std::string minarai;     // "見習1kg減" .. "見習3kg減", else ""

private:
    void set(const char *record);
};

#endif
