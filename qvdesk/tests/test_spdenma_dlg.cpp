// The assumed race cards as a person uses them in the running program: a
// card made in the editor (a name typed, a horse and a jockey picked through
// the name searches, the store and save buttons), listed, shown as a race card, edited and
// deleted with the others renumbered and the totals windows closed; the
// editor's messages; command 23882 on a special registration; a damaged
// file. Run under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/spdenma_dlg.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"
#include "qvbase/qvbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <fstream>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;
using qv::test::exec;
using qv::test::ModalDriver;
using qv::test::TestFrame;

namespace {

// Leaves out the real days; the tests on a special registration insert the QVTOK1 and QVTOK2 rows
// they need themselves.
DeskRootOptions small_root()
{
    DeskRootOptions o;
    o.real_days = false;
    return o;
}

// CP932 texts of the editor (the tests' sources are ASCII).
const std::string kNoName = "\x96\xbc\x8f\xcc\x82\xf0\x90\xdd\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
                            "\x81\x42";
// The text a runner slot shows in the editor's list as long as it has no horse.
const std::string kUnset = "\x96\xa2\x90\xdd\x92\xe8";

// A missing id or a control of another class gives null, which the callers below mostly use
// unchecked, so a wrong number ends in a crash and not in a failed expectation.
template <class W> W *ctl(CSpDenmaEditDlg &d, int id) { return dynamic_cast<W *>(d.control(id)); }
template <class W> W *ctl(CSpDenmaListDlg &d, int id) { return dynamic_cast<W *>(d.control(id)); }

// The assertion leaves only this helper: after a null widget the calling test goes on. Settling
// afterwards lets the events caused by the press run before the caller looks at the result.
void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    DeskFixture::settle();
}

// The texts come back in the program's byte encoding, so they can be compared with the CP932
// constants.
std::vector<std::string> items(QListWidget *list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(qv::from_qstring(list->item(i)->text()));
    return out;
}

// A name search driven to its first hit for a typed name (empty: all).
void pick_first(QWidget &w, const std::string &name, int method)
{
    // A cast to a reference throws if some other dialog has opened, so a wrong window cannot be
    // driven by mistake.
    auto &d = dynamic_cast<CNameListDlg &>(w);
    dynamic_cast<QLineEdit *>(d.control(1060))->setText(qv::to_qstring(name));
    dynamic_cast<QComboBox *>(d.control(1045))->setCurrentIndex(method);
    // The search must have filled the list before button 1 accepts. No row is chosen in between:
    // the first hit is expected to be selected already.
    QTest::mouseClick(d.control(1076), Qt::LeftButton);
    DeskFixture::settle();
    QTest::mouseClick(d.control(1), Qt::LeftButton);
}

class SpDenmaDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        // The replacement collects texts and answers true at once, because a real message box
        // would wait for a person. It keeps a pointer to this fixture, so it must not outlive the
        // test.
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &, bool) {
            messages.push_back(text);
            return true;
        });
    }
    void TearDown() override
    {
        set_desk_message_box(nullptr);
        // The hook is static and shared by all list dialogs. Clearing it here covers a test that
        // ends while a hook is still set.
        CSpDenmaListDlg::set_editor(nullptr);
    }
    // A card stored through the editor hook: a name and one horse.
    void store_card(CSpDenmaListDlg &list, const std::string &name)
    {
        // Takes the place of the editor window and works on the raw card that the list passes in.
        // The horse has to be decided into slot 0 before save, since a card with an unset slot is
        // refused. The list is told 1 for a card to store and 2 otherwise. horse_code must be set
        // before the call.
        CSpDenmaListDlg::set_editor([&](QWidget *, char *card, bool) {
            SpDenmaEdit edit(card);
            SpDenmaHeader h = edit.load();
            h.name = name;
            SpDenmaSlot horse;
            horse.horse_code = horse_code;
            EXPECT_EQ(edit.decide(0, horse), SpDenmaMessage::kNone);
            int bad = -1;
            return edit.save(h, bad) == SpDenmaMessage::kNone ? 1 : 2;
        });
        list.OnNew();
        // The hook refers to the arguments of this call, so it has to be gone before they are.
        CSpDenmaListDlg::set_editor(nullptr);
    }

    // Declared first and so destroyed last, when messages no longer exists; a message during that
    // time must not reach the hook, which TearDown has removed by then.
    DeskFixture desk{small_root()};
    std::vector<std::string> messages;
    std::string horse_code;
};

