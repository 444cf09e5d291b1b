// The cross search: the 36 ways of narrowing one result set by another, the
// result rows of the members of a set, and rows turned into other sets.
#include "qvbase/tests/race_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace race_fixture;
using rr = qv::base::rec::racerhrec;
using rm = qv::base::rec::racermrec;
using row = qv::base::rec::resultrowrec;

using Codes = std::vector<std::string>;

// keys() tells the kinds apart by these sizes alone, so a runner, race code, jockey or horse size
// that matched another kind's would be read with the wrong key. A horse and a sire may share a
// size, since both have a 7-character key, and so may a jockey and a stable with 5.
constexpr int kHorse = qv::base::rec::qvbumarec::kSize, kSire = qv::base::rec::sirerec::kSize,
              kJockey = qv::base::rec::jockeyrec::kSize, kStable = qv::base::rec::stablerec::kSize,
              kRace = qv::base::rec::racecoderec::kSize, kRunner = rr::kSize;

// Codes have a fixed width per kind: 7 characters for horses and sires, 5 for jockeys and stables,
// 12 for races. The tests compare exactly that many bytes, so a new code must keep the width of
// its kind.
const std::string H1 = "1000001", H2 = "1000002", H3 = "1000003";
const std::string S1 = "2000001", S2 = "2000002";
const std::string J1 = "00101", J2 = "00102", J3 = "00103";
const std::string T1 = "01001", T2 = "01002";
// As strings these sort R0, R1, R2, R3. R1 and R3 differ only in the leading 05 and 06, which
// decides both the race code order and the order of H1's runs below.
const std::string R0 = "052001010511", R1 = "052002010511", R2 = "052002010512", R3 = "062002010511",
                  RX = "082002010501"; // RX has no result

// Records of one kind joined into one block, in the given order.
void *join_blocks(int size, const std::vector<void *> &blocks)
{
    // Takes over the input blocks: each is released once its records are copied, so a caller must
    // not use or release them again. The first pass adds up the record counts to size the output
    // in one allocation. With no inputs the total is 0 and the result is a block of no records.
    int n = 0;
    for (void *b : blocks)
        n += get_rec_size(b);
    void *out = alloc_data(size, n);
    char *p = static_cast<char *>(out);
    for (void *b : blocks) {
        // The same byte count moves the write position, so the records of the next block follow
        // without a gap; three horse blocks of one record each land at 0, kHorse and 2 * kHorse.
        std::size_t bytes = static_cast<std::size_t>(get_rec_size(b)) * size;
        std::memcpy(p, b, bytes);
        p += bytes;
        release_data(b);
    }
    return out;
}

void *race_codes(const Codes &codes)
{
    // Builds the set from bare codes without a lookup, which is how RX, a race that is not stored,
    // can get into a set. kRace bytes are read from every string whatever its length, so a
    // shortened code would be read past its end. The caller owns the block.
    void *block = alloc_data(kRace, static_cast<int>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i)
        std::memcpy(static_cast<char *>(block) + i * kRace, codes[i].data(), kRace);
    return block;
}

