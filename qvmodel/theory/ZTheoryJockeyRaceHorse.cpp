#include "qvmodel/theory/ZTheoryJockeyRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

namespace {
using hy = qv::base::rec::racerhyrec;
} // namespace

ZTheoryJockeyRaceHorse::ZTheoryJockeyRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    chakujun = static_cast<unsigned char>(p.number(hy::CYAKJUN));
    date = p.date();
    kai = p.number(hy::KAI);
    distance = static_cast<std::int16_t>(p.number(hy::KYORI));
    coursetype = p.coursetype();
    placeno = static_cast<unsigned char>(p.place());
    baba = static_cast<unsigned char>(p.r.at(hy::BABA)[0] - '0');
    tosu = static_cast<unsigned char>(p.number(hy::TOSU));
    gate = static_cast<unsigned char>(p.number(hy::GATE));
    p.code(hy::BKYUSCD, stablecode);
    raceclass = p.raceclass();
}
