// The texts of a race, a runner and a past run, from records made in memory
// (the code tables are not loaded: names from them are empty here).
#include "qvpaper/race_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qv::paper;
namespace rec = qv::base::rec;
using rd = rec::racedrec;
using dh = rec::racedhrec;
using rh = rec::racerhrec;

// A blank record of a layout with some fields set.
template <class L> struct Blank {
    // Spaces stand for fields that are not filled in, so whatever a test does not set reads as
    // blank. The length comes from the layout.
    std::string bytes = std::string(L::kSize, ' ');
    // Returns the object itself so that several fields can be set in one chain; a later call
    // overwrites the same field and leaves the others as they were.
    Blank &set(qv::Field f, std::string_view v)
    {
        qv::Record(bytes.data()).put(f, v);
        return *this;
    }
    // The record is made from the address of the bytes, so the Blank has to outlive its use.
    qv::ConstRecord rec() const { return qv::ConstRecord(bytes.data()); }
};

TEST(RaceTexts, TheRaceNameOrTheClassOfTheAgeLimit)
{
    struct Case {
        const char *name, *toku15, *nseigen, *year, *jyoken1, *want;
    };
    // The age printed for a code depends on the year: code 1 gives 3 in 1999 but 2 in 2002, one
    // less after 2000. A name in TOKU15 wins over age and class. Class 00001 appends 新馬 and 00002
    // appends 未出走, while 00003 adds nothing here.
    const Case cases[] = {
        {"a named race", "有馬記念", "3", "2002", "00999", "有馬記念"},
        {"no name, up to 2000", "", "1", "1999", "00003", "サラ３歳"},
        {"no name, after 2000", "", "1", "2002", "00003", "サラ２歳"},
        {"a newcomers' race", "", "2", "2002", "00001", "サラ３歳新馬"},
        {"a race for unraced horses", "", "B", "1999", "00002", "サラ５歳未出走"},
        {"an unknown age code", "", "Z", "2002", "00003", "不明"},
    };
    for (const Case &c : cases) {
        Blank<rd> card;
        card.set(rd::TOKU15, c.toku15).set(rd::NSEIGEN, c.nseigen).set(rd::NE, c.year).set(rd::JYOKEN1, c.jyoken1);
        EXPECT_EQ(race_name(card.rec()), c.want) << c.name;
    }
}

TEST(RaceTexts, ClassTextsByAgeBandAndCondition)
{
    struct Case {
        const char *name, *jyons, *nseigen, *year, *jyoken1, *want;
    };
    // Prize limits are stored at ten times the printed figure, so 9000 reads 900万. With several
    // ages the limit grows by one step per age: 1000 gives 100, 200 and 300, and 5000 gives 500
    // and 1000. Without a band or an age code the text is empty, even though the class is known.
    const Case cases[] = {
        {"an open race of a named age", "1", "2", "2002", "4", "３歳オープン"},
        {"a blank band taken from the age code (2 reads 1)", " ", "2", "2002", "4", "３歳オープン"},
        {"prize money limit, one age", "0", "1", "1999", "9000", "３歳900万以下"},
        {"three ages after 2000", "3", "3", "2002", "1000", "３歳100万・４歳200万・５歳以上300万以下"},
        {"two ages up to 2000", "7", "3", "1999", "5000", "４歳500万・５歳以上1000万以下"},
        {"no band at all", " ", " ", "2002", "4", ""},
    };
    for (const Case &c : cases) {
        Blank<rd> card;
        card.set(rd::JYONS, c.jyons).set(rd::NSEIGEN, c.nseigen).set(rd::NE, c.year).set(rd::JYOKEN1, c.jyoken1);
        EXPECT_EQ(class_text(card.rec()), c.want) << c.name;
    }
}

