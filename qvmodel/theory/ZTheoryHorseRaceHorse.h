// ZTheoryHorseRaceHorse: one of a horse's own past runs as the prediction
// items read it, made from a 104-byte past-run record (_tagRACERHYREC).
// Times are tenths of a second, weights tenths of a kilogram.
#ifndef QVMODEL_ZTHEORYHORSERACEHORSE_H
#define QVMODEL_ZTHEORYHORSERACEHORSE_H

#include "qvbase/records.h"

#include <cstdint>

class ZTheoryHorseRaceHorse {
public:
    std::int16_t time = 0;   // KTIME m sss as tenths: minutes × 600 + sss
    std::int16_t zen3f = 0;  // first-half three furlongs
    std::int16_t kou3f = 0;  // last three furlongs
    std::int16_t timesa = 0; // behind the winner; 0 for the winner and for 998
    std::int16_t kinryo = 0;
    std::int16_t placeno = 0; // the place code of the race as a number
    std::int32_t date = 0;    // yyyymmdd of the race code
    std::int32_t kai = 0;
    char coursetype = 0; // '0' dirt, '1' turf, '2' steeplechase
    std::int16_t distance = 0;
    unsigned char tosu = 0;
    unsigned char ninki = 0;
    unsigned char chakujun = 0;
    std::int32_t odds = 0; // the digits of ODDS before the first other byte
    unsigned char spindex = 0;
    unsigned char baba = 0; // the BABA character minus '0'
    unsigned char gate = 0;
    unsigned char raceclass = 0; // 0 to 7
    char jockeycode[6] = {};     // zero bytes when blank

    ZTheoryHorseRaceHorse() = default;
    explicit ZTheoryHorseRaceHorse(const _tagRACERHYREC *run);
    ZTheoryHorseRaceHorse(const ZTheoryHorseRaceHorse &) = default;
    ZTheoryHorseRaceHorse &operator=(const ZTheoryHorseRaceHorse &) = default;
    virtual ~ZTheoryHorseRaceHorse() = default;
};

#endif
