// Print jobs on a recording printer with scripted windows: the page
// sequence of one race and of a list, error pages, the busy mark, the
// dialogs, the progress window and its cancel, the page range, the
// orientation and the kept print settings.
#include "qvpaper/tests/paper_fixture.h"

#include "qvpaper/print_settings.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace paper_test;
using qv::paper::PrintSettings;

// Runs the exported print functions against a recording printer and scripted windows, and checks
// what reached either. A test adds races, sets the answers of the windows (confirm, page range,
// cancel points, failures), makes the call and then reads return value, events, pages and window
// texts. The recorder goes on collecting over several calls, so the pages of a second job follow
// those of the first. The library also keeps its print settings and its busy mark between calls,
// which makes the order of calls inside a test matter. The code kMissing is not given any rows.
const std::string kFirst = "052002120810", kMissing = "052002120811", kThird = "052002120812";

// A race of n runners with a name of its own, each runner with a horse and
// one earlier run.
void add_race(const std::string &code, int n, const std::string &name)
{
    add_card(code, n, {{"TOKU15", q(name)}});
    for (int i = 1; i <= n; ++i) {
        // The race number leads the horse code, so runner 1 of race 10 is "1000001" and of race 12
        // "1200001", and two races in one test do not share horses.
        std::string horse = code.substr(10, 2) + qv::format("000%02d", i);
        add_runner(code, i, horse);
        add_horse(horse);
        // The horses share one earlier race, so they get different runner numbers in it.
        add_run("052002111005", horse, {{"UMABAN", std::to_string(i)}});
    }
}

// Joins the codes without separators, the form the list functions expect; with 12 characters a
// code, three races make 36.
std::string codes_of(const std::vector<std::string> &codes)
{
    std::string all;
    for (const std::string &c : codes)
        all += c;
    return all;
}

// Holds the printer and windows of a test in one Job, installed once the database is ready. Pages
// are counted from 0 here, while the printed page numbers start at 1.
class PrintJobTest : public Database {
protected:
    Job job;
    void SetUp() override
    {
        Database::SetUp();
        job.install();
    }
    const Recorded &rec() const { return job.printer.recorded; }
    bool page_has(std::size_t page, const std::string &text) const
    {
        return job.printer.page_text(page).find(text) != std::string::npos;
    }
};

TEST_F(PrintJobTest, AListWithAMissingRacePrintsAnErrorPageInItsPlace)
{
    add_race(kFirst, 3, "一番目特別");
    add_race(kThird, 3, "三番目特別");
    std::string codes = codes_of({kFirst, kMissing, kThird});
    EXPECT_EQ(PrintMulutiPageHorseNews(nullptr, 3, codes.c_str()), 0);
    // Two pages for either race that exists and one for the missing race. The error page uses up
    // number 3, so the third race starts at page 4.
    ASSERT_EQ(job.pages(), 5u);
    EXPECT_TRUE(page_has(0, "一番目特別"));
    EXPECT_TRUE(page_has(0, "１頁"));
    EXPECT_TRUE(page_has(1, "２頁"));
    EXPECT_EQ(rec().pages[2]->texts(),
              (std::vector<std::string>{"出馬表コード<052002120811>の検索に失敗しました。(３頁)"}));
    std::vector<qv::CanvasOp> error = rec().pages[2]->ops_of(qv::OpKind::text);
    EXPECT_EQ(error[0].at, (qv::Point{0, 0}));
    EXPECT_EQ(error[0].font->face, "ＭＳ Ｐ明朝");
    EXPECT_EQ(error[0].font->height, -56) << "7 points at 600 dpi";
    EXPECT_TRUE(page_has(3, "三番目特別"));
    EXPECT_TRUE(page_has(3, "４頁"));
    EXPECT_TRUE(page_has(4, "５頁"));
    EXPECT_EQ(rec().events.front(), "start_document Harunodoc");
    EXPECT_EQ(rec().events.back(), "end_document");
    // Each race announces its search, but the error page has no printing text. The counter in
    // brackets is the race of the list while searching and the page of the race while printing.
    EXPECT_EQ(job.ui.texts,
              (std::vector<std::string>{"データ検索中です。(1/3)", "1頁印刷中です。(1/2)", "2頁印刷中です。(2/2)",
                                        "データ検索中です。(2/3)", "データ検索中です。(3/3)", "4頁印刷中です。(1/2)",
                                        "5頁印刷中です。(2/2)"}));
    EXPECT_EQ(job.ui.owner_states.front(), false) << "the owner is disabled while the job runs";
    EXPECT_EQ(job.ui.owner_states.back(), true);
}

