// The prediction window in the running program, over the demo root's
// theory and race days: a result predicted by request with its title,
// header, bets, place column, bar cells and item tabs; re-prediction after
// a distance change on the command box's page 188 and the refused
// distances that change nothing; the requests that open no window.
// Screenshots of the total and an item tab. ASCII only (Qt).
#include "qvdesk/desk_message.h"
#include "qvdesk/excmd_box.h"
#include "qvdesk/race_pick.h"
#include "qvdesk/view_tab.h"
#include "qvdesk/yosou_dlg.h"
#include "qvdesk/yosou_frame.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZMainraceList.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"
#include "qvbase/qvbase.h"
#include "qvutil/qvutil.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QTreeWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>

#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::on_modal;

namespace {

// The newest day's race results of the root.
std::vector<std::string> result_codes(ZHorseDB &db)
{
    std::vector<std::string> codes;
    RacePick pick(db, true, 0);
    if (!pick.start())
        return codes;
    for (const RacePick::Meeting &m : pick.meetings())
        for (const RacePick::Race &r : m.races)
            codes.push_back(r.row->getcode());
    return codes;
}

int first_theory(ZHorseDB &db)
{
    ZTheories theories(&db);
    theories.search();
    ZTheory *t = theories.gettheorycount() > 0 ? theories.gettheory(0) : nullptr;
    return t ? t->getcode() : -1;
}

std::string request(const std::string &code, char source, int theory)
{
    return code + source + qv::format("%04d", theory);
}

class YosouWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        theory = first_theory(desk.app().m_db);
        ASSERT_GE(theory, 0) << "the demo root stores a theory";
        codes = result_codes(desk.app().m_db);
        ASSERT_FALSE(codes.empty());
    }

    CYosouFrame *predict(const std::string &code)
    {
        const std::string text = request(code, '1', theory);
        if (desk.open(OpenChild::yosou(text.c_str())) != 1)
            return nullptr;
        std::vector<CQvFrame *> w = desk.windows(kKindYosou);
        return w.empty() ? nullptr : dynamic_cast<CYosouFrame *>(w.back());
    }

    DeskFixture desk;
    int theory = -1;
    std::vector<std::string> codes;
};

TEST_F(YosouWindow, PredictsAResultWithItsPlaces)
{
    CYosouFrame *f = predict(codes.front());
    ASSERT_NE(f, nullptr);
    ZTheoryResult &r = *f->result();
    EXPECT_EQ(f->m_strKey, codes.front());
    EXPECT_EQ(f->m_strTitle, yosou::title(r, false));
    EXPECT_GT(r.horsecount, 0);

    CYosouTotalGrid &grid = *f->view()->total();
    EXPECT_TRUE(grid.places().shown) << "a finished race shows its places";
    const long cols = grid.GetColCount();
    EXPECT_EQ(cols, 7 + r.itemcount + 3);
    EXPECT_EQ(grid.GetCaption(0, cols - 1), "\x92\x85\x8f\x87"); // the place column
    EXPECT_EQ(grid.GetCaption(0, 4 - 0), "\x94\x6e\x96\xbc");    // the horse name
    bool placed = false;
    for (long row = 1; row <= r.horsecount; ++row) {
        const CZbCellData &bar = grid.DisplayCell(row, static_cast<int>(cols - 2));
        EXPECT_EQ(bar.kind, qv::grid::CellKind::Bar);
        EXPECT_EQ(qv::grid::bar_percent(bar), std::clamp(static_cast<int>(r.score[grid.StorageRow(row) - 1]), 0, 100));
        placed = placed || grid.DisplayCell(row, static_cast<int>(cols - 1)).text2 == "01";
    }
    EXPECT_TRUE(placed) << "the winner's place";

    // The tabs: the total and one an item.
    EXPECT_EQ(f->view()->tabs().count(), 1 + r.itemcount);
    desk.settle();
    desk.shot("yosou_total");
    if (r.itemcount > 0) {
        f->view()->tabs().setCurrentIndex(1);
        desk.settle();
        desk.shot("yosou_item");
        EXPECT_EQ(f->view()->item_grid(0)->GetColCount(), 5 + r.itemcolumns[0] + 1);
    }

    // The print text: the theory, then the tab's line last.
    std::vector<std::string> lines;
    f->GetPrintText(lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "  " + r.theoryname);
    EXPECT_EQ(lines.back(), yosou::tab_print_line(r, f->view()->current_tab()));
}

