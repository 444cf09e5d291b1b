// The extended command box in the running program over stand-in windows of
// every kind: the page shown for the active window and its controls, the
// race card's pages by card kind, the prediction page's range message, the
// totals pages, the commands its buttons send, and the box hidden by
// Escape staying hidden at the next start. Screenshots of pages 186 (card
// kinds 0, 1, 2), 188 and 228. ASCII only (Qt).
#include "qvdesk/excmd_box.h"
#include "qvdesk/excmd_window.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvbase/qvbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

using namespace qv::desk;
using qv::test::DeskFixture;

namespace {

// A window of a kind whose values the box reads and whose changes it
// records.
struct BoxFrame : CQvFrame, ExCmdWindow {
    // The plain values up to minimum are what the box reads through the getters, so a test sets
    // them before it shows the window. The vectors start empty and record what the box sends, in
    // order, so a test can also prove that nothing was sent.
    DenmaValues denma;
    YosouValues yosou;
    DenmaTotalValues section;
    PersonValues person;
    bool checked = false;
    int minimum = 1;
    std::vector<std::pair<int, int>> sets;
    std::vector<YosouValues> predictions;
    std::vector<int> minimums, commands;
    std::vector<std::pair<int, int>> periods;

    bool excmd_checked() const override { return checked; }
    // Writes back into the value that excmd_checked() returns. The other setters here just append
    // to a record, so after them the getters go on giving the old values.
    void excmd_set_checked(bool on) override { checked = on; }
    PersonValues excmd_person() const override { return person; }
    void SetPeriod(int type, int value) override { periods.emplace_back(type, value); }
    DenmaValues excmd_denma() const override { return denma; }
    YosouValues excmd_yosou() const override { return yosou; }
    void excmd_set_yosou(const YosouValues &v) override { predictions.push_back(v); }
    int excmd_minimum() const override { return minimum; }
    void SetMinimumCount(int count) override { minimums.push_back(count); }
    DenmaTotalValues excmd_section() const override { return section; }
    // Stores the choice without touching denma. The reactivation test needs that gap to tell a
    // page that was kept from one that was bound again.
    void excmd_set(int control, int value) override { sets.emplace_back(control, value); }
    // The window answers for 32928 alone, the command that button 1077 of page 183 sends. As
    // command_enabled() agrees to any id, a disabled button in these tests is not owed to it.
    bool handles_command(int id) const override { return id == 32928; }
    bool command_enabled(int) const override { return true; }
    void on_command(int id) override { commands.push_back(id); }
};

// Starts the program for each test, catches the box's messages and opens the windows it follows.
// The usual order is open(), set the frame's values, show(), then read the page.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check, because box is fetched from the running program. A fatal failure in
        // SetUp() also keeps the test body from running with a null box.
        ASSERT_TRUE(desk.start());
        box = GetExCmdBox();
        ASSERT_NE(box, nullptr);
        // Collects the messages in place of a dialog that would wait for an answer, which lets the
        // tests count them, including the cases where no message is due.
        box->set_message_box([this](std::string_view text) { messages.emplace_back(text); });
        box->show();
        DeskFixture::settle();
    }

    BoxFrame *open(int kind, const std::string &key)
    {
        // Builds the frame without showing it, so the caller can still fill in the values its page
        // is bound from. No test deletes the frame; it is handed to the main window in show().
        auto *f = new BoxFrame;
        f->m_nKind = kind;
        f->m_strKey = key;
        f->m_strTitle = "box " + key;
        return f;
    }
    void show(BoxFrame *f)
    {
        // The page is bound as the window becomes the active one, so values set on the frame after
        // this point need a further call, such as UpdateActivePage(), to reach the box.
        desk.main().CreateChild(f);
        DeskFixture::settle();
    }
    // The texts of the visible buttons of a page.
    std::vector<std::string> buttons(int dialog)
    {
        // Follows the order of the page's controls, so a comparison checks the sequence of the
        // buttons as well as their texts.
        std::vector<std::string> out;
        for (const BoxControl &c : box->page(dialog)->controls) {
            // The cast drops controls that are not push buttons. In Qt isVisible() also asks
            // whether the parents are shown, so with the box hidden the list would come out empty.
            auto *b = dynamic_cast<QPushButton *>(box->control(dialog, c.id));
            if (b && b->isVisible())
                out.push_back(qv::from_qstring(b->text()));
        }
        return out;
    }
    // Gives null when the id is not a combo of that page. Callers use the result at once, so pass
    // only ids of combos.
    QComboBox *combo(int dialog, int id) { return dynamic_cast<QComboBox *>(box->control(dialog, id)); }

    DeskFixture desk;
    // Belongs to the program, not to the test. After desk.restart() the box has to be fetched
    // again with GetExCmdBox().
    CExCmdBox *box = nullptr;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(BoxTest, EveryKindShowsItsPageOrNone)
{
    // Window kind and expected page, where 0 means no page. Several kinds share one page: 2 to 4
    // use 184, 5 and 22 use 186, and 13 to 16 use 189.
    const std::pair<int, int> cases[] = {{1, 183},  {2, 184},  {3, 184},  {4, 184},  {5, 186},  {22, 186},
                                         {6, 187},  {7, 188},  {13, 189}, {14, 189}, {15, 189}, {16, 189},
                                         {17, 190}, {18, 191}, {12, 192}, {20, 218}, {21, 223}, {23, 228},
                                         {8, 0},    {9, 0},    {11, 0},   {99, 0}};
    for (auto [kind, dialog] : cases) {
        // The earlier windows stay open, so each step also tests the switch away from the page
        // before it. Going from kind 23 to kind 8, for example, must hide page 228.
        show(open(kind, "k" + std::to_string(kind)));
        EXPECT_EQ(box->shown_page(), dialog) << "kind " << kind;
        // shown_page() is only what the box reports, so the widgets named page183 and so on are
        // compared too. For kind 6 just page187 may be visible, and for kind 8, with dialog 0,
        // none may be.
        for (int d : box_dialogs())
            EXPECT_EQ(box->findChild<QWidget *>(QString("page%1").arg(d))->isVisible(), d == dialog)
                << "kind " << kind << " page " << d;
    }
    desk.main().close_all();
    DeskFixture::settle();
    EXPECT_EQ(box->shown_page(), 0) << "the last window gone";
    EXPECT_EQ(box->active(), nullptr);
}

