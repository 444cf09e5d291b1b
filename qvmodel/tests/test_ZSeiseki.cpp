// Race results: the texts, time records, prizes, payout arrays, laps and
// passing orders of a hand-made result, a result stored without running
// data, a race without a result, the odds, and every real race.
#include "qvmodel/tests/search_fixture.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvmodel/objects/internal.h"

#include "tools/datagen/datagen.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qv::test::insert_row;
using qv::test::lit;
using rm = qv::base::rec::racermrec;

// The code joins place 05, year 2002, month 12, day 08 and race 11, the same parts that runner()
// stores as separate columns. Rows of the different tables belong together by this text alone.
constexpr const char *kRace = "052002120811";

// A passing-order text longer than 99 bytes.
const std::string kLongPassing = "(*5,9)12-3(4,7)" + std::string(90, '-') + "end";

// Stores one finished race over three tables: the result row, its running data and three runners.
// The tests build their ZSeiseki only afterwards, because the constructor reads the tables and the
// object's fields are compared as they stand.
class Results : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        open();
        // The listed columns are laid over those of sample_race(), so expected texts without a
        // source here, such as the race name or the 1600m course, come from that sample. Payout
        // columns are fixed-width digits: THAI1 is horse 05 and 000230 yen, WHAI1 is 35, 000120
        // yen and popularity 02, UHAI1 is 0509, 0001230 yen and popularity 001, TRENHAI1 is
        // 050912, 0012340 yen and popularity 005.
        insert_row("QVSEI1", qv::test::with(qv::test::sample_race(kRace), {{"GRADE", lit("0")},
                                                                           {"JYOHUK2", lit("01")},
                                                                           {"UTISOTO", lit("0")},
                                                                           {"CRECFLG", lit("1")},
                                                                           {"CRKBAMEI", lit("レコードホルダー")},
                                                                           {"KRNEGAHI", "19901111"},
                                                                           {"KRTIME", lit("1322")},
                                                                           {"KRKBAMEI", lit("ジャパンレコード")},
                                                                           {"KRKINRYO", "575"},
                                                                           {"KRKISYU", lit("岡部")},
                                                                           {"KRBASYOCD", lit("04")},
                                                                           {"SHOKIN2", "72000000"},
                                                                           {"SHOKIN6", "0"},
                                                                           {"HUKASYO", "5000000"},
                                                                           {"PACE", lit("1")},
                                                                           {"TENKI", lit("1")},
                                                                           {"BABA", lit("2")},
                                                                           {"THAI1", lit("05000230")},
                                                                           {"HHAI1", lit("05000110")},
                                                                           {"HHAI2", lit("09000150")},
                                                                           {"HHAI3", lit("12000300")},
                                                                           {"WHAI1", lit("3500012002")},
                                                                           {"UHAI1", lit("05090001230001")},
                                                                           {"WDUHAI1", lit("05090000450001")},
                                                                           {"WDUHAI2", lit("05120000980004")},
                                                                           {"UTANHAI1", lit("05090002560001")},
                                                                           {"TRENHAI1", lit("0509120012340005")},
                                                                           {"NEGAHI", "20021208"}}));
        // RTIME holds eight laps of three digits in tenths of a second, 123 being 12.3, which fits
        // 1600m at 200m a lap. KEIKA2 and HSOU2 are left out on purpose of the gap: the tests
        // expect the filled columns to close up.
        insert_row("QVSEI1KEIKA", {{"RACECD", lit(kRace)},
                                   {"AGA8", lit("46.6")},
                                   {"RTIME", lit("123110115118120119117121")},
                                   {"KEIKA1", lit("02" + kLongPassing)},
                                   {"KEIKA3", lit("04 (*5,9)12")},
                                   {"HSOU1", lit("発走良好")},
                                   {"HSOU3", lit("出遅れ")}});
        // Numbers 5, 9 and 12 finish in that order, matching the horses in the payout columns.
        // Popularity 1 for number 5 matters too, since the win payout has no popularity digits of
        // its own.
        runner("0000005", 5, "01", 1);
        runner("0000009", 9, "02", 2);
        runner("0000012", 12, "03", 5);
    }
    // Adds one runner of kRace. The place is a two-digit text, "03" being read back as chakujun 3,
    // while number and popularity go in as plain numbers.
    static void runner(const char *horse, int number, const char *place, int popularity)
    {
        insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                              {"RACECD", lit(kRace)},
                              {"UMACD", lit(horse)},
                              {"NE", "2002"},
                              {"GA", "12"},
                              {"HI", "8"},
                              {"BASYOCD", lit("05")},
                              {"RACE", lit("11")},
                              {"UMABAN", std::to_string(number)},
                              {"CYAKJUN", lit(place)},
                              {"NINKI", std::to_string(popularity)},
                              {"NEGAHI", "20021208"}});
    }
};

