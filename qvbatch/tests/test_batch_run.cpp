// The batch run on the real races: browsing years, days and courses, applying
// races (the 8-runner rule), the run over the real calculator with every bet
// type and one race applied six times, the plain and detailed texts against
// golden files, the newspaper records, a failing race, and saving.
#include "qvbatch/tests/real_fixture.h"

#include "qvbase/records.h"
#include "qvbatch/batch_model.h"
#include "qvbatch/batch_texts.h"
#include "qvmodel/theory/ZCalcTheory.h"

#include <cstring>

namespace {

using namespace batch_fixture;
using namespace qv::batch;
using rd = qv::base::rec::racedrec;

// The windows as a test sees them: every message, the progress seen.
struct RecordingUi : BatchUi {
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<int> percents;
    std::vector<std::string> texts;
    void message(std::string_view caption, std::string_view text) override
    {
        messages.emplace_back(std::string(caption), std::string(text));
    }
    void show_progress(bool, bool) override {}
    // Both lists grow together, so texts[i] and percents[i] belong to the same call.
    void progress(std::string_view text, int percent) override
    {
        texts.emplace_back(text);
        percents.push_back(percent);
    }
};

using BatchRun = RealBatch;

// The day, course and race of the first race with that many runners.
bool find_race(BatchModel &m, int runners, int &race)
{
    // The search works by changing the model's own selection. On success the model stays on the
    // day and course found, so the index in race is valid for m.races() until the next selection.
    for (int y = 0; y < static_cast<int>(m.years().size()); ++y) {
        m.select_year(y);
        for (int d = 0; d < static_cast<int>(m.days().size()); ++d) {
            m.select_day(d);
            for (int c = 0; c < static_cast<int>(m.courses().size()); ++c) {
                m.select_course(c);
                for (int r = 0; r < static_cast<int>(m.races().size()); ++r)
                    if (m.races()[r].runner_count == runners) {
                        race = r;
                        return true;
                    }
            }
        }
    }
    // Without a match race keeps its old value, and the model is left on the last selection tried.
    return false;
}

TEST_F(BatchRun, BrowsesTheYearsDaysAndCoursesOfTheRaceCards)
{
    BatchModel m(db);
    ASSERT_TRUE(m.open());
    ASSERT_FALSE(m.years().empty());
    EXPECT_EQ(m.years()[0], 2026);
    ASSERT_FALSE(m.days().empty());
    EXPECT_EQ(m.days()[0], "４月25日") << "newest first";
    EXPECT_EQ(m.days().back(), "２月７日");
    ASSERT_FALSE(m.courses().empty());
    ASSERT_FALSE(m.races().empty());
    EXPECT_EQ(m.races()[0].number, " 1");
    EXPECT_EQ(m.theory_names(), (std::vector<std::string>{"連対率と勝率", "勝率だけの理論"}));
    EXPECT_EQ(m.heading().substr(0, 1), " ");
    m.apply({0}, 0, kExacta);
    ASSERT_EQ(m.applied().size(), 1u);
    const AppliedRow &row = m.applied()[0];
    EXPECT_EQ(row.letter, "Ｔ");
    // The nine characters are the year's last two digits, then month and day padded to two places:
    // April 25, 2026 gives "26/ 4/25 " with its closing blank.
    EXPECT_EQ(row.race_text.substr(0, 9), "26/ 4/25 ");
    EXPECT_NE(row.race_text.find(" 1R " + m.races()[0].name), std::string::npos) << row.race_text;
    EXPECT_TRUE(m.enabled(kRunButton));
    EXPECT_TRUE(m.enabled(kDeleteAllButton));
}

// The rule is tried on both sides of its limit: with 8 runners quinella and wide both become
// bracket quinella, and with 9 runners quinella stays as it is.
TEST_F(BatchRun, QuinellaOnEightRunnersIsAppliedAsBracketQuinella)
{
    BatchModel m(db);
    ASSERT_TRUE(m.open());
    int race = -1;
    ASSERT_TRUE(find_race(m, 8, race));
    m.apply({race}, 0, kQuinella);
    m.apply({race}, 0, kWide);
    // This moves the selection to another race; the two rows already applied stay, which the count
    // of three below confirms.
    ASSERT_TRUE(find_race(m, 9, race));
    m.apply({race}, 0, kQuinella);
    ASSERT_EQ(m.applied().size(), 3u);
    EXPECT_EQ(m.applied()[0].letter, "枠");
    EXPECT_EQ(m.applied()[1].letter, "枠");
    EXPECT_EQ(m.applied()[2].letter, "馬");
    // Both bracket rows go in one call, so the 9-runner race is the only row left and takes index
    // 0.
    EXPECT_EQ(m.remove({0, 1}), 0) << "the first row is selected when the first was removed";
    EXPECT_EQ(m.applied().size(), 1u);
    m.remove_all();
    EXPECT_FALSE(m.enabled(kRunButton));
    EXPECT_FALSE(m.enabled(kDeleteButton));
}

TEST_F(BatchRun, EveryBetTypeAndOneRaceSixTimesGiveTheGoldenTexts)
{
    BatchModel m(db);
    ASSERT_TRUE(m.open());
    int n = static_cast<int>(m.races().size());
    ASSERT_GE(n, 12);
    // Theories alternate and bet types go round with the race index, so the rows mix both.
    for (int r = 0; r < n; ++r)
        m.apply({r}, r % 2, r % kBetTypes);
    // Index 10 is race 11, which the loop above has already applied once; five more rows make six
    // for the same race.
    for (int k = 0; k < 5; ++k)
        m.apply({10}, k % 2, (k + 3) % kBetTypes);
    RecordingUi ui;
    ASSERT_TRUE(m.run(ui));
    EXPECT_TRUE(ui.messages.empty());
    int rows = n + 5;
    // The run reports once before the first race and once for each row. With 12 races there are 17
    // rows and so 18 reports.
    ASSERT_EQ(static_cast<int>(ui.percents.size()), 1 + rows);
    // Integer division rounds down: with 17 rows the first step is 100 / 17 = 5.
    EXPECT_EQ(ui.percents[1], 100 / rows) << "the bar moves from the first race on";
    EXPECT_EQ(ui.percents.back(), 100);
    EXPECT_EQ(ui.texts.back(),
              m.applied().back().race_text + "を" + m.applied().back().theory_name + "で予想しています。");
    EXPECT_TRUE(m.enabled(kViewButton));
    EXPECT_TRUE(m.enabled(kPrintButton));
    EXPECT_FALSE(m.enabled(kSendButton)) << "no SMTP server is set";
    // The plain text is compared here, before make_result_string_ex below changes the order of the
    // results.
    expect_golden(m.result_text(), "plain_result.txt");

    // Saving as "result" writes result.txt byte for byte.
    std::string file = (dir / "result").string();
    EXPECT_EQ(m.save(file), "");
    EXPECT_EQ(read_file(dir / "result.txt"), m.result_text());
    EXPECT_FALSE(fs::exists(dir / "result"));

    // The newspaper records were built after the plain text: race 11 of the
    // day fills two records, the second with one line.
    std::vector<QvpaperParam> paper = m.paper_records();
    // Each race fills one record, except race 11, whose six lines need a second one; 12 races
    // therefore give 13 records.
    ASSERT_EQ(static_cast<int>(paper.size()), n + 1);
    int six = 0;
    // The key is the first two characters of a race code, the date 20260425 and race number 11, 12
    // characters in all; the length is given so that only those are read from race_code.
    for (const QvpaperParam &p : paper)
        if (std::string(p.race_code, 12) == std::string(m.results()[0].racecode, 2) + "2026042511")
            six += p.lines;
    EXPECT_EQ(six, 6);

    // The detailed build sorts the results the model holds, and the order stays: the plain text
    // made after it no longer equals its golden file.
    m.make_result_string_ex();
    expect_golden(m.result_text(), "detailed_result.txt");
    m.make_result_string();
    EXPECT_NE(m.result_text(), read_file(fs::path(QV_TEST_DATA_DIR) / "plain_result.txt"))
        << "after a detailed build the plain text follows the sorted order";
}

// A calculator that records the races it is asked for and fails on one.
struct RecordingCalculator : ZCalcTheory {
    // The model creates the calculator through the factory and owns it, so a test has no handle on
    // the object. Static members let it set the failing race and read the calls, but they are
    // shared, so each test clears them.
    static inline std::vector<std::string> asked;
    static inline std::string failing;
    using ZCalcTheory::ZCalcTheory;
    int exec(ZTheory *theory, std::string racecode, int card, int special, tagZCalcInfo *info, bool only) override
    {
        // The race is noted before the failure check, so the failing race is in the list too. A
        // call with unexpected arguments gets a suffix, which makes the comparison with the plain
        // race code fail.
        asked.push_back(racecode + (card == 1 && special == 0 && !info && !only ? "" : " with other arguments"));
        // Any non-zero result counts as a failure for the run; the real calculation is skipped.
        if (racecode == failing)
            return 1;
        return ZCalcTheory::exec(theory, racecode, card, special, info, only);
    }
};

// A good run comes first, so that there is an earlier result text that the failed run must keep.
TEST_F(BatchRun, AFailingRaceStopsTheWholeRun)
{
    BatchModel m(db, [](ZHorseDB *d) { return std::make_unique<RecordingCalculator>(d); });
    ASSERT_TRUE(m.open());
    m.apply({0}, 0, kWin);
    RecordingUi first;
    RecordingCalculator::asked.clear();
    ASSERT_TRUE(m.run(first));
    EXPECT_EQ(RecordingCalculator::asked, std::vector<std::string>{m.race_code(0)});
    std::string before = m.result_text();
    // The applied rows are now races 0, 1 and 2. Race 1 fails, so the calculator is asked for 0
    // and 1 and never for 2.
    m.apply({1, 2}, 1, kTrio);
    RecordingCalculator::failing = m.race_code(1);
    RecordingCalculator::asked.clear();
    RecordingUi ui;
    EXPECT_FALSE(m.run(ui));
    // Cleared at once, before an ASSERT below can leave the test with the failing race still set.
    RecordingCalculator::failing.clear();
    EXPECT_EQ(RecordingCalculator::asked.size(), 2u) << "the run stops at the failing race";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second, "予想に失敗しました。");
    // The results are dropped although the text stays, and viewing, sending and printing are
    // disabled with them.
    EXPECT_TRUE(m.results().empty());
    EXPECT_EQ(m.result_text(), before) << "the last result text is kept";
    EXPECT_FALSE(m.enabled(kViewButton));
    EXPECT_FALSE(m.enabled(kSendButton));
    EXPECT_FALSE(m.enabled(kPrintButton));
    EXPECT_TRUE(m.enabled(kRunButton)) << "the controls come back";
}

