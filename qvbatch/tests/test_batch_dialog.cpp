// The batch dialog as a person uses it, on the real races: the lists filled
// at start, races picked with the mouse, a theory and a bet type chosen and
// applied, the run (the progress bar ends at 100), the result dialog with its
// text and its save button, the newspaper printed to PDF in both directions
// (Direction 2 prints nothing), and the end button. Screenshots of the dialog
// after the run and of the result dialog go to build/test-artifacts/qvbatch/.
// ASCII only (Qt): texts are compared through the plain texts class.
#include "qvbatch/tests/real_fixture.h"

#include "platform/qt_text.h"
#include "platform/tests/modal_driver.h"
#include "platform/tests/pdf_readback.h"
#include "platform/tests/qt_test_env.h"
#include "qvbase/records.h"
#include "qvbatch/batch_dialog.h"
#include "qvbatch/batch_texts.h"
#include "qvbatch/qvbatch.h"
#include "qvmail/qvmail.h"
#include "qvmail/tests/smtp_test_server.h"

#include <QComboBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace batch_fixture;
using namespace qv::batch;

class AnsweredDialog : public BatchDialog {
public:
    using BatchDialog::BatchDialog;
    std::vector<std::pair<std::string, std::string>> messages;
    void message(std::string_view caption, std::string_view text) override
    {
        messages.emplace_back(std::string(caption), std::string(text));
    }
};

// The newspaper printer's windows: the print dialog writes to a PDF file.
struct PdfUi : qv::paper::Ui {
    std::string file;
    int dialogs = 0;
    bool print_dialog(QWidget *, qv::paper::PrintSettings &settings, bool) override
    {
        ++dialogs;
        settings.printer.clear();
        settings.output_file = file;
        return true;
    }
    std::unique_ptr<qv::paper::ProgressWindow> open_progress(QWidget *, std::function<void()>) override
    {
        struct Quiet : qv::paper::ProgressWindow {
            void set_text(std::string_view) override {}
            void pump() override {}
            void close() override {}
        };
        return std::make_unique<Quiet>();
    }
    void message(QWidget *, std::string_view, std::string_view) override {}
    void enable_owner(QWidget *, bool) override {}
};

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

