// The results condition dialog's logic: opening, OK, the fill from the race
// card, the replacement at search time and the two sub-dialogs.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/result_form.h"

#include <gtest/gtest.h>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
using rc = rec::resultcond;

// The dialogs are tested without windows: a form is built over a record's bytes, its members are
// changed as a user would change the controls, and ok() writes them back. Between the two lie
// fixed shifts, such as indexes from 0 in the form against numbers from 1 or single bits in the
// record, and most expected values follow from them. The card rules are tested alone and then
// through the two callers that use them differently: the fill only changes the form, the
// replacement changes the record. These sources fix the years, today's date and the race names.
ResultSources sources()
{
    ResultSources s;
    s.first_year = 1995;
    s.last_year = 2004;
    s.today = 20040315;
    s.race_names = [](int grade) {
        switch (grade) {
        case 0: return std::vector<std::string>{"天皇賞(秋)", "日本ダービー"};
        case 1: return std::vector<std::string>{"毎日王冠"};
        default: return std::vector<std::string>{};
        }
    };
    // Region '1' leaves the name alone and others get a suffix, so a wrong region would show as a
    // name missing from the list.
    s.convert = [](const std::string &name, char region) { return name + (region == '1' ? "" : "(西)"); };
    return s;
}

// A race card: 東京 (place 04) on 4 May 2003, 2nd meeting day 5, race 11.
qv::Block tokyo_card(std::vector<std::pair<qv::Field, std::string>> extra = {})
{
    std::vector<std::pair<qv::Field, std::string>> fields = {
        {rd::KAI, "02"},     {rd::KAISAI, "05"}, {rd::HIRSYO, "0"},  {rd::TOKU15, "日本ダービー"},
        {rd::GRADE, "0"},    {rd::NSEIGEN, "3"}, {rd::JYONS, " "},   {rd::JYOKEN1, "00004"},
        {rd::SHIBADA, "1"},  {rd::USA, "1"},     {rd::UTISOTO, " "}, {rd::COURSE, "2"},
        {rd::KYORI, "2400"}, {rd::PACE, "1"}};
    // The extra fields come last so that they win over the defaults, as the card with a blank
    // grade further down needs.
    fields.insert(fields.end(), extra.begin(), extra.end());
    return card("042003050411", fields);
}

TEST(ResultForm, ANewRecordOpensOnTodayWithEveryGroupOff)
{
    _tagRESULTCONDREC r{};
    ResultForm f(sources(), 0, nullptr, r.bytes);
    EXPECT_EQ(f.mode, 0);
    // The record's dates are 0, which opens as today; in the same way the empty distances open as
    // 1000 and 3200 and the year as the last one.
    EXPECT_EQ(f.from_date, 20040315);
    EXPECT_EQ(f.to_date, 20040315);
    for (int g = 0; g < kResultGroups; ++g) {
        EXPECT_FALSE(f.groups[static_cast<std::size_t>(g)].checked) << g;
        EXPECT_FALSE(f.boxes_enabled(static_cast<ResultGroup>(g))) << g;
    }
    EXPECT_FALSE(f.distance);
    EXPECT_EQ(f.distance_from, "1000");
    EXPECT_EQ(f.distance_to, "3200");
    EXPECT_EQ(f.meet_year, 2004);
    // Six indexes checked in one sum. The venue opens at 0 here, although MEET_VENUE 0 in the
    // filled record of the next test opens at 9.
    EXPECT_EQ(f.meet_venue + f.first_kai + f.first_day + f.last_kai + f.last_day + f.period, 0);
    EXPECT_EQ(f.race_names.size(), 2u);
    EXPECT_EQ(f.race_name, 0);
    EXPECT_TRUE(f.ok_enabled());
    // Without a record there is nothing for OK to write to.
    EXPECT_FALSE(ResultForm(sources(), 0, nullptr, nullptr).ok_enabled());
}