TEST_F(PrintJobTest, ASingleRacePrintsItsTwoPages)
{
    add_race(kFirst, 2, "単独特別");
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    ASSERT_EQ(job.pages(), 2u);
    EXPECT_TRUE(page_has(0, "単独特別"));
    EXPECT_TRUE(page_has(1, "２頁"));
    EXPECT_EQ(job.ui.texts, (std::vector<std::string>{"出馬表データ検索中です。", "出馬表1/2頁印刷中です。",
                                                      "出馬表2/2頁印刷中です。"}));
    EXPECT_TRUE(job.ui.messages.empty());
}

TEST_F(PrintJobTest, ASingleRaceWithoutDataShowsTheMessageAndPrintsNothing)
{
    // Unlike a list, a single race without data fails the call: it returns -1, shows a message and
    // opens no document.
    EXPECT_EQ(PrintHorseNews(nullptr, kMissing.c_str()), -1);
    EXPECT_TRUE(rec().events.empty()) << "no document";
    ASSERT_EQ(job.ui.messages.size(), 1u);
    EXPECT_EQ(job.ui.messages[0].first,
              "ﾃﾞｰﾀが不足しています。\n新聞印刷には以下のﾃﾞｰﾀが必要です。\n　出馬表・予想ｵｯｽﾞ・競走馬（出走全馬分）\n"
              "登録されているﾃﾞｰﾀを確認してください。\n");
    EXPECT_EQ(job.ui.messages[0].second, "ｴﾗｰ");
    // A second call that succeeds proves that the failed one cleared the busy mark.
    add_race(kFirst, 2, "次のレース");
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0) << "the library is not left busy";
}

TEST_F(PrintJobTest, ACallWhileAJobRunsIsRefusedAsBusy)
{
    add_race(kFirst, 2, "一番目特別");
    // 99 is none of the results expected here, so the checks below also prove that the calls
    // inside the hook were made.
    int inner = 99, inner_list = 99;
    // The hook runs when the progress text changes, in the middle of the outer job. Both inner
    // calls get 1, so the single and the list functions share one busy mark, and the outer job
    // still prints its two pages.
    job.ui.on_text = [&](const std::string &text) {
        if (text == "出馬表1/2頁印刷中です。") {
            inner = PrintHorseNews(nullptr, kFirst.c_str());
            inner_list = PrintMulutiPageHorseNewsTate(nullptr, 1, kFirst.c_str());
        }
    };
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(inner_list, 1);
    EXPECT_EQ(job.pages(), 2u);
    EXPECT_EQ(job.ui.dialogs, 1) << "a refused call shows no dialog";
}

TEST_F(PrintJobTest, ACancelledDialogPrintsNothingAndReturnsZero)
{
    add_race(kFirst, 2, "一番目特別");
    job.ui.confirm = false;
    // A cancelled print dialog returns 0, the same as a finished job. SetPrinterInfo does tell the
    // two apart: 0 when cancelled, 1 when confirmed.
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(PrintMulutiPageHorseNewsWY(nullptr, 0, nullptr), 0);
    EXPECT_EQ(SetPrinterInfo(nullptr), 0);
    EXPECT_TRUE(rec().opened.empty());
    unsigned char block[66];
    GetPrintDlg(block);
    EXPECT_EQ(block[8], 0) << "not initialised by a cancelled dialog";
}