// Three horses of two sires, three jockeys (J3 never rode), two stables,
// four races (R0 in 2001, before the search start years of 2002).
class CrossSearch : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        qv::test::set_result_years(2001, 2002);
        // The expectations lean on this limit. R0 is the one race of 2001, so links that exist
        // only through R0 vanish when runs are searched by year, yet remain when the search goes
        // by race.
        for (int i = 0; i < 4; ++i)
            set_search_min_year(i, 2002);
        // H2 and H3 share S2, so a search from horses to sires can meet the same sire twice and
        // must still name it once.
        for (auto [h, s] : {std::pair{H1, S1}, {H2, S2}, {H3, S2}})
            insert("QVHORSE", {{"UMACD", text(h)}, {"KBAMEI", text("馬" + h)}, {"SYUBOCD", text(s)}});
        for (const std::string &s : {S1, S2})
            insert("QVSIRE", {{"SYUBOCD", text(s)}, {"TBAMEI", text("父" + s)}});
        for (const std::string &j : {J1, J2, J3})
            insert("QVJOCKEY", {{"BKISYCD", text(j)}, {"KISYU", text("騎手" + j)}, {"KANA", text(j)}});
        for (const std::string &t : {T1, T2})
            insert("QVSTABLE", {{"BKYUSCD", text(t)}, {"KYUSYA", text("厩舎" + t)}, {"KANA", text(t)}});
        // RX is left out here on purpose of the tests: it stays a well-formed code with no row
        // behind it. The 12.0 stored beside each race is read back in RaceResultsOfRaceCodes.
        for (const std::string &r : {R0, R1, R2, R3}) {
            add_race(r);
            insert("QVSEI1KEIKA", {{"RACECD", text(r)}, {"AGA8", text("12.0")}});
        }
        // The expected lists derive from these five runs. By jockey, J1 has R1#01 and R0#05, and
        // J2 has R1#02, R2#01 and R3#03. A changed run shifts many expectations at once.
        run(R1, H1, S1, 1, J1, T1);
        run(R1, H2, S2, 2, J2, T2);
        run(R2, H3, S2, 1, J2, T1);
        run(R3, H1, S1, 3, J2, T1);
        // This run is the sole link between H2 and J1, S2 and J1, and J1 and T2. Because it lies
        // before 2002, J1 narrows the horses to H1, the sires to S1 and the stables to T1.
        run(R0, H2, S2, 5, J1, T2);
        horses = join_blocks(kHorse, {get_uma2code(H1.c_str()), get_uma2code(H2.c_str()), get_uma2code(H3.c_str())});
        sires = join_blocks(kSire, {get_sire2code(S1.c_str()), get_sire2code(S2.c_str())});
        jockeys = join_blocks(kJockey,
                              {get_jockey2code(J1.c_str()), get_jockey2code(J2.c_str()), get_jockey2code(J3.c_str())});
        stables = join_blocks(kStable, {get_stable2code(T1.c_str()), get_stable2code(T2.c_str())});
        // Descending codes, so that a result in race code order cannot be mistaken for one that
        // kept the input order: H1 gives R1, R3 although R3 stands first here.
        races = race_codes({R3, R2, R1, R0});
        // R1 brings two runners and the other races one each, 2 + 1 + 1 + 1 = 5. R0 comes last,
        // out of code order, so results such as R1#02, R0#05 show that the order of this set is
        // kept.
        runners = join_blocks(kRunner, {get_race2code_2(R1.c_str(), 0), get_race2code_2(R2.c_str(), 0),
                                        get_race2code_2(R3.c_str(), 0), get_race2code_2(R0.c_str(), 0)});
        ASSERT_EQ(get_rec_size(horses), 3);
        ASSERT_EQ(get_rec_size(jockeys), 3);
        ASSERT_EQ(get_rec_size(runners), 5);
    }
    void TearDown() override
    {
        for (void *b : {horses, sires, jockeys, stables, races, runners})
            release_data(b);
        qv::test::Database::TearDown();
    }
    static void run(const std::string &race, const std::string &horse, const std::string &sire, int number,
                    const std::string &jockey, const std::string &stable)
    {
        // The run row carries its own sire code, separate from the one in QVHORSE, so the caller
        // must pass the sire that belongs to the horse or the two tables disagree.
        add_run(race, horse, number, {{"SYUBOCD", text(sire)}, {"BKISYCD", text(jockey)}, {"BKYUSCD", text(stable)}});
    }
    // The members of a set of a kind with the given codes, in the given order.
    static void *pick(const void *set, int size, int code_off, int width, const Codes &codes)
    {
        // The outer loop runs over the codes, so their order decides the result: {H3, H1} gives H3
        // first although the set holds H1 first. A code the set lacks adds nothing, and a repeated
        // code adds its record again. The matches are copies, so the set stays intact and the
        // caller owns the new block.
        std::vector<void *> parts;
        for (const std::string &code : codes)
            for (int i = 0; i < get_rec_size(set); ++i) {
                const char *r = static_cast<const char *>(set) + static_cast<std::size_t>(i) * size;
                if (std::string(r + code_off, static_cast<std::size_t>(width)) == code) {
                    void *one = alloc_data(size, 1);
                    std::memcpy(one, r, static_cast<std::size_t>(size));
                    parts.push_back(one);
                }
            }
        return join_blocks(size, parts);
    }
    // Owned by the fixture and released in TearDown. Tests read them directly or take copies
    // through pick, and must not release them.
    void *horses = nullptr, *sires = nullptr, *jockeys = nullptr, *stables = nullptr, *races = nullptr,
         *runners = nullptr;
};