TEST(ResultForm, OpeningShowsTheRecord)
{
    _tagRESULTCONDREC r{};
    // The record counts modes from 1, so 3 is the form's mode 2.
    put(r.bytes, rc::MODE, 3);
    put(r.bytes, rc::FROM, 19900510); // before the data: raised to its first year
    put(r.bytes, rc::TO, 20030101);
    put(r.bytes, rc::VENUES, 16 | 32);
    put(r.bytes, rc::MEET_YEAR, 2002);
    put(r.bytes, rc::MEET_VENUE, 0); // no bit: the last venue
    put(r.bytes, rc::FIRST_KAI, 3);
    put(r.bytes, rc::FIRST_DAY, 8);
    put(r.bytes, rc::GRADE, 0);
    rec::put_text(r.bytes, rc::RACE_NAME, "日本ダービー");
    put(r.bytes, rc::PERIOD, 90);
    put(r.bytes, rc::PACE, 2);
    put(r.bytes, rc::DIST_FROM, 1200);
    put(r.bytes, rc::DIST_TO, 1400);
    put(r.bytes, rc::REPLACE, 1);
    ResultForm f(sources(), 0, nullptr, r.bytes);
    EXPECT_EQ(f.mode, 2);
    // Only the year is raised; month and day stay.
    EXPECT_EQ(f.from_date, 19950510);
    EXPECT_EQ(f.to_date, 20030101);
    // A group opens checked when its bits in the record are not zero.
    EXPECT_TRUE(f.groups[kVenueGroup].checked);
    EXPECT_EQ(f.groups[kVenueGroup].bits, 16 | 32);
    EXPECT_FALSE(f.boxes_enabled(kVenueGroup)); // the venues belong to the date mode
    EXPECT_EQ(f.meet_year, 2002);
    EXPECT_EQ(f.meet_venue, 9);
    EXPECT_EQ(f.first_kai, 2);
    EXPECT_EQ(f.first_day, 7);
    EXPECT_EQ(f.race_name, 1);
    // The record holds the period itself, the form its index in kPeriods.
    EXPECT_EQ(kPeriods[static_cast<std::size_t>(f.period)], 90);
    EXPECT_TRUE(f.groups[kPaceGroup].checked);
    EXPECT_EQ(f.groups[kPaceGroup].bits, 2);
    EXPECT_TRUE(f.distance);
    EXPECT_EQ(f.distance_from, "1200");
    EXPECT_TRUE(f.replace);
    // Only the controls of the chosen mode are open, which is also why the venue boxes above are
    // closed.
    EXPECT_TRUE(f.mode_enabled(2));
    EXPECT_FALSE(f.mode_enabled(0));
}

TEST(ResultForm, OkOrdersDatesAndMeetingsAndChecksTheDistance)
{
    _tagRESULTCONDREC r{};
    ResultForm f(sources(), 0, nullptr, r.bytes);
    f.from_date = 20040501;
    f.to_date = 20030101;
    f.mode = 1;
    f.meet_venue = 5;
    f.first_kai = 2; // ３回２日目 to １回５日目
    f.first_day = 1;
    f.last_kai = 0;
    f.last_day = 4;
    // A group reaches the record only if it is checked and has a box ticked; the two groups here
    // each lack one of these and both store 0.
    f.groups[kClassGroup] = {true, 0}; // checked with no box: no condition
    f.groups[kGoingGroup] = {false, 3};
    f.groups[kVenueGroup] = {true, 16};
    f.distance = true;
    f.distance_from = "900";
    EXPECT_FALSE(f.ok());
    // The distance is checked before anything is written, so a refused OK leaves the record whole
    // and not half updated.
    EXPECT_EQ(get(r.bytes, rc::MODE), 0); // nothing written
    f.distance_from = "2000";
    f.distance_to = "1600";
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(get(r.bytes, rc::MODE), 2);
    EXPECT_EQ(get(r.bytes, rc::FROM), 20030101);
    EXPECT_EQ(get(r.bytes, rc::TO), 20040501);
    // Meeting and day are compared and swapped as a pair: (3, 2) comes after (1, 5), so the record
    // runs from (1, 5) to (3, 2). Ordering the numbers separately would give (1, 2) to (3, 5),
    // another range.
    EXPECT_EQ(get(r.bytes, rc::FIRST_KAI), 1);
    EXPECT_EQ(get(r.bytes, rc::FIRST_DAY), 5);
    EXPECT_EQ(get(r.bytes, rc::LAST_KAI), 3);
    EXPECT_EQ(get(r.bytes, rc::LAST_DAY), 2);
    // Index 5 becomes the bit 1 << 5 = 32.
    EXPECT_EQ(get(r.bytes, rc::MEET_VENUE), 32);
    EXPECT_EQ(get(r.bytes, rc::VENUES), 16);
    EXPECT_EQ(get(r.bytes, rc::CLASS), 0);
    EXPECT_EQ(get(r.bytes, rc::GOING), 0);
    EXPECT_EQ(get(r.bytes, rc::DIST_FROM), 1600);
    EXPECT_EQ(get(r.bytes, rc::DIST_TO), 2000);
    // The name and the period are stored although the mode is the one by meeting; both come from
    // index 0 of their lists.
    EXPECT_EQ(qv::ConstRecord(r.bytes).terminated(rc::RACE_NAME), "天皇賞(秋)");
    EXPECT_EQ(get(r.bytes, rc::PERIOD), 1);
    f.distance_to = "50001";
    EXPECT_FALSE(f.ok());
    f.distance_to = "12a";
    EXPECT_FALSE(f.ok());
}

