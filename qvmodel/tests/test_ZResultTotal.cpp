// The result totals: what a run reads of its record, the row each fixed
// category counts a run in, the grouped categories with their names, codes
// and order, rates, the filter, cancellation through the progress callback,
// and the runs handed out as runners. The runs come from a runner search of
// hand-made runner records.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/totals/ZResultTotal.h"
#include "qvmodel/search/ZSearchRaceHorse.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using rh = qv::base::rec::racerhrec;
using RunRec = qv::test::Rec<rh>;
using Changes = std::vector<std::pair<qv::Field, std::string>>;

// A placed run of 2002 at 東京, turf 1600 m, with every field set.
RunRec run(const Changes &changes = {})
{
    // The record holds text fields, numbers included, so a test can give blanks where a value is
    // missing. Most cases below rely on these defaults for what they do not change.
    RunRec r{{rh::RACECD, "042002060101"},
             {rh::NE, "2002"},
             {rh::KAI, "03"},
             {rh::KAISAI, "01"},
             {rh::GRADE, " "},
             {rh::NSEIGEN, "3"},
             {rh::JYOKEN1, "05000"},
             {rh::SHIBADA, "1"},
             {rh::UTISOTO, "1"},
             {rh::KYORI, "1600"},
             {rh::TOSU, "16"},
             {rh::PACE, "1"},
             {rh::BABA, "0"},
             {rh::WAKBAN, "3"},
             {rh::UMABAN, "05"},
             {rh::UMACD, "0000001"},
             {rh::KBAMEI, "アオイ"},
             {rh::SEIBET, "0"},
             {rh::NENREI, "03"},
             {rh::KINRYO, "550"},
             {rh::BATAI, "480"},
             {rh::ZOUGEN, "+02"},
             {rh::BKISYCD, "00001"},
             {rh::BKISYU, "騎手一"},
             {rh::BKYUSCD, "01001"},
             {rh::BKYUSYA, "厩舎一"},
             {rh::KYSYOZOK, "00"},
             {rh::RTMKMM, "1"},
             {rh::NINKI, "02"},
             {rh::ODDS, "00045"},
             {rh::CYAKJUN, "01"},
             {rh::CYAKFUK, "  "},
             {rh::TUKA1, "01"},
             {rh::TUKA2, "01"},
             {rh::TUKA3, "01"},
             {rh::TUKA4, "01"},
             {rh::SYUBOCD, "1000001"},
             {rh::FNAME, "父一"},
             {rh::MFCODE, "2000001"},
             {rh::MFNAME, "母父一"}};
    // The changes are written over the defaults, so a field named twice in a list ends with its
    // last value.
    for (const auto &c : changes)
        r.set(c.first, c.second);
    return r;
}

ZResultTotalRaceHorse entry(const RunRec &r)
{
    ZResultTotalRaceHorse e;
    // The entry keeps a pointer to the record it was set from. An entry made from a temporary run
    // is therefore good only for its other fields; the test that reads record keeps its own run
    // alive.
    e.set(r.as<_tagRACERHREC>());
    return e;
}

