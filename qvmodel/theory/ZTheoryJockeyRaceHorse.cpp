// ZTheoryJockeyRaceHorse: one ride of a jockey as the prediction items read it,
// made from a 104-byte past-run record (_tagRACERHYREC).
#include "qvmodel/theory/ZTheoryJockeyRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

namespace {
using hy = qv::base::rec::racerhyrec;
} // namespace

ZTheoryJockeyRaceHorse::ZTheoryJockeyRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    qv::model::read_run_start(*this, p);
    baba = static_cast<unsigned char>(p.r.byte(hy::BABA) - '0');
    tosu = static_cast<unsigned char>(p.number(hy::TOSU));
    gate = static_cast<unsigned char>(p.number(hy::GATE));
    p.code(hy::BKYUSCD, stablecode);
    raceclass = p.raceclass();
}
