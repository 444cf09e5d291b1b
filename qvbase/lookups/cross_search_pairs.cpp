// The 36 cross searches, one per ordered pair of kinds of result sets: the
// first kind is narrowed and returned, the second narrows it.
#include "qvbase/lookups/cross_search.h"

namespace qv::base {

namespace {

using rr = qv::base::rec::racerhrec;
using hr = qv::base::rec::qvbumarec;
using sr = qv::base::rec::sirerec;
using jr = qv::base::rec::jockeyrec;
using st = qv::base::rec::stablerec;
using rcd = qv::base::rec::racecoderec;

// Own codes of the members of each kind.
constexpr Key kHorse{hr::UMACD}, kSire{sr::SYUBOCD}, kJockey{jr::BKISYCD}, kStable{st::BKYUSCD}, kRace{rcd::RACECD};
// The sire's code inside a horse record. It is compared with kSire, the code in the sire's own
// record, and lets horses be matched with sires without reading runs.
constexpr Key kSireOfHorse{hr::SYUBOCD};
// Codes of a runner result.
constexpr Key kRunnerHorse{rr::UMACD}, kRunnerSire{rr::SYUBOCD}, kRunnerJockey{rr::BKISYCD}, kRunnerStable{rr::BKYUSCD},
    kRunnerRace{rr::RACECD}, kRunner{rr::RACECD, rr::UMABAN};

// These wrappers fix the record size by kind. Nothing here checks the block against it, so passing
// a block of another kind would make members be read at wrong offsets.
Set horses(const void *b) { return set_of(b, kHorseSize); }
Set sires(const void *b) { return set_of(b, kSireSize); }
Set jockeys(const void *b) { return set_of(b, kJockeySize); }
Set stables(const void *b) { return set_of(b, kStableSize); }
// Races are passed as records of race codes, not as full race records.
Set races(const void *b) { return set_of(b, rcd::kSize); }
Set runners(const void *b) { return set_of(b, rr::kSize); }

// Named functions because RunLink holds a plain function pointer and the links below are
// constants. Horses and sires share one check, jockeys and stables the other.
bool valid_horse_or_sire(const char *code) { return valid_entity_code(code, 7); }
bool valid_person(const char *code) { return valid_entity_code(code, 5); }
bool valid_race(const char *code) { return valid_race_code(code); }

// The runs of each kind of set (the runs its row builder reads) and the codes
// of a run compared with a set.
constexpr RunLink kHorseRuns{"umacd", hr::UMACD, 0, valid_horse_or_sire},
    kSireRuns{"syubocd", sr::SYUBOCD, 1, valid_horse_or_sire}, kJockeyRuns{"bkisycd", jr::BKISYCD, 2, valid_person},
    kStableRuns{"bkyuscd", st::BKYUSCD, 3, valid_person}, kRaceRuns{"racecd", rcd::RACECD, -1, valid_race};
// The column goes into the SELECT, while the field gives the width to which its text is padded.
// That width must equal the width of the key it is compared with, or no code would match.
constexpr RunCode kHorseOfRun{"umacd", rr::UMACD}, kSireOfRun{"syubocd", rr::SYUBOCD},
    kJockeyOfRun{"bkisycd", rr::BKISYCD}, kStableOfRun{"bkyuscd", rr::BKYUSCD}, kRaceOfRun{"racecd", rr::RACECD};

} // namespace

} // namespace qv::base

using namespace qv::base;