TEST(ResultTotalRun, WhatARunReadsOfItsRecord)
{
    RunRec r = run();
    ZResultTotalRaceHorse e = entry(r);
    EXPECT_EQ(e.horsename, "アオイ");
    EXPECT_EQ(e.jockeyname, "騎手一");
    EXPECT_EQ(e.stablename, "厩舎一");
    EXPECT_EQ(e.shozoku, "(栗)");
    EXPECT_EQ(e.odds, 45);
    // Year, meeting number and day as one number: 2002, 03 and 01 give 20020301. Comparing two
    // keys compares the meetings in time.
    EXPECT_EQ(e.kaisaikey, 20020301);
    EXPECT_EQ(e.batai, 480);
    EXPECT_EQ(e.zougen, 2);
    EXPECT_EQ(e.kinryo, 550);
    EXPECT_EQ(e.kyori, 1600);
    EXPECT_EQ(e.ninki, 2);
    EXPECT_EQ(e.chakujun, 1);
    EXPECT_EQ(e.cyakfuk, 0);
    // The condition 05000 with a blank grade; the table in ClassFromTheConditionAndTheGrade shows
    // its neighbours.
    EXPECT_EQ(e.raceclass, 6);
    // The surface is renumbered: a stored 1 is turf and becomes 0, a stored 0 is dirt and becomes
    // 1, and a jump race is 2.
    EXPECT_EQ(e.sibada, 0);
    EXPECT_EQ(e.utisoto, '1');
    EXPECT_EQ(e.tosu, 16);
    EXPECT_EQ(e.kyakushitsu, 1);
    EXPECT_EQ(e.waku, 3);
    EXPECT_EQ(e.umaban, 5);
    EXPECT_EQ(e.age, 4) << "2002: the age counted as before 2001";
    EXPECT_EQ(e.pace, 1);
    EXPECT_EQ(e.baba, 0);
    EXPECT_FALSE(e.filtered);
    EXPECT_STREQ(e.racecode, "042002060101");
    EXPECT_STREQ(e.horsecode, "0000001");
    EXPECT_STREQ(e.jockeycode, "00001");
    EXPECT_STREQ(e.stablecode, "01001");
    EXPECT_STREQ(e.sirecode, "1000001");
    EXPECT_STREQ(e.bmsirecode, "2000001");
    EXPECT_EQ(e.sirename, "父一");
    EXPECT_EQ(e.bmsirename, "母父一");
    EXPECT_EQ(e.record, r.as<_tagRACERHREC>());

    // Blanks and the other forms.
    ZResultTotalRaceHorse b = entry(run({{rh::ZOUGEN, "   "},
                                         {rh::BABA, " "},
                                         {rh::PACE, " "},
                                         {rh::WAKBAN, " "},
                                         {rh::SEIBET, " "},
                                         {rh::CYAKJUN, "  "},
                                         {rh::CYAKFUK, "34"},
                                         {rh::NE, "2000"},
                                         {rh::NSEIGEN, "0"},
                                         {rh::RTMKMM, " "},
                                         {rh::KYSYOZOK, "  "}}));
    // A blank change of weight becomes 999, so that it differs from a real change of 0. A blank
    // going becomes 255 for the same reason, since 0 is a valid going.
    EXPECT_EQ(b.zougen, 999);
    EXPECT_EQ(b.baba, 255);
    EXPECT_EQ(b.pace, 0);
    EXPECT_EQ(b.waku, 0);
    EXPECT_EQ(b.seibetu, 0);
    EXPECT_EQ(b.chakujun, 0);
    EXPECT_EQ(b.cyakfuk, 34);
    EXPECT_EQ(b.age, 3) << "2000: the age as stored";
    // The stored surface is still turf here: the jump mark in NSEIGEN takes precedence over it.
    EXPECT_EQ(b.sibada, 2) << "a jump race";
    EXPECT_EQ(b.shozoku, "");
    EXPECT_EQ(entry(run({{rh::ZOUGEN, "-14"}})).zougen, -14);
    EXPECT_EQ(entry(run({{rh::SHIBADA, "0"}})).sibada, 1);
    // 2001 already has the year added, as 2002 does, while the run of 2000 above keeps its stored
    // age.
    EXPECT_EQ(entry(run({{rh::NE, "2001"}, {rh::NENREI, "02"}})).age, 3);
    // Without the training centre's mark the place comes from the other code, KYSYOZOK. With both
    // blank, as above, it is empty.
    EXPECT_EQ(entry(run({{rh::KYSYOZOK, "01"}, {rh::RTMKMM, " "}})).shozoku, "(阪神)");

    // Runs order by horse code, then by meeting.
    EXPECT_LT(entry(run({{rh::KAI, "02"}})), entry(run()));
    EXPECT_LT(entry(run({{rh::UMACD, "0000002"}, {rh::KAI, "01"}})), entry(run({{rh::UMACD, "0000003"}})));
    // The horse number takes no part in the comparison: the same horse at the same meeting is
    // equal.
    EXPECT_EQ(entry(run({{rh::UMABAN, "07"}})), entry(run()));
}

TEST(ResultTotalRun, ClassFromTheConditionAndTheGrade)
{
    // The grade goes first: 0 and 3 give class 0, 1 and 4 give 1, 2 and 5 give 2, and 6 gives 3,
    // whatever the condition. With a blank grade the condition decides by ranges that include
    // their upper edge: 05000 is class 6 and 05001 is class 5. 255 means no class.
    struct Case {
        const char *jyoken, *grade;
        int raceclass;
    } cases[] = {{"00001", " ", 8},   {"00002", " ", 8}, {"00003", " ", 7},   {"00004", " ", 3}, {"00005", " ", 255},
                 {"00999", " ", 255}, {"01000", " ", 6}, {"05000", " ", 6},   {"05001", " ", 5}, {"09000", " ", 5},
                 {"09001", " ", 4},   {"16000", " ", 4}, {"16001", " ", 255}, {"00004", "0", 0}, {"00004", "3", 0},
                 {"00004", "1", 1},   {"00004", "4", 1}, {"05000", "2", 2},   {"00004", "5", 2}, {"00004", "6", 3}};
    for (const Case &c : cases)
        EXPECT_EQ(entry(run({{rh::JYOKEN1, c.jyoken}, {rh::GRADE, c.grade}})).raceclass, c.raceclass)
            << c.jyoken << " grade " << c.grade;
}