TEST_F(PrintJobTest, AProgressWindowThatCannotBeMadeFailsTheCallAndLeavesTheLibraryIdle)
{
    add_race(kFirst, 2, "一番目特別");
    job.ui.progress_fails = true;
    // The dialog has been confirmed by now, but no printer is opened without the progress window.
    // Both calls return -1, and the one after them works, so the busy mark is cleared on this path
    // too.
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), -1);
    EXPECT_EQ(PrintMulutiPageHorseNews(nullptr, 1, kFirst.c_str()), -1);
    EXPECT_TRUE(rec().opened.empty());
    job.ui.progress_fails = false;
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(job.pages(), 2u);
}

TEST_F(PrintJobTest, TheDefaultSettingsAndTheSetupFlag)
{
    add_race(kFirst, 2, "一番目特別");
    unsigned char block[66];
    // Filling the block with another value first proves that GetPrintDlg writes all 66 bytes, even
    // when there are no settings to report.
    std::memset(block, 0xEE, sizeof block);
    GetPrintDlg(block);
    EXPECT_EQ(std::vector<unsigned char>(block, block + 66), std::vector<unsigned char>(66, 0))
        << "nothing before the first dialog";

    EXPECT_EQ(SetPrinterInfo(nullptr), 1);
    ASSERT_EQ(job.ui.dialog_settings.size(), 1u);
    const PrintSettings &first = job.ui.dialog_settings[0];
    // 0x40 is the bit that turns the dialog into a setup dialog. It is added for this call alone,
    // as the flags of the following job show.
    EXPECT_EQ(first.flags, 0x100114u | 0x40u) << "the setup dialog";
    EXPECT_EQ(first.from_page, 1);
    EXPECT_EQ(first.to_page, 2);
    EXPECT_EQ(first.min_page, 1);
    EXPECT_EQ(first.max_page, 2);
    EXPECT_EQ(first.copies, 1);
    EXPECT_EQ(job.ui.setups, 1);

    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(job.ui.dialog_settings[1].flags, 0x100114u) << "a job clears the setup flag";
    EXPECT_EQ(rec().opened[0].resolution, 600);

    GetPrintDlg(block);
    using dlg = qv::paper::printdlg;
    // Reads a little-endian field from its highest byte down: the flag bytes 14 01 10 00 become
    // 0x100114.
    auto word = [&](qv::Field f) {
        std::uint32_t v = 0;
        for (int i = f.width - 1; i >= 0; --i)
            v = v << 8 | block[f.off + i];
        return v;
    };
    EXPECT_EQ(word(dlg::STRUCT_SIZE), 66u);
    EXPECT_EQ(word(dlg::FLAGS), 0x100114u);
    EXPECT_EQ(word(dlg::FROM_PAGE), 1u);
    EXPECT_EQ(word(dlg::TO_PAGE), 2u);
    EXPECT_EQ(word(dlg::COPIES), 1u);
    EXPECT_NE(word(dlg::DEVMODE), 0u);
    EXPECT_EQ(word(dlg::DC), 0u);
}

TEST_F(PrintJobTest, TheVerticalLayoutPrintsLandscapeAfterAPortraitSetup)
{
    add_race(kFirst, 2, "一番目特別");
    EXPECT_EQ(SetPrinterInfo(nullptr), 1);
    EXPECT_EQ(qv::paper::print_settings().orientation, 1);
    // The stored portrait setting is overridden for this job, and the horizontal job after it
    // opens portrait again: the layout decides the orientation, not the last setup.
    EXPECT_EQ(PrintHorseNewsTate(nullptr, kFirst.c_str()), 0);
    ASSERT_EQ(rec().opened.size(), 1u);
    EXPECT_EQ(rec().opened[0].orientation, 2);
    qv::DeviceCaps caps = rec().pages[0]->device_caps();
    EXPECT_GT(caps.width, caps.height);
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(rec().opened[1].orientation, 1);
}

