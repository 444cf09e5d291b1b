// ZResultTotalHorse: one horse of the runs of the result totals, with its
// sire and dam sire. A plain value; horses order by horse code.
#ifndef QVMODEL_ZRESULTTOTALHORSE_H
#define QVMODEL_ZRESULTTOTALHORSE_H

#include "qvbase/records.h"

#include <string>

class ZResultTotalRaceHorse;

class ZResultTotalHorse {
public:
    virtual ~ZResultTotalHorse() = default;
    ZResultTotalHorse() = default;
    ZResultTotalHorse(const ZResultTotalHorse &) = default;
    ZResultTotalHorse &operator=(const ZResultTotalHorse &) = default;

    // From a run, or from a horse record (names without trailing blanks).
    virtual void set(const ZResultTotalRaceHorse &run);
    virtual void set(const _tagQVBUMAREC *horse);

    char horsecode[8] = {};
    char sirecode[8] = {};
    char bmsirecode[8] = {};
    std::string horsename;
    std::string sirename;
    std::string bmsirename;

    bool operator<(const ZResultTotalHorse &o) const;
    bool operator==(const ZResultTotalHorse &o) const;
};

#endif