// Totals over runs handed to a runner search.
class Totals : public qv::test::Installation {
protected:
    // The search holds the runs and the total is set from it, so they are created in this order
    // and released in the reverse one.
    std::unique_ptr<ZSearchRaceHorse> search;
    std::unique_ptr<ZResultTotal> total;

    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        search = std::make_unique<ZSearchRaceHorse>(&db);
        total = std::make_unique<ZResultTotal>(&db);
    }
    void TearDown() override
    {
        // The total goes before the search it was set from, and both go before the base fixture
        // ends the installation they were built on.
        total.reset();
        search.reset();
        qv::test::Installation::TearDown();
    }
    void load(const std::vector<RunRec> &runs)
    {
        // The records are copied into one contiguous block, the form in which the search takes
        // them. An empty list gives a block of no records, which TheFixedRows uses.
        qv::Block b = qv::Block::alloc(rh::kSize, static_cast<int>(runs.size()));
        for (std::size_t i = 0; i < runs.size(); ++i)
            std::copy_n(runs[i].bytes().data(), rh::kSize, b.record(static_cast<int>(i)));
        // release() gives up the block, so from here on it belongs to the search and not to b. A
        // failed ASSERT leaves only load() and not the test that called it, and it needs a
        // function returning void.
        ASSERT_GE(search->setzoldata(static_cast<_tagRACERHREC *>(b.release())), 0);
        ASSERT_EQ(total->setcondition(search.get()), 0);
    }
    // The names of the rows of the category last computed.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < total->getresultcount(); ++i)
            out.push_back(total->getresult(i)->name);
        return out;
    }
    // The row the one run counts in ("" for none).
    std::string counted_in(int c)
    {
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_EQ(total->exec(c), 0);
        std::string found;
        // The names of all rows with a count are joined, so a run counted in two rows gives a
        // string that matches neither.
        for (int i = 0; i < total->getresultcount(); ++i)
            if (total->getresult(i)->total > 0)
                found += total->getresult(i)->name;
        return found;
    }
};

TEST_F(Totals, TheCategories)
{
    EXPECT_EQ(total->getcategorycount(), 21);
    std::string title, detail;
    total->getcategoryname(0, title, detail);
    EXPECT_EQ(title, "馬");
    EXPECT_EQ(detail, "競走馬名");
    total->getcategoryname(2, title, detail);
    EXPECT_EQ(detail, "母父馬名");
    total->getcategoryname(20, title, detail);
    EXPECT_EQ(title, "斤量");
    // One past the last category: both strings are emptied and do not keep the names of the call
    // before.
    total->getcategoryname(21, title, detail);
    EXPECT_EQ(title + detail, "");
    std::vector<int> filtered;
    // The loop goes one step beyond the range at each end, where the answer must be false. The
    // categories that remain are the grouped ones, whose number of rows depends on the runs.
    for (int i = -1; i <= 21; ++i)
        if (total->iscountfilter(i))
            filtered.push_back(i);
    EXPECT_EQ(filtered, (std::vector<int>{0, 1, 2, 3, 4, 13, 14}));
}

TEST_F(Totals, TheFixedRows)
{
    // Without runs the fixed categories still have all their rows, which is what lets their names
    // be checked here.
    load({});
    struct Case {
        int category;
        std::size_t rows;
        const char *first, *last;
    } cases[] = {{5, 19, "1番人気", "不明"},
                 {6, 13, "1.0～1.4", "100.0～"},
                 {7, 4, "逃げ", "追込"},
                 {8, 9, "1枠", "不明"},
                 {9, 19, "1番", "不明"},
                 {10, 12, "2歳・牡ｾﾝ", "7歳・牝"},
                 {11, 12, "1月", "12月"},
                 {12, 33, "京都芝", "その他障"},
                 {15, 9, "G1(JG1)", "新馬・未出走"},
                 {16, 3, "Ｈ", "Ｓ"},
                 {17, 12, "芝・良", "障・不良"},
                 {18, 22, "400kg未満", "600kg以上"},
                 {19, 10, "+20kg以上", "増減不明"},
                 {20, 13, "48kg台", "60kg以上"}};
    // The code of a fixed row is its index in three digits, and its kind is 0, as there is no
    // horse, person or sire behind it.
    for (const Case &c : cases) {
        ASSERT_EQ(total->exec(c.category), 0) << c.category;
        std::vector<std::string> n = names();
        ASSERT_EQ(n.size(), c.rows) << c.category;
        EXPECT_EQ(n.front(), c.first) << c.category;
        EXPECT_EQ(n.back(), c.last) << c.category;
        EXPECT_EQ(total->getresult(1)->code, "001");
        EXPECT_EQ(total->getresult(1)->kind, 0);
    }
    // Twenty-two rows: one below 400 kg, twenty of ten kilograms each up to 599 kg, and one from
    // 600 kg.
    ASSERT_EQ(total->exec(18), 0);
    EXPECT_EQ(total->getresult(1)->name, "400kg～409kg");
    EXPECT_EQ(total->getresult(20)->name, "590kg～599kg");
    // Eleven places with three surfaces each make 33 rows, the surface changing fastest. Row 4 is
    // place 1, surface 1: 1 * 3 + 1.
    ASSERT_EQ(total->exec(12), 0);
    EXPECT_EQ(total->getresult(4)->name, "阪神ダ");
    ASSERT_EQ(total->exec(13), 0);
    EXPECT_EQ(total->getresultcount(), 0) << "a grouped category without runs has no rows";
}

