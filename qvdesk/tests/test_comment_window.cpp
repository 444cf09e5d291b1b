// The comment search as a person uses it: Ctrl+F, the dialog filled and
// searched, the window of the first batch, the next search (32855) from the
// window's menu and from the command box up to the end, the print, a race
// link, and the searches that open nothing. Run under Xvfb and offscreen; pictures comment_search.png and
// comment_window.png. ASCII only (Qt).
#include "qvdesk/comment_frame.h"
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvdesk/tests/page_walk.h"
#include "qvdesk/view_tab.h"
#include "qvbase/records.h"
#include "platform/tests/pdf_readback.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qv::desk;
using comment::CommentTexts;
using qv::test::DeskFixture;
using qv::test::exec;
using qv::test::on_modal;

namespace {

// A season of 120 races, so that a word put into 107 comments fills a
// batch of 100 and one of 7.
qv::test::DeskRootOptions season()
{
    qv::test::DeskRootOptions o;
    o.season_days = 10;
    o.races_per_meeting = 12;
    o.real_days = false;
    return o;
}

// "%d" followed by the counter word of the header.
std::string count_text(int n) { return std::to_string(n) + "\x8c\x8f"; }

std::vector<std::string> header_texts(CCommentFrame &w) { return qv::test::page_texts(w.header()->slot(0).page()); }

bool has(const std::vector<std::string> &texts, const std::string &t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The race links of the hit page: one a hit.
int race_links(CCommentFrame &w)
{
    int n = 0;
    for (const auto &link : w.hit_page()->page()->links)
        n += link->info.type == 4;
    return n;
}

class CommentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        ASSERT_TRUE(exec("update QVKKCOM set KKCOM = KKCOM || 'QVMARK' where rowid in "
                         "(select rowid from QVKKCOM order by RACECD, UMACD limit 107)"));
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &, bool) {
            messages.push_back(text);
            return true;
        });
    }
    void TearDown() override { set_desk_message_box(nullptr); }

    // Ctrl+F, then fn on the dialog while it runs.
    template <class F> void search(F fn)
    {
        bool seen = false;
        on_modal<CCommentSearchDlg>([&](CCommentSearchDlg *d) {
            seen = d != nullptr;
            if (d)
                fn(*d);
        });
        desk.key(Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(seen) << "no dialog";
    }
    static void fill(CCommentSearchDlg &d, const char *text, int count, int from, int to)
    {
        static_cast<QLineEdit *>(d.control(1060))->setText(qv::to_qstring(text));
        static_cast<QComboBox *>(d.control(1045))->setCurrentIndex(count);
        static_cast<QDateEdit *>(d.control(1185))->setDate(QDate(from / 10000, from / 100 % 100, from % 100));
        static_cast<QDateEdit *>(d.control(1186))->setDate(QDate(to / 10000, to / 100 % 100, to % 100));
    }
    CCommentFrame *window()
    {
        std::vector<CQvFrame *> w = desk.windows(kKindComment);
        return w.empty() ? nullptr : dynamic_cast<CCommentFrame *>(w.back());
    }
    std::string profile(const char *key)
    {
        char v[2048] = {};
        get_profile_string("Search\\Comment", key, "", v, sizeof v, desk.profile().c_str());
        return v;
    }

    DeskFixture desk{season()};
    std::vector<std::string> messages;
};

