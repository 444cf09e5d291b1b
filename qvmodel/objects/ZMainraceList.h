// ZMainraceList: one meeting day of a day search, with up to three
// meetings. It copies what it reads of its record.
#ifndef QVMODEL_ZMAINRACELIST_H
#define QVMODEL_ZMAINRACELIST_H

#include "qvmodel/objects/ZList.h"
#include "qvbase/records.h"

#include <string>
#include <vector>

class ZMainraceList : public ZList {
public:
    // skipnames false builds each meeting's main race name with its class
    // text, for the meetings whose record carries one.
    ZMainraceList(ZHorseDB *database, const _tagRACELISTREC *record, bool skipnames);

    int getdate() const { return date_; } // yyyymmdd
    // The date as "yyyymmdd".
    std::string getcode() const override;
    int getplacecount() const { return static_cast<int>(meetings_.size()); }
    // The racecourse of meeting i ("" out of range).
    std::string getplace(int i) const;
    // The 10-character race-code prefix (place and date) of meeting i.
    std::string getcode(int i) const;
    // The meeting text "４京都８" of meeting i.
    std::string getkaisai(int i) const;
    // The main race's name and class of meeting i, when built.
    std::string getracename(int i) const;

private:
    struct Meeting {
        std::string code, place, kaisai, racename;
    };
    int date_ = 0;
    std::vector<Meeting> meetings_;
};

#endif