// The key that names a member of a kind in the expectations.
Codes keys(const void *block, int size)
{
    // A missing block gets a key of its own, so that a comparison tells null from an empty block,
    // which gives an empty list.
    if (!block)
        return {"null"};
    if (size == kRunner) {
        Codes out;
        for (int i = 0; i < get_rec_size(block); ++i) {
            const char *r = static_cast<const char *>(block) + static_cast<std::size_t>(i) * size;
            // The race code alone would repeat for runners of one race, so the horse number is
            // added: the second runner of R1 becomes 052002010511#02.
            out.push_back(std::string(r + rr::RACECD.off, 12) + "#" + std::string(r + rr::UMABAN.off, 2));
        }
        return out;
    }
    // The kind is inferred from the record size: 12 characters for a race code, 5 for a jockey or
    // stable, and 7 for what is left, horses and sires.
    int width = size == kRace ? 12 : size == kJockey || size == kStable ? 5 : 7;
    return codes_of(block, size, 0, width);
}

// The same for a block the caller owns; the block is freed.
Codes take_keys(void *block, int size)
{
    // The keys are copied into strings first, so they outlive the block.
    Codes out = keys(block, size);
    release_data(block);
    return out;
}

TEST_F(CrossSearch, EveryPairSelectsTheRelatedMembersAndLeavesBothSetsAsTheyWere)
{
    // Each call makes a new block, which passes to the case it is written in and is released at
    // the end of that case's turn in the loop.
    auto H = [&](Codes c) { return pick(horses, kHorse, 0, 7, c); };
    auto S = [&](Codes c) { return pick(sires, kSire, 0, 7, c); };
    auto J = [&](Codes c) { return pick(jockeys, kJockey, 0, 5, c); };
    auto T = [&](Codes c) { return pick(stables, kStable, 0, 5, c); };
    auto runners_of = [&](const std::string &race) { return join_blocks(kRunner, {get_race2code_2(race.c_str(), 0)}); };
    // The result of fn is of the first set's kind, so a_size serves both to snapshot that set and
    // to read the result. The first set is borrowed from the fixture and shared by several cases.
    struct Case {
        const char *name;
        void *(*fn)(const void *, const void *);
        const void *a;
        int a_size;
        void *b; // owned by the case
        int b_size;
        Codes want;
    };
    // Two runners of R1, one renumbered so that its race code still matches but its horse number
    // fits no runner. A search by race code alone would return R1#01 as well; the right answer is
    // R1#02.
    void *runner_pair = join_blocks(kRunner, {get_race2code_2(R1.c_str(), 0)});
    std::memcpy(static_cast<char *>(runner_pair) + rr::UMABAN.off, "09", 2); // R1#01 becomes R1#09
    // The lists are compared in order. Narrowing horses by {H3, H1} gives H1, H3, the order of the
    // first set, while sire_uma follows the horses: H3, H1, H2 have the sires S2, S1, S2, which
    // gives S2, S1.
    const Case cases[] = {
        {"uma_uma", sc_uma_uma, horses, kHorse, H({H3, H1}), kHorse, {H1, H3}},
        {"uma_sire", sc_uma_sire, horses, kHorse, S({S2}), kSire, {H2, H3}},
        {"uma_jockey: a run before the start year does not count",
         sc_uma_jockey,
         horses,
         kHorse,
         J({J1}),
         kJockey,
         {H1}},
        {"uma_stable", sc_uma_stable, horses, kHorse, T({T2}), kStable, {H2}},
        {"uma_race", sc_uma_race, horses, kHorse, race_codes({R3, R2}), kRace, {H1, H3}},
        {"uma_raceh", sc_uma_raceh, horses, kHorse, runners_of(R2), kRunner, {H3}},
        {"sire_uma: each sire once, in the order the horses name it",
         sc_sire_uma,
         sires,
         kSire,
         H({H3, H1, H2}),
         kHorse,
         {S2, S1}},
        {"sire_sire", sc_sire_sire, sires, kSire, S({S1}), kSire, {S1}},
        {"sire_jockey", sc_sire_jockey, sires, kSire, J({J1}), kJockey, {S1}},
        {"sire_stable", sc_sire_stable, sires, kSire, T({T2}), kStable, {S2}},
        {"sire_race: once with two offspring in the races",
         sc_sire_race,
         sires,
         kSire,
         race_codes({R1, R2}),
         kRace,
         {S1, S2}},
        {"sire_raceh", sc_sire_raceh, sires, kSire, runners_of(R3), kRunner, {S1}},
        {"jockey_uma", sc_jockey_uma, jockeys, kJockey, H({H2}), kHorse, {J2}},
        {"jockey_sire", sc_jockey_sire, jockeys, kJockey, S({S1}), kSire, {J1, J2}},
        {"jockey_jockey", sc_jockey_jockey, jockeys, kJockey, J({J3, J1}), kJockey, {J1, J3}},
        {"jockey_stable", sc_jockey_stable, jockeys, kJockey, T({T1}), kStable, {J1, J2}},
        {"jockey_race: races have no start year", sc_jockey_race, jockeys, kJockey, race_codes({R0}), kRace, {J1}},
        {"jockey_raceh", sc_jockey_raceh, jockeys, kJockey, runners_of(R1), kRunner, {J1, J2}},
        {"stable_uma", sc_stable_uma, stables, kStable, H({H1}), kHorse, {T1}},
        {"stable_sire", sc_stable_sire, stables, kStable, S({S2}), kSire, {T1, T2}},
        {"stable_jockey", sc_stable_jockey, stables, kStable, J({J1}), kJockey, {T1}},
        {"stable_stable", sc_stable_stable, stables, kStable, T({T2}), kStable, {T2}},
        {"stable_race", sc_stable_race, stables, kStable, race_codes({R0}), kRace, {T2}},
        {"stable_raceh", sc_stable_raceh, stables, kStable, runners_of(R2), kRunner, {T1}},
        {"racem_uma: each race once, in race code order", sc_racem_uma, races, kRace, H({H1}), kHorse, {R1, R3}},
        {"racem_sire", sc_racem_sire, races, kRace, S({S2}), kSire, {R0, R1, R2}},
        {"racem_jockey", sc_racem_jockey, races, kRace, J({J1}), kJockey, {R0, R1}},
        {"racem_stable", sc_racem_stable, races, kRace, T({T2}), kStable, {R0, R1}},
        {"racem_race", sc_racem_race, races, kRace, race_codes({R2, RX}), kRace, {R2}},
        {"racem_raceh", sc_racem_raceh, races, kRace, runners_of(R3), kRunner, {R3}},
        {"raceh_uma", sc_raceh_uma, runners, kRunner, H({H2}), kHorse, {R1 + "#02", R0 + "#05"}},
        {"raceh_sire", sc_raceh_sire, runners, kRunner, S({S1}), kSire, {R1 + "#01", R3 + "#03"}},
        {"raceh_jockey", sc_raceh_jockey, runners, kRunner, J({J2}), kJockey, {R1 + "#02", R2 + "#01", R3 + "#03"}},
        {"raceh_stable", sc_raceh_stable, runners, kRunner, T({T2}), kStable, {R1 + "#02", R0 + "#05"}},
        {"raceh_race", sc_raceh_race, runners, kRunner, race_codes({R2}), kRace, {R2 + "#01"}},
        {"raceh_raceh: race code and horse number",
         sc_raceh_raceh,
         runners,
         kRunner,
         runner_pair,
         kRunner,
         {R1 + "#02"}},
    };
    for (const Case &c : cases) {
        // The whole block is passed as one record, its size times its count, so the snapshot
        // covers every byte. Comparing it after the call catches a search that sorts or marks its
        // inputs in place.
        std::string a_before = qv::test::record(c.a, c.a_size * get_rec_size(c.a), 0);
        std::string b_before = qv::test::record(c.b, c.b_size * get_rec_size(c.b), 0);
        Block got(c.fn(c.a, c.b));
        EXPECT_EQ(keys(got.get(), c.a_size), c.want) << c.name;
        EXPECT_EQ(qv::test::record(c.a, c.a_size * get_rec_size(c.a), 0), a_before) << c.name;
        EXPECT_EQ(qv::test::record(c.b, c.b_size * get_rec_size(c.b), 0), b_before) << c.name;
        // Either set empty or missing: an empty block of the first kind.
        void *empty = alloc_data(c.b_size, 0);
        // Here an empty outcome is a block of zero records and not null, unlike get_uma2dt below,
        // which returns null for an empty set.
        Block none(c.fn(c.a, empty));
        ASSERT_NE(none.get(), nullptr) << c.name;
        EXPECT_EQ(none.count(), 0) << c.name;
        Block missing(c.fn(nullptr, c.b));
        ASSERT_NE(missing.get(), nullptr) << c.name;
        EXPECT_EQ(missing.count(), 0) << c.name;
        release_data(empty);
        // Released last, since the calls above all but one still read it; the first set stays for
        // the following cases.
        release_data(c.b);
    }
}