TEST_F(Totals, TheRowOfARun)
{
    // Each case changes one run and names its row. The sex and age rows show one year less than
    // the age as counted: a stored 02 of 2002 counts as 3 and goes to the row of 2, and a stored
    // 08 counts as 9 and goes to the last row. Weight bands include their lower edge here, so 400
    // kg is in the second row, while ZRaceTotal has it in its lowest. An unknown frame, number or
    // popularity has a row of its own; unknown odds or going count nowhere.
    struct Case {
        const char *name;
        int category;
        Changes changes;
        const char *row; // "" when counted in none
    } cases[] = {
        {"popularity 2", 5, {}, "2番人気"},
        {"popularity 18", 5, {{rh::NINKI, "18"}}, "18番人気"},
        {"popularity 0", 5, {{rh::NINKI, "00"}}, "不明"},
        {"odds 1.4", 6, {{rh::ODDS, "00014"}}, "1.0～1.4"},
        {"odds 1.5", 6, {{rh::ODDS, "00015"}}, "1.5～1.9"},
        {"odds 4.9", 6, {{rh::ODDS, "00049"}}, "4.0～4.9"},
        {"odds 99.9", 6, {{rh::ODDS, "00999"}}, "50.0～99.9"},
        {"odds 100.0", 6, {{rh::ODDS, "01000"}}, "100.0～"},
        // Odds of 0 are none given; they fell in the first row.
        {"odds none", 6, {{rh::ODDS, "     "}}, ""},
        {"running style 逃げ", 7, {}, "逃げ"},
        {"no running style", 7, {{rh::TUKA1, "00"}, {rh::TUKA2, "00"}, {rh::TUKA3, "00"}, {rh::TUKA4, "00"}}, ""},
        {"frame 8", 8, {{rh::WAKBAN, "8"}}, "8枠"},
        {"frame blank", 8, {{rh::WAKBAN, " "}}, "不明"},
        {"horse number 18", 9, {{rh::UMABAN, "18"}}, "18番"},
        {"horse number 0", 9, {{rh::UMABAN, "00"}}, "不明"},
        {"horse number 19", 9, {{rh::UMABAN, "19"}}, ""},
        {"colt of 3 (2 now)", 10, {{rh::NENREI, "02"}}, "2歳・牡ｾﾝ"},
        {"filly of 3 (2 now)", 10, {{rh::NENREI, "02"}, {rh::SEIBET, "1"}}, "2歳・牝"},
        {"gelding of 4", 10, {{rh::SEIBET, "2"}}, "3歳・牡ｾﾝ"},
        {"filly of 9", 10, {{rh::NENREI, "08"}, {rh::SEIBET, "1"}}, "7歳・牝"},
        {"age 2", 10, {{rh::NENREI, "01"}}, ""},
        {"month 6", 11, {}, "6月"},
        {"京都 turf", 12, {{rh::RACECD, "002002060101"}}, "京都芝"},
        {"函館 dirt", 12, {{rh::RACECD, "092002060101"}, {rh::SHIBADA, "0"}}, "函館ダ"},
        {"another place, jumps", 12, {{rh::RACECD, "122002060101"}, {rh::NSEIGEN, "0"}}, "その他障"},
        {"500万下", 15, {}, "500万下"},
        {"G1", 15, {{rh::GRADE, "0"}}, "G1(JG1)"},
        {"no class", 15, {{rh::JYOKEN1, "00999"}}, ""},
        {"pace Ｍ", 16, {}, "Ｍ"},
        {"pace blank", 16, {{rh::PACE, " "}}, "Ｈ"},
        {"dirt 稍重", 17, {{rh::SHIBADA, "0"}, {rh::BABA, "1"}}, "ダ・稍重"},
        {"going blank", 17, {{rh::BABA, " "}}, ""},
        {"399 kg", 18, {{rh::BATAI, "399"}}, "400kg未満"},
        {"400 kg", 18, {{rh::BATAI, "400"}}, "400kg～409kg"},
        {"599 kg", 18, {{rh::BATAI, "599"}}, "590kg～599kg"},
        {"600 kg", 18, {{rh::BATAI, "600"}}, "600kg以上"},
        // A weight of 0 is none announced; it fell in the first row.
        {"no weight", 18, {{rh::BATAI, "000"}}, ""},
        {"change not announced", 19, {{rh::ZOUGEN, "   "}}, "増減不明"},
        {"change +20", 19, {{rh::ZOUGEN, "+20"}}, "+20kg以上"},
        {"change +15", 19, {{rh::ZOUGEN, "+15"}}, "+15kg～+19kg"},
        {"change +4", 19, {{rh::ZOUGEN, "+04"}}, "+4kg～+9kg"},
        {"change +3", 19, {{rh::ZOUGEN, "+03"}}, "-3kg～+3kg"},
        {"change -3", 19, {{rh::ZOUGEN, "-03"}}, "-3kg～+3kg"},
        {"change -4", 19, {{rh::ZOUGEN, "-04"}}, "-9kg～-4kg"},
        {"change -19", 19, {{rh::ZOUGEN, "-19"}}, "-19kg～-15kg"},
        {"change -20", 19, {{rh::ZOUGEN, "-20"}}, "-20kg以下"},
        {"carried 47.9", 20, {{rh::KINRYO, "479"}}, ""},
        {"carried 48.0", 20, {{rh::KINRYO, "480"}}, "48kg台"},
        {"carried 59.9", 20, {{rh::KINRYO, "599"}}, "59kg台"},
        {"carried 65.0", 20, {{rh::KINRYO, "650"}}, "60kg以上"},
    };
    for (const Case &c : cases) {
        // A new load for every case replaces the runs of the one before, so at most one run is
        // ever counted.
        load({run(c.changes)});
        EXPECT_EQ(counted_in(c.category), c.row) << c.name;
    }
}

