// ZTheorySireRaceHorse: one run of a sire's progeny as the prediction items
// read it, made from a 104-byte past-run record (_tagRACERHYREC).
#include "qvmodel/theory/ZTheorySireRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

namespace {
using hy = qv::base::rec::racerhyrec;
} // namespace

ZTheorySireRaceHorse::ZTheorySireRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    qv::model::read_run_start(*this, p);
    raceclass = static_cast<unsigned char>(qv::model::sire_class_code(p.grade(), p.number(hy::JYOKEN1)));
}
