// The race-totals window as a person uses it: a date search of a generated
// season through the search dialog, the race totals (Ctrl+A) from its result
// window and from the command box, the header's conditions and payout
// table, a statistics tab and its header sort, a race-list click that opens
// the race, printing, the result window closed first, and the refusal of
// a search of too many races. Run under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/page_view.h"
#include "qvdesk/race_total_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvdesk/view_tab.h"
#include "platform/tests/pdf_readback.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "qvutil/qvutil.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// The labels are written as CP932 bytes to keep the source ASCII. The window's texts are compared
// with them directly, and text read back from a PDF needs cp932_to_utf8 first.
const std::string kCaption = "\x83\x8c\x81\x5b\x83\x58\x8f\x57\x8c\x76"; // the window's title
const std::string kLowest = "\x8d\xc5\x92\xe1\x94\x7a\x93\x96";
const std::string kWin = "\x92\x50\x8f\x9f";
const std::string kYen = "\x89\x7e";

// Asks for 10 days of 2 meetings with 6 races, 10 * 2 * 6 = 120 races. The tests read the real
// count from the result window and do not rely on this number.
qv::datagen::DeskRootOptions season()
{
    qv::datagen::DeskRootOptions o;
    o.real_days = false;
    o.season_days = 10;
    o.meetings_per_day = 2;
    o.races_per_meeting = 6;
    return o;
}

// A race search that says it holds more races than it found.
class CountedSearch : public ZSearchDetailRace {
public:
    CountedSearch(ZHorseDB *db, int count) : ZSearchDetailRace(db), count_(count) {}
    // Overrides the count alone, so the limit can be reached with the small generated season;
    // search() still returns the races it finds.
    int getracecount() override { return count_; }

private:
    int count_;
};

class RaceTotalWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        // Messages are recorded and answered with false at once, since a real box would wait for a
        // person and block the test.
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &caption, bool) {
            messages.push_back(text);
            captions.push_back(caption);
            return false;
        });
    }
    // The hook holds this fixture's address, so it must be gone before the fixture is destroyed.
    void TearDown() override { set_desk_message_box(nullptr); }

    // The season's date search through the dialog's button: its race
    // result window.
    CFindFrame *search()
    {
        // The dialog lives just for this call. The click is followed by settle() so that the
        // search can open its window before the list of windows is read; null comes back when
        // there is none, and the callers assert on that.
        CSearchDlg d(&desk.main(), 4, 4, 0);
        EXPECT_TRUE(d.Init());
        d.show();
        QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
        DeskFixture::settle();
        d.close();
        std::vector<CQvFrame *> w = desk.windows(kKindFindRace);
        return w.empty() ? nullptr : dynamic_cast<CFindFrame *>(w.back());
    }

    // Null when no totals window is open, which the refusal test uses as its proof.
    CRaceTotalFrame *totals_window()
    {
        std::vector<CQvFrame *> w = desk.windows(kKindRaceTotal);
        return w.empty() ? nullptr : dynamic_cast<CRaceTotalFrame *>(w.back());
    }

    static std::vector<std::string> header_texts(CRaceTotalFrame &w)
    {
        return qv::test::page_texts(w.header()->slot(0).page());
    }

    // Compares whole texts, so an amount such as 10 does not match inside 110.
    static bool has(const std::vector<std::string> &texts, const std::string &t)
    {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

    DeskFixture desk{season()};
    // Filled together by the message hook: captions[i] belongs to messages[i].
    std::vector<std::string> messages, captions;
};