TEST_F(Totals, GroupedRowsTheirNamesCodesAndOrder)
{
    // Two horses of one name: two rows, the one with more wins first.
    load({run({{rh::UMACD, "0000002"}, {rh::CYAKJUN, "02"}}), run(),
          run({{rh::UMACD, "0000002"}, {rh::CYAKJUN, "01"}, {rh::KAI, "04"}}),
          run({{rh::UMACD, "0000003"}, {rh::KBAMEI, "イロハ"}, {rh::CYAKJUN, "02"}})});
    ASSERT_EQ(total->exec(0), 0);
    // Four runs of three horse codes. Rows are kept apart by code and not by name, so the two
    // horses called アオイ are not merged.
    ASSERT_EQ(total->getresultcount(), 3);
    const ZResultTotalRec &top = *total->getresult(0);
    EXPECT_EQ(top.name, "アオイ");
    // Both horses of the name have one win; 0000002 comes first because it also has a second
    // place.
    EXPECT_EQ(top.code, "0000002");
    EXPECT_EQ(top.kind, 1);
    EXPECT_EQ(top.chaku1, 1);
    EXPECT_EQ(top.chaku2, 1);
    EXPECT_EQ(top.total, 2);
    // Two runs, a first and a second: 500 for wins and 1000 for the first two places.
    EXPECT_EQ(top.winrate, 500);
    EXPECT_EQ(top.renrate, 1000);
    EXPECT_EQ(total->getresult(1)->code, "0000001");
    EXPECT_EQ(total->getresult(2)->name, "イロハ");

    // The kind tells what the code refers to: 1 a horse, 2 a jockey, 3 a sire, 10 a stable, and 0
    // when the row cannot be looked up. A jockey or stable with a code but no name keeps the code
    // and still gets kind 0. A sire without a code keeps its name, while a dam sire without a code
    // becomes unknown. A distance code is the surface digit and four digits of metres, so a jump
    // over 3000 m is 23000. A course code is place, surface, distance and the character code of
    // the inner or outer mark: 04, 0, 1600 and 49 for the character 1.
    struct Case {
        const char *name;
        int category;
        Changes changes;
        const char *row, *code;
        int kind;
    } cases[] = {
        {"sire", 1, {}, "父一", "1000001", 3},
        {"sire without a code", 1, {{rh::SYUBOCD, "       "}}, "父一", "", 0},
        {"sire without a name", 1, {{rh::FNAME, " "}}, "不明", "", 0},
        {"nothing of the sire", 1, {{rh::SYUBOCD, "       "}, {rh::FNAME, " "}}, "不明", "", 0},
        {"dam sire", 2, {}, "母父一", "2000001", 3},
        {"no dam sire", 2, {{rh::MFCODE, "       "}}, "不明", "", 0},
        {"jockey", 3, {}, "騎手一", "00001", 2},
        {"jockey without a name", 3, {{rh::BKISYU, " "}}, "不明？", "00001", 0},
        {"no jockey", 3, {{rh::BKISYCD, "     "}}, "不明", "", 0},
        {"stable", 4, {}, "(栗)厩舎一", "01001", 10},
        {"stable without a place", 4, {{rh::RTMKMM, " "}, {rh::KYSYOZOK, "  "}}, "厩舎一", "01001", 10},
        {"stable without a trainer", 4, {{rh::BKYUSYA, " "}}, "不明？", "01001", 0},
        {"no stable", 4, {{rh::BKYUSCD, "     "}}, "不明", "", 0},
        {"distance", 13, {}, "芝1600m", "01600", 0},
        {"distance of a jump", 13, {{rh::NSEIGEN, "0"}, {rh::KYORI, "3000"}}, "障3000m", "23000", 0},
        {"course",
         14,
         {},
         "東京芝1600m外",
         "04016004"
         "9",
         0},
        {"course of dirt inside", 14, {{rh::SHIBADA, "0"}, {rh::UTISOTO, "0"}}, "東京ダ1600m内", "041160048", 0},
        {"course of another place",
         14,
         {{rh::RACECD, "302002060101"}, {rh::UTISOTO, " "}},
         "その他芝1600m",
         "990160032",
         0},
    };
    for (const Case &c : cases) {
        load({run(c.changes)});
        ASSERT_EQ(total->exec(c.category), 0) << c.name;
        // One run must give exactly one row, so row 0 is the row meant by the case.
        ASSERT_EQ(total->getresultcount(), 1) << c.name;
        EXPECT_EQ(total->getresult(0)->name, c.row) << c.name;
        EXPECT_EQ(total->getresult(0)->code, c.code) << c.name;
        EXPECT_EQ(total->getresult(0)->kind, c.kind) << c.name;
    }

    // The order: counts of firsts, seconds, thirds, others down, then the
    // name.
    load({run({{rh::KYORI, "1200"}, {rh::CYAKJUN, "05"}}), run({{rh::KYORI, "2400"}, {rh::CYAKJUN, "05"}}),
          run({{rh::KYORI, "1800"}, {rh::CYAKJUN, "03"}}), run({{rh::KYORI, "2000"}, {rh::CYAKJUN, "02"}}),
          run({{rh::KYORI, "1000"}, {rh::CYAKJUN, "02"}}), run({{rh::KYORI, "1000"}, {rh::CYAKJUN, "05"}})});
    // 1000 m and 2000 m each have one second place; 1000 m goes first because it also has an
    // unplaced run. 1200 m and 2400 m have equal counts and fall back on the name.
    ASSERT_EQ(total->exec(13), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"芝1000m", "芝2000m", "芝1800m", "芝1200m", "芝2400m"}));
}