TEST(ResultForm, TheFillFromTheCardOnlyChecks)
{
    qv::Block c = tokyo_card();
    _tagRESULTCONDREC r{};
    ResultForm f(sources(), 0, c.data(), r.bytes);
    // A box ticked beforehand shows that the fill adds to the boxes: the expected bits are 1 |
    // 256.
    f.groups[kClassGroup].bits = 1;
    f.fill_from_card();
    EXPECT_EQ(f.groups[kVenueGroup].bits, 16);
    EXPECT_FALSE(f.groups[kVenueGroup].checked); // group boxes are left alone
    EXPECT_EQ(f.meet_year, 2003);
    // Venue 4 comes from the place in the race code. Meeting 02 and day 05 become the indexes 1
    // and 4.
    EXPECT_EQ(f.meet_venue, 4);
    EXPECT_EQ(f.first_kai, 1);
    EXPECT_EQ(f.last_kai, 1);
    EXPECT_EQ(f.first_day, 4);
    EXPECT_EQ(f.grade, 0);
    EXPECT_EQ(f.race_name, 1); // converted for the east (place 04)
    EXPECT_EQ(f.groups[kClassGroup].bits, 1 | 256);
    // age_position('3', ' ') is 2, and 1 << 2 = 4.
    EXPECT_EQ(f.groups[kAgeGroup].bits, 4); // NSEIGEN "3", JYONS blank: ３歳以上
    EXPECT_EQ(f.groups[kTrackGroup].bits, 1);
    // A digit n on the card ticks box 1 << n: PACE "1" gives 2, USA "1" gives 2 and COURSE "2"
    // gives 4. A blank ticks none.
    EXPECT_EQ(f.groups[kPaceGroup].bits, 2);
    EXPECT_EQ(f.groups[kTurnGroup].bits, 2);
    EXPECT_EQ(f.groups[kInoutGroup].bits, 0); // blank
    EXPECT_EQ(f.groups[kCourseGroup].bits, 4);
    EXPECT_EQ(f.distance_from, "2400");
    EXPECT_EQ(f.distance_to, "2400");
    EXPECT_FALSE(f.distance);
    EXPECT_EQ(f.from_date, 20040315); // the date pickers too
}

