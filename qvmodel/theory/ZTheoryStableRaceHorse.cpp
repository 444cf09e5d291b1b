// ZTheoryStableRaceHorse: one run of a stable's horses as the prediction items
// read it, made from a 104-byte past-run record (_tagRACERHYREC).
#include "qvmodel/theory/ZTheoryStableRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

ZTheoryStableRaceHorse::ZTheoryStableRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    qv::model::read_run_start(*this, p);
    raceclass = p.raceclass();
}