TEST_F(Totals, ScratchedRunsAndRates)
{
    load({run({{rh::CYAKFUK, "34"}, {rh::CYAKJUN, "  "}}), run({{rh::CYAKFUK, "35"}, {rh::CYAKJUN, "  "}})});
    // A grouped category creates a row only for a run that counts, so with both runs left out
    // there are none.
    for (int c : {0, 3, 13, 14}) {
        ASSERT_EQ(total->exec(c), 0);
        EXPECT_EQ(total->getresultcount(), 0) << c;
    }
    // A fixed category keeps its nineteen rows in the same case, all of them with a total of 0.
    ASSERT_EQ(total->exec(5), 0);
    ASSERT_EQ(total->getresultcount(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(total->getresult(i)->total, 0);

    // One first and two others: 333 of each placed rate; a fall without a
    // place is an other.
    load({run(), run({{rh::CYAKJUN, "09"}}), run({{rh::CYAKJUN, "  "}, {rh::CYAKFUK, "31"}}),
          run({{rh::CYAKJUN, "  "}, {rh::CYAKFUK, "34"}})});
    // The default run is first, the ninth place and the fall are others, and the scratched run is
    // not in the total: three runs, not four.
    ASSERT_EQ(total->exec(3), 0);
    ASSERT_EQ(total->getresultcount(), 1);
    const ZResultTotalRec &r = *total->getresult(0);
    EXPECT_EQ(r.chaku1, 1);
    EXPECT_EQ(r.chakugai, 2);
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.winrate, 333);
    EXPECT_EQ(r.renrate, 333);
    EXPECT_EQ(r.fukurate, 333);
    EXPECT_EQ(r.rate2, 0);
    EXPECT_EQ(r.rate3, 0);
    load({run(), run({{rh::CYAKJUN, "01"}}), run({{rh::CYAKJUN, "03"}})});
    ASSERT_EQ(total->exec(3), 0);
    // Two wins in three runs are 666.7 thousandths and round to 667; the one third place gives
    // 333.
    EXPECT_EQ(total->getresult(0)->winrate, 667);
    EXPECT_EQ(total->getresult(0)->rate3, 333);

    // A category out of range changes nothing.
    EXPECT_EQ(total->exec(21), -1);
    // A refused category leaves the rows of the last good call in place, so the count below is
    // still 1.
    EXPECT_EQ(total->exec(-1), -1);
    EXPECT_EQ(total->getresultcount(), 1);
    // The count itself is already out of range. getresult() answers null there, so a caller must
    // check the index or the pointer.
    EXPECT_EQ(total->getresult(1), nullptr);
    EXPECT_EQ(total->getresult(-1), nullptr);
}

// The callback is a plain function without a pointer of the caller's own, so what it records and
// where it stops have to be globals.
std::vector<std::pair<int, std::string>> calls;
// The callback's count starts at 1, so 0 never matches and means no stop.
int stop_at = 0;
int record_call(int current, int all, const char *text)
{
    calls.emplace_back(current, text);
    (void)all;
    // Returning 0 cancels the count; 1 lets it go on.
    return current == stop_at ? 0 : 1;
}

TEST_F(Totals, CancellingACategory)
{
    std::vector<RunRec> runs;
    // Six different horses, all of popularity 1: six groups for the grouped category and a single
    // row for the fixed one.
    for (int i = 0; i < 6; ++i)
        runs.push_back(run({{rh::UMACD, qv::format("%07d", i + 1)}, {rh::NINKI, "01"}}));
    load(runs);
    calls.clear();
    stop_at = 4;
    total->setcallback(record_call);
    // Grouped: no rows.
    EXPECT_EQ(total->exec(0), 1);
    // A cancelled grouped category shows nothing, because a part of the groups would be taken for
    // a full table.
    EXPECT_EQ(total->getresultcount(), 0);
    // The callback comes before each run and once more for the run where it stops, which makes
    // four calls for three counted runs.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::pair<int, std::string>{1, "集計中です"}));
    // Fixed: the counts of runs 1 to 3, with their rates.
    EXPECT_EQ(total->exec(5), 1);
    // exec() returns 1 for a cancelled count, yet a fixed category can be read afterwards, rates
    // included. The fourth run was announced but not counted.
    ASSERT_EQ(total->getresultcount(), 19);
    EXPECT_EQ(total->getresult(0)->chaku1, 3);
    EXPECT_EQ(total->getresult(0)->total, 3);
    EXPECT_EQ(total->getresult(0)->winrate, 1000);
    stop_at = 0;
    EXPECT_EQ(total->exec(5), 0);
    // A full count after a cancelled one starts from zero: six, not three and six.
    EXPECT_EQ(total->getresult(0)->total, 6);
    total->setcallback(nullptr);
}

TEST_F(Totals, TheFilter)
{
    // The six runs differ in the values that the filter looks at, and the last digit of the horse
    // code names the run in the results.
    std::vector<RunRec> runs;
    // Popularity 1 to 6, ages 2 to 12 (as counted), classes, surfaces, odds.
    for (int i = 0; i < 6; ++i)
        runs.push_back(run({{rh::UMACD, qv::format("%07d", i + 1)},
                            {rh::NINKI, qv::format("%02d", i + 1)},
                            {rh::NENREI, qv::format("%02d", 1 + 2 * i)},
                            {rh::ODDS, qv::format("%05d", 10 * (i + 1))},
                            {rh::SHIBADA, i % 2 ? "0" : "1"},
                            {rh::NSEIGEN, i == 5 ? "0" : "3"},
                            {rh::JYOKEN1, i < 3 ? "00003" : "05000"}}));
    load(runs);
    // Ages as counted: 2, 4, 6, 8, 10, 12; odds 1.0 to 6.0; classes 7, 7, 7,
    // 6, 6, 6; surfaces turf, dirt, turf, dirt, turf, jump.
    auto kept = [&](int a, int b, int ages, int c, int d, int classes, int surfaces) {
        // The arguments are the lowest and highest popularity, a bit mask of ages, the lowest and
        // highest odds in tenths, a mask of classes and a mask of surfaces.
        total->setfilter(a, b, ages, c, d, classes, surfaces);
        EXPECT_EQ(total->exec(0), 0);
        std::string horses;
        // Category 0 gives one row per horse, so the rows show which runs passed the filter. The
        // codes have seven digits, and substr(6) takes the last one.
        for (int i = 0; i < total->getresultcount(); ++i)
            horses += total->getresult(i)->code.substr(6);
        // Sorting makes the expected strings independent of the order of the rows.
        std::sort(horses.begin(), horses.end());
        return horses;
    };
    // The values without a limit: 0 and 0 for a range, and masks with every bit set that the test
    // uses.
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 511, 7), "123456");
    EXPECT_EQ(kept(1, 3, -1, 0, 0, 511, 7), "123") << "popularity 1 to 3";
    // Only 0 for both ends means no limit. With a lowest value of 3, a highest of 0 is taken as it
    // stands and no run fits.
    EXPECT_EQ(kept(3, 0, -1, 0, 0, 511, 7), "") << "a max of 0 with a min";
    EXPECT_EQ(kept(0, 0, 1, 0, 0, 511, 7), "1") << "age 3 and below";
    // Bit n stands for age n + 3, so bits 1 and 3 keep ages 4 and 6. The run of age 2 has no bit
    // of its own and passes as well.
    EXPECT_EQ(kept(0, 0, 0b1010, 0, 0, 511, 7), "123") << "ages 4 and 6; below 3 always";
    // Bit 7 is open upwards: it takes age 10 and also 12, and again the run of age 2 passes.
    EXPECT_EQ(kept(0, 0, 0x80, 0, 0, 511, 7), "156") << "ages 10 and above";
    EXPECT_EQ(kept(0, 0, -1, 20, 40, 511, 7), "234") << "odds 2.0 to 4.0";
    // The class bits run against the class numbers: bit 1 is class 7 and bit 2 is class 6.
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 1 << 1, 7), "123") << "未勝利";
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 1 << 2, 7), "456") << "500万下";
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 511, 1), "135") << "turf";
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 511, 6), "246") << "dirt and jumps";
    // Limits are combined: popularity 2 to 5 leaves runs 2, 3, 4 and 5, and of these only 3 and 5
    // ran on turf.
    EXPECT_EQ(kept(2, 5, -1, 0, 0, 511, 1), "35");
    // The marks are set anew by each setfilter(), so a run filtered out earlier comes back.
    EXPECT_EQ(kept(0, 0, -1, 0, 0, 511, 7), "123456") << "the no-limit values clear every mark";
}

