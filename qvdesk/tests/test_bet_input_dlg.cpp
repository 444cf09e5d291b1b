// The bet entry dialog as a person uses it: year, day, racecourse, race,
// ticket type, style, number buttons and stake, add, delete and OK, with the
// ticket file compared byte for byte; then through its command with the
// close button, which leaves the file as it was. Run under Xvfb and
// offscreen. ASCII only (Qt).
#include "qvdesk/bet_input_dlg.h"
#include "qvdesk/commands.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"
#include "qvbase/records.h"
#include "qvbase/userdata/instance.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace qv::desk;
using qv::test::DeskFixture;
using qv::test::DeskRootOptions;

namespace {

DeskRootOptions small_root()
{
    DeskRootOptions o;
    o.real_days = false;
    return o;
}

std::string read_file(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string &bytes)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        out.push_back(bytes.substr(at, end - at));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return out;
}

// The file as the store writes it: lines in the order of race code, bet and
// amount (the line from its ninth byte on).
std::string file_of(std::vector<std::string> lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string &a, const std::string &b) { return a.substr(8) < b.substr(8); });
    std::string out;
    for (const std::string &l : lines)
        out += l + "\r\n";
    return out;
}

std::string line_of(const std::string &date, const std::string &code, const ZBetRec &t)
{
    return date + code + std::to_string(t.type - 1) + qv::format("%02d%02d%02d%04d", t.num1, t.num2, t.num3, t.amount);
}

template <class W> W *ctl(CBetInputDlg &d, int id) { return dynamic_cast<W *>(d.control(id)); }

void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    DeskFixture::settle();
}

std::string cell(CBetInputDlg &d, int row, int column)
{
    QTreeWidgetItem *item = ctl<QTreeWidget>(d, 1037)->topLevelItem(row);
    return item ? qv::from_qstring(item->text(column)) : std::string();
}

// Chooses a ticket type by its index and a style by its row.
void choose(CBetInputDlg &d, int type, int style)
{
    QListWidget *types = ctl<QListWidget>(d, 1041);
    for (int i = 0; i < types->count(); ++i)
        if (types->item(i)->data(Qt::UserRole).toInt() == type)
            types->setCurrentRow(i);
    ctl<QListWidget>(d, 1038)->setCurrentRow(style);
    DeskFixture::settle();
}

TEST(BetInputDialog, TicketsAddedAndDeletedAreWrittenOnceByOK)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    const std::filesystem::path file = desk.root() / "data" / "zbuy.dat";
    const std::string before = read_file(file);
    std::vector<std::string> lines = lines_of(before);
    ASSERT_EQ(lines.size(), 3u) << "the demo's three tickets";

    CBetInputDlg dlg(&desk.main());
    std::vector<std::string> messages;
    dlg.set_message_box([&](std::string_view m) { messages.emplace_back(m); });
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 5000));

    QComboBox *year = ctl<QComboBox>(dlg, 1045);
    ASSERT_GE(year->findData(2025), 0);
    year->setCurrentIndex(year->findData(2025));
    DeskFixture::settle();
    // The latest day holds the demo's tickets, on its last race.
    QComboBox *race = ctl<QComboBox>(dlg, 1048);
    ASSERT_GT(race->count(), 0);
    race->setCurrentIndex(race->count() - 1);
    DeskFixture::settle();
    EXPECT_EQ(dlg.entries().size(), 3u);
    EXPECT_EQ(ctl<QTreeWidget>(dlg, 1037)->topLevelItemCount(), 3);
    const std::string trio = "\x82\x52\x98\x41\x95\xa1"; // the trio
    bool trio_shown = false;
    for (int r = 0; r < 3; ++r)
        if (cell(dlg, r, 2) == trio) {
            trio_shown = true;
            EXPECT_EQ(cell(dlg, r, 3), " 1- 2- 3");
            EXPECT_EQ(cell(dlg, r, 5), "------") << "no estimate for a trio";
        }
    EXPECT_TRUE(trio_shown);
    const std::string code = lines[0].substr(8, 12), date = lines[0].substr(0, 8);
    const int runners = race->currentData().toInt();
    ASSERT_GE(runners, 2);

    // Bracket quinella, all partners, from the last frame.
    choose(dlg, bet::kWakuren, 2);
    const int frame = std::min(runners, 8);
    EXPECT_FALSE(dlg.control(1091 + frame)->isVisible()) << "no button past the frames";
    click(dlg.control(1091 + frame - 1));
    EXPECT_FALSE(dlg.control(1111)->isVisible()) << "that style takes no partners";

    // A stake out of range adds nothing.
    QLineEdit *stake = ctl<QLineEdit>(dlg, 1060);
    stake->setText("0");
    click(dlg.control(1076));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], bet::message_text(bet::Message::stake_range));
    EXPECT_EQ(dlg.entries().size(), 3u);

    stake->setText("3");
    click(dlg.control(1076));
    std::vector<ZBetRec> expected;
    ASSERT_EQ(bet::expand(bet::kWakuren, 2, {frame}, {}, false, runners, expected), bet::Message::none);
    EXPECT_EQ(messages.size(), 1u) << (messages.size() > 1 ? messages.back() : "");
    EXPECT_EQ(dlg.entries().size(), 3 + expected.size());
    EXPECT_FALSE(dynamic_cast<QPushButton *>(dlg.control(1091 + frame - 1))->isChecked()) << "buttons set up again";
    long long sum = 0;
    for (const bet::BetEntry &e : dlg.entries())
        sum += e.bet.amount;
    EXPECT_EQ(qv::from_qstring(ctl<QLabel>(dlg, 1018)->text()), std::to_string(sum * 100) + "\x89\x7e ") << "yen";
    for (ZBetRec &t : expected) {
        t.amount = 3;
        lines.push_back(line_of(date, code, t));
    }

    // The newest ticket is the first row: delete it.
    ctl<QTreeWidget>(dlg, 1037)->setCurrentItem(ctl<QTreeWidget>(dlg, 1037)->topLevelItem(0));
    DeskFixture::settle();
    click(dlg.control(1077));
    EXPECT_EQ(dlg.entries().size(), 2 + expected.size());
    lines.pop_back();
    desk.shot("bet_input_dialog", &dlg);

    EXPECT_EQ(read_file(file), before) << "nothing written before OK";
    click(dlg.control(1));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(read_file(file), file_of(lines));
}

