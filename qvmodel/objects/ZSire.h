// ZSire: one sire with its profile texts and the runs of its offspring in a
// period. The texts stay empty when the sire is not found.
#ifndef QVMODEL_ZSIRE_H
#define QVMODEL_ZSIRE_H

#include "qvmodel/objects/ZEntity.h"

#include <string>

class ZSireList;

class ZSire : public ZEntity {
public:
    // From a search row (its record is read at once) or a sire code (looked
    // up with get_sire2code; a failed lookup leaves error 1002).
    ZSire(ZHorseDB *database, const ZSireList *row);
    ZSire(ZHorseDB *database, const char *code);
    ~ZSire() override;

    // Drops the runs and loads the offspring's runs of the calendar year n
    // (mode 2) or of the n months up to today (any other mode). The number of
    // runs; 0 without a 7-character code; -1 when the lookup fails.
    int searchrace(int mode, int n);

    using ZEntity::is_check;
    using ZEntity::reset_check;
    using ZEntity::set_check;

    std::string code, name;
    std::string birthyear; // "1990年生"
    std::string age;       // "13歳": this year less the birth year, plus 1
    std::string distance;  // 短距離, 中距離, 長距離, ""
    std::string heavy;     // aptitude on heavy going: ◎ ○ △ or ""
    std::string dirt;      // aptitude on dirt
    std::string color, breedingplace;
    std::string father, mother; // the sire's sire and dam

private:
    void set(const char *record);
};

#endif