TEST_F(SpDenmaDialogs, ACardMadeShownEditedAndDeleted)
{
    // An empty name lists all horses. The name and code of the first are kept, to be typed into
    // the search and compared with the stored card.
    NameList horses(&desk.app().m_db, NameListKind::kHorseSearch);
    ASSERT_GT(horses.search("", 0), 0);
    const std::string horse_name = horses.name(0);
    horse_code = horses.code(0);

    CSpDenmaListDlg list(&desk.main(), desk.main());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, 5000));
    QListWidget *cards = ctl<QListWidget>(list, 1037);
    EXPECT_EQ(cards->count(), 0);
    // Edit, delete and show need a selected card, so they are disabled while the list is empty.
    for (int id : {1086, 1087, 1})
        EXPECT_FALSE(ctl<QPushButton>(list, id)->isEnabled()) << id;

    // The new button with the real editor, driven as a person does.
    std::vector<std::string> seen;
    {
        // The driver must exist before the button is pressed: the click does not return until the
        // editor closes, and the callback works the editor in the meantime.
        ModalDriver driver([&](QWidget &w) {
            auto &e = dynamic_cast<CSpDenmaEditDlg &>(w);
            EXPECT_EQ(qv::from_qstring(e.windowTitle()), "\x91\x7a\x92\xe8\x8f\x6f\x94\x6e\x95\x5c\x82\xcc\x8d\xec"
                                                         "\x90\xac");
            EXPECT_EQ(items(ctl<QListWidget>(e, 1037)), std::vector<std::string>{kUnset});
            EXPECT_TRUE(ctl<QWidget>(e, 1083)->isHidden()) << "no show button without a race";
            // The refused presses run in a fixed order, which the three messages checked after the
            // dialog rely on: no race name, no horse, then a named card whose slot is still unset.
            click(ctl<QPushButton>(e, 1084)); // no name
            click(ctl<QPushButton>(e, 1079)); // no horse
            ctl<QLineEdit>(e, 1060)->setText("TEST CARD");
            click(ctl<QPushButton>(e, 1084)); // the slot is unset
            {
                // A second driver for the search that opens on top of the editor. Its scope ends
                // before the jockey search, so each driver handles one dialog.
                ModalDriver horse([&](QWidget &d) { pick_first(d, horse_name, 2); });
                click(ctl<QPushButton>(e, 1076));
            }
            EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(e, 1063)->text()), horse_name);
            {
                ModalDriver jockey([&](QWidget &d) { pick_first(d, "", 0); });
                click(ctl<QPushButton>(e, 1077));
            }
            EXPECT_TRUE(ctl<QPushButton>(e, 1078)->isEnabled()) << "a jockey set";
            seen.push_back(qv::from_qstring(ctl<QLineEdit>(e, 1064)->text()));
            ctl<QSpinBox>(e, 1065)->setValue(570);
            // Only this button moves the fields into the selected slot, and the list then shows
            // the horse in place of the unset text. Storing before it would be refused again.
            click(ctl<QPushButton>(e, 1079));
            EXPECT_EQ(items(ctl<QListWidget>(e, 1037)), std::vector<std::string>{horse_name});
            desk.shot("spdenma_editor", &e);
            click(ctl<QPushButton>(e, 1084));
        });
        click(ctl<QPushButton>(list, 1085));
    }
    // Exactly three, so the final store passed without a message.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], kNoName);
    EXPECT_EQ(messages[1], "\x94\x6e\x96\xbc\x82\xf0\x90\xdd\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
                           "\x81\x42");
    EXPECT_EQ(messages[2], "\x90\xdd\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x93\x6f\x98\x5e\x94\x6e"
                           "\x8f\xee\x95\xf1\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb7\x81\x42");
    ASSERT_EQ(items(cards), std::vector<std::string>{"TEST CARD"});
    EXPECT_EQ(list.numbers(), std::vector<std::string>{"0001"});
    EXPECT_TRUE(ctl<QPushButton>(list, 1)->isEnabled());
    qv::Block stored(get_spdenma("0001"));
    ASSERT_TRUE(stored);
    // Runner slots start at byte 84 and are 155 bytes long. Within a slot the horse code is at 0
    // with 7 bytes, the weight at 42 with 3 and the jockey code at 45 with 5, where blanks mean no
    // jockey.
    const std::string entry(stored.record(0) + 84, 155);
    EXPECT_EQ(entry.substr(0, 7), horse_code);
    EXPECT_EQ(entry.substr(42, 3), "570");
    EXPECT_NE(entry.substr(45, 5), "     ") << "the jockey's code";
    desk.shot("spdenma_list", &list);

    // The show button: a race-card window titled by the card's name; the list stays.
    click(ctl<QPushButton>(list, 1));
    std::vector<CQvFrame *> shown = desk.windows(kKindDenma);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_strTitle, "TEST CARD");
    EXPECT_TRUE(list.isVisible());

    // Two more cards, then the first deleted: the others renumbered, the
    // totals windows closed.
    store_card(list, "SECOND");
    store_card(list, "THIRD");
    EXPECT_EQ(items(cards), (std::vector<std::string>{"TEST CARD", "SECOND", "THIRD"}));
    EXPECT_EQ(list.numbers(), (std::vector<std::string>{"0001", "0002", "0003"}));
    EXPECT_EQ(cards->currentRow(), 2) << "the new card selected";
    // A plain TestFrame serves for the totals window, as only its being open or closed matters
    // here.
    desk.app().register_kind(kKindDenmaTotal, [] { return new TestFrame(kKindDenmaTotal); });
    ASSERT_EQ(desk.open(OpenChild::denma_total("052026010511")), 1);
    ASSERT_EQ(desk.windows(kKindDenmaTotal).size(), 1u);
    cards->setCurrentRow(0);
    click(ctl<QPushButton>(list, 1087));
    EXPECT_EQ(items(cards), (std::vector<std::string>{"SECOND", "THIRD"}));
    // Numbers follow the position in the file without gaps, so SECOND moves from 0002 to 0001.
    // Whoever has kept a card's number refers to a different card after a deletion.
    EXPECT_EQ(list.numbers(), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(cards->currentRow(), 0);
    EXPECT_TRUE(desk.windows(kKindDenmaTotal).empty()) << "a renumbered card's totals window is closed";
    EXPECT_EQ(desk.windows(kKindDenma).size(), 1u) << "the race cards stay";

    // The edit button: the editor opens titled for editing on the card; a new name.
    {
        ModalDriver driver([&](QWidget &w) {
            auto &e = dynamic_cast<CSpDenmaEditDlg &>(w);
            EXPECT_EQ(qv::from_qstring(e.windowTitle()), "\x91\x7a\x92\xe8\x8f\x6f\x94\x6e\x95\x5c\x82\xcc\x95\xd2"
                                                         "\x8f\x57");
            EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(e, 1060)->text()), "THIRD");
            ctl<QLineEdit>(e, 1060)->setText("RENAMED");
            // Return in the name field has to store and close the editor; otherwise the click on
            // the edit button below would not come back.
            QTest::keyClick(ctl<QLineEdit>(e, 1060), Qt::Key_Return); // the hidden default button
        });
        cards->setCurrentRow(1);
        click(ctl<QPushButton>(list, 1086));
    }
    EXPECT_EQ(items(cards), (std::vector<std::string>{"SECOND", "RENAMED"}));
    EXPECT_EQ(cards->currentRow(), 1) << "the position kept";
}