TEST_F(RaceTotalWindow, FromASearchResultWithItsPayoutsStatisticsAndARaceClick)
{
    CFindFrame *result = search();
    ASSERT_NE(result, nullptr);
    const int n = result->m_nResultCount;
    ASSERT_GT(n, 2);
    // The result of a race search allows the race totals but not the record totals, and once the
    // totals window is the active one the race totals are disabled as well.
    EXPECT_TRUE(desk.enabled(kCmdRaceTotals));
    EXPECT_FALSE(desk.enabled(kCmdRecordTotals)) << "runs only";

    desk.key(Qt::Key_A, Qt::ControlModifier);
    CRaceTotalFrame *w = totals_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(desk.main().active_frame(), w);
    EXPECT_EQ(w->m_strTitle, kCaption);
    EXPECT_EQ(w->m_strKey, "");
    EXPECT_EQ(w->m_nPageKind, 4);
    EXPECT_EQ(w->m_nResultCount, n);
    EXPECT_EQ(w->m_aConditionLines, result->m_aConditionLines);
    EXPECT_FALSE(desk.enabled(kCmdRaceTotals)) << "not from the totals window";
    qobject_cast<QMdiSubWindow *>(w->parentWidget())->showMaximized();
    DeskFixture::settle();

    // The header: the conditions with the hit count, then the payouts.
    ZRaceTotalEx &t = *w->totals();
    const std::vector<std::string> header = header_texts(*w);
    EXPECT_TRUE(has(header, qv::format("%d\x8c\x8f", n))) << "the hit count";
    EXPECT_TRUE(has(header, kWin));
    EXPECT_TRUE(has(header, kLowest));
    ASSERT_GT(t.haito[0][0], 0) << "the season pays its wins";
    // haito[k] holds the number of payouts of type k, then the lowest, highest and average. Types
    // without a payout are passed over, as the header has no amount for them.
    for (int k = 0; k < 7; ++k)
        for (int r = 1; r <= 3; ++r)
            if (t.haito[k][0] > 0) {
                EXPECT_TRUE(has(header, qv::format("%d", t.haito[k][r]) + kYen)) << k << " " << r;
            }
    // The list keeps its own rows, so later code in the window cannot go back to getdata() for a
    // race.
    EXPECT_EQ(t.getdata(), nullptr) << "the race records were listed and freed";
    desk.shot("race_totals_header", w->window());

    // The race list: every race of the result once.
    CRaceTotalView &view = *w->view();
    CZbGrid &list = *view.grid(0);
    ASSERT_EQ(list.GetRowCount(), n + 1);
    EXPECT_EQ(list.GetColCount(), 6);
    EXPECT_EQ(list.GetFixColCount(), 4);
    std::set<std::string> codes;
    // text2 of column 0 is the race code. The sets are compared because the list and the search
    // need not have the same order.
    for (long r = 1; r <= n; ++r)
        codes.insert(list.DisplayCell(r, 0).text2);
    ZSearchDetailRace &races = *result->objects().race();
    std::set<std::string> searched;
    for (int i = 0; i < n; ++i)
        searched.insert(races.result(i)->getcode());
    EXPECT_EQ(codes, searched);

    // The horse-number tab: its counts and rates from the totals, sorted by a rate.
    QTabBar *bar = view.tabs().tabBar();
    ASSERT_EQ(bar->count(), 4);
    EXPECT_EQ(qv::from_qstring(bar->tabText(2)), "\x94\x6e\x94\xd4\x95\xca\x90\xac\x90\xd1");
    desk.click_at(bar, bar->tabRect(2).center());
    EXPECT_EQ(view.current_tab(), 2);
    CZbGrid &numbers = *view.grid(2);
    EXPECT_TRUE(numbers.isVisible());
    EXPECT_FALSE(list.isVisible());
    ASSERT_EQ(numbers.GetRowCount(), 19);
    EXPECT_EQ(numbers.DisplayCell(0, 0).text, "\x94\x6e");
    // This has to come before the click on the title: until the grid is sorted, row a shows horse
    // number a, whose figures are umaban[a - 1]. Column 5 is figure 4, and its key is that figure
    // padded to ten digits.
    for (int a = 1; a <= 18; ++a) {
        EXPECT_EQ(numbers.DisplayCell(a, 1).text, qv::format("%d", t.umaban[a - 1][0])) << a;
        EXPECT_EQ(numbers.DisplayCell(a, 5).text2, qv::format("%010d", t.umaban[a - 1][4])) << a;
    }
    ASSERT_TRUE(desk.click_cell(numbers.viewport(), numbers, 0, 5));
    std::vector<std::string> keys;
    for (long r = 1; r <= 18; ++r)
        keys.push_back(numbers.DisplayCell(r, 5).text2);
    // Keys of equal width sort as text in the same order as the numbers they hold.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "the win rate ascending";
    desk.shot("race_totals_numbers", w->window());

    // Back to the races: the class opens nothing, a race name opens its result.
    desk.click_at(bar, bar->tabRect(0).center());
    const std::size_t before = desk.requests.size();
    ASSERT_TRUE(desk.click_cell(list.viewport(), list, 1, 4));
    EXPECT_EQ(desk.requests.size(), before);
    // The code is read before the click, because the click opens another window. Row 1 is whatever
    // race the list shows first, so the code cannot be a constant.
    const std::string code = list.DisplayCell(1, 3).text2;
    ASSERT_TRUE(desk.click_cell(list.viewport(), list, 1, 3));
    ASSERT_GT(desk.requests.size(), before);
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    EXPECT_EQ(desk.requests.back().text, code);
    EXPECT_NE(desk.window(kKindRace, code), nullptr);
}