TEST_F(PrintJobTest, APageRangeOfTwoPrintsEveryRacesSecondPageWithItsMatricesAndBets)
{
    // Ten runners, because a field of eight or fewer would have no quinella matrix to look for.
    add_race(kFirst, 10, "一番目特別");
    add_race(kThird, 10, "三番目特別");
    QvpaperParam records[2] = {};
    for (QvpaperParam &r : records) {
        r.lines = 1;
        std::strcpy(r.labels[0], "理論Ａ");
        std::strcpy(r.bet_types[0], "馬連");
        std::strcpy(r.bets[0], "１-２ １-３ ");
    }
    std::memcpy(records[0].race_code, kFirst.c_str(), 12);
    std::memcpy(records[1].race_code, kThird.c_str(), 12);
    // With a range of 2 to 2 the first page of a race is not drawn. The matrices and bet lines
    // that would otherwise stand there have to appear on page two.
    job.ui.from_page = 2;
    job.ui.to_page = 2;
    EXPECT_EQ(PrintMulutiPageHorseNewsWY(nullptr, 2, records), 0);
    ASSERT_EQ(job.pages(), 2u);
    for (std::size_t page = 0; page < 2; ++page) {
        EXPECT_TRUE(page_has(page, "■馬連予想オッズ")) << page;
        EXPECT_TRUE(page_has(page, "■枠連予想オッズ")) << page;
        EXPECT_TRUE(page_has(page, "■買い目情報")) << page;
        EXPECT_TRUE(page_has(page, "R1理論Ａ")) << page;
        EXPECT_TRUE(page_has(page, "■調教情報")) << page;
    }
    // Page numbers count the sheets printed, not the pages of a race, so the second page of the
    // first race is numbered 1.
    EXPECT_TRUE(page_has(0, "１頁"));
    EXPECT_TRUE(page_has(1, "２頁"));
    EXPECT_TRUE(page_has(1, "三番目特別"));

    job.ui.from_page = 1;
    job.ui.to_page = 1;
    EXPECT_EQ(PrintMulutiPageHorseNewsWY(nullptr, 2, records), 0);
    ASSERT_EQ(job.pages(), 4u);
    // The recorder still holds the two pages of the first job, so this job begins at index 2.
    EXPECT_TRUE(page_has(2, "レイティング")) << "page one's captions";
    EXPECT_TRUE(page_has(3, "三番目特別"));
}

TEST_F(PrintJobTest, BetMarksAndTheLineCountOfARecord)
{
    add_race(kFirst, 3, "一番目特別");
    QvpaperParam record = {};
    std::memcpy(record.race_code, kFirst.c_str(), 12);
    record.lines = 2;
    // The first index is the runner and the second the bet line. Runner 1 thus shows "◎○" and then
    // a dash for each of the lines without a mark.
    std::strcpy(record.marks[0][0], "◎");
    std::strcpy(record.marks[0][1], "○");
    // A mark of two blanks is drawn as a dash, just like an empty one.
    std::strcpy(record.marks[1][0], "  ");
    std::strcpy(record.marks[1][1], "▲");
    EXPECT_EQ(PrintMulutiPageHorseNewsWY(nullptr, 1, &record), 0);
    std::vector<std::string> texts = rec().pages.at(0)->texts();
    auto has = [&](const char *t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("◎○－－－"));
    EXPECT_TRUE(has("－▲－－－"));
    EXPECT_TRUE(has("－－－－－")) << "a runner without marks";

    // A line count above 5 reads five lines and no further.
    record.lines = 200;
    for (int k = 0; k < 5; ++k)
        std::strcpy(record.marks[2][k], "△");
    EXPECT_EQ(PrintMulutiPageHorseNewsWY(nullptr, 1, &record), 0);
    texts = rec().pages.at(2)->texts();
    EXPECT_TRUE(has("△△△△△"));
}

