// ZTheoryHorseRaceHorse: one of a horse's own past runs as the prediction items
// read it, made from a 104-byte past-run record (_tagRACERHYREC).
#include "qvmodel/theory/ZTheoryHorseRaceHorse.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/model_records.h"
#include "qvmodel/theory/theory_internal.h"

namespace {
using hy = qv::base::rec::racerhyrec;
} // namespace

// Decodes one past-run record into plain numeric members through a single PastRun reader, so later
// users need neither the record nor its field layout. The margin timesa becomes 0 when NYUCYAK is
// 1 or the stored margin is 998, so a 0 alone does not prove a win; chakujun comes from a
// different field, CYAKJUN.
ZTheoryHorseRaceHorse::ZTheoryHorseRaceHorse(const _tagRACERHYREC *run)
{
    // The casts below narrow, and an unsigned char member keeps its value modulo 256: a blank BABA
    // byte gives 32 - 48 = -16, stored as 240, so baba is not limited to 0 to 9.
    qv::model::PastRun p(run);
    time = static_cast<std::int16_t>(qv::model::time_tenths(p.r.inner<qv::base::rec::runtime>(hy::KTIME)));
    zen3f = static_cast<std::int16_t>(p.number(hy::UZENH3));
    kou3f = static_cast<std::int16_t>(p.number(hy::UKOUH3));
    int behind = p.number(hy::TIMESA);
    timesa = static_cast<std::int16_t>(p.number(hy::NYUCYAK) == 1 || behind == 998 ? 0 : behind);
    kinryo = static_cast<std::int16_t>(p.number(hy::KINRYO));
    placeno = static_cast<std::int16_t>(p.place());
    date = p.date();
    kai = p.number(hy::KAI);
    coursetype = p.coursetype();
    distance = static_cast<std::int16_t>(p.number(hy::KYORI));
    tosu = static_cast<unsigned char>(p.number(hy::TOSU));
    ninki = static_cast<unsigned char>(p.number(hy::NINKI));
    chakujun = static_cast<unsigned char>(p.number(hy::CYAKJUN));
    odds = p.number(hy::ODDS);
    spindex = static_cast<unsigned char>(p.number(hy::SPSISU));
    baba = static_cast<unsigned char>(p.r.byte(hy::BABA) - '0');
    gate = static_cast<unsigned char>(p.number(hy::GATE));
    raceclass = static_cast<unsigned char>(p.raceclass());
    p.code(hy::BKISYCD, jockeycode);
}