extern "C" {

// ---- Horses ------------------------------------------------------------------------

void *sc_uma_uma(const void *a, const void *b) { return relate_by_key(horses(a), kHorse, horses(b), kHorse); }
// The horse record already carries its sire's code, so this needs no query, and horses without any
// run are matched too.
void *sc_uma_sire(const void *a, const void *b) { return relate_by_key(horses(a), kSireOfHorse, sires(b), kSire); }
// A horse has no jockey of its own, so the link is a run: the horse stays if one of its runs from
// start year index 0 on was ridden by a jockey of b.
void *sc_uma_jockey(const void *a, const void *b)
{
    return relate_through_runs_of_a(horses(a), kHorseRuns, jockeys(b), kJockey, kJockeyOfRun);
}
void *sc_uma_stable(const void *a, const void *b)
{
    return relate_through_runs_of_a(horses(a), kHorseRuns, stables(b), kStable, kStableOfRun);
}
// The runs are looked up by horse and not by race, so the horses' start year applies: a race of b
// before it keeps no horse.
void *sc_uma_race(const void *a, const void *b)
{
    return relate_through_runs_of_a(horses(a), kHorseRuns, races(b), kRace, kRaceOfRun);
}
// Runner records carry the horse's code themselves, so the two blocks are compared directly and no
// start year applies.
void *sc_uma_raceh(const void *a, const void *b) { return relate_by_key(horses(a), kHorse, runners(b), kRunnerHorse); }

// ---- Sires ---------------------------------------------------------------------------

void *sc_sire_uma(const void *a, const void *b) { return relate_sires_of_horses(sires(a), horses(b)); }
void *sc_sire_sire(const void *a, const void *b) { return relate_by_key(sires(a), kSire, sires(b), kSire); }
// Looks up the runs by the sire code stored with each run, so a sire stays through the runs of its
// offspring, from start year index 1 on.
void *sc_sire_jockey(const void *a, const void *b)
{
    return relate_through_runs_of_a(sires(a), kSireRuns, jockeys(b), kJockey, kJockeyOfRun);
}
void *sc_sire_stable(const void *a, const void *b)
{
    return relate_through_runs_of_a(sires(a), kSireRuns, stables(b), kStable, kStableOfRun);
}
void *sc_sire_race(const void *a, const void *b)
{
    return relate_through_runs_of_a(sires(a), kSireRuns, races(b), kRace, kRaceOfRun);
}
// A sire stays if at least one runner of b carries its code, however many do.
void *sc_sire_raceh(const void *a, const void *b) { return relate_by_key(sires(a), kSire, runners(b), kRunnerSire); }

// ---- Jockeys -------------------------------------------------------------------------

void *sc_jockey_uma(const void *a, const void *b)
{
    return relate_through_runs_of_b(jockeys(a), kJockey, horses(b), kHorseRuns, kJockeyOfRun);
}
// From here on the narrowing set supplies the runs: those of the sires are read, and a jockey
// stays if his code occurs among them. The bound is the sires' start year, not the jockeys'.
void *sc_jockey_sire(const void *a, const void *b)
{
    return relate_through_runs_of_b(jockeys(a), kJockey, sires(b), kSireRuns, kJockeyOfRun);
}
void *sc_jockey_jockey(const void *a, const void *b) { return relate_by_key(jockeys(a), kJockey, jockeys(b), kJockey); }
// Bounded by start year index 3, that of the stables, whereas sc_stable_jockey uses index 2, that
// of the jockeys. The two directions can therefore rest on different runs.
void *sc_jockey_stable(const void *a, const void *b)
{
    return relate_through_runs_of_b(jockeys(a), kJockey, stables(b), kStableRuns, kJockeyOfRun);
}
// Race links have no start year, so every run of the given races counts, unlike in the jockey
// searches through horses, sires or stables.
void *sc_jockey_race(const void *a, const void *b)
{
    return relate_through_runs_of_b(jockeys(a), kJockey, races(b), kRaceRuns, kJockeyOfRun);
}
void *sc_jockey_raceh(const void *a, const void *b)
{
    return relate_by_key(jockeys(a), kJockey, runners(b), kRunnerJockey);
}

// ---- Stables -------------------------------------------------------------------------

void *sc_stable_uma(const void *a, const void *b)
{
    return relate_through_runs_of_b(stables(a), kStable, horses(b), kHorseRuns, kStableOfRun);
}
// Same path as sc_jockey_sire, with the stable's code taken from each run instead of the jockey's.
void *sc_stable_sire(const void *a, const void *b)
{
    return relate_through_runs_of_b(stables(a), kStable, sires(b), kSireRuns, kStableOfRun);
}
// The stables whose code stands in a run of one of the jockeys, from the jockeys' start year on.
void *sc_stable_jockey(const void *a, const void *b)
{
    return relate_through_runs_of_b(stables(a), kStable, jockeys(b), kJockeyRuns, kStableOfRun);
}
void *sc_stable_stable(const void *a, const void *b) { return relate_by_key(stables(a), kStable, stables(b), kStable); }
// Reads the runs of the given races without a date bound and keeps the stables that had a runner
// in one of them.
void *sc_stable_race(const void *a, const void *b)
{
    return relate_through_runs_of_b(stables(a), kStable, races(b), kRaceRuns, kStableOfRun);
}
void *sc_stable_raceh(const void *a, const void *b)
{
    return relate_by_key(stables(a), kStable, runners(b), kRunnerStable);
}

// ---- Races ----------------------------------------------------------------------------

void *sc_racem_uma(const void *a, const void *b) { return relate_races(races(a), horses(b), kHorse, kHorseOfRun); }
// Goes through the runs of the races in a, not those of the sires, so the sires' start year does
// not limit the result.
void *sc_racem_sire(const void *a, const void *b) { return relate_races(races(a), sires(b), kSire, kSireOfRun); }
// The result is rebuilt from the race codes found, so it does not keep the order of a.
void *sc_racem_jockey(const void *a, const void *b)
{
    return relate_races(races(a), jockeys(b), kJockey, kJockeyOfRun);
}
void *sc_racem_stable(const void *a, const void *b)
{
    return relate_races(races(a), stables(b), kStable, kStableOfRun);
}
// Matching by key copies the records of a in their own order and keeps repeated races, whereas the
// searches through relate_races sort them and drop duplicates.
void *sc_racem_race(const void *a, const void *b) { return relate_by_key(races(a), kRace, races(b), kRace); }
// A race stays once per occurrence in a, no matter how many of its runners are in b.
void *sc_racem_raceh(const void *a, const void *b) { return relate_by_key(races(a), kRace, runners(b), kRunnerRace); }

// ---- Runners ---------------------------------------------------------------------------

void *sc_raceh_uma(const void *a, const void *b) { return relate_by_key(runners(a), kRunnerHorse, horses(b), kHorse); }
// A runner record holds the codes of its horse, sire, jockey, stable and race, so the searches
// that narrow runners all compare keys and read no runs.
void *sc_raceh_sire(const void *a, const void *b) { return relate_by_key(runners(a), kRunnerSire, sires(b), kSire); }
void *sc_raceh_jockey(const void *a, const void *b)
{
    return relate_by_key(runners(a), kRunnerJockey, jockeys(b), kJockey);
}
void *sc_raceh_stable(const void *a, const void *b)
{
    return relate_by_key(runners(a), kRunnerStable, stables(b), kStable);
}
// Every runner of a matching race is kept: a race of b with 12 runners in a leaves all 12.
void *sc_raceh_race(const void *a, const void *b) { return relate_by_key(runners(a), kRunnerRace, races(b), kRace); }
// Uses the two-part key of race code and UMABAN. The race code alone would keep every runner of a
// shared race, and UMABAN alone would match runners of different races.
void *sc_raceh_raceh(const void *a, const void *b) { return relate_by_key(runners(a), kRunner, runners(b), kRunner); }

} // extern "C"