TEST_F(Results, TextsOfTheRace)
{
    ZSeiseki s(&db, kRace);
    EXPECT_EQ(s.racecode, kRace);
    EXPECT_EQ(s.getcode(), kRace);
    // The label is built from year, meeting number, place, day of the meeting and race number: the
    // 8 is the eighth day of the fifth meeting, not the day of the month, though both are 8 here.
    EXPECT_EQ(s.label, "2002 5中山8 11R");
    EXPECT_EQ(s.racename, "第47回 有馬記念");
    EXPECT_EQ(s.kaisai, "５回中山８日目11R");
    EXPECT_EQ(s.datetext, "2002年12月 8日");
    EXPECT_EQ(s.conditions, "３歳上オープン(G1) (指定) 定量");
    EXPECT_EQ(s.course, "芝右内Ｂ1600m");
    EXPECT_EQ(s.baba, "重");
    EXPECT_EQ(s.pace, "Ｍ");
    EXPECT_EQ(s.tenki, "曇") << "the weather codes of the code master: 0 晴, 1 曇";
    EXPECT_EQ(s.racedate, 20021208);

    // Slot 0 is filled from the columns starting with CR and slot 1 from those starting with KR.
    // Only the second carries a place, so 04 becomes 東京 while the first stays empty. Weights are
    // stored in tenths: 575 gives 57.5.
    EXPECT_TRUE(s.records[0].exist);
    EXPECT_EQ(s.records[0].label, "レコード");
    EXPECT_EQ(s.records[0].time, "1.32.5");
    EXPECT_EQ(s.records[0].horse, "レコードホルダー");
    EXPECT_EQ(s.records[0].weight, "56.0");
    EXPECT_EQ(s.records[0].jockey, "武豊");
    EXPECT_EQ(s.records[0].date, "1996年12月22日");
    EXPECT_EQ(s.records[0].place, "");
    EXPECT_TRUE(s.records[1].exist);
    EXPECT_EQ(s.records[1].label, "ＪＲＡレコード");
    EXPECT_EQ(s.records[1].weight, "57.5");
    EXPECT_EQ(s.records[1].place, "東京");
    EXPECT_FALSE(s.records[2].exist) << "no race record";

    // Amounts in yen are written in units of 億 and 万, so 72000000 becomes 7200万円. A stored 0 gives
    // an empty text, not "0円", as prizes[5] shows.
    EXPECT_EQ(s.prizes[0], "1億8000万円");
    EXPECT_EQ(s.prizes[1], "7200万円");
    EXPECT_EQ(s.prizes[5], "");
    EXPECT_EQ(s.addedprizes[0], "500万円");
    EXPECT_EQ(s.addedprizes[1], "");
}