// close_kind returns the number of windows it closed, so a second call on the same kind gives 0.
// The two horses have different codes and therefore separate windows.
TEST_F(SpDenmaDialogs, ClosingTheWindowsOfAKindLeavesTheOthers)
{
    desk.app().register_kind(kKindHorse, [] { return new TestFrame(kKindHorse); });
    desk.app().register_kind(kKindDenmaTotal, [] { return new TestFrame(kKindDenmaTotal); });
    ASSERT_EQ(desk.open(OpenChild::horse("1000001")), 1);
    ASSERT_EQ(desk.open(OpenChild::horse("1000002")), 1);
    ASSERT_EQ(desk.open(OpenChild::denma_total("052026010511")), 1);
    EXPECT_EQ(desk.main().close_kind(kKindHorse), 2);
    // Events are run before the windows are counted, so that closes still pending take effect.
    DeskFixture::settle();
    EXPECT_TRUE(desk.windows(kKindHorse).empty());
    EXPECT_EQ(desk.windows(kKindDenmaTotal).size(), 1u);
    EXPECT_EQ(desk.main().close_kind(kKindHorse), 0);
}

TEST_F(SpDenmaDialogs, AStoreTheFileRefusesIsSaidAndLeavesTheFile)
{
    // 999 cards, as the file holds them: the next number would be 1000.
    std::string full;
    // Numbers have four digits at byte 0 and the name starts at byte 11. Each replacement is as
    // long as what it replaces, because a shift would spoil the fixed offsets of the card.
    for (int n = 1; n <= 999; ++n) {
        std::string card = SpDenmaEdit::new_card();
        card.replace(0, 4, qv::format("%04d", n));
        card.replace(11, 4, "CARD");
        full += card;
    }
    // Both files must lead to the same refusal. The 99 slots alone end at 84 + 155 * 99 = 15429
    // bytes, so 1000 bytes are less than one card and nothing is listed, while the full file lists
    // all its 999.
    struct Case {
        const char *what;
        std::string bytes;
        int listed;
    } cases[] = {{"a damaged file (not a whole card)", std::string(1000, 'x'), 0}, {"a 1000th card", full, 999}};
    const std::filesystem::path file = desk.root() / "data" / "denmasp2.dat";
    // store_card puts this code into the slot; without one the card would be refused before the
    // file is reached.
    horse_code = "2000001";
    for (const Case &c : cases) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the list reads them.
        std::ofstream(file, std::ios::binary) << c.bytes;
        messages.clear();
        CSpDenmaListDlg list(&desk.main(), desk.main());
        EXPECT_EQ(ctl<QListWidget>(list, 1037)->count(), c.listed) << c.what;
        // The card itself passes the editor's checks inside store_card, so the one message
        // expected next comes from writing the file.
        store_card(list, "NEW");
        EXPECT_EQ(messages, std::vector<std::string>{SpDenmaTexts::store_failed()}) << c.what;
        EXPECT_EQ(ctl<QListWidget>(list, 1037)->count(), c.listed) << c.what;
        std::ifstream in(file, std::ios::binary);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both contents on a failure,
        // some 15 million bytes each for the full file.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == c.bytes) << c.what << ": the file kept";
    }
}