TEST(RaceTexts, CourseConditionsGradeAndTimes)
{
    Blank<rd> card;
    card.set(rd::SHIBADA, "1").set(rd::COURSE, "4").set(rd::UTISOTO, "2").set(rd::USA, "0");
    EXPECT_EQ(course_text(card.rec()), "芝A1外→内右");
    // The same card is changed in place, so the blanks are needed to clear the earlier course and
    // inner/outer codes. Blank codes add nothing to the text.
    card.set(rd::SHIBADA, "0").set(rd::COURSE, " ").set(rd::UTISOTO, " ").set(rd::USA, "2");
    EXPECT_EQ(course_text(card.rec()), "ダ直線");
    // The conditions text starts with the class text of the same card, so the band, age code, year
    // and class must be set as well.
    card.set(rd::JYOHUK2, "02").set(rd::BEBAHN, "別定").set(rd::JYONS, "1").set(rd::NSEIGEN, "2");
    card.set(rd::NE, "2002").set(rd::JYOKEN1, "4");
    EXPECT_EQ(conditions_text(card.rec()), "３歳オープン (特指)  別定");
    card.set(rd::GRADE, "4");
    EXPECT_EQ(grade_text(card.rec()), "(ＪＧⅡ)");
    card.set(rd::GRADE, " ");
    EXPECT_EQ(grade_text(card.rec()), "");
    // The four digits are minutes, two of seconds and tenths: 2305 is 2 min 30.5 s.
    EXPECT_EQ(time_text("2305"), " 2.30.5");
    EXPECT_EQ(time_text("0592"), " 0.59.2");
    // Weights are in tenths, and a zero tenth is dropped together with its point.
    EXPECT_EQ(weight_text(570), "57");
    EXPECT_EQ(weight_text(555), "55.5");
}

TEST(RaceTexts, RecordBlocksChooseTheRaceRecordOfAGradeOneRace)
{
    Blank<rd> card;
    // GRADE 0 is the grade one case and selects the RR fields; with GRADE 1 below, the KR fields
    // of the same card are used. Both sets are filled so that a wrong choice shows in the horse's
    // name.
    card.set(rd::GRADE, "0").set(rd::RRNEGAHI, "20011223").set(rd::RRTIME, "2301").set(rd::RRKBAMEI, "速い馬");
    card.set(rd::RRKINRYO, "555").set(rd::RRKISYU, "騎手");
    card.set(rd::KRNEGAHI, "19961222").set(rd::KRTIME, "2299").set(rd::KRKBAMEI, "別の馬");
    RecordLines l = race_record(card.rec());
    EXPECT_EQ(l.label, "レースレコード");
    EXPECT_EQ(l.horse, "速い馬");
    EXPECT_EQ(l.weight, "55.5");
    EXPECT_EQ(l.date, "2001.12.23");
    card.set(rd::GRADE, "1");
    l = race_record(card.rec());
    EXPECT_EQ(l.label, "ＪＲＡレコード");
    EXPECT_EQ(l.horse, "別の馬");
    Blank<rd> empty;
    EXPECT_TRUE(race_record(empty.rec()).empty());
    EXPECT_TRUE(base_time(empty.rec()).empty());
    empty.set(rd::CRECFLG, "2").set(rd::CRTIME, "1345");
    EXPECT_EQ(base_time(empty.rec()).label, "参考タイム");
    // The time 1345 is still set, but a date and weight of zeros make the block empty. Left blank,
    // as in the step before, they do not.
    empty.set(rd::CRNEGAHI, "00000000").set(rd::CRKINRYO, "000");
    EXPECT_TRUE(base_time(empty.rec()).empty()) << "a base time stored as zeros";
    // A one-digit month or day is written as a full-width digit, so 0105 becomes １.５, while 1223
    // above stays in ASCII.
    EXPECT_EQ(record_date(20020105), "2002.１.５");
}

TEST(RunnerTexts, RegionMarksByOriginAndRacecourse)
{
    struct Case {
        const char *name;
        int place;
        const char *centre, *affiliation, *want;
    };
    // The mark appears when a horse runs away from its home side: here place 1 is in the west, 4
    // and 5 in the east. The affiliation decides when the centre is blank, with 02 western, 20
    // local and 61 foreign.
    const Case cases[] = {
        {"an eastern horse in the west", 1, "2", "  ", "関東"},
        {"an eastern horse at home", 5, "3", "  ", ""},
        {"a western horse in the east", 4, "1", "  ", "関西"},
        {"a western horse by affiliation", 5, " ", "02", "関西"},
        {"a local horse", 5, " ", "20", "地方"},
        {"a foreign horse", 5, " ", "61", "外国"},
        {"nothing known", 5, " ", "  ", ""},
    };
    for (const Case &c : cases) {
        Blank<dh> runner;
        runner.set(dh::RTMKMM, c.centre).set(dh::KYSYOZOK, c.affiliation);
        EXPECT_EQ(region_mark(c.place, runner.rec()), c.want) << c.name;
    }
}

