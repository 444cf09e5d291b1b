// ZTidy: the tidy rows of a hand-made race result and runner, the payout
// rows with a dead heat and a repeated entry, and the English words held to
// the codes the ZUtil texts know.
#include "qvmodel/objects/ZTidy.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

using rm = qv::base::rec::racermrec;
using rh = qv::base::rec::racerhrec;
using qv::test::Rec;

// Turns a cell into text so that one table of strings can check columns of different kinds. The
// index goes straight into the row, so a name passed here must be one that column_index finds in
// the given columns.
std::string text_at(const ZTidyRow &row, std::span<const ZTidyColumn> columns, const char *name)
{
    const ZTidyValue &v = row[static_cast<std::size_t>(ZTidy::column_index(columns, name))];
    switch (v.kind) {
    case ZTidyValue::Null: return "null";
    case ZTidyValue::Integer:
    // A date is held in number like an integer, as year, month and day digits, so 26 April 2026
    // reads as "20260426".
    case ZTidyValue::Date: return std::to_string(v.number);
    // Reals are compared as text at one decimal, which avoids exact floating-point comparison: 58
    // kg reads "58.0".
    case ZTidyValue::Real: return qv::format("%.1f", v.real);
    default: return v.text;
    }
}

// Goes from coded fields to finished cells in one call. The codes come out as words ("0" in GRADE
// gives G1, "1" in USA gives left), and the numbers lose their leading zeros.
TEST(ZTidy, RaceRowDecodesTheCodes)
{
    // The race code reads as place 05, year 2026, month 04, day 26, race 11. The expected meeting
    // 2 and day 4 match KAI and KAISAI, not the 04 and 26 inside the code, which belong to the
    // date.
    Rec<rm> race{{rm::RACECD, "052026042611"},
                 {rm::NE, "2026"},
                 {rm::KAI, "02"},
                 {rm::KAISAI, "04"},
                 {rm::TOKU15, "天皇賞"},
                 {rm::JUKAIS, "173"},
                 {rm::GRADE, "0"},
                 {rm::NSEIGEN, "4"},
                 {rm::JYOKEN1, "00004"},
                 {rm::SHIBADA, "1"},
                 {rm::USA, "1"},
                 {rm::KYORI, "3200"},
                 {rm::TENKI, "0"},
                 {rm::BABA, "1"},
                 {rm::TOSU, "18"},
                 {rm::HASOU, "15:40"}};
    ZTidyRow row;
    ZTidy::race_row(race.as<_tagRACERMREC>(), row);
    auto c = ZTidy::race_columns();
    // The place is taken from venue_name, so this row follows that function's spelling, while the
    // other values are literals. No pace is set in the record above, hence the null at the end.
    const std::pair<const char *, std::string> expected[] = {{"race_code", "052026042611"},
                                                             {"date", "20260426"},
                                                             {"place", std::string(qv::venue_name(5))},
                                                             {"place_code", "5"},
                                                             {"meeting", "2"},
                                                             {"day", "4"},
                                                             {"race_number", "11"},
                                                             {"name", "天皇賞"},
                                                             {"edition", "173"},
                                                             {"grade", "G1"},
                                                             {"surface", "turf"},
                                                             {"distance_m", "3200"},
                                                             {"direction", "left"},
                                                             {"weather", "sunny"},
                                                             {"going", "slightly_heavy"},
                                                             {"runners", "18"},
                                                             {"start_time", "15:40"},
                                                             {"pace", "null"}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(text_at(row, c, name), value) << name;
}

// Two runners go through runner_row: one that finished with nearly all its fields filled, and one
// that never started and must yield nulls rather than zeros.
TEST(ZTidy, RunnerRowNullsWhatTheRecordLacks)
{
    // Several fields are packed. KTIME 3152 is 3 minutes 15.2 seconds, so 180 + 15.2 = 195.2.
    // KINRYO 580 and UKOUH3 345 are in tenths. ZOUGEN "- 4" has a blank between sign and digit and
    // still means -4. TUKA4 43 carries a mark of 40 on top of position 3. ODDS already has its
    // decimal point.
    Rec<rh> finished{{rh::RACECD, "052026042611"}, {rh::NE, "2026"},       {rh::UMABAN, "07"},  {rh::WAKBAN, "4"},
                     {rh::UMACD, "0001234"},       {rh::KBAMEI, "テスト"}, {rh::SEIBET, "2"},   {rh::NENREI, "05"},
                     {rh::KINRYO, "580"},          {rh::BATAI, "480"},     {rh::ZOUGEN, "- 4"}, {rh::CYAKJUN, "02"},
                     {rh::KTIME, "3152"},          {rh::CYAKUS1, "  "},    {rh::CYAKUS2, "2"},  {rh::TUKA4, "43"},
                     {rh::UKOUH3, "345"},          {rh::NINKI, "03"},      {rh::ODDS, "  5.6"}};
    // CYAKFUK 34 is the incident that makes the status scratched. The zeros in CYAKJUN and KTIME
    // mean no value and must become null, not position 0 or 0.0 seconds.
    Rec<rh> scratched{{rh::RACECD, "052026042611"}, {rh::NE, "2026"},    {rh::UMABAN, "08"}, {rh::UMACD, "0001235"},
                      {rh::CYAKFUK, "34"},          {rh::CYAKJUN, "00"}, {rh::KTIME, "0000"}};
    auto c = ZTidy::runner_columns();
    ZTidyRow row;
    ZTidy::runner_row(finished.as<_tagRACERHREC>(), row);
    const std::pair<const char *, std::string> first[] = {{"horse_number", "7"},
                                                          {"bracket", "4"},
                                                          {"sex", "gelding"},
                                                          {"age", "5"},
                                                          {"weight_carried_kg", "58.0"},
                                                          {"body_weight_kg", "480"},
                                                          {"body_weight_change", "-4"},
                                                          {"finish_position", "2"},
                                                          {"status", "finished"},
                                                          {"time_s", "195.2"},
                                                          {"margin", "クビ"},
                                                          {"corner_4", "3"},
                                                          {"corner_1", "null"},
                                                          {"last_3f_s", "34.5"},
                                                          {"popularity", "3"},
                                                          {"win_odds", "5.6"},
                                                          {"incident", "null"}};
    for (const auto &[name, value] : first)
        EXPECT_EQ(text_at(row, c, name), value) << name;
    // The row still holds the first runner's cells, such as position 2 and 195.2 seconds. The
    // nulls below therefore also prove that runner_row overwrites old values when a row is reused.
    ZTidy::runner_row(scratched.as<_tagRACERHREC>(), row);
    const std::pair<const char *, std::string> second[] = {{"finish_position", "null"}, {"status", "scratched"},
                                                           {"incident", "出走取消"},    {"time_s", "null"},
                                                           {"body_weight_kg", "null"},  {"body_weight_change", "null"}};
    for (const auto &[name, value] : second)
        EXPECT_EQ(text_at(row, c, name), value) << name;
}

// Covers payout records that share a bet type: two different win entries are a dead heat and both
// stay, while a place entry that repeats an earlier one is dropped.
TEST(ZTidy, PayoutRowsKeepDeadHeatsAndDropRepeats)
{
    // Win and place entries are two digits of horse and six of amount: 03 000450 is horse 3 paying
    // 450. The quinella splits as 03 07 0001230 004, so pair 3-7, amount 1230, and a last number
    // of 4. The trio adds a third horse before the same seven and three digits. HHAI3 equals HHAI2
    // and is the repeat.
    Rec<rm> race{{rm::RACECD, "052026042611"},  {rm::THAI1, "03000450"},           {rm::THAI2, "07000380"},
                 {rm::HHAI1, "03000150"},       {rm::HHAI2, "07000140"},           {rm::HHAI3, "07000140"},
                 {rm::UHAI1, "03070001230004"}, {rm::TRENHAI1, "0307120012345001"}};
    std::vector<ZTidyRow> rows;
    std::size_t used = 0;
    ZTidy::payout_rows(race.as<_tagRACERMREC>(), rows, &used);
    std::vector<std::string> got;
    // The row count comes from used, not from the size of the vector. Cells 1 to 4 are read by
    // position, so a change in the column order of payout rows has to be followed here. A null in
    // cell 4 prints as "-", as the win and place rows expect.
    for (std::size_t i = 0; i < used; ++i)
        got.push_back(rows[i][1].text + " " + rows[i][2].text + " " + std::to_string(rows[i][3].number) + " " +
                      (rows[i][4].kind == ZTidyValue::Null ? "-" : std::to_string(rows[i][4].number)));
    const std::vector<std::string> expected = {"win 3 450 -",   "win 7 380 -",         "place 3 150 -",
                                               "place 7 140 -", "quinella 3-7 1230 4", "trio 3-7-12 12345 1"};
    // Comparing whole vectors checks the order and the number of rows as well as their contents.
    EXPECT_EQ(got, expected);
}

TEST(ZTidy, EnglishWordsFollowTheSystemTexts)
{
    // Each English word stands for a code the system's own text names, and
    // a code it does not name gets no word.
    struct Case {
        const char *name;
        std::string (*word)(char);
        std::string (*text)(char);
    };
    // These five take a single code and so fit one table; surface needs two codes and is checked
    // on its own below.
    const Case cases[] = {
        {"going", &ZTidy::going, &ZUtil::getbaba},       {"weather", &ZTidy::weather, &ZUtil::gettenki},
        {"direction", &ZTidy::direction, &ZUtil::getlr}, {"pace", &ZTidy::pace, &ZUtil::getpace},
        {"sex", &ZTidy::sex, &ZUtil::getseibetu},
    };
    // Compares just whether both texts are empty, over the 59 characters from blank to Z. A code
    // added to a ZUtil text but not to its English word, or the reverse, fails here: getbaba has
    // no text for '4', so going must return an empty word for it too.
    for (const Case &k : cases)
        for (char code = ' '; code <= 'Z'; ++code)
            EXPECT_EQ(k.word(code).empty(), k.text(code).empty()) << k.name << " code " << code;
    EXPECT_EQ(ZTidy::surface('1', '3'), "turf");
    EXPECT_EQ(ZTidy::surface('0', '3'), "dirt");
    // A second code of '0' overrides the turf code '1', as ZUtil::getsibada does for jump races.
    EXPECT_EQ(ZTidy::surface('1', '0'), "jump");
}

} // namespace