TEST_F(BatchRun, AResultFileInAFolderThatCannotBeWrittenLeavesNothing)
{
    BatchModel m(db);
    ASSERT_TRUE(m.open());
    m.apply({0}, 0, kWin);
    RecordingUi ui;
    ASSERT_TRUE(m.run(ui));
    std::string missing = (dir / "no-such-folder" / "result.txt").string();
    // The name already has an extension, so the message carries the path unchanged.
    EXPECT_EQ(m.save(missing), BatchTexts::create_failed(missing));
    fs::path locked = dir / "locked";
    fs::create_directory(locked);
    // Without the write bit the folder can be listed and entered, but no file can be created in
    // it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    std::string inside = (locked / "result").string();
    // Permission bits do not stop root, for whom the save would succeed, so it is tried only as
    // another user.
    if (getuid() != 0) {
        EXPECT_EQ(m.save(inside), BatchTexts::create_failed(inside + ".txt"));
    }
    EXPECT_TRUE(fs::is_empty(locked)) << "no partial file is left behind";
    // The write bit must come back, or the suite's teardown could not remove files from this
    // folder.
    fs::permissions(locked, fs::perms::owner_all);
    // Only a dot in the last path component counts as an extension: the one in "b.c" does not, so
    // ".txt" is added.
    EXPECT_EQ(BatchModel::save_path("a/b.c/result"), "a/b.c/result.txt");
    EXPECT_EQ(BatchModel::save_path("result.log"), "result.log");
}

} // namespace
