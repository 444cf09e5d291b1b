#include "qvmodel/theory/ZTheoryStableRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

ZTheoryStableRaceHorse::ZTheoryStableRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    qv::model::read_run_start(*this, p);
    raceclass = p.raceclass();
}
