// The horse, sire, jockey, stable and dam-sire objects: their texts from
// hand-made records, their runs by period over a generated season with the
// totals filled, the pedigree, the watch-list flag, and a failed load.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/tests/season_fixture.h"
#include "qvmodel/objects/ZDimSire.h"
#include "qvmodel/objects/ZDimSireList.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/ZStable.h"
#include "qvmodel/objects/ZStableList.h"
#include "qvmodel/objects/ZUtil.h"

#include <string>

namespace {

using qv::test::Rec;
namespace rec = qv::base::rec;
using hr = rec::qvbumarec;
using sr = rec::sirerec;
using jr = rec::jockeyrec;
using st = rec::stablerec;
using ped = rec::pedrec;
using pe = rec::pedrec::entry;
using namespace qv::datagen;

using qv::test::Today;
using EntityTexts = Today;

// A record is wrapped in a list row and the row is handed to ZHorse, with a null database
// throughout, so the texts checked here have to come from the record alone.
TEST_F(EntityTexts, Horse)
{
    // The list row's texts, and what the horse object makes of its own.
    Rec<hr> r = qv::test::sample_horse();
    // These three are set here because the checks below name their results: the sire code and
    // stable code come back unchanged, and TKYO "2" becomes the aptitude "(中)".
    r.set(hr::SYUBOCD, "0001234").set(hr::BKYUSCD, "01001").set(hr::TKYO, "2");
    ZHorseList row(nullptr, r.as<_tagQVBUMAREC>());
    ZHorse h(nullptr, &row);
    EXPECT_EQ(h.getcode(), "1998101");
    EXPECT_EQ(h.code, "1998101");
    EXPECT_EQ(h.name, row.getname());
    EXPECT_EQ(h.mark, "");
    EXPECT_EQ(h.sex, "牡");
    EXPECT_EQ(h.age, "7歳");
    EXPECT_EQ(h.birthday, "1991年 4月 8日生");
    EXPECT_EQ(h.stablecode, "01001");
    EXPECT_EQ(h.stablename, "境勝太郎");
    EXPECT_EQ(h.affiliation, "(南)");
    EXPECT_EQ(h.owner, row.getowner());
    EXPECT_EQ(h.breeder, row.getseisansya());
    EXPECT_EQ(h.sirecode, "0001234");
    EXPECT_EQ(h.sirename, row.getfather());
    EXPECT_EQ(h.aptitude, "(中)");
    EXPECT_EQ(h.dam, row.getmother());
    EXPECT_EQ(h.damsire, row.getmothers_father());
    EXPECT_EQ(h.damdam, row.getmothers_mother());
    EXPECT_EQ(h.prize, row.getrplize());
    EXPECT_EQ(h.earned, row.getaplize());
    EXPECT_EQ(h.jumpprize, "0円");
    EXPECT_EQ(h.addedprize, row.getaddplize());
    // The counts are firsts, seconds, thirds and the rest, 20 runs in all. The rates follow from
    // them: 5/20 is 25.0, (5+3)/20 is 40.0 and (5+3+2)/20 is 50.0. The number is padded to five
    // characters, hence the leading blank.
    EXPECT_EQ(h.record, "5-3-2-10");
    EXPECT_EQ(h.winrate, " 25.0％");
    EXPECT_EQ(h.rentairate, " 40.0％");
    EXPECT_EQ(h.fukushorate, " 50.0％");
    EXPECT_EQ(h.skill_ho, "◎");
    EXPECT_EQ(h.skill_sd, "");
    EXPECT_FALSE(h.is_check());
    EXPECT_EQ(h.getracecount(), 0);
    // No searchrace has run on this object, so the run list is empty and even index 0 gives null.
    EXPECT_EQ(h.race(0), nullptr);

    // With a total of zero runs the rate must come out as "  0.0％" and not divide by zero; the
    // fields not set here must give empty texts and not a zero age or date.
    Rec<hr> bare{{hr::UMACD, "0000001"}, {hr::TTOTAL, "00000000"}};
    ZHorseList bare_row(nullptr, bare.as<_tagQVBUMAREC>());
    ZHorse b(nullptr, &bare_row);
    EXPECT_EQ(b.age, "");
    EXPECT_EQ(b.birthday, "");
    EXPECT_EQ(b.affiliation, "");
    EXPECT_EQ(b.aptitude, "");
    EXPECT_EQ(b.winrate, "  0.0％");

    // The cast picks the constructor that takes a row; a plain nullptr could also mean the one
    // that takes a code. An object made from no row stays usable: its texts are empty, searchrace
    // finds 0 and pedigree gives null.
    ZHorse none(nullptr, static_cast<const ZHorseList *>(nullptr));
    EXPECT_EQ(none.code, "");
    EXPECT_EQ(none.searchrace(), 0);
    EXPECT_EQ(none.pedigree(), nullptr);
}

TEST_F(EntityTexts, Sire)
{
    Rec<sr> r{{sr::SYUBOCD, "0001234"},
              {sr::TBAMEI, "サンデーサイレンス"},
              {sr::SEINEN, "1986"},
              {sr::TTBAMEI, "Halo"},
              {sr::THBAMEI, "Wishing Well"},
              {sr::TKYO, "3"},
              {sr::TOMO, "2"},
              {sr::TDAT, "3"}};
    // The row is built on the record's own bytes, so r has to stay alive as long as the row is
    // used.
    ZSireList row(nullptr, r.as<_tagSIREREC>());
    ZSire s(nullptr, &row);
    EXPECT_EQ(s.code, "0001234");
    EXPECT_EQ(s.name, "サンデーサイレンス");
    EXPECT_EQ(s.birthyear, "1986年生");
    // A sire's age counts the birth year as one: 2002 - 1986 + 1 = 17. The jockey and stable ages
    // further down are plain differences.
    EXPECT_EQ(s.age, "17歳");
    EXPECT_EQ(s.distance, "長距離");
    // TOMO and TDAT are graded on one scale of marks: "2" gives ○ and "3" gives △.
    EXPECT_EQ(s.heavy, "○");
    EXPECT_EQ(s.dirt, "△");
    EXPECT_EQ(s.father, "Halo");
    EXPECT_EQ(s.mother, "Wishing Well");
}

Rec<jr> jockey()
{
    // Money fields count thousands of yen: HONSHOU 0050000 is 50,000,000 yen, shown as 5000万円, and
    // FUKASHO 001500 is 1,500,000 yen, shown as 150万円. MKDATE lies in the current year of the
    // fixture, which the prize texts depend on.
    return {{jr::BKISYCD, "00666"},
            {jr::KISYU, "横山典弘"},
            {jr::BKISYU, "横山典"},
            {jr::KANA, "ﾖｺﾔﾏﾉﾘﾋﾛ"},
            {jr::SENEGAHI, "19680123"},
            {jr::HATUMEN, "1986"},
            {jr::TOUZAI, "2"},
            {jr::SHIKAKU, "1"},
            {jr::MINARAI, " "},
            {jr::BKKYUSCD, "01001"},
            {jr::KYUSYA, "境勝太郎"},
            {jr::KYSYOZOK, "05"},
            {jr::RTMKMM, "2"},
            {jr::RTOTAL, "00100000900008000050"},
            {jr::HRTOTAL, "00000000000000000001"},
            {jr::HONSHOU, "0050000"},
            {jr::FUKASHO, "001500"},
            {jr::HHONSHOU, "0000000"},
            {jr::HFUKASHO, "000000"},
            {jr::TOTAL, "010009008070"},
            {jr::HTOTAL, "000000000000"},
            {jr::MKDATE, "20021201"}};
}

TEST_F(EntityTexts, Jockey)
{
    Rec<jr> r = jockey();
    ZJockeyList row(nullptr, r.as<_tagJOCKEYREC>());
    ZJockey j(nullptr, &row);
    EXPECT_EQ(j.code, "00666");
    EXPECT_EQ(j.name, row.getname());
    // The birthday in January has passed by the fixture's day, so the age is the full 2002 - 1968
    // = 34.
    EXPECT_EQ(j.age, "34歳");
    EXPECT_EQ(j.birthday, "1968年 1月23日");
    EXPECT_EQ(j.qualify, "平・障");
    EXPECT_EQ(j.shozoku1, "東");
    EXPECT_EQ(j.stablecode, "01001");
    EXPECT_EQ(j.stablename, "境勝太郎");
    EXPECT_EQ(j.stableplace, "(南)");
    EXPECT_EQ(j.prize, "5000万円");
    EXPECT_EQ(j.addedprize, "150万円");
    EXPECT_EQ(j.jumpprize, "0円");
    // These four are compared with the row's getters, not with literals: they tie each field of
    // the object to the right getter, and leave the wording of the text to the row.
    EXPECT_EQ(j.yearflat, row.gethnh());
    EXPECT_EQ(j.careerjumps, row.getrns());
    EXPECT_EQ(j.yearrentai, row.getwin2ph());
    EXPECT_EQ(j.careerwin, row.getwin1pr());

    // A free apprentice, and a record of an earlier year: no prizes of this year.
    r.set(jr::BKKYUSCD, "00000").set(jr::MINARAI, "3").set(jr::TOUZAI, "3").set(jr::MKDATE, "20011231");
    // The same row serves again: it reads through to the record, so the values just set show up in
    // a new ZJockey, while j keeps the texts it took when made.
    ZJockey k(nullptr, &row);
    // The stable code decides, not the name: KYUSYA still holds a trainer's name in the record,
    // yet code 00000 gives フリー and an empty place.
    EXPECT_EQ(k.stablename, "フリー");
    EXPECT_EQ(k.stableplace, "");
    EXPECT_EQ(k.minarai, "見習3kg減");
    EXPECT_EQ(k.shozoku1, "招");
    // HONSHOU and FUKASHO are unchanged from the first half; it is the year 2001 in MKDATE that
    // turns both amounts into 0円.
    EXPECT_EQ(k.prize, "0円");
    EXPECT_EQ(k.addedprize, "0円");
}

TEST_F(EntityTexts, Stable)
{
    // RTOTAL is left unset on purpose of the last check, while TOTAL holds four counts of three
    // digits: 001, 002, 003 and 004.
    Rec<st> r{{st::BKYUSCD, "01001"},      {st::KYUSYA, "境勝太郎"}, {st::KANA, "ｻｶｲｶﾂﾀﾛｳ"},
              {st::SENEGAHI, "19200101"},  {st::HATUMEN, "1960"},    {st::TOUZAI, "2"},
              {st::KYSYOZOK, "05"},        {st::RTMKMM, "2"},        {st::HONSHOU, "0012000"},
              {st::TOTAL, "001002003004"}, {st::MKDATE, "20021201"}};
    ZStableList row(nullptr, r.as<_tagSTABLEREC>());
    ZStable s(nullptr, &row);
    EXPECT_EQ(s.code, "01001");
    EXPECT_EQ(s.kana, "ｻｶｲｶﾂﾀﾛｳ");
    EXPECT_EQ(s.age, "82歳");
    EXPECT_EQ(s.place, "美浦");
    EXPECT_EQ(s.shozoku, "関東");
    EXPECT_EQ(s.prize, "1200万円");
    EXPECT_EQ(s.yearflat, "1-2-3-4");
    // One win in 1+2+3+4 = 10 runs. Unlike the horse's rates this text has no padding in front,
    // and with no runs it is empty where the horse shows 0.0.
    EXPECT_EQ(s.yearwin, "10.0％");
    EXPECT_EQ(s.careerwin, "") << "no runs over all years";
}

TEST_F(EntityTexts, Pedigree)
{
    Rec<ped> r{{ped::UMACD, "1998101"}, {ped::KBAMEI, "サクラローレル"}};
    // Writes one full ancestor entry. The field offsets in pe count from the start of an entry, so
    // a Record is laid over r's bytes at the entry's offset; put then changes r itself, which
    // ZBlood reads below.
    auto entry = [&](qv::Field f, const char *name, const char *english, const char *year) {
        qv::Record e(r.data() + f.off);
        e.put(pe::KBAMEI, name);
        e.put(pe::EBAMEI, english);
        e.put(pe::SEINEN, year);
    };
    entry(ped::F, "レインボウクエスト", "Rainbow Quest", "1981");
    // The year "0000" stands for no known year and has to give an empty text, not "0000年生".
    entry(ped::M, "ローラローラ", "Laura Laura", "0000");
    // The short entries hold a name and are found by index. The two blanks added after each name
    // must be trimmed: entry 11 is written as "祖先11  " and read back as "祖先11".
    for (int i = 0; i < ped::kShortEntries; ++i)
        qv::Record(r.data() + ped::short_offset(i)).put(pe::KBAMEI, "祖先" + std::to_string(i) + "  ");
    ZBlood b(nullptr, r.as<_tagPEDREC>());
    EXPECT_EQ(b.horsename, "サクラローレル");
    EXPECT_EQ(b.sire[0], "レインボウクエスト");
    EXPECT_EQ(b.sire[1], "Rainbow Quest");
    EXPECT_EQ(b.sire[2], "1981年生");
    EXPECT_EQ(b.dam[0], "ローラローラ");
    EXPECT_EQ(b.dam[2], "") << "no birth year";
    EXPECT_EQ(b.ancestor[0], "祖先0");
    EXPECT_EQ(b.ancestor[11], "祖先11");
}

// ---- Over a generated season ------------------------------------------------------

class Entities : public qv::test::SeasonInstallation {
protected:
    // The runs of the season that a predicate picks among (horse, runner).
    template <class P> int runs_where(P pick) const
    {
        // Counts runs, not horses: a horse that ran three times adds three. The figures come from
        // the generator's own data, so they check the database path independently.
        int n = 0;
        for (const Race &r : season.races)
            for (const Runner &u : r.runners)
                n += pick(season.horses[static_cast<std::size_t>(u.horse)], u, r) ? 1 : 0;
        return n;
    }
    static int counted(ZRaceTotal *t)
    {
        // Adds up the first four columns over all pace rows. The tests compare the sum with the
        // number of runs, which holds as long as the totals put each run in exactly one pace row
        // and one column.
        int n = 0;
        for (const auto &row : t->pace)
            n += row[0] + row[1] + row[2] + row[3];
        return n;
    }
};

TEST_F(Entities, HorseCareerPedigreeAndTotals)
{
    // Taking a horse that is known to run in the first race ensures that at least one run is there
    // to find.
    const Runner &u = race(0).runners[0];
    const Horse &h = season.horses[static_cast<std::size_t>(u.horse)];
    ZHorse horse(&db, h.code.c_str());
    ASSERT_EQ(horse.code, h.code);
    EXPECT_EQ(horse.name, h.name);
    EXPECT_NE(horse.color, "") << "from the code master";
    int runs = runs_where([&](const Horse &x, const Runner &, const Race &) { return x.code == h.code; });
    ASSERT_GT(runs, 0);
    EXPECT_EQ(horse.searchrace(), runs);
    ASSERT_EQ(horse.getracecount(), runs);
    // Dates may be equal, so the check is "not later than" and fixes no order within one day.
    for (int i = 1; i < runs; ++i)
        EXPECT_LE(horse.race(i - 1)->racedate, horse.race(i)->racedate) << "oldest first";
    EXPECT_EQ(horse.race(runs), nullptr);
    EXPECT_EQ(horse.race(-1), nullptr);
    // total() is read after searchrace, which fills it together with the run list.
    EXPECT_EQ(counted(horse.total()), runs);
    EXPECT_EQ(horse.total()->jockeycnt > 0, true);

    ZBlood *blood = horse.pedigree();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->sire[0], season.sires[static_cast<std::size_t>(h.sire)].name);
    EXPECT_EQ(blood->dam[0], h.dam_name);
    // The second call must return the same pointer, so a caller may keep the first one while the
    // horse lives.
    EXPECT_EQ(horse.pedigree(), blood) << "looked up once";