TEST_F(Results, LapsAndRunningData)
{
    ZSeiseki s(&db, kRace);
    EXPECT_EQ(s.timelabel, "ラップ");
    EXPECT_EQ(s.timetext, "12.3-11.0-11.5-11.8-12.0-11.9-11.7-12.1");
    // Passing times are running sums of the laps: 12.3 + 11.0 + 11.5 = 34.8 after three, plus 11.8
    // = 46.6 after four, plus 12.0 = 58.6 after five.
    EXPECT_EQ(s.passing[0], "34.8");
    EXPECT_EQ(s.passing[1], "46.6");
    EXPECT_EQ(s.passing[2], "58.6");
    // The closing times add laps from the end: 11.9 + 11.7 + 12.1 = 35.7 for the last three, and
    // 12.0 more gives 47.7 for the last four.
    EXPECT_EQ(s.agari, "4F 47.7 3F 35.7");
    // Texts from HSOU1 and HSOU3 land at indexes 0 and 1, so an index does not tell which column a
    // text came from. The count is asserted first because the entries below depend on it.
    ASSERT_EQ(s.hsoucnt, 2);
    EXPECT_EQ(s.hsou[0], "発走良好");
    EXPECT_EQ(s.hsou[1], "出遅れ");
    ASSERT_EQ(s.keikacnt, 2);
    EXPECT_EQ(s.keikacode[0], "02");
    EXPECT_EQ(s.keika[0], kLongPassing) << "a passing order longer than 99 bytes arrives whole";
    // The first two characters of a KEIKA column are its code and the rest is the text. The blank
    // after "04" is dropped, whereas KEIKA1 has none and still splits correctly. The code is what
    // identifies the entry, as KEIKA3 sits at index 1.
    EXPECT_EQ(s.keikacode[1], "04");
    EXPECT_EQ(s.keika[1], "(*5,9)12");
}

TEST_F(Results, PayoutArraysAndRunners)
{
    ZSeiseki s(&db, kRace);
    EXPECT_EQ(s.tan[0], 5);
    EXPECT_EQ(s.tanpay[0], 230);
    // This 1 comes from the runner row of number 5, as THAI1 ends after the amount.
    EXPECT_EQ(s.tanninki[0], 1) << "the winner's popularity";
    EXPECT_EQ(s.tan[1], 0) << "a combination of 0 ends the list";
    EXPECT_EQ(s.fuku[2], 12);
    EXPECT_EQ(s.fukupay[2], 300);
    EXPECT_EQ(s.fuku[3], 0);
    EXPECT_EQ(s.waku[0], 35);
    EXPECT_EQ(s.wakupay[0], 120);
    EXPECT_EQ(s.wakuninki[0], 2);
    // A combination is one integer with two decimal digits per horse: 5 and 9 give 5 * 100 + 9 =
    // 509, and 5, 9, 12 give 50912. Leading zeros are lost, so it must be split from the right.
    // The bracket pair above uses one digit each, 35 being 3 and 5.
    EXPECT_EQ(s.uma[0], 509);
    EXPECT_EQ(s.umapay[0], 1230);
    EXPECT_EQ(s.umaninki[0], 1);
    EXPECT_EQ(s.wide[1], 512);
    EXPECT_EQ(s.widepay[1], 980);
    EXPECT_EQ(s.wideninki[1], 4);
    EXPECT_EQ(s.wide[2], 0);
    EXPECT_EQ(s.umatan[0], 509);
    EXPECT_EQ(s.umatanpay[0], 2560);
    EXPECT_EQ(s.sanren[0], 50912);
    EXPECT_EQ(s.sanrenpay[0], 12340);
    EXPECT_EQ(s.sanrenninki[0], 5);

    ASSERT_EQ(s.gethorsecount(), 3);
    EXPECT_EQ(s.horse(0)->umaban, 5) << "finishing order";
    EXPECT_EQ(s.horse(2)->chakujun, 3);
    // An index past the end or below zero yields a null pointer and leaves the database error code
    // at 0.
    EXPECT_EQ(s.horse(3), nullptr);
    EXPECT_EQ(s.horse(-1), nullptr);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Results, AResultWithoutRunningDataAndARaceWithoutAResult)
{
    // This row has neither running data nor runners. The race still counts as found, and with no
    // laps stored the label changes from ラップ to 上り１哩 while the time texts stay empty.
    insert_row("QVSEI1", {{"RACECD", lit("052002120801")},
                          {"NE", "2002"},
                          {"RACE", lit("01")},
                          {"KYORI", "1200"},
                          {"SHIBADA", lit("0")},
                          {"NSEIGEN", lit("2")},
                          {"JYOKEN1", lit("00003")}});
    ZSeiseki plain(&db, "052002120801");
    EXPECT_EQ(plain.racecode, "052002120801");
    EXPECT_EQ(plain.timelabel, "上り１哩");
    EXPECT_EQ(plain.timetext, "");
    EXPECT_EQ(plain.passing[0], "");
    EXPECT_EQ(plain.agari, "");
    EXPECT_EQ(plain.keikacnt, 0);
    EXPECT_EQ(plain.racename, "");
    EXPECT_EQ(plain.gethorsecount(), 0);
    EXPECT_EQ(db.geterrorcode(), 0);

    // A race that is not stored gives an empty racecode with error code 0. Callers need both
    // values, since a database failure also empties racecode but sets an error.
    ZSeiseki none(&db, "052002120812");
    EXPECT_EQ(none.racecode, "");
    EXPECT_EQ(none.getcode(), "");
    EXPECT_EQ(none.label, "");
    EXPECT_EQ(none.gethorsecount(), 0);
    EXPECT_EQ(none.odds(), nullptr);
    EXPECT_EQ(db.geterrorcode(), 0);
}

