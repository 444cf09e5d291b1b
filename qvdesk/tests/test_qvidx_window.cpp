// The index window in the running program: the race card's 32853 asks the
// index library's choice (answered here), then the window shows the card's
// runners on its three tabs with the bars of their overall indexes; a header
// sort; the recalculation with another index returning to the first tab; the
// shown tab printed to a PDF; a cancelled choice and requests that open
// nothing. Screenshots of the detail and index tabs. ASCII only (Qt).
#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/page_view.h"
#include "qvdesk/qvidx_frame.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvdesk/tests/page_dump.h"
#include "qvindex/definitions.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvstore/qvstore.h"
#include "platform/qt_text.h"
#include "platform/tests/pdf_readback.h"
#include "qvutil/qvutil.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::exec;
using qv::test::on_modal;

namespace {

// No data file of the root brings base times: each course of the runs gets
// its slowest time as one, so that the runs have indexes.
bool give_base_times()
{
    return exec("insert into QVBASETIME1 (NE, BASYOCD, KAI, SHIBADA, KYORI, BTIME) "
                "select NE, BASYOCD, KAI, SHIBADA, KYORI, max(cast(KTIME as integer)) from QVSEI2 "
                "where KTIME > '0000' and KYORI > 0 group by NE, BASYOCD, KAI, SHIBADA, KYORI");
}

// The race cards of the newest card day.
std::vector<std::string> card_codes(ZHorseDB &db)
{
    std::vector<std::string> codes;
    RacePick pick(db, false, 0);
    if (!pick.start())
        return codes;
    for (const RacePick::Meeting &m : pick.meetings())
        for (const RacePick::Race &r : m.races)
            codes.push_back(r.row->getcode());
    return codes;
}

// Answers the index choice: the definition of that row, or Cancel (-1).
void choose_index(int row, std::string *seen = nullptr)
{
    on_modal([row, seen](QDialog *d) {
        ASSERT_NE(d, nullptr);
        if (seen)
            *seen = d->objectName().toStdString();
        auto *list = d->findChild<QListWidget *>("definitions");
        auto *buttons = d->findChild<QDialogButtonBox *>();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(buttons, nullptr);
        if (row < 0) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        list->setCurrentRow(row);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

std::vector<std::string> tab_texts(CQVIdxView &view)
{
    std::vector<std::string> out;
    for (int i = 0; i < view.tabs().count(); ++i)
        out.push_back(qv::from_qstring(view.tabs().tabText(i)));
    return out;
}

bool has(const std::vector<std::string> &texts, const std::string &t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

class IndexWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        ASSERT_TRUE(give_base_times());
        codes = card_codes(desk.app().m_db);
        ASSERT_FALSE(codes.empty()) << "the demo root has race cards";
        // The card with the most runners.
        std::size_t most = 0;
        for (const std::string &c : codes) {
            ZDenma card(&desk.app().m_db, c.c_str());
            if (static_cast<std::size_t>(card.gethorsecount()) > most) {
                most = static_cast<std::size_t>(card.gethorsecount());
                code = c;
            }
        }
        ASSERT_FALSE(code.empty());
    }

    CDenmaFrame *card_window()
    {
        if (desk.open(OpenChild::denma(code.c_str())) != 1)
            return nullptr;
        return dynamic_cast<CDenmaFrame *>(desk.window(kKindDenma, code));
    }

    // The item of a window kind's extended menu, its state refreshed as
    // when the menu opens.
    QAction *menu_item(int kind, int id)
    {
        QMenu *menu = desk.app().extended_menu(menu_of_kind(kind));
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == id)
                return a;
        return nullptr;
    }
    // Chooses the item as the user does; false when it is missing or disabled.
    bool choose(int kind, int id)
    {
        QAction *a = menu_item(kind, id);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        desk.settle();
        return true;
    }

    CQVIdxFrame *index_window()
    {
        std::vector<CQvFrame *> w = desk.windows(kKindIndex);
        return w.empty() ? nullptr : dynamic_cast<CQVIdxFrame *>(w.back());
    }

    DeskFixture desk;
    std::vector<std::string> codes;
    std::string code;
};

TEST_F(IndexWindow, TheRaceCardOpensItThroughTheIndexChoice)
{
    ASSERT_NE(card_window(), nullptr);
    std::string dialog;
    choose_index(1, &dialog);
    ASSERT_TRUE(choose(kKindDenma, 32853));
    EXPECT_EQ(dialog, "qvindex_choose");
    CQVIdxFrame *f = index_window();
    ASSERT_NE(f, nullptr);
    qvidx::IndexRace &race = *f->race();
    EXPECT_EQ(f->m_strKey, code);
    EXPECT_EQ(f->m_strTitle, qvidx::title(race));
    EXPECT_EQ(qvidx::index_name(race.block()), qv::index::builtin_definitions()[1].name);
    EXPECT_EQ(race.runners(), race.card()->gethorsecount());

    // The header page names the index and the race.
    const std::vector<std::string> header = qv::test::page_texts(f->header()->slot(0).page());
    EXPECT_TRUE(has(header, qv::index::builtin_definitions()[1].name));
    EXPECT_TRUE(has(header, race.card()->kaisai));

    // Three tabs; the detail grid's rows, bars and summaries.
    CQVIdxView &view = *f->view();
    EXPECT_EQ(tab_texts(view), qvidx::tab_texts());
    EXPECT_EQ(view.current_tab(), 0);
    CQVIdxDetailGrid &detail = *view.detail();
    EXPECT_TRUE(detail.isVisible());
    EXPECT_EQ(detail.GetRowCount(), race.runners() + 1);
    EXPECT_EQ(detail.GetColCount(), qvidx::detail_columns(detail.places()));
    int indexed = 0, summaries = 0;
    for (long row = 1; row <= race.runners(); ++row) {
        const qvidx::Runner &u = race.runner(detail.StorageRow(row) - 1);
        const CZbCellData &bar = detail.DisplayCell(row, 11);
        EXPECT_EQ(bar.kind, qv::grid::CellKind::Bar);
        EXPECT_EQ(qv::grid::bar_percent(bar), u.overall < 0 ? 0 : std::min(u.overall, 200) / 2) << row;
        indexed += u.overall >= 0;
        const std::string &last = detail.DisplayCell(row, 5).text;
        if (!last.empty()) {
            ++summaries;
            EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 3) << row;
        }
    }
    EXPECT_GT(indexed, 0) << "the demo root's runners have past races with times";
    EXPECT_GT(summaries, 0);
    ASSERT_NE(desk.main().mdi()->activeSubWindow(), nullptr);
    desk.main().mdi()->activeSubWindow()->showMaximized();
    desk.settle();
    desk.shot("index_detail");

    // The index tab: the past races' indexes and the overall.
    view.tabs().setCurrentIndex(1);
    desk.settle();
    CQVIdxGrid &index = *view.index_grid(0);
    EXPECT_TRUE(index.isVisible());
    EXPECT_FALSE(detail.isVisible());
    for (long row = 1; row <= race.runners(); ++row) {
        const qvidx::Runner &u = race.runner(index.StorageRow(row) - 1);
        EXPECT_EQ(index.DisplayCell(row, 10).text, u.overall < 0 ? "" : std::to_string(u.overall)) << row;
        if (u.count > 0 && u.past[0].index >= 0) {
            EXPECT_EQ(index.DisplayCell(row, 5).text, std::to_string(u.past[0].index)) << row;
        }
    }
    desk.shot("index_index");
    std::vector<std::string> lines;
    f->GetPrintText(lines);
    EXPECT_EQ(lines.back(), qvidx::tab_print_line(1));
    EXPECT_EQ(f->print_grid(), &index);

    // A click on the overall header sorts by the overall index.
    ASSERT_TRUE(desk.click_cell(index.viewport(), index, 0, 10));
    int previous = -1;
    for (long row = 1; row <= race.runners(); ++row) {
        const std::string &t = index.DisplayCell(row, 10).text;
        const int v = t.empty() ? 0 : std::stoi(t);
        EXPECT_GE(v, previous) << row;
        previous = v;
    }
}

TEST_F(IndexWindow, TheRecalculationAsksAnotherIndexAndReturnsToTheDetail)
{
    ASSERT_NE(card_window(), nullptr);
    choose_index(0);
    ASSERT_TRUE(choose(kKindDenma, 32853));
    CQVIdxFrame *f = index_window();
    ASSERT_NE(f, nullptr);
    const std::string title = f->m_strTitle;
    f->view()->tabs().setCurrentIndex(2);
    desk.settle();

    // Cancelled: nothing changes.
    choose_index(-1);
    ASSERT_TRUE(choose(kKindIndex, 32856));
    EXPECT_EQ(qvidx::index_name(f->race()->block()), qv::index::builtin_definitions()[0].name);
    EXPECT_EQ(f->view()->current_tab(), 2);

    choose_index(2);
    ASSERT_TRUE(choose(kKindIndex, 32856));
    EXPECT_EQ(qvidx::index_name(f->race()->block()), qv::index::builtin_definitions()[2].name);
    EXPECT_EQ(f->view()->current_tab(), 0);
    EXPECT_EQ(f->m_strTitle, title);
    EXPECT_EQ(f->m_strKey, code);
    const std::vector<std::string> header = qv::test::page_texts(f->header()->slot(0).page());
    EXPECT_TRUE(has(header, qv::index::builtin_definitions()[2].name));
    EXPECT_EQ(desk.windows(kKindIndex).size(), 1u);
}

// The index tab printed to a PDF: the frame's lines, the tab's, its grid.
TEST_F(IndexWindow, TheShownTabPrintsToAPdf)
{
    char block[qvidx::kBlockSize] = {};
    qv::index::to_block(qv::index::builtin_definitions()[0], block);
    const std::string request = "0" + code;
    ASSERT_EQ(desk.open(OpenChild::index(request.c_str(), block)), 1);
    CQVIdxFrame *f = index_window();
    ASSERT_NE(f, nullptr);
    f->view()->tabs().setCurrentIndex(1);
    desk.settle();
    const std::string pdf = (desk.root() / "data" / "index.pdf").string();
    desk.app().set_print_dialog([&](QWidget &, qv::PrintTarget &target) {
        target.output_file = pdf;
        return true;
    });
    desk.command(kCmdPrint);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = qv::test::pdf_text(pdf);
    EXPECT_NE(text.find(qv::cp932_to_utf8(qvidx::tab_print_line(1).substr(2))), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(qv::index::builtin_definitions()[0].name)), std::string::npos) << text;
    EXPECT_NE(text.find(qv::cp932_to_utf8(f->race()->runner(0).horsename)), std::string::npos) << text;
}

TEST_F(IndexWindow, ACancelledChoiceAndRequestsThatOpenNothing)
{
    ASSERT_NE(card_window(), nullptr);
    choose_index(-1);
    ASSERT_TRUE(choose(kKindDenma, 32853));
    EXPECT_TRUE(desk.windows(kKindIndex).empty());

    char block[qvidx::kBlockSize] = {};
    qv::index::to_block(qv::index::builtin_definitions()[0], block);
    const std::string cases[] = {
        "0209901010101",  // no such card
        "2" + code,       // no such special registration
        "0" + code + "1", // too long
    };
    for (const std::string &c : cases) {
        EXPECT_EQ(desk.open(OpenChild::index(c.c_str(), block)), 0) << c;
        EXPECT_TRUE(desk.windows(kKindIndex).empty()) << c;
    }
    // Every request opens a new window.
    const std::string request = "0" + code;
    EXPECT_EQ(desk.open(OpenChild::index(request.c_str(), block)), 1);
    EXPECT_EQ(desk.open(OpenChild::index(request.c_str(), block)), 1);
    EXPECT_EQ(desk.windows(kKindIndex).size(), 2u);
}

} // namespace
