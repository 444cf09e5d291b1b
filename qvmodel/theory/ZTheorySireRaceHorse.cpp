#include "qvmodel/theory/ZTheorySireRaceHorse.h"

#include "qvmodel/theory/theory_internal.h"

namespace {
using hy = qv::base::rec::racerhyrec;
} // namespace

ZTheorySireRaceHorse::ZTheorySireRaceHorse(const _tagRACERHYREC *run)
{
    qv::model::PastRun p(run);
    chakujun = static_cast<unsigned char>(p.number(hy::CYAKJUN));
    date = p.date();
    kai = p.number(hy::KAI);
    distance = static_cast<std::int16_t>(p.number(hy::KYORI));
    coursetype = p.coursetype();
    placeno = static_cast<unsigned char>(p.place());
    raceclass = static_cast<unsigned char>(qv::model::sire_class_code(p.grade(), p.number(hy::JYOKEN1)));
}