TEST_F(Results, OddsOnDemand)
{
    ZSeiseki s(&db, kRace);
    EXPECT_EQ(s.odds(), nullptr) << "no final odds";
    // The first five digits belong to horse 1 and count tenths, so 00023 reads as 2.3. The dashes
    // fill the column up to 90 characters.
    std::string win = "00023" + std::string(85, '-');
    insert_row("QVKODDS", {{"RACECD", lit(kRace)}, {"MTIME", lit("1530")}, {"TOSU", "3"}, {"TAN", lit(win)}});
    // The object remembers that its first lookup found nothing, so a row added later does not
    // show. Fresh odds need a new ZSeiseki, which is why the test builds a second one.
    EXPECT_EQ(s.odds(), nullptr) << "a first call that found none answers for good";
    ZSeiseki again(&db, kRace);
    ZOdds *odds = again.odds();
    ASSERT_NE(odds, nullptr);
    // Repeated calls hand back the same object, and the test does not delete it.
    EXPECT_EQ(again.odds(), odds);
    EXPECT_EQ(odds->tansho(1), "2.3");
    EXPECT_EQ(odds->desc(), "15:30発表");
}

TEST_F(Results, ADatabaseFailureLeavesTheError)
{
    // The connection is closed before the constructor runs. Construction still completes, and the
    // failure shows only through racecode and the error code kept in db.
    db.term();
    ZSeiseki s(&db, kRace);
    EXPECT_EQ(s.racecode, "");
    EXPECT_EQ(db.geterrorcode(), 1002);
}

// ---- The real races ---------------------------------------------------------------

// The results of every real race day, registered.
class RealResults : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        std::vector<std::filesystem::path> days = qv::datagen::real_race_days();
        // GTEST_SKIP returns from SetUp at once and keeps the test body from running, so machines
        // without the real data skip these tests instead of failing on the count of races.
        if (days.empty())
            GTEST_SKIP() << "no real race days";
        open();
        // For each day the race file, kind 4, is registered before the runner file, kind 8. A
        // failed registration leaves SetUp before the commit, and the test body then does not run.
        // One commit after the loop covers all days.
        for (const std::filesystem::path &day : days)
            for (auto [kind, name] : {std::pair{4, "zol_sei1.qv2"}, std::pair{8, "zol_sei2.qv2"}})
                ASSERT_EQ(QVB_register(kind, (day / name).string().c_str(), nullptr, nullptr), 0) << day;
        QVB_commit(1);
    }
};