TEST(RunnerTexts, MarksOfTheRaceCard)
{
    Blank<dh> runner;
    // A blank mark still prints a dash, so the cell of a horse without a prediction is not empty.
    const char *marks[][2] = {{"0", "◎"}, {"1", "○"}, {"2", "▲"}, {"3", "△"}, {"4", "×"}, {"9", "消"}, {" ", "－"}};
    for (const auto &m : marks) {
        runner.set(dh::BYOSO, m[0]);
        EXPECT_EQ(prediction_mark(runner.rec()), m[1]) << m[0];
    }
    EXPECT_TRUE(sire_mark(3));
    EXPECT_FALSE(sire_mark(4));
    // A code yields a character and a frame separately, and some codes, such as 3, have no
    // character.
    EXPECT_EQ(horse_mark(2).text, "抽");
    EXPECT_EQ(horse_mark(2).frame, "□");
    EXPECT_EQ(horse_mark(19).text, "市");
    EXPECT_EQ(horse_mark(27).frame, "□");
    EXPECT_TRUE(horse_mark(3).text.empty());
    EXPECT_EQ(sex_text('2'), "セン");
    EXPECT_EQ(aptitude_text('3'), "長");
}

TEST(RunnerTexts, WinOddsOfARow)
{
    Blank<rec::oddsrec> odds;
    // Each row takes five characters: 00095 is row 1 and reads 9.5, padded to four columns, and
    // 01234 is row 5 and reads 123.4. A leading star gives ☆; dashes or a slash give nothing. Row
    // 19 lies past the 18 rows of the field.
    odds.set(rec::oddsrec::TAN, "00095*0000-----/----01234");
    EXPECT_EQ(win_odds_text(odds.rec(), 1), " 9.5");
    EXPECT_EQ(win_odds_text(odds.rec(), 2), "☆");
    EXPECT_EQ(win_odds_text(odds.rec(), 3), "");
    EXPECT_EQ(win_odds_text(odds.rec(), 4), "");
    EXPECT_EQ(win_odds_text(odds.rec(), 5), "123.4");
    EXPECT_EQ(win_odds_text(odds.rec(), 19), "");
}

TEST(PastRunTexts, CornersLanesAndTheJockey)
{
    // Values above 40 carry the position in the last digit and ask for a circle, so 43 is a
    // circled 3. 31 and 32 are words instead of positions, and a plain 5 is boxed.
    EXPECT_EQ(corner(43).text, "③");
    EXPECT_EQ(corner(43).kind, CornerKind::circled);
    EXPECT_EQ(corner(31).text, "落馬");
    EXPECT_EQ(corner(32).text, "中止");
    EXPECT_EQ(corner(5).text, "５");
    EXPECT_EQ(corner(5).kind, CornerKind::boxed);
    EXPECT_EQ(corner(0).kind, CornerKind::blank);
    EXPECT_EQ(lane_text('4'), "大外");
    // The short names are spread to six columns, counting a Japanese character as two: one
    // character gets two spaces on each side, two get two between them. Three already fill the
    // width.
    EXPECT_EQ(jockey_spread("武"), "  武  ");
    EXPECT_EQ(jockey_spread("武豊"), "武  豊");
    EXPECT_EQ(jockey_spread("ペリエ"), "ペリエ");
    EXPECT_EQ(run_weight(570), "57");
    // A past run prints the tenths without a point, unlike weight_text, which makes 55.5 of the
    // same value.
    EXPECT_EQ(run_weight(555), "555");
}