TEST_F(YosouWindow, RepredictsAfterADistanceChangeOnTheBox)
{
    CYosouFrame *f = predict(codes.front());
    ASSERT_NE(f, nullptr);
    const int before = f->result()->distance;
    desk.command(32798);
    desk.settle();
    CExCmdBox *box = GetExCmdBox();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> messages;
    box->set_message_box([&](std::string_view t) { messages.emplace_back(t); });
    auto *distance = dynamic_cast<QLineEdit *>(box->control(188, 1060));
    auto *button = dynamic_cast<QPushButton *>(box->control(188, 1076));
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(distance->text().toStdString(), std::to_string(before));

    // Refused distances: the page's message (none for letters), nothing changed.
    for (const char *bad : {"999", "5001", "abc"}) {
        distance->setText(bad);
        button->click();
        desk.settle();
        EXPECT_EQ(f->result()->distance, before) << bad;
    }
    EXPECT_EQ(messages.size(), 2u);

    const int other = before == 1800 ? 2000 : 1800;
    distance->setText(QString::number(other));
    // The re-prediction asks the theory again: the window's one.
    on_modal([](QDialog *d) {
        ASSERT_NE(d, nullptr);
        d->findChild<QPushButton *>("ok")->click();
    });
    button->click();
    desk.settle();
    EXPECT_EQ(f->result()->distance, other);
    EXPECT_EQ(f->m_cond.distance, other);
    EXPECT_EQ(f->view()->tabs().currentIndex(), 0);
}

TEST_F(YosouWindow, RequestsThatOpenNothing)
{
    const struct {
        std::string text;
    } cases[] = {
        {request(codes.front(), '1', 9999)},    // a theory not stored
        {request("209901010101", '1', theory)}, // neither a result nor a card
        {request("209901010101", '0', theory)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(desk.open(OpenChild::yosou(c.text.c_str())), 0) << c.text;
        EXPECT_TRUE(desk.windows(kKindYosou).empty()) << c.text;
    }
    // A new window for every request, never an open one activated.
    ASSERT_NE(predict(codes.front()), nullptr);
    ASSERT_NE(predict(codes.front()), nullptr);
    EXPECT_EQ(desk.windows(kKindYosou).size(), 2u);
}

// A request of 13 characters asks for the theory: closing opens nothing,
// OK without a selection warns and stays, OK on the theory predicts.
TEST_F(YosouWindow, ThirteenCharactersAskForTheTheory)
{
    std::vector<std::string> warnings;
    set_desk_message_box([&](QWidget *, const std::string &text, const std::string &, bool) {
        warnings.push_back(text);
        return true;
    });
    const std::string text = codes.front() + "1";
    on_modal([](QDialog *d) {
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    EXPECT_EQ(desk.open(OpenChild::yosou(text.c_str())), 0);
    EXPECT_TRUE(desk.windows(kKindYosou).empty());

    on_modal([this](QDialog *d) {
        ASSERT_NE(d, nullptr);
        auto *list = d->findChild<QListWidget *>("c1037");
        auto *content = d->findChild<QListWidget *>("c1038");
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->count(), 1);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_GE(content->count(), 1) << "the first theory's items";
        desk.settle();
        desk.shot("theory_sel", d);
        list->setCurrentRow(-1);
        d->findChild<QPushButton *>("ok")->click();
        EXPECT_TRUE(d->isVisible()) << "no selection: the warning, the dialog stays";
        list->setCurrentRow(0);
        d->findChild<QPushButton *>("ok")->click();
    });
    EXPECT_EQ(desk.open(OpenChild::yosou(text.c_str())), 1);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(desk.windows(kKindYosou).size(), 1u);
    set_desk_message_box(nullptr);
}

} // namespace

// The prediction dialog: Ctrl+Y, the theory and the newest card day, OK
// without a race staying open, then a race chosen and its prediction.
TEST_F(YosouWindow, TheDialogPicksACardAndOpensItsPrediction)
{
    std::string chosen;
    bool stayed_open = false;
    on_modal([&](QDialog *d) {
        auto *dialog = dynamic_cast<CYosouDlg *>(d);
        ASSERT_NE(dialog, nullptr);
        YosouPick &pick = dialog->pick();
        EXPECT_EQ(dialog->theories()->count(), static_cast<int>(pick.theories().size()));
        EXPECT_EQ(dialog->theories()->currentData().toInt(), theory);
        EXPECT_EQ(dialog->years()->currentIndex(), 0) << "the newest year";
        ASSERT_GT(dialog->days()->count(), 0);
        ASSERT_GT(dialog->courses()->count(), 0);
        EXPECT_EQ(dialog->meeting()->text(), qv::to_qstring(pick.meeting_text()));
        ASSERT_GT(dialog->races()->topLevelItemCount(), 0);
        EXPECT_TRUE(dialog->ok_button()->isEnabled());
        // OK without a race: the dialog stays.
        dialog->ok_button()->click();
        stayed_open = dialog->isVisible();
        dialog->races()->setCurrentItem(dialog->races()->topLevelItem(0));
        ASSERT_NE(pick.chosen(), nullptr);
        chosen = pick.chosen()->getcode();
        EXPECT_EQ(pick.races()[0].heads, qv::format("%2d", pick.chosen()->gethorsecount()));
        desk.shot("yosou_dialog", dialog);
        dialog->ok_button()->click();
    });
    desk.key(Qt::Key_Y, Qt::ControlModifier);
    desk.settle();
    EXPECT_TRUE(stayed_open);
    ASSERT_FALSE(chosen.empty());
    std::vector<CQvFrame *> w = desk.windows(kKindYosou);
    ASSERT_EQ(w.size(), 1u);
    auto *f = dynamic_cast<CYosouFrame *>(w.front());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_strKey, chosen);
}

