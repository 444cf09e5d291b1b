// The calculator's protected parts and a scratch installation with one race
// of four runners and their past runs, for the tests of the calculator and
// of its items.
#ifndef QVMODEL_TESTS_THEORY_FIXTURE_H
#define QVMODEL_TESTS_THEORY_FIXTURE_H

#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZCalcTheory.h"
#include "qvmodel/theory/ZTheory.h"

#include "tools/datagen/datagen.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

using qv::test::insert_row;
using qv::test::lit;

// Two digits of place, eight of date and two of race number. The helpers below cut a code at
// offsets 0, 2, 6, 8 and 10, so a code must have all 12 digits.
inline constexpr const char *kRace = "052002120811";  // 2002-12-08 中山 11R
inline constexpr const char *kPast1 = "052002110311"; // 2002-11-03 中山
inline constexpr const char *kPast2 = "042002080411"; // 2002-08-04 東京
inline constexpr const char *kPast3 = "052001100711"; // 2001-10-07 中山, more than 12 months before

// The protected parts, for the tests.
class Calc : public ZCalcTheory {
public:
    explicit Calc(ZHorseDB *db) : ZCalcTheory(db) {}
    using ZCalcTheory::baba;
    using ZCalcTheory::card;
    using ZCalcTheory::coursetype;
    using ZCalcTheory::distance;
    using ZCalcTheory::horsecount;
    using ZCalcTheory::horseloaded;
    using ZCalcTheory::jockeyloaded;
    using ZCalcTheory::mark;
    using ZCalcTheory::pace;
    using ZCalcTheory::raceclass;
    using ZCalcTheory::racedate;
    using ZCalcTheory::rating;
    using ZCalcTheory::scoreresult;
    using ZCalcTheory::sectotime;
    using ZCalcTheory::setrank;
    using ZCalcTheory::stablename;
    using ZCalcTheory::training;
    using ZCalcTheory::umaban;

    // The registration tables.
    static std::vector<std::pair<int, int>> registrations(int range)
    {
        // Range 0 picks the first table, 1 the second and any other value the third; each pair is
        // an item's number and its params entry.
        std::vector<std::pair<int, int>> out;
        for (const ItemEntry &e : range == 0 ? items_1_29() : range == 1 ? items_30_65() : items_66_101())
            out.emplace_back(e.no, e.params);
        return out;
    }
    static int p1flag() { return kP1; }
    static int p2flag() { return kP2; }
};

// A calculator that records what it is asked: the items it runs (number and
// parameter 2) and where the lists are dropped (-1).
class Recording : public Calc {
public:
    using Calc::Calc;
    // Entries stand in the order of the calls, so a test can compare the whole sequence and see
    // between which items the lists were dropped.
    std::vector<std::pair<int, int>> log;

protected:
    int calc(ZTheory *theory, int index, int *ranks, bool ranksonly) override
    {
        // Logged before the call is passed on, so the item comes ahead of anything its own
        // calculation adds to the log. Parameters are indexed from 0 here, which makes index 1
        // parameter 2.
        log.emplace_back(theory->getitemno(index), theory->getitemparam(index, 1));
        return ZCalcTheory::calc(theory, index, ranks, ranksonly);
    }
    void deletevector() override
    {
        // The -1 cannot be mistaken for an item number of the registration tables; the 0 only
        // fills the pair.
        log.emplace_back(-1, 0);
        ZCalcTheory::deletevector();
    }
};

inline ZTheory theory_of(std::initializer_list<_tagTHITEM> items)
{
    ZTheory t;
    t.settitle("試験");
    for (const _tagTHITEM &i : items)
        t.additem(i.no, i.value, i.param1, i.param2);
    return t;
}

class Races : public qv::test::Installation {
protected:
    void SetUp() override
    {
        // The base class has to set up the installation before open can work on it.
        qv::test::Installation::SetUp();
        open();
    }

    // A short form of Past for the common case: run copies these fields and leaves nearly all
    // others at the defaults of Past.
    struct Run {
        const char *code;
        int runner; // 0 to 3: the horse, jockey, stable and sire of that runner
        const char *place;
        const char *jyoken = "05000";
        int umaban = 0; // 0: runner + 1
        const char *byoso = " ";
    };
    // Codes count from 1 and are padded with zeros: runner 0 is horse 0000001 and jockey 00001.
    static std::string horse(int runner) { return qv::format("%07d", runner + 1); }
    static std::string jockey(int runner) { return qv::format("%05d", runner + 1); }
    // Runners 0 and 1 share a stable, as do 2 and 3, while the sires pair 0 with 2. Totals by
    // stable and by sire thus gather different runs.
    static std::string stable(int runner) { return runner < 2 ? "01001" : "01002"; }
    // Runner 3 has no sire; the empty string also makes horses leave out its record.
    static std::string sire(int runner) { return runner == 1 ? "0200002" : runner == 3 ? "" : "0200001"; }
    static std::string digits(const char *code, int off, int n) { return std::string(code + off, n); }