TEST_F(Totals, RunsAsRunnersAndAnEmptySearch)
{
    load({run(), run({{rh::UMACD, "0000009"}, {rh::KBAMEI, "ワオン"}})});
    ASSERT_EQ(total->getracecount(), 2);
    ZRaceHorse out(&db);
    total->race(1, out);
    EXPECT_EQ(out.horsename, "ワオン");
    EXPECT_EQ(out.umaban, 5);
    total->race(0, out);
    EXPECT_EQ(out.horsename, "アオイ");
    // The runner is altered between two requests for the same index; race() has to fill it again
    // even though the index has not changed.
    out.horsename = "x";
    total->race(0, out);
    EXPECT_EQ(out.horsename, "アオイ") << "the same run again";
    // Indexes run from 0 to getracecount() - 1. Outside of that the runner keeps what it held, so
    // a caller cannot tell from the runner that nothing was read.
    total->race(2, out);
    total->race(-1, out);
    EXPECT_EQ(out.horsename, "アオイ") << "out of range: unchanged";

    // A runner search with no runs leaves the runs.
    ZSearchRaceHorse empty(&db);
    // The answer is 0 here as well, so success does not mean that new runs were taken over; the
    // count shows that the two old ones remain.
    EXPECT_EQ(total->setcondition(&empty), 0);
    EXPECT_EQ(total->getracecount(), 2);
    // The cast gives the null pointer the type of a runner search, so the call goes to the same
    // form of setcondition() as the ones above.
    EXPECT_EQ(total->setcondition(static_cast<ZSearchRaceHorse *>(nullptr)), 0);
    EXPECT_EQ(total->getracecount(), 2);
}

} // namespace