// A grade digit decides the class alone; the condition counts only when the grade is blank. The
// fill may tick several boxes where the replacement takes just the lowest: 5000 gives 4 | 8 | 16
// against 4. The steps lie between 7999 and 8000 and above 16000, where both give 0.
TEST(CardRules, ClassOfTheFillAndOfTheReplacement)
{
    struct Case {
        char grade;
        int condition;
        std::int32_t fill, replacement;
    } cases[] = {
        {'0', 4, 256, 256},     {'3', 4, 256, 256},         {'1', 4, 128, 128},
        {'4', 4, 128, 128},     {'2', 4, 64, 64},           {'5', 4, 64, 64},
        {' ', 3, 2, 2},         {' ', 4, 32, 32},           {' ', 1, 1, 1},
        {' ', 2, 1, 1},         {' ', 5000, 4 | 8 | 16, 4}, {' ', 7999, 4 | 8 | 16, 4},
        {' ', 8000, 8 | 16, 8}, {' ', 10000, 8 | 16, 8},    {' ', 16000, 16, 16},
        {' ', 16001, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(class_bits_of_card(c.grade, c.condition), c.fill) << c.grade << c.condition;
        EXPECT_EQ(class_bit_of_card(c.grade, c.condition), c.replacement) << c.grade << c.condition;
    }
}

TEST(CardRules, AgePositions)
{
    // The second character when it is a digit.
    const char *by_second = "0122323232";
    // The first character 'X' shows that it is not looked at once the second is a digit: '4' gives
    // position 3 whatever stands before it.
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(age_position('X', d), by_second[d - '0'] - '0') << d;
    // Else the first as a digit or a letter, a blank as 0.
    const int by_first[21] = {2, 0, 1, 2, 3, 0, 1, 2, 1, 2, 2, 3, 2, 0, 0, 0, 0, 0, 0, 0, 2};
    for (int v = 0; v <= 20; ++v) {
        // Values from 10 are letters, so 10 is 'A' and 20 is 'K', the last one known.
        char c = static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
        EXPECT_EQ(age_position(c, ' '), by_first[v]) << c;
    }
    EXPECT_EQ(age_position(' ', ' '), 2);
    // -1 means no position. 'L' is one past the last letter, and a second character that is
    // neither a digit nor blank rules out even a valid first one.
    EXPECT_EQ(age_position('L', ' '), -1);
    EXPECT_EQ(age_position('1', '*'), -1);
    EXPECT_EQ(age_position('#', ' '), -1);
    EXPECT_EQ(track_bit_of_card('1', '0'), 4);
    EXPECT_EQ(track_bit_of_card('0', '0'), 2);
    EXPECT_EQ(track_bit_of_card('0', '1'), 1);
}

// An item is replaced only if the record sets it, so AGE and PACE stay 0 although the card has
// values for them. The meeting fields are written even though they were 0 before. REPLACE is 0
// here and the replacement still happens, so the decision to call it lies with the caller.
TEST(Replacement, TheSetItemsBecomeTheCardsOwn)
{
    qv::Block c = tokyo_card();
    _tagRESULTCONDREC r{};
    put(r.bytes, rc::FROM, 20020101);
    put(r.bytes, rc::TO, 20040101);
    put(r.bytes, rc::VENUES, 32 | 128); // 中山 and 京都
    put(r.bytes, rc::CLASS, 4 | 8);
    put(r.bytes, rc::TRACK, 2);
    put(r.bytes, rc::INOUT, 3);
    put(r.bytes, rc::COURSE, 1);
    put(r.bytes, rc::DIST_FROM, 1000);
    put(r.bytes, rc::DIST_TO, 1200);
    replace_by_card(r.bytes, c.data(), [](const std::string &name, char region) { return name + region; });
    EXPECT_EQ(get(r.bytes, rc::FROM), 20020101);
    // The end is brought down to the day before the card's race of 4 May 2003, which keeps that
    // race and later ones out. The start is earlier and stays.
    EXPECT_EQ(get(r.bytes, rc::TO), 20030503);
    EXPECT_EQ(get(r.bytes, rc::VENUES), 16);
    EXPECT_EQ(get(r.bytes, rc::MEET_YEAR), 2003);
    EXPECT_EQ(get(r.bytes, rc::MEET_VENUE), 16);
    // The record counts meetings from 1, so the card's 02 is stored as 2, where the form showed 1.
    EXPECT_EQ(get(r.bytes, rc::FIRST_KAI), 2);
    EXPECT_EQ(get(r.bytes, rc::LAST_DAY), 5);
    EXPECT_EQ(get(r.bytes, rc::GRADE), 0);
    // The '1' is the region handed to the conversion, added to the name by the lambda to make it
    // visible.
    EXPECT_EQ(qv::ConstRecord(r.bytes).terminated(rc::RACE_NAME), "日本ダービー1");
    EXPECT_EQ(get(r.bytes, rc::CLASS), 256);
    EXPECT_EQ(get(r.bytes, rc::TRACK), 1);
    EXPECT_EQ(get(r.bytes, rc::INOUT), 0); // the card's is blank
    EXPECT_EQ(get(r.bytes, rc::COURSE), 4);
    EXPECT_EQ(get(r.bytes, rc::AGE), 0); // not set: stays
    EXPECT_EQ(get(r.bytes, rc::PACE), 0);
    EXPECT_EQ(get(r.bytes, rc::DIST_FROM), 2400);
    EXPECT_EQ(get(r.bytes, rc::DIST_TO), 2400);

    // A class above 16000 stays as it was.
    qv::Block big = tokyo_card({{rd::GRADE, " "}, {rd::JYOKEN1, "16500"}});
    put(r.bytes, rc::CLASS, 8);
    replace_by_card(r.bytes, big.data(), {});
    EXPECT_EQ(get(r.bytes, rc::CLASS), 8);
}

TEST(FinishForm, RateAndPositionGoToTheFinishPart)
{
    _tagRESULTCONDREC r{};
    {
        FinishForm f(r.bytes);
        EXPECT_FALSE(f.on);
        EXPECT_EQ(f.rate[0], "0");
        f.on = true;
        // Radio 0 is the finishing position and 1 to 3 are the rates, so radio 2 belongs to index
        // 1 of rate and comparison.
        f.radio = 2; // 連対率 25 以上
        f.rate[1] = "25";
        f.comparison[1] = 0;
        ASSERT_TRUE(f.ok());
    }
    EXPECT_EQ(get(r.bytes, rc::FINISH_MODE), 2);
    EXPECT_EQ(get(r.bytes, rc::RATE_KIND), 2);
    // Rates are typed in percent and stored in tenths of a percent: "25" becomes 250.
    EXPECT_EQ(get(r.bytes, rc::THRESHOLD), 250);
    EXPECT_EQ(get(r.bytes, rc::COMPARISON), 1);
    {
        FinishForm f(r.bytes);
        EXPECT_TRUE(f.on);
        EXPECT_EQ(f.radio, 2);
        // The record has a single threshold, so all the rate boxes open with it, not only the
        // chosen one.
        EXPECT_EQ(f.rate[0], "25");
        EXPECT_EQ(f.rate[2], "25");
        EXPECT_TRUE(f.controls_enabled(2));
        EXPECT_FALSE(f.controls_enabled(0));
        f.radio = 0;
        f.choice = 2;
        ASSERT_TRUE(f.ok());
    }
    EXPECT_EQ(get(r.bytes, rc::FINISH_MODE), 1);
    // Index 2 is stored as 3. Going over to the position also clears the rate fields, so no old
    // threshold remains.
    EXPECT_EQ(get(r.bytes, rc::FINISH_CHOICE), 3);
    EXPECT_EQ(get(r.bytes, rc::THRESHOLD), 0);
    EXPECT_EQ(get(r.bytes, rc::COMPARISON), 0);
    {
        FinishForm f(r.bytes);
        f.radio = 1;
        f.rate[0] = "101";
        EXPECT_FALSE(f.ok());
        // rate[0] still holds the refused "101": with the condition off the text is not checked,
        // and OK clears all five fields.
        f.on = false;
        ASSERT_TRUE(f.ok());
    }
    for (qv::Field fl : {rc::FINISH_MODE, rc::FINISH_CHOICE, rc::RATE_KIND, rc::THRESHOLD, rc::COMPARISON})
        EXPECT_EQ(get(r.bytes, fl), 0) << fl.name;
}

TEST(SameForm, OnlyTheEntitiesTheTargetCanShare)
{
    _tagRESULTCONDREC r{};
    SameForm stable(3, r.bytes);
    EXPECT_TRUE(stable.enabled(0));
    EXPECT_FALSE(stable.enabled(1));
    EXPECT_FALSE(stable.enabled(2));
    SameForm jockey(2, r.bytes);
    EXPECT_FALSE(jockey.enabled(0));
    EXPECT_TRUE(jockey.enabled(1));
    EXPECT_TRUE(jockey.enabled(2));
    jockey.checked = {false, true, true};
    jockey.ok();
    // Boxes 1 and 2 are the bits 2 and 4, together 6.
    EXPECT_EQ(get(r.bytes, rc::SAME), 6);
    EXPECT_EQ(SameForm(2, r.bytes).checked, (std::array<bool, 3>{false, true, true}));
}

// The sub-dialogs write the record themselves: a later Cancel of the results
// dialog (its OK never called) keeps what they wrote.
TEST(ResultForm, SubDialogChangesSurviveACancel)
{
    _tagRESULTCONDREC r{};
    ResultForm f(sources(), 0, nullptr, r.bytes);
    // The results form was opened before this and goes on living, so it must not write back the
    // finish and same values it found at opening.
    FinishForm finish(f.record());
    finish.on = true;
    finish.choice = 1;
    ASSERT_TRUE(finish.ok());
    SameForm same(0, f.record());
    same.checked[0] = true;
    same.ok();
    // Both values are in the record before the results form's OK has run at all.
    EXPECT_EQ(get(r.bytes, rc::FINISH_MODE), 1);
    EXPECT_EQ(get(r.bytes, rc::SAME), 1);
    // And the results dialog's OK leaves them.
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(get(r.bytes, rc::FINISH_CHOICE), 2);
    EXPECT_EQ(get(r.bytes, rc::SAME), 1);
}

} // namespace