TEST_F(PrintJobTest, CancelStopsAfterEachStepOfPageOne)
{
    add_race(kFirst, 2, "一番目特別");
    add_race(kThird, 2, "三番目特別");
    std::string codes = codes_of({kFirst, kThird});
    // Pumps: 1 the search text, 2 the page text, 3 after the captions, 4
    // after the blocks, 5 after the rules and the frame.
    struct Case {
        int pump;
        bool header, frame;
    };
    // Pumps 1 and 3 leave the same page: the captions are drawn even if the cancel came during the
    // search, but the header is not. One pump later the header is there, and at 5 the frame as
    // well.
    const Case cases[] = {{1, false, false}, {3, false, false}, {4, true, false}, {5, true, true}};
    for (const Case &c : cases) {
        // The cases share one job, so the record and the pump count start afresh; otherwise the
        // page count and the cancel point would be off.
        job.printer.recorded = Recorded{};
        job.ui.pumps = 0;
        job.ui.cancel_at_pump = c.pump;
        EXPECT_EQ(PrintMulutiPageHorseNews(nullptr, 2, codes.c_str()), 0);
        ASSERT_EQ(job.pages(), 1u) << c.pump;
        EXPECT_TRUE(page_has(0, "レイティング")) << c.pump << ": the captions always";
        EXPECT_EQ(page_has(0, "１頁"), c.header) << c.pump;
        // The frame is recognised by number: more than 20 lines on the page, since a few may
        // already be there without it.
        bool frame =
            !rec().pages[0]->ops_of(qv::OpKind::line).empty() && rec().pages[0]->ops_of(qv::OpKind::line).size() > 20;
        EXPECT_EQ(frame, c.frame) << c.pump;
        // The page is aborted instead of ended and the document is closed after it. There is no
        // second start_page, so the second race is not begun.
        EXPECT_EQ(rec().events,
                  (std::vector<std::string>{"start_document Harunodoc", "start_page", "abort", "end_document"}))
            << c.pump;
    }
}

TEST_F(PrintJobTest, ACancelOnPageTwoFailsTheEndOfThePage)
{
    add_race(kFirst, 2, "一番目特別");
    add_race(kThird, 2, "三番目特別");
    std::string codes = codes_of({kFirst, kThird});
    // Page one looks for a cancel between its steps, but page two does not: it is completed, and
    // the cancel takes effect where the page would have ended.
    job.ui.cancel_at = "2頁印刷中です。(2/2)";
    EXPECT_EQ(PrintMulutiPageHorseNews(nullptr, 2, codes.c_str()), 0);
    ASSERT_EQ(job.pages(), 2u);
    EXPECT_TRUE(page_has(1, "■調教情報")) << "page two is drawn whole";
    EXPECT_EQ(rec().events, (std::vector<std::string>{"start_document Harunodoc", "start_page", "end_page",
                                                      "start_page", "abort", "end_document"}));
}

TEST_F(PrintJobTest, APageThatCannotBeEndedStopsTheJob)
{
    add_race(kFirst, 2, "一番目特別");
    add_race(kThird, 2, "三番目特別");
    std::string codes = codes_of({kFirst, kThird});
    // The second page is drawn but cannot be ended, so the next race is not started. The document
    // is still closed, and the call returns 0.
    job.printer.recorded.fail_end_page_at = 2;
    EXPECT_EQ(PrintMulutiPageHorseNews(nullptr, 2, codes.c_str()), 0);
    EXPECT_EQ(job.pages(), 2u);
    EXPECT_EQ(rec().events.back(), "end_document");
}

