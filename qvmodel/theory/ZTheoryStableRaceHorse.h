// ZTheoryStableRaceHorse: one run of a stable's horses as the prediction
// items read it, made from a 104-byte past-run record (_tagRACERHYREC).
#ifndef QVMODEL_ZTHEORYSTABLERACEHORSE_H
#define QVMODEL_ZTHEORYSTABLERACEHORSE_H

#include "qvbase/records.h"

#include <cstdint>

class ZTheoryStableRaceHorse {
public:
    unsigned char chakujun = 0;
    std::int32_t date = 0;
    std::int32_t kai = 0;
    std::int16_t distance = 0;
    char coursetype = 0;
    unsigned char placeno = 0;
    std::int32_t raceclass = 0; // 0 to 7

    ZTheoryStableRaceHorse() = default;
    explicit ZTheoryStableRaceHorse(const _tagRACERHYREC *run);
    ZTheoryStableRaceHorse(const ZTheoryStableRaceHorse &) = default;
    ZTheoryStableRaceHorse &operator=(const ZTheoryStableRaceHorse &) = default;
    virtual ~ZTheoryStableRaceHorse() = default;
};

#endif