TEST_F(CommentWindow, BatchesFromTheMenuAndTheBoxToTheEnd)
{
    // The dates entered the wrong way round: searched and stored swapped.
    search([&](CCommentSearchDlg &d) {
        fill(d, "QVMARK", 3, 20251231, 20250101);
        desk.shot("comment_search", &d);
        static_cast<QPushButton *>(d.control(1))->click();
    });
    EXPECT_TRUE(messages.empty());
    CCommentFrame *w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_strTitle, CommentTexts::title());
    EXPECT_EQ(profile("str"), "QVMARK");
    EXPECT_EQ(profile("kensu"), "3");
    EXPECT_EQ(profile("datefrom"), "20250101");
    EXPECT_EQ(profile("dateto"), "20251231");

    desk.main().mdi()->activeSubWindow()->showMaximized();
    EXPECT_EQ(w->search().hits(), 100);
    EXPECT_TRUE(has(header_texts(*w), count_text(100)));
    EXPECT_EQ(race_links(*w), 100);
    ASSERT_EQ(w->tabs()->count(), 1);
    EXPECT_EQ(qv::from_qstring(w->tabs()->tabText(0)), CommentTexts::tab());
    const QImage picture = desk.shot("comment_window");
    EXPECT_FALSE(picture.isNull());

    // The first hit on the page is the cursor's first.
    const qv::ConstRecord first(w->search().hit(0));
    const std::vector<std::string> lines = qv::test::page_lines(w->hit_page()->page());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              comment::race_heading(w->search().hit(0)) + " " + first.text(qv::base::rec::commentrec::KBAMEI));

    // The next search (32855) from the window's menu: the last 7.
    QMenu *menu = desk.app().extended_menu(menu_of_kind(kKindComment));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction *next = menu->actions().front();
    EXPECT_EQ(qv::from_qstring(next->text()), CommentTexts::next_menu());
    emit menu->aboutToShow();
    EXPECT_TRUE(next->isEnabled());
    next->trigger();
    DeskFixture::settle();
    EXPECT_EQ(w->search().hits(), 7);
    EXPECT_TRUE(has(header_texts(*w), count_text(7)));
    EXPECT_EQ(race_links(*w), 7);
    std::vector<std::string> print;
    w->GetPrintText(print);
    EXPECT_TRUE(std::any_of(print.begin(), print.end(), [](const std::string &l) {
        return l.find("\x8c\x9f\x8d\xf5\x90\x94\x81\x46"
                      "100\x8c\x8f") != std::string::npos;
    })) << "the print shows the batch size";
    const std::string pdf = (desk.root() / "data" / "comments.pdf").string();
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string printed = qv::test::pdf_text(pdf);
    EXPECT_NE(printed.find(qv::cp932_to_utf8("\x8c\x9f\x8d\xf5\x90\x94\x81\x46"
                                             "100\x8c\x8f")),
              std::string::npos)
        << printed.substr(0, 600);
    const qv::ConstRecord shown(w->search().hit(6));
    EXPECT_NE(printed.find(qv::cp932_to_utf8(shown.text(qv::base::rec::commentrec::KBAMEI))), std::string::npos)
        << "the batch shown is printed";

    // The next search from the box: nothing more, the batch stays.
    desk.command(32798);
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shown_page(), 223);
    auto *button = dynamic_cast<QPushButton *>(box->control(223, 1076));
    ASSERT_NE(button, nullptr);
    button->click();
    DeskFixture::settle();
    EXPECT_EQ(messages, (std::vector<std::string>{CommentTexts::at_end()}));
    EXPECT_EQ(w->search().hits(), 7);
    EXPECT_EQ(race_links(*w), 7);
    desk.command(32798);

    // A race heading opens that race's result.
    desk.requests.clear();
    CCommentPageWnd &page = *w->hit_page();
    for (const auto &link : page.page()->links)
        if (link->info.type == 4) {
            page.verticalScrollBar()->setValue(std::max(0, link->rect.top - 10));
            DeskFixture::settle();
            desk.click_at(page.viewport(), QPoint((link->rect.left + link->rect.right) / 2 - page.bar(false).pos,
                                                  (link->rect.top + link->rect.bottom) / 2 - page.bar(true).pos));
            break;
        }
    ASSERT_FALSE(desk.requests.empty());
    EXPECT_EQ(desk.requests.back().message, OpenMessage::Race);
    EXPECT_EQ(desk.requests.back().text, std::string(w->search().hit(0), 12));
}

TEST_F(CommentWindow, SearchesThatOpenNothing)
{
    // No text: the dialog stays open and says so.
    bool open_after = false;
    search([&](CCommentSearchDlg &d) {
        fill(d, "", 0, 20250101, 20251231);
        static_cast<QPushButton *>(d.control(1))->click();
        open_after = d.isVisible();
        static_cast<QPushButton *>(d.control(2))->click();
    });
    EXPECT_TRUE(open_after);
    EXPECT_EQ(messages, (std::vector<std::string>{CommentTexts::no_text()}));
    EXPECT_EQ(profile("str"), "") << "nothing stored";

    // A word found nowhere, and blanks only (a full-width one among them):
    // no window, the zero message, the text stored with half-width blanks.
    for (const char *text : {" \x81\x40 ", "NOWHERE\x81\x40"
                                           "ELSE"}) {
        messages.clear();
        search([&](CCommentSearchDlg &d) {
            fill(d, text, 1, 20250101, 20251231);
            static_cast<QPushButton *>(d.control(1))->click();
        });
        EXPECT_EQ(messages, (std::vector<std::string>{CommentTexts::none_found()})) << text;
        EXPECT_EQ(window(), nullptr) << text;
    }
    EXPECT_EQ(profile("str"), "NOWHERE ELSE");
    EXPECT_EQ(profile("kensu"), "1");

    // The word outside the period finds nothing either.
    messages.clear();
    search([&](CCommentSearchDlg &d) {
        fill(d, "QVMARK", 0, 20240101, 20241231);
        static_cast<QPushButton *>(d.control(1))->click();
    });
    EXPECT_EQ(messages, (std::vector<std::string>{CommentTexts::none_found()}));
    EXPECT_EQ(window(), nullptr);
}

TEST_F(CommentWindow, EachWindowHasItsOwnCursor)
{
    for (int i = 0; i < 2; ++i)
        search([&](CCommentSearchDlg &d) {
            fill(d, "QVMARK", 2, 20250101, 20251231);
            static_cast<QPushButton *>(d.control(1))->click();
        });
    std::vector<CQvFrame *> w = desk.windows(kKindComment);
    ASSERT_EQ(w.size(), 2u);
    auto *a = dynamic_cast<CCommentFrame *>(w[0]), *b = dynamic_cast<CCommentFrame *>(w[1]);
    ASSERT_TRUE(a && b);
    // The second window's batches do not move the first one's.
    desk.main().mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(b->parentWidget()));
    DeskFixture::settle();
    desk.main().run_command(32855);
    DeskFixture::settle();
    EXPECT_EQ(a->search().hits(), 50);
    EXPECT_EQ(b->search().hits(), 50);
    EXPECT_NE(std::string(a->search().hit(0), 47), std::string(b->search().hit(0), 47)) << "b is on its second batch";
    // Closing a window closes its cursor; the other goes on.
    qobject_cast<QMdiSubWindow *>(a->parentWidget())->close();
    DeskFixture::settle();
    EXPECT_EQ(desk.windows(kKindComment).size(), 1u);
    desk.main().run_command(32855);
    DeskFixture::settle();
    EXPECT_EQ(b->search().hits(), 7);
    EXPECT_TRUE(messages.empty());
}

} // namespace
