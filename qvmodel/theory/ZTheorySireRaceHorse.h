// ZTheorySireRaceHorse: one run of a sire's progeny as the prediction items
// read it, made from a 104-byte past-run record (_tagRACERHYREC).
#ifndef QVMODEL_ZTHEORYSIRERACEHORSE_H
#define QVMODEL_ZTHEORYSIRERACEHORSE_H

#include "qvbase/records.h"

#include <cstdint>

class ZTheorySireRaceHorse {
public:
    unsigned char chakujun = 0;
    std::int32_t date = 0;
    std::int32_t kai = 0;
    std::int16_t distance = 0;
    char coursetype = 0;
    unsigned char placeno = 0;
    unsigned char raceclass = 0; // 0 to 4 only

    ZTheorySireRaceHorse() = default;
    explicit ZTheorySireRaceHorse(const _tagRACERHYREC *run);
    ZTheorySireRaceHorse(const ZTheorySireRaceHorse &) = default;
    ZTheorySireRaceHorse &operator=(const ZTheorySireRaceHorse &) = default;
    virtual ~ZTheorySireRaceHorse() = default;
};

#endif