TEST_F(CrossSearch, ResultRowsOfMembers)
{
    // Reversed against the fixture, so the member index in the rows must count within this set: H2
    // is 0 and H1 is 1.
    void *two = pick(horses, kHorse, 0, 7, {H2, H1});
    Block rows(get_uma2dt(two));
    release_data(two);
    ASSERT_NE(rows.get(), nullptr);
    // H2 (member 0) from 2002 on: R1; H1 (member 1): R3 then R1 (the order
    // of a horse's runs: date, then place and race number descending).
    struct Want {
        int index;
        std::string race, horse, sire, jockey, stable;
    };
    // H2 also ran in R0, which the year limit drops. R3 precedes R1 for H1 because the dates are
    // equal and place 06 comes before 05 in descending order.
    const Want want[] = {{0, R1, H2, S2, J2, T2}, {1, R3, H1, S1, J2, T1}, {1, R1, H1, S1, J1, T1}};
    ASSERT_EQ(rows.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const char *r = rows.record(i);
        std::int32_t index;
        // The row starts with the 4-byte member index. It is copied out because the row is a plain
        // char buffer with no promise of alignment.
        std::memcpy(&index, r, 4);
        EXPECT_EQ(index, want[i].index) << i;
        auto slot = [&](qv::base::rec::Field f, const std::string &code) {
            // Each code sits in a 12-byte slot filled up with NUL bytes: a horse code leaves five,
            // a jockey code seven, and a race code fills the slot with no terminator.
            return std::string(r + f.off, 12) == code + std::string(12 - code.size(), '\0');
        };
        EXPECT_TRUE(slot(row::RACECD, want[i].race)) << i;
        EXPECT_TRUE(slot(row::UMACD, want[i].horse)) << i;
        EXPECT_TRUE(slot(row::SYUBOCD, want[i].sire)) << i;
        EXPECT_TRUE(slot(row::BKISYCD, want[i].jockey)) << i;
        EXPECT_TRUE(slot(row::BKYUSCD, want[i].stable)) << i;
        // The row embeds a whole runner record, so a field of it is found by adding its offset to
        // that of RUNNER.
        EXPECT_EQ(std::string(r + row::RUNNER.off + rr::RACECD.off, 12), want[i].race) << i;
        EXPECT_EQ(r[row::SPARE.off], '\0');
    }
    // The rows of a race are its runners by horse number, with no year limit.
    void *codes = race_codes({R1, RX, R0});
    Block race_rows(get_race2dt(codes));
    release_data(codes);
    ASSERT_NE(race_rows.get(), nullptr);
    // Kind 5 gives the runner records back. R0 from 2001 is present, and RX between the two races
    // leaves no trace.
    EXPECT_EQ(take_keys(get_otherdata(race_rows.get(), 5), kRunner), (Codes{R1 + "#01", R1 + "#02", R0 + "#05"}));
    // A race without runners adds no row; an empty set has no rows at all.
    void *only_rx = race_codes({RX});
    Block no_rows(get_race2dt(only_rx));
    release_data(only_rx);
    ASSERT_NE(no_rows.get(), nullptr);
    // A set with a member but no runs gives a block of zero rows, whereas an empty or null set
    // gives null, so callers have to handle both.
    EXPECT_EQ(no_rows.count(), 0);
    void *empty = alloc_data(kHorse, 0);
    EXPECT_EQ(get_uma2dt(empty), nullptr);
    release_data(empty);
    EXPECT_EQ(get_sire2dt(nullptr), nullptr);
}