void click_row(QTreeWidget *list, int row)
{
    QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void shot(QWidget &w, const char *name)
{
    QString dir = QString::fromStdString(QV_ARTIFACTS_DIR);
    fs::create_directories(dir.toStdString());
    EXPECT_TRUE(w.grab().save(dir + "/" + name)) << name;
}

QString q(std::string_view s) { return qv::to_qstring(s); }

using BatchWindow = RealBatch;

TEST_F(BatchWindow, PickRunViewSavePrintAndEnd)
{
    AnsweredDialog d(db, true);
    ASSERT_TRUE(d.start());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *years = static_cast<QComboBox *>(d.control(kYearCombo));
    auto *dates = static_cast<QListWidget *>(d.control(kDateList));
    auto *courses = static_cast<QListWidget *>(d.control(kCourseList));
    auto *bets = static_cast<QListWidget *>(d.control(kBetList));
    auto *theories = static_cast<QComboBox *>(d.control(kTheoryCombo));
    EXPECT_EQ(years->currentText(), q(BatchTexts::year_item(2026)));
    EXPECT_EQ(dates->item(0)->text(), q(d.model().days()[0]));
    EXPECT_EQ(d.model().days()[0], qv::batch::make_date_string(4, 25));
    ASSERT_GE(courses->count(), 2);
    EXPECT_EQ(bets->currentItem()->text(), q(BatchTexts::bet_name(kQuinella)));
    EXPECT_FALSE(d.control(kRunButton)->isEnabled());

    // The second course of the day, three races, win bets with the second theory.
    courses->setCurrentRow(1);
    QTreeWidget *races = d.race_list();
    ASSERT_GE(races->topLevelItemCount(), 3);
    for (int r : {0, 1, 2})
        click_row(races, r);
    EXPECT_TRUE(d.control(kApplyButton)->isEnabled());
    bets->setCurrentRow(kWin);
    theories->setCurrentIndex(1);
    click(d.control(kApplyButton));
    QTreeWidget *applied = d.applied_list();
    ASSERT_EQ(applied->topLevelItemCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(applied->topLevelItem(r)->text(0), q(BatchTexts::bet_letter(kWin)));
        EXPECT_EQ(applied->topLevelItem(r)->text(1), q(d.model().applied()[r].race_text));
        EXPECT_EQ(applied->topLevelItem(r)->text(2), q(d.model().theory_names()[1]));
    }
    EXPECT_EQ(static_cast<QLabel *>(d.control(kCountLabel))->text(), q(BatchTexts::count_label(3)));
    EXPECT_TRUE(d.control(kRunButton)->isEnabled());

    // The mail settings of a loopback server, so that the send button comes
    // on after the run.
    qv::test::SmtpTestServer server;
    qv::mail::set_port(server.port());
    set_options([](COptionProperty &o) {
        std::strcpy(o.m_OpMail.SMTPSERVER, "127.0.0.1");
        std::strcpy(o.m_OpMail.MAILADDR, "user@example.jp");
        std::strcpy(o.m_OpMail.FROM, "yosou@example.jp");
    });
    click(d.control(kRunButton));
    EXPECT_TRUE(d.messages.empty());
    EXPECT_EQ(d.progress_bar()->value(), 100);
    EXPECT_FALSE(d.progress_bar()->isVisible());
    EXPECT_TRUE(d.control(kViewButton)->isEnabled());
    EXPECT_TRUE(d.control(kPrintButton)->isEnabled());
    shot(d, "batch_after_run.png");
    ASSERT_TRUE(d.control(kSendButton)->isEnabled());
    click(d.control(kSendButton));
    EXPECT_TRUE(d.messages.empty());
    EXPECT_EQ(server.sessions(1).size(), 1u) << "the result text was mailed";
    qv::mail::set_port();

    // The result dialog shows the text; save it under a name without extension.
    std::string saved = (dir / "gui-result").string();
    bool seen = false;
    {
        qv::test::ModalDriver driver([&](QWidget &w) {
            auto *r = dynamic_cast<ResultDialog *>(&w);
            ASSERT_NE(r, nullptr);
            std::string want = d.model().result_text();
            std::string shown = qv::from_qstring(r->text()->toPlainText());
            std::string plain;
            for (char c : want)
                if (c != '\r')
                    plain += c;
            EXPECT_EQ(shown, plain);
            shot(w, "batch_result.png");
            EXPECT_TRUE(r->save_to(saved));
            seen = true;
            r->reject();
        });
        click(d.control(kViewButton));
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(read_file(saved + ".txt"), d.model().result_text());

    // The newspaper in both directions, then Direction 2: nothing.
    PdfUi ui;
    qv::paper::set_ui(&ui);
    qv::Block card(get_denma2code(d.model().results()[0].racecode));
    std::string name = qv::Records<const qv::base::rec::racedrec>(card)[0].text(qv::base::rec::racedrec::TOKU15);
    for (int direction : {0, 1}) {
        set_options([&](COptionProperty &o) { o.m_Direction = direction; });
        ui.file = (dir / ("paper" + std::to_string(direction) + ".pdf")).string();
        click(d.control(kPrintButton));
        ASSERT_TRUE(fs::exists(ui.file)) << direction;
        EXPECT_EQ(qv::test::pdf_pages(ui.file), 6) << "two pages for each of three races";
        if (!name.empty()) {
            std::string text = qv::test::pdf_text(ui.file);
            std::string utf8 = qv::cp932_to_utf8(name);
            EXPECT_NE(text.find(utf8.substr(0, 6)), std::string::npos) << direction;
        }
    }
    set_options([&](COptionProperty &o) { o.m_Direction = 2; });
    int before = ui.dialogs;
    click(d.control(kPrintButton));
    EXPECT_EQ(ui.dialogs, before) << "Direction 2 prints nothing";
    qv::paper::set_ui(nullptr);

    click(d.control(kEndButton));
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(d.model().applied().empty());
    std::string profile = qv::registry_file(kHostKey);
    char pos[256] = {};
    EXPECT_GT(get_profile_string("Settings", "WindowPos", "", pos, sizeof pos, profile.c_str()), 0);
}

TEST_F(BatchWindow, NoStoredTheoryEndsWithZero)
{
    fs::path theories = dir / "data";
    // A second data folder without a theory store: a database object of its
    // own cannot be opened beside the first, so the store's file is moved away.
    std::vector<fs::path> moved;
    for (const auto &e : fs::directory_iterator(theories))
        if (e.is_regular_file()) {
            fs::rename(e.path(), e.path().string() + ".away");
            moved.push_back(e.path());
        }
    AnsweredDialog d(db, true);
    EXPECT_FALSE(d.start());
    for (const fs::path &p : moved)
        fs::rename(p.string() + ".away", p);
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].second, BatchTexts::no_theory());
}

// In main-window mode the version box hangs on the window's own menu,
// opened by a right click; as a dialog of another program there is none.
TEST_F(BatchWindow, ARightClickOffersTheVersionBoxInMainWindowMode)
{
    AnsweredDialog hosted(db, false);
    EXPECT_EQ(hosted.window_menu(), nullptr);

    AnsweredDialog d(db, true);
    ASSERT_TRUE(d.start());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QPoint corner(2, 2); // the dialog's own background, no control
    QContextMenuEvent click(QContextMenuEvent::Mouse, corner, d.mapToGlobal(corner));
    QCoreApplication::sendEvent(&d, &click);
    ASSERT_NE(d.window_menu(), nullptr);
    ASSERT_TRUE(d.window_menu()->isVisible());
    const QList<QAction *> items = d.window_menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(qv::from_qstring(items[0]->text()), std::string(BatchTexts::about_item()));
    EXPECT_EQ(items[0]->data().toInt(), 16);
    std::string caption, text;
    qv::test::ModalDriver driver([&](QWidget &box) {
        caption = qv::from_qstring(box.windowTitle());
        if (auto *m = qobject_cast<QMessageBox *>(&box))
            text = qv::from_qstring(m->text());
        static_cast<QDialog &>(box).accept();
    });
    d.window_menu()->hide();
    items[0]->trigger();
    EXPECT_EQ(caption, std::string(BatchTexts::about_caption()));
    EXPECT_EQ(text, std::string(BatchTexts::suite_name()) + "\n" + BatchTexts::version());
}

} // namespace