TEST_F(YosouWindow, TheDialogKeyAndItsLists)
{
    YosouPick pick(desk.app().m_db);
    ASSERT_EQ(pick.start(), 1);
    ASSERT_FALSE(pick.theories().empty());
    EXPECT_FALSE(pick.key()) << "no race chosen";
    ASSERT_FALSE(pick.races().empty());
    pick.choose_race(0);
    ASSERT_NE(pick.chosen(), nullptr);
    const std::string code = pick.chosen()->getcode();
    EXPECT_EQ(pick.key(), code + "0" + qv::format("%04d", pick.theories()[0].code));
    ASSERT_EQ(pick.key()->size(), 17u);
    // Every listed race is of the chosen day's date and course.
    const int date = pick.days().days()[static_cast<std::size_t>(pick.days().day_index())].row->getdate();
    for (const RacePick::Race &r : pick.races())
        EXPECT_EQ(r.row->getdate(), date);
    // Another course forgets the race.
    pick.choose_course(pick.course_index());
    EXPECT_FALSE(pick.key());
    // Outside the lists: nothing chosen, no crash.
    pick.choose_course(99);
    EXPECT_TRUE(pick.races().empty());
    pick.choose_race(0);
    EXPECT_FALSE(pick.key());
}

TEST_F(YosouWindow, AWatchedHorseAndJockeyShowTheCircledThree)
{
    YosouPick pick(desk.app().m_db);
    ASSERT_EQ(pick.start(), 1);
    ASSERT_FALSE(pick.races().empty());
    const std::string race = pick.races()[0].row->getcode();
    ZDenma card(&desk.app().m_db, race.c_str());
    ASSERT_GT(card.gethorsecount(), 0);
    ASSERT_EQ(set_checkhj(card.horse(0)->horsecode.c_str(), 1), 0);
    ASSERT_EQ(set_checkhj(card.horse(0)->jockeycode.c_str(), 2), 0);
    const std::string plain = pick.races()[0].name;
    pick.set_check_marks(true);
    EXPECT_EQ(pick.races()[0].name, "\x87\x42" + plain) << "(3): horse and jockey";
    pick.set_check_marks(false);
    EXPECT_EQ(pick.races()[0].name, plain);
}