TEST_F(RaceTotalWindow, PrintsAfterTheResultWindowIsClosed)
{
    CFindFrame *result = search();
    ASSERT_NE(result, nullptr);
    desk.command(kCmdRaceTotals);
    CRaceTotalFrame *w = totals_window();
    ASSERT_NE(w, nullptr);
    const int n = w->m_nResultCount;
    // Closing the result window takes its search away, so from here on the totals window has to
    // work from what it holds itself.
    qobject_cast<QMdiSubWindow *>(result->parentWidget())->close();
    DeskFixture::settle();
    ASSERT_TRUE(desk.windows(kKindFindRace).empty());

    // Still sorting: the race list by the race number.
    CZbGrid &list = *w->view()->grid(0);
    ASSERT_TRUE(desk.click_cell(list.viewport(), list, 0, 2));
    std::vector<int> numbers;
    // The cells are compared as numbers; as text, "10" would come before "9".
    for (long r = 1; r <= n; ++r)
        numbers.push_back(std::atoi(list.DisplayCell(r, 2).text.c_str()));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

    // Printed: the title, the payout lines and the tab's heading.
    QTabBar *bar = w->view()->tabs().tabBar();
    // The selected tab decides which heading is printed, so it is chosen before the print command.
    desk.click_at(bar, bar->tabRect(3).center());
    const std::string pdf = (desk.root() / "data" / "race_totals.pdf").string();
    // Takes the place of the print dialog: it sends the output to a file, and returning true
    // stands for OK.
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    // The print command goes to the active window, so the clicks above must have left the totals
    // window active.
    ASSERT_EQ(desk.main().active_frame(), w);
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8(kCaption)), std::string::npos) << text.substr(0, 600);
    EXPECT_NE(text.find(qv::cp932_to_utf8(kLowest)), std::string::npos);
    EXPECT_NE(text.find(qv::cp932_to_utf8("[\x90\x6c\x8b\x43\x95\xca\x90\xac\x90\xd1]")), std::string::npos)
        << "the popularity tab's heading";
}

TEST_F(RaceTotalWindow, TheCommandBoxButtonOpensTheTotals)
{
    CFindFrame *result = search();
    ASSERT_NE(result, nullptr);
    desk.command(kCmdCommandBox);
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shown_page(), 190);
    // The button is looked up by page and control number; the cast gives null if the control is
    // missing or is no push button.
    auto *button = dynamic_cast<QPushButton *>(box->control(190, 1076));
    ASSERT_NE(button, nullptr);
    button->click();
    DeskFixture::settle();
    CRaceTotalFrame *w = totals_window();
    ASSERT_NE(w, nullptr);
    // Opening the totals changes the active window, and the box follows it: page 190 belongs to
    // the search result, and 0 means no page.
    EXPECT_EQ(box->shown_page(), 0) << "the totals window has no page";
}

TEST_F(RaceTotalWindow, ASearchOfTooManyRacesIsRefusedWithItsMessage)
{
    CFindFrame *result = search();
    ASSERT_NE(result, nullptr);
    auto counted = std::make_unique<CountedSearch>(&desk.app().m_db, ZRaceTotalEx::kMaxRaces + 1);
    // With the parameters of the window's own search it finds the same races again, so the
    // reported count is what makes the difference.
    counted->addparam(result->objects().race()->getparam(), 1);
    ASSERT_GT(counted->search(), 0);
    // The command takes its search from the result window's objects, so putting this one there
    // makes the next command use it.
    result->objects().put(std::unique_ptr<ZSearchDetailRace>(std::move(counted)));
    desk.command(kCmdRaceTotals);
    EXPECT_EQ(totals_window(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    // The pieces of the literal may end in the middle of a two-byte character; the compiler joins
    // them into one string.
    EXPECT_EQ(messages[0], "\x83\x8c\x81\x5b\x83\x58\x90\x94\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81"
                           "\x42\n\x8c\x9f\x8d\xf5\x8f\xf0\x8c\x8f\x82\xf0\x95\xcf\x8d\x58\x82\xb5\x82\xc4\x83\x8c"
                           "\x81\x5b\x83\x58\x90\x94\x82\xf0\x8c\xb8\x82\xe7\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82"
                           "\xb3\x82\xa2\x81\x42");
    EXPECT_EQ(captions[0], kCaption);

    // One race fewer is totalled.
    auto limit = std::make_unique<CountedSearch>(&desk.app().m_db, ZRaceTotalEx::kMaxRaces);
    // The result window still holds the refused search, so its parameters are read here, before
    // put() replaces it.
    limit->addparam(result->objects().race()->getparam(), 1);
    ASSERT_GT(limit->search(), 0);
    result->objects().put(std::unique_ptr<ZSearchDetailRace>(std::move(limit)));
    desk.command(kCmdRaceTotals);
    EXPECT_NE(totals_window(), nullptr);
    // Still the one message of the refusal: a search of exactly kMaxRaces opens the window without
    // a word.
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