TEST_F(BoxTest, RaceCardPageByCardKind)
{
    struct Case {
        const char *name;
        int card_kind;
        std::vector<std::string> buttons;
    };
    // Card kind 0 has ten buttons, and kinds 1 and 2 have three each that differ in the last one.
    // The texts are byte escapes that match what from_qstring() returns.
    const Case cases[] = {
        {"denma_registered",
         0,
         {"\x90\xac\x90\xd1", "\x83\x8c\x81\x5b\x83\x58", "\x90\x56\x95\xb7\x88\xf3\x8d\xfc", "\x97\x5c\x91\x7a",
          "\xb4\xb0\xbc\xde\xaa\xdd\xc4", "\x8e\xe6\x8f\xc1\x81\x45\x8f\xe6\x91\xd6",
          "\x91\x4f\x82\xcc\x83\x8c\x81\x5b\x83\x58", "\x8e\x9f\x82\xcc\x83\x8c\x81\x5b\x83\x58",
          "\x8e\x77\x90\x94\x95\x5c\x8e\xa6", "\x8f\x6f\x94\x6e\x95\x5c\x8f\x57\x8c\x76"}},
        {"denma_assumed",
         1,
         {"\x97\x5c\x91\x7a", "\x8e\x77\x90\x94\x95\x5c\x8e\xa6", "\x8f\x6f\x94\x6e\x95\x5c\x8f\x57\x8c\x76"}},
        {"denma_special",
         2,
         {"\x97\x5c\x91\x7a", "\x8e\x77\x90\x94\x95\x5c\x8e\xa6", "\x91\x7a\x92\xe8\x8f\x6f\x94\x6e\x95\x5c"}},
    };
    for (const Case &c : cases) {
        BoxFrame *f = open(5, c.name);
        f->denma.card_kind = c.card_kind;
        // Any index but 0 serves here: a combo left on its first item would fail the index check
        // below.
        f->denma.simple_kind = 3;
        show(f);
        EXPECT_EQ(buttons(186), c.buttons) << c.name;
        EXPECT_EQ(combo(186, 1046)->isVisible(), c.card_kind != 2) << c.name;
        if (c.card_kind != 2) {
            EXPECT_EQ(combo(186, 1046)->currentIndex(), 3) << c.name;
        }
        // The case name becomes part of the picture's name, so the three card kinds give three
        // separate pictures.
        desk.shot("excmd_186_" + std::string(c.name), box);
    }
}