    // One runner result of any race, which is also a past run of its horse,
    // jockey, stable and sire; who picks them by the functions above, the
    // codes given override them.
    struct Past {
        // The defaults of kyori, shibada, baba and kai agree with what result writes for a race.
        // Changing them on one side only would make a race and its runners disagree.
        const char *code;
        int who;
        const char *place;
        int tosu = 4;
        int gate = 0;
        int kyori = 1600;
        const char *shibada = "1";
        const char *baba = "2";
        const char *kai = "05";
        const char *jyoken = "05000";
        const char *grade = " ";
        int umaban = 0; // 0: who + 1
        const char *byoso = " ";
        const char *arrow = " ";
        // A null pointer takes the code that belongs to who; an empty string is not null and so
        // counts as an override.
        const char *jockeycd = nullptr; // the who's own
        const char *stablecd = nullptr;
        const char *sirecd = nullptr;
    };
    static void past(const Past &p)
    {
        // The horse number also decides the bracket, two horses to each: numbers 1 and 2 give
        // WAKBAN 1, numbers 3 and 4 give 2. It need not follow who, so a horse can run under
        // another number.
        int number = p.umaban ? p.umaban : p.who + 1;
        // Year, month, day, place and race number are all cut from the code, so they cannot
        // contradict it; stoi drops the leading zero, turning 08 into 8. An overriding jockey or
        // stable code changes the code alone: the names still follow who.
        insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                              {"RACECD", lit(p.code)},
                              {"UMACD", lit(horse(p.who))},
                              {"NE", digits(p.code, 2, 4)},
                              {"GA", std::to_string(std::stoi(digits(p.code, 6, 2)))},
                              {"HI", std::to_string(std::stoi(digits(p.code, 8, 2)))},
                              {"KAI", lit(p.kai)},
                              {"BASYOCD", lit(digits(p.code, 0, 2))},
                              {"KAISAI", lit("08")},
                              {"RACE", lit(digits(p.code, 10, 2))},
                              {"HIRSYO", lit("0")},
                              {"NSEIGEN", lit("3")},
                              {"JYOKEN1", lit(p.jyoken)},
                              {"GRADE", lit(p.grade)},
                              {"SHIBADA", lit(p.shibada)},
                              {"KYORI", std::to_string(p.kyori)},
                              {"TOSU", std::to_string(p.tosu)},
                              {"BABA", lit(p.baba)},
                              {"WAKBAN", std::to_string((number + 1) / 2)},
                              {"UMABAN", std::to_string(number)},
                              {"GATE", std::to_string(p.gate)},
                              {"KBAMEI", lit("馬" + horse(p.who))},
                              {"KINRYO", "550"},
                              {"BKISYCD", lit(p.jockeycd ? p.jockeycd : jockey(p.who))},
                              {"BKISYU", lit("騎手" + std::to_string(p.who + 1))},
                              {"BKYUSCD", lit(p.stablecd ? p.stablecd : stable(p.who))},
                              {"BKYUSYA", lit(p.who < 2 ? "厩舎Ａ" : "厩舎Ｂ")},
                              {"BYOSO", lit(p.byoso)},
                              {"TKYAJIR", lit(p.arrow)},
                              {"CYAKJUN", lit(p.place)},
                              {"SYUBOCD", lit(p.sirecd ? p.sirecd : sire(p.who))},
                              {"NEGAHI", digits(p.code, 2, 8)}});
    }
    // One runner result, which is also a past run of its horse, jockey,
    // stable and sire.
    static void run(const Run &r)
    {
        // Fields not named here keep their defaults, so each such run claims a field of 4 runners
        // over 1600 however many rows its race really gets. Only runner 0 gets the arrow 4; the
        // others have a blank.
        past({.code = r.code,
              .who = r.runner,
              .place = r.place,
              .jyoken = r.jyoken,
              .umaban = r.umaban,
              .byoso = r.byoso,
              .arrow = r.runner == 0 ? "4" : " "});
    }
    static void result(const char *code, int tosu, const char *jyoken = "05000")
    {
        // Writes the race's own row only; its runners need separate calls of run or past with the
        // same code. tosu is stored as given and not checked against them.
        insert_row("QVSEI1", {{"RACECD", lit(code)},
                              {"NE", digits(code, 2, 4)},
                              {"GA", std::to_string(std::stoi(digits(code, 6, 2)))},
                              {"HI", std::to_string(std::stoi(digits(code, 8, 2)))},
                              {"KAI", lit("05")},
                              {"BASYOCD", lit(digits(code, 0, 2))},
                              {"KAISAI", lit("08")},
                              {"RACE", lit(digits(code, 10, 2))},
                              {"TOKU15", lit("師走特別")},
                              {"NSEIGEN", lit("3")},
                              {"JYOKEN1", lit(jyoken)},
                              {"GRADE", lit(" ")},
                              {"SHIBADA", lit("1")},
                              {"USA", lit("0")},
                              {"KYORI", "1600"},
                              {"CRTIME", lit("1325")},
                              {"TOSU", std::to_string(tosu)},
                              {"PACE", lit("1")},
                              {"BABA", lit("2")},
                              {"THAI1", lit("01000230")},
                              {"UHAI1", lit("01020001230001")},
                              {"NEGAHI", digits(code, 2, 8)}});
    }
    static void card(const char *table, const char *code, int tosu)
    {
        // The caller chooses the table. The conditions differ on purpose-built points from those
        // of result: KYORI 2000 against 1600, SHIBADA 0 against 1, and another class and grade, so
        // past runs and the card do not match in these fields.
        insert_row(table, {{"RACECD", lit(code)},
                           {"NE", digits(code, 2, 4)},
                           {"GA", std::to_string(std::stoi(digits(code, 6, 2)))},
                           {"HI", std::to_string(std::stoi(digits(code, 8, 2)))},
                           {"KAI", lit("05")},
                           {"BASYOCD", lit(digits(code, 0, 2))},
                           {"KAISAI", lit("08")},
                           {"RACE", lit(digits(code, 10, 2))},
                           {"NSEIGEN", lit("3")},
                           {"JYOKEN1", lit("00004")},
                           {"GRADE", lit("2")},
                           {"SHIBADA", lit("0")},
                           {"USA", lit("1")},
                           {"KYORI", "2000"},
                           {"TOSU", std::to_string(tosu)}});
    }
    static void card_runner(const char *table, const char *code, int runner, const char *rating = "",
                            const char *byoso = " ")
    {
        // Runners past the fourth reuse the people and horses of the first four under numbers of
        // their own: runner 5 gets number 6, bracket 3 and horse 0000002. The arrow 3 goes to
        // runner 0 alone, not to runner 4, which has the same horse.
        insert_row(table, {{"RACECD", lit(code)},
                           {"UMACD", lit(horse(runner % 4))},
                           {"WAKBAN", std::to_string(runner / 2 + 1)},
                           {"UMABAN", std::to_string(runner + 1)},
                           {"KBAMEI", lit("馬" + horse(runner % 4))},
                           {"KINRYO", "560"},
                           {"BKISYCD", lit(jockey(runner % 4))},
                           {"BKISYU", lit("騎手")},
                           {"BKYUSCD", lit(stable(runner % 4))},
                           {"KYUSYA", lit("厩舎名")},
                           {"BYOSO", lit(byoso)},
                           {"TKYAJIR2", lit(runner == 0 ? "3" : " ")},
                           {"RATING", lit(rating)}});
    }
    // The horse records of runners 0 to n - 1 that have a sire.
    static void horses(int n = 3)
    {
        // Runner 3 is passed over for want of a sire, so horses(4) writes the same three rows as
        // the default. Runner 1 alone gets the second sire name.
        for (int r = 0; r < n; ++r)
            if (!sire(r).empty())
                insert_row("QVHORSE", {{"UMACD", lit(horse(r))},
                                       {"KBAMEI", lit("馬" + horse(r))},
                                       {"SYUBOCD", lit(sire(r))},
                                       {"FNAME", lit(r == 1 ? "父二" : "父一")}});
    }
    // The race of four runners with their past runs (see the items' tests).
    static void season()
    {
        // Only this race gets a row of its own; the past races exist just as runner rows. Runner 3
        // wins today but has no past run and no sire, which covers the case of a horse without any
        // history.
        result(kRace, 4);
        const char *today[4] = {"02", "03", "04", "01"}; // on the race date: never counted
        for (int r = 0; r < 4; ++r)
            run({kRace, r, today[r]});
        // Runner 0 has a win and an older third, runner 1 one win in class 16000, and runner 2 two
        // seconds and an older run with place 00. The runs at kPast3 fall outside twelve months,
        // so a limit on age changes the counts of runners 0 and 2.
        run({kPast1, 0, "01"});
        run({kPast3, 0, "03"});
        run({kPast2, 1, "01", "16000"});
        run({kPast1, 2, "02"});
        run({kPast2, 2, "02", "16000"});
        run({kPast3, 2, "00"});
        horses();
    }
    // Registers the results of every real race day; false when there are
    // none.
    static bool real_races()
    {
        std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
        // The race file of a day is registered before its runner file. Failures use EXPECT because
        // a fatal assertion cannot stand in a function that returns a value; the loop goes on and
        // the result stays true, so it tells only whether there were race days.
        for (const auto &day : days)
            for (auto [kind, name] : {std::pair{4, "zol_sei1.qv2"}, std::pair{8, "zol_sei2.qv2"}})
                EXPECT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day;
        // One commit covers the files of all days.
        QVB_commit(1);
        return !days.empty();
    }
    // Copies one rank for each horse of the race, so the vector stays valid when the calculator is
    // run again.
    std::vector<int> ranks(ZCalcTheory &c, int item) const
    {
        ZTheoryResult *r = c.getresult();
        return std::vector<int>(r->itemrank[item], r->itemrank[item] + r->horsecount);
    }
    // Gives one text per horse, in the same order as ranks, taken from a single column of the
    // item.
    std::vector<std::string> texts(ZCalcTheory &c, int item, int column) const
    {
        ZTheoryResult *r = c.getresult();
        std::vector<std::string> out;
        for (int i = 0; i < r->horsecount; ++i)
            out.push_back(r->itemtext[item][i][column]);
        return out;
    }
};

} // namespace qv::test

#endif
