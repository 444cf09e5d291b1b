// ZTheoryJockeyRaceHorse: one ride of a jockey as the prediction items read
// it, made from a 104-byte past-run record (_tagRACERHYREC).
#ifndef QVMODEL_ZTHEORYJOCKEYRACEHORSE_H
#define QVMODEL_ZTHEORYJOCKEYRACEHORSE_H

#include "qvbase/records.h"

#include <cstdint>

class ZTheoryJockeyRaceHorse {
public:
    unsigned char chakujun = 0;
    std::int32_t date = 0;
    std::int32_t kai = 0;
    std::int16_t distance = 0;
    char coursetype = 0;
    unsigned char placeno = 0;
    unsigned char baba = 0;
    unsigned char tosu = 0;
    unsigned char gate = 0;
    char stablecode[6] = {};    // zero bytes when blank
    std::int32_t raceclass = 0; // 0 to 7

    ZTheoryJockeyRaceHorse() = default;
    explicit ZTheoryJockeyRaceHorse(const _tagRACERHYREC *run);
    ZTheoryJockeyRaceHorse(const ZTheoryJockeyRaceHorse &) = default;
    ZTheoryJockeyRaceHorse &operator=(const ZTheoryJockeyRaceHorse &) = default;
    virtual ~ZTheoryJockeyRaceHorse() = default;
};

#endif