TEST_F(BoxTest, ReactivatingTheSameWindowKeepsThePage)
{
    BoxFrame *first = open(5, "first");
    first->denma.simple_kind = 2;
    show(first);
    BoxFrame *second = open(5, "second");
    second->denma.simple_kind = 5;
    show(second);
    // Both windows are of kind 5 and use page 186, so the 5 can only come from binding the second
    // window's own values.
    EXPECT_EQ(combo(186, 1046)->currentIndex(), 5);
    // The user picks another item; the window stores it.
    combo(186, 1046)->setCurrentIndex(1);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it by hand. Without it the box would not pass the choice to the window.
    emit combo(186, 1046)->activated(1);
    ASSERT_EQ(second->sets.size(), 1u);
    EXPECT_EQ(second->sets[0], std::make_pair(1046, 1));
    // The window still answers simple_kind 5, so binding again would move the combo from 1 back to
    // 5. Staying at 1 shows that activating the same window leaves the user's choice alone.
    box->SetActiveFrame(second);
    EXPECT_EQ(combo(186, 1046)->currentIndex(), 1) << "the same window again";
    box->SetActiveFrame(first);
    EXPECT_EQ(combo(186, 1046)->currentIndex(), 2) << "another card rebinds";
}

TEST_F(BoxTest, ButtonsSendTheirCommands)
{
    BoxFrame *horse = open(1, "2019104");
    show(horse);
    auto *edit = dynamic_cast<QPushButton *>(box->control(183, 1077));
    // The frame starts with checked false, and the button follows that state. A click on a
    // disabled button does nothing in Qt, so the check box has to be clicked first.
    EXPECT_FALSE(edit->isEnabled()) << "not on the watch list";
    auto *check = dynamic_cast<QCheckBox *>(box->control(183, 1091));
    check->click();
    DeskFixture::settle();
    EXPECT_TRUE(horse->checked);
    EXPECT_TRUE(edit->isEnabled());
    edit->click();
    // Exactly one entry: the click on the check box goes through excmd_set_checked() and must not
    // add a command of its own.
    EXPECT_EQ(horse->commands, std::vector<int>{32928}) << "sent to the window itself";
}

TEST_F(BoxTest, PredictionDistanceOutsideTheRange)
{
    BoxFrame *f = open(7, "yosou");
    // The values are surface, distance and going, in that order.
    f->yosou = {1, 1800, 2};
    show(f);
    auto *distance = dynamic_cast<QLineEdit *>(box->control(188, 1060));
    EXPECT_EQ(distance->text(), "1800");
    distance->setText("999");
    desk.shot("excmd_188", box);
    // GetConditions() tests the edit first and hands values to the window only when they pass. 999
    // lies just under the lower limit of 1000, so it shows the message and returns false.
    EXPECT_FALSE(box->GetConditions());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "1000 \x81\x60 5000 \x82\xcc\x90\x94\x8e\x9a\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82"
                           "\xad\x82\xbe\x82\xb3\x82\xa2");
    EXPECT_TRUE(f->predictions.empty());
    distance->setText("abc");
    EXPECT_FALSE(box->GetConditions());
    // The count is still the one message from 999. Text that is not a number is refused as well,
    // but silently.
    EXPECT_EQ(messages.size(), 1u) << "not a number: no message";
    distance->setText("2400");
    EXPECT_TRUE(box->GetConditions());
    ASSERT_EQ(f->predictions.size(), 1u);
    EXPECT_EQ(f->predictions[0].distance, 2400);
    // Only the distance was typed; the going comes back as it was bound.
    EXPECT_EQ(f->predictions[0].going, 2);
}

TEST_F(BoxTest, TotalsMinimumBelowOneRefocusesTheEdit)
{
    BoxFrame *f = open(12, "");
    // Differs from the frame's default of 1, which shows that the edit was filled from this
    // window.
    f->minimum = 4;
    show(f);
    auto *count = dynamic_cast<QLineEdit *>(box->control(192, 1060));
    EXPECT_EQ(count->text(), "4");
    // Qt gives keyboard focus only inside the active window, so the focus check below needs the
    // box activated first.
    box->activateWindow();
    count->setText("0");
    dynamic_cast<QPushButton *>(box->control(192, 1076))->click();
    DeskFixture::settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "1 \x88\xc8\x8f\xe3\x82\xcc\x90\x94\x8e\x9a\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82"
                           "\xad\x82\xbe\x82\xb3\x82\xa2");
    EXPECT_TRUE(count->hasFocus() || QApplication::focusWidget() == count);
    count->setText("6");
    dynamic_cast<QPushButton *>(box->control(192, 1076))->click();
    // A single entry proves that the refused 0 was not passed to SetMinimumCount().
    EXPECT_EQ(f->minimums, std::vector<int>{6});
}