TEST_F(SpDenmaDialogs, TheRaceNameTakesThirtyBytes)
{
    // The dialog works on this buffer directly, so the string is declared before it and must not
    // be reallocated while the dialog lives.
    std::string card = SpDenmaEdit::new_card();
    CSpDenmaEditDlg e(&desk.main());
    e.SetRecord(card.data());
    // Called by hand because the dialog is shown without its modal loop. SetRecord has to come
    // first, as the controls are filled from the card.
    ASSERT_TRUE(e.OnInitDialog());
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, 5000));
    QLineEdit *name = ctl<QLineEdit>(e, 1060);
    name->setFocus();
    QTest::keyClicks(name, QString(40, QChar('n')));
    EXPECT_EQ(name->text().size(), 30);
    name->clear();
    // Sixteen characters of two bytes would make 32, so the last one must be refused whole and not
    // cut in half.
    for (int i = 0; i < 16; ++i) {
        // QTest::keyClicks turns its text into Latin-1, which has no katakana, so the key events
        // are built and sent directly.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x30A2)));
        QApplication::sendEvent(name, &press);
    }
    EXPECT_EQ(qv::from_qstring(name->text()).size(), 30u) << "fifteen double-byte characters";
}

TEST_F(SpDenmaDialogs, MadeFromASpecialRegistrationRaceCard)
{
    // Course 05, year 2026, month and day 0503 and race 11, the same values as in the separate
    // columns of the row inserted below. The nominees are tied to the race by this code.
    const std::string race = "052026050311";
    ASSERT_TRUE(exec("insert into QVTOK1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, KYORI, "
                     "TOSU, MKDATE) values ('" +
                     race + "', 2026, 5, 3, '02', '05', '04', '11', 'SPECIAL STAKES', '0', 2400, 2, 20260427)"));
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(exec(qv::format("insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, KINRYO, BKISYCD, "
                                    "SYUBOCD, RATING, MKDATE) values ('%s', '900000%d', 0, %d, 'NOMINEE %d', 570, "
                                    "'00100', '0000500', '110', 20260427)",
                                    race.c_str(), n, n, n)));
    // The block owns the record that opens the window, so it is kept in a variable and not used as
    // a temporary.
    qv::Block tok(get_tok2code(race.c_str()));
    ASSERT_TRUE(tok && tok.count() == 1);
    ASSERT_EQ(desk.open(OpenChild::tokureg(tok.record(0))), 1);
    CQvFrame *card = desk.window(kKindTokuReg, race);
    ASSERT_NE(card, nullptr);
    // Handling the command and having it enabled are separate questions, and the menu entry works
    // only if both are true.
    EXPECT_TRUE(card->handles_command(kCmdSpDenmaMake) && card->command_enabled(kCmdSpDenmaMake));
    {
        ModalDriver driver([&](QWidget &w) {
            auto &e = dynamic_cast<CSpDenmaEditDlg &>(w);
            const std::string assumed = "\x81\x79\x91\x7a\x92\xe8\x81\x7a"; // the assumed mark
            EXPECT_EQ(qv::from_qstring(ctl<QLineEdit>(e, 1060)->text()), assumed + "SPECIAL STAKES");
            // The course list is chosen from BASYOCD '05', which is index 5. The distance and the
            // number of runners below come from KYORI and TOSU in the same way.
            EXPECT_EQ(ctl<QComboBox>(e, 1045)->currentIndex(), 5);
            EXPECT_EQ(ctl<QSpinBox>(e, 1061)->value(), 2400);
            EXPECT_EQ(ctl<QSpinBox>(e, 1062)->value(), 2);
            QListWidget *nominees = ctl<QListWidget>(e, 1038);
            EXPECT_EQ(items(nominees), (std::vector<std::string>{"NOMINEE 1", "NOMINEE 2"}));
            // Visible here because the card comes from a race, unlike in the editor for a new
            // card.
            EXPECT_FALSE(ctl<QWidget>(e, 1083)->isHidden());
            // Button 1081 takes the selected nominees into the runner slots, where they must
            // arrive in the order of the list.
            nominees->selectAll();
            click(ctl<QPushButton>(e, 1081));
            EXPECT_EQ(items(ctl<QListWidget>(e, 1037)), (std::vector<std::string>{"NOMINEE 1", "NOMINEE 2"}));
            desk.shot("spdenma_from_tokureg", &e);
            // This button stores the card and shows it in one step, so the race card window is
            // expected without a visit to the list dialog.
            click(ctl<QPushButton>(e, 1083));
        });
        // Does not return until the editor is closed, which is why the driver is set up before it.
        desk.main().run_command(kCmdSpDenmaMake);
        DeskFixture::settle();
    }
    EXPECT_TRUE(messages.empty());
    qv::Block stored(get_spdenma("0001"));
    ASSERT_TRUE(stored && stored.count() == 1);
    std::vector<CQvFrame *> shown = desk.windows(kKindDenma);
    ASSERT_EQ(shown.size(), 1u) << "shown after saving";
    EXPECT_EQ(shown[0]->m_strTitle, "\x81\x79\x91\x7a\x92\xe8\x81\x7aSPECIAL STAKES");
}