TEST_F(PrintJobTest, SetPrintDlgTakesOnlyAValidBlock)
{
    // A block of zeros does not carry the size 66 and is refused, as is a null pointer.
    unsigned char zero[66] = {};
    EXPECT_EQ(SetPrintDlg(zero), 0);
    EXPECT_EQ(SetPrintDlg(nullptr), 0);
    EXPECT_EQ(SetPrinterInfo(nullptr), 1);
    unsigned char block[66];
    GetPrintDlg(block);
    // A copy of the settings, so that the comparison after the refused call is made with the
    // earlier state.
    PrintSettings before = qv::paper::print_settings();
    EXPECT_EQ(SetPrintDlg(zero), 0);
    EXPECT_EQ(qv::paper::print_settings().flags, before.flags);

    using dlg = qv::paper::printdlg;
    // Copies the valid block and overwrites one field in little-endian order. Each case then
    // differs from an accepted block in a single field, which must be the cause of the refusal.
    auto with = [&](qv::Field f, std::uint32_t v) {
        std::vector<unsigned char> b(block, block + 66);
        for (int i = 0; i < f.width; ++i, v >>= 8)
            b[static_cast<std::size_t>(f.off + i)] = static_cast<unsigned char>(v & 0xFF);
        return b;
    };
    struct Case {
        const char *name;
        qv::Field field;
        std::uint32_t value;
        int result;
    };
    // The accepted case has to stay last: it changes the stored range to 2 to 2, which the checks
    // after the loop and the final job rely on.
    const Case cases[] = {
        {"a print hook", dlg::PRINT_HOOK, 0x401000, 0},        {"a template handle", dlg::PRINT_TEMPLATE, 7, 0},
        {"a foreign device mode", dlg::DEVMODE, 0x1234, 0},    {"a device context", dlg::DC, 0x88, 0},
        {"hook flags", dlg::FLAGS, 0x100114 | 0x1000, 0},      {"a wrong size", dlg::STRUCT_SIZE, 120, 0},
        {"pages past the two of a race", dlg::MAX_PAGE, 3, 0}, {"no copies", dlg::COPIES, 0, 0},
        {"second pages only", dlg::FROM_PAGE, 2, 1},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> b = with(c.field, c.value);
        EXPECT_EQ(SetPrintDlg(b.data()), c.result) << c.name;
    }
    EXPECT_EQ(qv::paper::print_settings().from_page, 2);
    add_race(kFirst, 2, "一番目特別");
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(job.pages(), 1u) << "the stored range applies";
}

TEST_F(PrintJobTest, BeforeTheFirstDialogAStoredBlockGivesWayToTheDefaults)
{
    // Built by hand because no dialog has been shown that could supply a block. Bytes 20 to 22
    // hold the flags 0x100114, lowest byte first; the page range, its limits and the copies follow
    // as two-byte fields.
    unsigned char block[66] = {};
    block[0] = 66;
    block[20] = 0x14;
    block[21] = 0x01;
    block[22] = 0x10;
    block[24] = 2; // from page 2
    block[26] = 2;
    block[28] = 1;
    block[30] = 2;
    block[32] = 1;
    // The block is accepted and can be read back, but the first dialog still starts from the
    // defaults, so the job prints both pages.
    EXPECT_EQ(SetPrintDlg(block), 1);
    unsigned char back[66];
    GetPrintDlg(back);
    EXPECT_EQ(back[24], 2);
    add_race(kFirst, 2, "一番目特別");
    EXPECT_EQ(PrintHorseNews(nullptr, kFirst.c_str()), 0);
    EXPECT_EQ(job.ui.dialog_settings[0].from_page, 1);
    EXPECT_EQ(job.pages(), 2u);
}

TEST(HostSettings, SettersReturnTheValueAndGettersKeepIt)
{
    // The settings are global to the library and this test has no fixture, so it resets them
    // itself, here and again at the end.
    qv::paper::reset_state();
    EXPECT_EQ(get_race_interval(), 60);
    EXPECT_EQ(get_color_mode(), 0);
    EXPECT_EQ(get_bmargin(), 0);
    // The values differ from the defaults, so a setter that returned the old value would be
    // noticed.
    EXPECT_EQ(set_race_interval(30), 30);
    EXPECT_EQ(set_color_mode(1), 1);
    EXPECT_EQ(set_bmargin(10), 10);
    EXPECT_EQ(get_race_interval(), 30);
    EXPECT_EQ(get_color_mode(), 1);
    EXPECT_EQ(get_bmargin(), 10);
    qv::paper::reset_state();
    EXPECT_EQ(get_race_interval(), 60);
}

} // namespace