TEST_F(BoxTest, DenmaTotalsConditionKindsBySection)
{
    // Section and the number of condition kinds that combo 1046 must offer for it.
    const std::pair<int, int> cases[] = {{1, 6}, {2, 8}, {3, 7}};
    for (auto [section, kinds] : cases) {
        BoxFrame *f = open(23, "s" + std::to_string(section));
        f->section.section = section;
        // Condition kind 1 belongs to combo 1047, the first one after the kind combo 1046, so 1047
        // is enabled while 1048 stays disabled.
        f->section.cond_kind = 1;
        show(f);
        EXPECT_EQ(combo(228, 1046)->count(), kinds) << "section " << section;
        EXPECT_TRUE(combo(228, 1047)->isEnabled()) << "distance is the section's kind";
        EXPECT_FALSE(combo(228, 1048)->isEnabled());
        if (section == 2)
            desk.shot("excmd_228", box);
    }
}

TEST_F(BoxTest, EscapeHidesTheBoxAndItStaysHiddenAtTheNextStart)
{
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    DeskFixture::settle();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(GetExCmdBox(), box) << "hidden, not destroyed";
    // From here on the box is fetched anew on each line, because the pointer taken in SetUp()
    // belongs to the run before the restart.
    ASSERT_TRUE(desk.restart());
    ASSERT_NE(GetExCmdBox(), nullptr);
    EXPECT_FALSE(GetExCmdBox()->isVisible());
    // A hidden box can be brought back by this command, so hiding it with Escape does not lock the
    // user out of it.
    desk.command(kCmdCommandBox);
    EXPECT_TRUE(GetExCmdBox()->isVisible());
}

TEST_F(BoxTest, PersonPeriodRefusedDuringARegistrationTotalsPeriodNot)
{
    BoxFrame *jockey = open(3, "01088");
    // Six months is the third period item, hence index 2 below.
    jockey->person.period = 6;
    show(jockey);
    QComboBox *period = combo(184, 1045);
    EXPECT_EQ(period->currentIndex(), 2);
    // With the lock on, the combo has already moved to 0 when activated() arrives. The box must
    // therefore do two things: keep the choice from the window, and set the combo back to 2.
    set_locked(1);
    period->setCurrentIndex(0);
    emit period->activated(0);
    EXPECT_EQ(period->currentIndex(), 2) << "put back to the window's period";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(locked_message()));
    EXPECT_TRUE(jockey->periods.empty());

    BoxFrame *totals = open(23, "202601050511");
    totals->section.section = 1;
    show(totals);
    combo(228, 1045)->setCurrentIndex(1);
    emit combo(228, 1045)->activated(1);
    // The second item is three months, sent as type 1 with the value 3. It goes through although
    // the lock is still on.
    EXPECT_EQ(totals->periods, (std::vector<std::pair<int, int>>{{1, 3}})) << "no registration check";
    // The lock is set through a free function and outlasts a change of window, so it is cleared
    // before the jockey's period is tried again.
    set_locked(0);

    box->SetActiveFrame(jockey);
    period->setCurrentIndex(3);
    emit period->activated(3);
    // Index 3 is one year, sent as 12 months. Only this choice is recorded, as the refused one
    // left no entry.
    EXPECT_EQ(jockey->periods, (std::vector<std::pair<int, int>>{{1, 12}}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(BoxTest, ARaceResultShowsItsOddsCombosWhenItsOddsTabIsCurrent)
{
    // Adds the race values that page 187 is bound from; the getter is overridden here because
    // BoxFrame leaves it out.
    struct RaceFrame : BoxFrame {
        RaceValues race;
        RaceValues excmd_race() const override { return race; }
    };
    auto *f = new RaceFrame;
    f->m_nKind = 6;
    f->m_strKey = "202601050511";
    f->race.has_odds = true;
    show(f);
    // Having odds is not enough: the combos also need the odds tab to be the current one.
    EXPECT_FALSE(combo(187, 1045)->isVisible());
    f->race.tab = 2;
    // Changing the frame's value tells the box nothing, so it is asked to read the active window
    // again. The same window then shows both combos.
    box->UpdateActivePage();
    EXPECT_TRUE(combo(187, 1045)->isVisible());
    EXPECT_TRUE(combo(187, 1046)->isVisible());
}