TEST_F(RealResults, EveryRealRaceAgreesWithItsRaceRow)
{
    qv::Block races(get_race2cmd_nk("TF=20260101&TT=20261231"));
    // The number is that of the real races dated 2026, so it must change with the data set,
    // together with the count of races with runners below.
    ASSERT_EQ(races.count(), 738);
    int with_runners = 0;
    for (qv::ConstRecord r : qv::Records<const rm>(races)) {
        ZRaceList row(&db, reinterpret_cast<const _tagRACERMREC *>(r.data()), true);
        // Here the result is built from a list row instead of a race code, so both objects
        // describe the same race and their texts can be compared.
        ZSeiseki s(&db, &row);
        ASSERT_EQ(s.racecode, row.getcode());
        // rfind with position 0 tests only the start of the string, so this asks whether kaisai
        // begins with the row's long meeting text.
        EXPECT_EQ(s.kaisai.rfind(row.getlongkaisai(), 0), 0u) << s.racecode;
        EXPECT_EQ(std::to_string(s.tan[0]), row.getw1uno()) << s.racecode;
        EXPECT_EQ(std::to_string(s.tanpay[0]), row.gettan()) << s.racecode;
        EXPECT_EQ(std::to_string(s.umapay[0]), row.getumaren()) << s.racecode;
        EXPECT_EQ(std::to_string(s.sanrenpay[0]), row.getsanren()) << s.racecode;
        EXPECT_NE(s.course, "") << s.racecode;
        if (s.gethorsecount() > 0) {
            ++with_runners;
            EXPECT_EQ(s.horse(0)->chakujun, 1) << s.racecode;
            // Popularity is compared only when the first runner listed is also the first win
            // payout. Otherwise, as a dead heat may cause, the value is compared with itself and
            // passes.
            EXPECT_EQ(s.tanninki[0], s.horse(0)->umaban == s.tan[0] ? s.horse(0)->ninki : s.tanninki[0]) << s.racecode;
        }
    }
    EXPECT_EQ(with_runners, 738);
    EXPECT_EQ(db.geterrorcode(), 0);
}

// The rows of the detailed race search read only the columns they show:
// the same races in the same order, each row with every text of the row of
// the whole record.
TEST_F(RealResults, RowsOfTheColumnsTheyShowGiveTheTextsOfWholeRecords)
{
    for (const char *command :
         {"TF=20260101&TT=20261231", "TF=20260101&TT=20261231&L=1:5:9", "TF=20260101&TT=20261231&A=2&WF=300&WT=900",
          "TF=20260101&TT=20261231&R=13", "TF=20260101&TT=20261231&IF=1000&IT=3000&SF=100&ST=9000"}) {
        qv::Block whole(get_race2cmd_nk(command));
        // Only the columns in kRaceRowFields are read here. If a row begins to show another
        // column, it has to be added to that list, or the texts below will differ.
        qv::Block few(qv::base::races_of_command(command, qv::model::kRaceRowFields));
        ASSERT_TRUE(whole && few) << command;
        ASSERT_EQ(few.count(), whole.count()) << command;
        // Two empty blocks would agree without comparing a single row, so each command has to find
        // some races.
        EXPECT_GT(whole.count(), 0) << command;
        for (int i = 0; i < whole.count(); ++i) {
            for (bool longtexts : {false, true}) {
                // Both records are cast to the same struct, so the block with fewer columns must
                // keep the layout of the whole record. Comparing by the same index also checks the
                // order of the races.
                ZRaceList a(&db, reinterpret_cast<const _tagRACERMREC *>(whole.record(i)), longtexts);
                ZRaceList b(&db, reinterpret_cast<const _tagRACERMREC *>(few.record(i)), longtexts);
                ASSERT_EQ(qv::test::race_row_texts(b), qv::test::race_row_texts(a)) << command;
            }
        }
    }
}

} // namespace