TEST(PastRunTexts, RaceNamesInTheCellAndCompactForms)
{
    struct Case {
        const char *name, *toku7, *jyoken1, *grade;
        const char *cell, *compact;
    };
    // The cell form adds the class, or the grade in its place, after a name and spreads short
    // class texts to eight columns; the compact form does neither. Limits are again in tenths:
    // 10000 reads 1000, and 500 reads 50.0 with its decimal. An unknown class leaves three
    // full-width spaces in the cell.
    const Case cases[] = {
        {"a named open race", "ステイヤーズＳ", "    4", " ", "ステイヤーズＳOP", "ステイヤーズＳ"},
        {"a named G2", "アルゼンチン共", "    4", "1", "アルゼンチン共G2", "アルゼンチン共"},
        {"a named race with a prize limit", "奥多摩Ｓ", "16000", " ", "奥多摩Ｓ1600", "奥多摩Ｓ"},
        {"a prize limit", "", "10000", " ", "1000万下", "1000万下"},
        {"a small prize limit", "", "  500", " ", "50.0万下", "50.0万下"},
        {"a maiden race", "", "    3", " ", "未 勝 利", "未勝利"},
        {"a two-character class", "", "    1", " ", "新    馬", "新馬"},
        {"a one-character class", "", "   65", " ", "   Ａ   ", "Ａ"},
        {"a trial", "", "   93", " ", "調教試験", "調教試験"},
        {"nothing known", "", "     ", " ", "　　　", ""},
    };
    for (const Case &c : cases) {
        Blank<rh> run;
        run.set(rh::TOKU7, c.toku7).set(rh::JYOKEN1, c.jyoken1).set(rh::GRADE, c.grade);
        EXPECT_EQ(run_race_name(run.rec(), true), c.cell) << c.name;
        EXPECT_EQ(run_race_name(run.rec(), false), c.compact) << c.name;
    }
    EXPECT_EQ(class_name(9, true), "OP,牝,A混") << "four characters or more stay as they are";
    EXPECT_EQ(class_name(58, false), "");
}

TEST(PastRunTexts, PlacesAndCourses)
{
    Blank<rh> run;
    // The place comes from the first two digits of the race code. Course 4 is a full-width Ａ here,
    // where course_text writes A1.
    run.set(rh::RACECD, "052002111005").set(rh::SHIBADA, "0").set(rh::COURSE, "4").set(rh::UTISOTO, "6");
    EXPECT_EQ(run_place(run.rec()), "中");
    EXPECT_EQ(run_course_text(run.rec()), "ダＡ内外");
    run.set(rh::RACECD, "762002111005").set(rh::COURSE, " ").set(rh::UTISOTO, " ");
    EXPECT_EQ(run_place(run.rec()), "スウ");
    // A blank course keeps two spaces, so the text does not lose its width.
    EXPECT_EQ(run_course_text(run.rec()), "ダ  ");
}

TEST(TrainingLines, PastRunAndRaceCardForms)
{
    Blank<rh> run;
    run.set(rh::TKBASYO, "美南").set(rh::TKCOURSE, "坂").set(rh::TKBABA, "良");
    // The four-furlong time is set on purpose: the line prints the 5F, 3F and 1F times and must
    // leave 53.0 out.
    run.set(rh::TK5F, "68.5").set(rh::TK4F, " 53.0").set(rh::TK3F, "38.9").set(rh::TK1F, "12.5");
    EXPECT_EQ(run_training_line(run.rec()), "南坂良68.5  38.9  12.5  ");
    Blank<rh> free;
    // The free text takes the place of the times. Its limit of 18 bytes is nine characters of two
    // bytes, so the cut falls between characters.
    free.set(rh::TKBASYO, "栗東")
        .set(rh::TKCOURSE, "坂")
        .set(rh::TKBABA, "稍")
        .set(rh::TKZF, "馬なりで軽く流した程度の内容");
    EXPECT_EQ(run_training_line(free.rec()), "栗坂稍馬なりで軽く流した") << "the free text cut at 18 bytes";

    Blank<dh> runner;
    // The table entry names the fields of one training group, so the same function can print each
    // group of a runner.
    const TrainingFields &t = kRunnerTraining[0];
    runner.set(t.kind, "1").set(t.rider, "助手").set(t.date, "20021204").set(t.place, "美北");
    runner.set(t.course, "Ｗ").set(t.going, "良").set(t.times[4], "52.1").set(t.times[5], "38.0");
    runner.set(t.times[6], "12.4").set(t.nanbu, "7");
    EXPECT_EQ(card_training_line(runner.rec(), t),
              "助手    追切02.12.４北Ｗ良" + std::string(24, ' ') + "52.1  38.0  12.4  (7)");
    // Once free text is set it replaces the times and also the number in brackets, although those
    // fields are still filled.
    runner.set(t.free, "併せ馬先着");
    EXPECT_EQ(card_training_line(runner.rec(), t), "助手    追切02.12.４北Ｗ良併せ馬先着");
    Blank<dh> none;
    EXPECT_EQ(card_training_line(none.rec(), kRunnerTraining[1]), "") << "a group without a rider prints nothing";
}

} // namespace