TEST_F(CrossSearch, RowsTurnedIntoSetsOfOtherKinds)
{
    Block rows(get_race2dt(races)); // R3, R2, R1, R0
    ASSERT_NE(rows.get(), nullptr);
    Block jockey_set(get_otherdata(rows.get(), 2));
    // J2 rides in the first row and in three rows altogether, yet comes once and after J1: the set
    // is free of duplicates and in code order. J3 has no run and is absent.
    EXPECT_EQ(keys(jockey_set.get(), kJockey), (Codes{J1, J2}));
    Block horse_set(get_otherdata(rows.get(), 0));
    EXPECT_EQ(keys(horse_set.get(), kHorse), (Codes{H1, H2, H3}));
    // Each record as its lookup by code gives it.
    Block h2(get_uma2code(H2.c_str()));
    EXPECT_EQ(qv::test::record(horse_set.get(), kHorse, 1), qv::test::record(h2.get(), kHorse, 0));
    EXPECT_EQ(take_keys(get_otherdata(rows.get(), 1), kSire), (Codes{S1, S2}));
    EXPECT_EQ(take_keys(get_otherdata(rows.get(), 3), kStable), (Codes{T1, T2}));
    Block race_set(get_otherdata(rows.get(), 4));
    ASSERT_NE(race_set.get(), nullptr);
    // Kind 4 gives full race records of rm::kSize, not bare race codes, so keys() with kRace would
    // step through them wrongly.
    EXPECT_EQ(codes_of(race_set.get(), rm::kSize, 0), (Codes{R0, R1, R2, R3}));
    // Kinds 0 to 5 are used above; a number past them, like missing rows, gives null.
    EXPECT_EQ(get_otherdata(rows.get(), 6), nullptr);
    EXPECT_EQ(get_otherdata(nullptr, 0), nullptr);
    // A code without a stored record is left out.
    qv::test::exec("delete from QVJOCKEY where BKISYCD = '00101'");
    EXPECT_EQ(take_keys(get_otherdata(rows.get(), 2), kJockey), Codes{J2});
}

TEST_F(CrossSearch, RaceResultsOfRaceCodes)
{
    void *codes = race_codes({R2, RX, R1});
    Block found(get_racecode2race(codes));
    release_data(codes);
    ASSERT_NE(found.get(), nullptr);
    // The order asked for is kept, R2 before R1, unlike kind 4 of get_otherdata, which sorts by
    // code. RX is skipped without leaving an empty record.
    EXPECT_EQ(codes_of(found.get(), rm::kSize, 0), (Codes{R2, R1}));
    EXPECT_EQ(qv::test::field(found.get(), rm::kSize, 0, rm::AGA8).substr(0, 4), "12.0");
}

} // namespace