TEST(BetInputDialog, TheCommandOpensItAndCloseDropsEveryChange)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    const std::filesystem::path file = desk.root() / "data" / "zbuy.dat";
    const std::string before = read_file(file);
    bool shown = false;
    std::vector<std::string> messages;
    qv::test::ModalDriver driver([&](QWidget &w) {
        auto *dlg = dynamic_cast<CBetInputDlg *>(&w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        dlg->set_message_box([&](std::string_view m) { messages.emplace_back(m); });
        QComboBox *year = ctl<QComboBox>(*dlg, 1045);
        year->setCurrentIndex(year->findData(2025));
        DeskFixture::settle();
        const std::size_t n = dlg->entries().size();
        choose(*dlg, bet::kTansho, 0);
        click(dlg->control(1091));
        click(dlg->control(1076));
        EXPECT_EQ(dlg->entries().size(), n + 1);
        click(dlg->control(1078));
        EXPECT_TRUE(dlg->entries().empty()) << "every ticket of the day deleted";
        EXPECT_FALSE(dlg->control(1077)->isEnabled());
        EXPECT_FALSE(dlg->control(1078)->isEnabled());
        click(dlg->control(2));
    });
    desk.command(kCmdBetInput);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(read_file(file), before) << "closing writes nothing";
    // The store holds the file's tickets again.
    EXPECT_EQ(get_buy_ticket_count(), 3);
}

// A second instance may not store tickets: the dialog says so when adding,
// and OK writes nothing.
TEST(BetInputDialog, ASecondInstanceIsToldThatNoTicketIsStored)
{
    DeskFixture desk(small_root());
    ASSERT_TRUE(desk.start());
    const std::filesystem::path file = desk.root() / "data" / "zbuy.dat";
    const std::string before = read_file(file);
    qvb_test_set_writer(0);
    CBetInputDlg dlg(&desk.main());
    std::vector<std::string> messages;
    dlg.set_message_box([&](std::string_view m) { messages.emplace_back(m); });
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    choose(dlg, bet::kTansho, 0);
    const std::size_t n = dlg.entries().size();
    click(dlg.control(1091));
    click(dlg.control(1076));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, bet::message_text(bet::Message::add_failed).size()),
              bet::message_text(bet::Message::add_failed));
    EXPECT_EQ(dlg.entries().size(), n);
    click(dlg.control(1));
    qvb_test_set_writer(1);
    EXPECT_EQ(read_file(file), before);
}

// A ticket file that is damaged gives no list: the balance command is
// disabled, nothing is added (the dialog says why) and OK leaves the file
// as it was.
TEST(BetInputDialog, ADamagedTicketFileIsNeitherReplacedNorAddedTo)
{
    DeskFixture desk(small_root());
    const std::filesystem::path file = desk.root() / "data" / "zbuy.dat";
    const std::string damaged = read_file(file) + std::string(31, 'x') + "\r\n";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    ASSERT_TRUE(desk.start());
    EXPECT_FALSE(desk.enabled(kCmdBalance));
    CBetInputDlg dlg(&desk.main());
    std::vector<std::string> messages;
    dlg.set_message_box([&](std::string_view m) { messages.emplace_back(m); });
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    QComboBox *year = ctl<QComboBox>(dlg, 1045);
    year->setCurrentIndex(year->findData(2025));
    DeskFixture::settle();
    EXPECT_TRUE(dlg.entries().empty()) << "no list";
    choose(dlg, bet::kTansho, 0);
    click(dlg.control(1091));
    click(dlg.control(1076));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("zbuy.dat"), std::string::npos) << "told why";
    EXPECT_TRUE(dlg.entries().empty());
    click(dlg.control(1));
    EXPECT_EQ(read_file(file), damaged);
}

} // namespace
