// ZJockeyList: one jockey of a search result or a picker, over the
// search's record block (see ZPersonList).
#ifndef QVMODEL_ZJOCKEYLIST_H
#define QVMODEL_ZJOCKEYLIST_H

#include "qvmodel/objects/ZPersonList.h"
#include "qvbase/records.h"

#include <string>

class ZJockeyList : public ZPersonList {
public:
    ZJockeyList(ZHorseDB *database, const _tagJOCKEYREC *record);

    const _tagJOCKEYREC *getrecord() const { return reinterpret_cast<const _tagJOCKEYREC *>(rec_); }
    std::string getstable_l() const; // the stable's name, "フリー" without one
    std::string getqualify() const;  // 平・障, 平地, 障害, 資格なし
    std::string getminarai() const;  // "見習1kg減" .. "見習3kg減", else ""
};

#endif