TEST_F(SpDenmaDialogs, AddingPastNinetyNineRunnersIsRefused)
{
    std::string card = SpDenmaEdit::new_card();
    card.replace(11, 4, "FULL");
    // The number of runners is two digits at byte 49. With 99 the card has no room for another
    // runner.
    card.replace(49, 2, "99");
    // Slot s starts at 84 + 155 * s, so slot 1 is at 239 and gets the code 3000001. The codes
    // differ, which makes a moved slot recognisable at the end.
    for (int s = 0; s < 99; ++s)
        card.replace(static_cast<std::size_t>(84 + 155 * s), 7, qv::format("3%06d", s));
    const std::string race = "052026050311";
    ASSERT_TRUE(exec("insert into QVTOK1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, GRADE, KYORI, "
                     "TOSU, MKDATE) values ('" +
                     race + "', 2026, 5, 3, '02', '05', '04', '11', 'SPECIAL STAKES', '0', 2400, 1, 20260427)"));
    ASSERT_TRUE(exec("insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, KINRYO, BKISYCD, SYUBOCD, RATING, "
                     "MKDATE) values ('" +
                     race + "', '9000001', 0, 1, 'NOMINEE 1', 570, '00100', '0000500', '110', 20260427)"));
    CSpDenmaEditDlg e(&desk.main());
    e.SetRecord(card.data());
    e.SetEditing(true);
    ASSERT_TRUE(e.OnInitDialog());
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, 5000));
    EXPECT_EQ(ctl<QListWidget>(e, 1037)->count(), 99);
    // Fetches the nominees; adding has to start from a filled list, or the refusal below would
    // have another cause.
    click(ctl<QPushButton>(e, 1080));
    ASSERT_EQ(ctl<QListWidget>(e, 1038)->count(), 1);
    click(ctl<QPushButton>(e, 1081));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], SpDenmaEdit::message_text(SpDenmaMessage::kTooMany));
    // A refused addition must leave the number of runners as it was.
    EXPECT_EQ(ctl<QSpinBox>(e, 1062)->value(), 99);
    // Fewer runners than slots filled: no empty slot to add into.
    ctl<QSpinBox>(e, 1062)->setValue(50);
    // The count now leaves room, but the slots within it are all taken, so the same button gives a
    // different message.
    click(ctl<QPushButton>(e, 1081));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], SpDenmaEdit::message_text(SpDenmaMessage::kNoEmptySlot));
    // "<<" of the first slot: the others move up, the last of the count is empty.
    e.select_slots({0});
    // The move stays within the count of 50: the last of these slots is emptied, although the card
    // still held horses behind it before the count was lowered.
    click(ctl<QPushButton>(e, 1082));
    EXPECT_EQ(ctl<QListWidget>(e, 1037)->count(), 50);
    EXPECT_EQ(qv::from_qstring(ctl<QListWidget>(e, 1037)->item(49)->text()), kUnset);
    // Slot 0 now holds what slot 1 held. It is read from the buffer itself, so the removal is in
    // the card before the editor has stored anything.
    EXPECT_EQ(card.substr(84, 7), "3000001");
}

} // namespace