    // An unknown code is an ordinary empty result: the object has no code and no runs, and the
    // database reports no error.
    ZHorse missing(&db, "9999999");
    EXPECT_EQ(missing.code, "");
    EXPECT_EQ(missing.searchrace(), 0);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Entities, JockeyStableSireAndDamSireRunsByPeriod)
{
    const Runner &u = race(0).runners[0];
    const Horse &h = season.horses[static_cast<std::size_t>(u.horse)];
    const Jockey &jk = season.jockeys[static_cast<std::size_t>(u.jockey)];
    // The lower bound of the one-month period. The comparison below includes that day itself, and
    // searchrace has to treat the boundary in the same way or the counts differ.
    int from = ZUtil::beforemonth(qv::today(), 1);
    auto recent = [&](const Race &r) { return r.key.date >= from; };

    ZJockey j(&db, jk.code.c_str());
    ASSERT_EQ(j.code, jk.code);
    int rides = runs_where([&](const Horse &, const Runner &x, const Race &) {
        return season.jockeys[static_cast<std::size_t>(x.jockey)].code == jk.code;
    });
    // The first argument chooses how the second is read: with 2 it is a calendar year, with 1 a
    // number of months back from today.
    EXPECT_EQ(j.searchrace(2, 2002), rides);
    EXPECT_EQ(counted(j.total()), rides);
    // All runs found belong to this jockey, so the jockey table of the totals has a single entry,
    // his own.
    ASSERT_EQ(j.total()->jockeycnt, 1);
    EXPECT_EQ(j.total()->jockey[0].code, jk.code);
    // A search that finds nothing still replaces the earlier one: the totals drop back to zero and
    // do not keep the rides of 2002.
    EXPECT_EQ(j.searchrace(2, 2001), 0) << "another year";
    EXPECT_EQ(counted(j.total()), 0);
    int last_month = runs_where([&](const Horse &, const Runner &x, const Race &r) {
        return season.jockeys[static_cast<std::size_t>(x.jockey)].code == jk.code && recent(r);
    });
    EXPECT_EQ(j.searchrace(1, 1), last_month);

    const Stable &st = season.stables[static_cast<std::size_t>(h.stable)];
    ZStable s(&db, st.code.c_str());
    ASSERT_EQ(s.code, st.code);
    // The expected count has no date filter, so this relies on the whole generated season lying
    // within the last twelve months.
    EXPECT_EQ(s.searchrace(1, 12),
              runs_where([&](const Horse &x, const Runner &, const Race &) { return x.stable == h.stable; }));

    const Sire &si = season.sires[static_cast<std::size_t>(h.sire)];
    ZSire sire(&db, si.code.c_str());
    ASSERT_EQ(sire.code, si.code);
    EXPECT_EQ(sire.name, si.name);
    EXPECT_EQ(sire.searchrace(2, 2002),
              runs_where([&](const Horse &x, const Runner &, const Race &) { return x.sire == h.sire; }));

    // The dam sire is found by the code held with the horse, and the expected count compares codes
    // as well, since a name need not be unique.
    ZDimSire dim(&db, h.dam_sire_code.c_str());
    ASSERT_EQ(dim.code, h.dam_sire_code);
    EXPECT_EQ(dim.name, h.dam_sire_name);
    EXPECT_EQ(dim.searchrace(2, 2002), runs_where([&](const Horse &x, const Runner &, const Race &) {
                  return x.dam_sire_code == h.dam_sire_code;
              }));

    // A malformed code finds nothing and is not reported as a database error, so the caller sees 0
    // and not -1.
    ZJockey unknown(&db, "123");
    EXPECT_EQ(unknown.searchrace(2, 2002), 0) << "no code of five characters";
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Entities, WatchListFlag)
{
    const Horse &h = season.horses[static_cast<std::size_t>(race(0).runners[0].horse)];
    ZHorse horse(&db, h.code.c_str());
    EXPECT_FALSE(horse.is_check());
    EXPECT_EQ(horse.set_check(), 0);
    EXPECT_TRUE(horse.is_check());
    // A fresh object shows that the flag was stored in the database and not just in the first
    // object. Since it is read on construction, an object made earlier does not notice a change
    // made through another.
    EXPECT_TRUE(ZHorse(&db, h.code.c_str()).is_check()) << "read when made";
    EXPECT_FALSE(ZJockey(&db, season.jockeys[0].code.c_str()).is_check()) << "another kind";
    EXPECT_EQ(horse.reset_check(), 0);
    EXPECT_FALSE(horse.is_check());
    // Removing twice succeeds, so callers need not ask is_check first.
    EXPECT_EQ(horse.reset_check(), 0) << "not listed: nothing to remove";
}

TEST_F(Entities, AFailedLoadLeavesNoRunsAndTheDatabaseError)
{
    const Horse &h = season.horses[static_cast<std::size_t>(race(0).runners[0].horse)];
    ZHorse horse(&db, h.code.c_str());
    // Runs must be loaded first; without them the empty list after the failure would prove
    // nothing.
    ASSERT_GT(horse.searchrace(), 0);
    db.term();
    // -1 sets a failed load apart from 0, a horse without runs. The earlier runs and totals are
    // dropped as well, so old figures cannot pass for the result of the failed call.
    EXPECT_EQ(horse.searchrace(), -1);
    EXPECT_EQ(horse.getracecount(), 0);
    EXPECT_EQ(counted(horse.total()), 0);
    EXPECT_EQ(db.geterrorcode(), 1002);
}

} // namespace
