// ZTimeRecord: one time record of a race's course as the race card and the
// race result carry three of them: the course's own row (its label レコード,
// 基準タイム or 参考タイム by its flag), the JRA record and the race record.
#ifndef QVMODEL_ZTIMERECORD_H
#define QVMODEL_ZTIMERECORD_H

#include <string>

class ZTimeRecord {
public:
    bool exist = false; // the record's time is not blank
    std::string label;  // レコード, 基準タイム, 参考タイム; ＪＲＡレコード, レースレコード
    std::string time;   // "1.33.5"
    std::string horse;  // the horse's name
    std::string weight; // weight carried "57.5"
    std::string jockey; // the jockey's short name
    std::string date;   // "2001年 4月 8日"
    std::string place;  // the racecourse ("" for the course's own row)

    // The three records of a race card header (360 bytes; result false) or a
    // race result (2330 bytes; result true).
    static void read(const char *race, bool result, ZTimeRecord (&records)[3]);
};

#endif
