// The check-data list over a generated season's watch list: the copy, its
// marks, order and deletions (the logic), then the dialog as a person uses
// it from the menu: show, edit through the sheet, delete and OK or Cancel. Run
// under Xvfb and offscreen. ASCII only (Qt).
#include "qvdesk/check_data_dlg.h"
#include "qvdesk/commands.h"
#include "qvdesk/tests/desk_fixture.h"
#include "platform/tests/modal_driver.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace qv::desk;
using qv::test::DeskFixture;
namespace rec = qv::base::rec;

namespace {

// The first code of each kind in the generated season: horse, jockey, sire,
// stable (the watch kinds '1' to '4').
struct Codes {
    std::string horse, jockey, sire, stable;
};
// Reads the first record of each table; the sire is that of the same first horse, so the two codes
// belong together. An empty table leaves its code empty, which SetUp turns into a failure. Each
// Block stays in a named variable while the Records view built on it is read.
Codes first_codes()
{
    Codes c;
    qv::Block horses(get_sirecode_uma_all());
    if (qv::Records<const rec::qvbumarec> h(horses); !h.empty()) {
        c.horse = h[0].text(rec::qvbumarec::UMACD);
        c.sire = h[0].text(rec::qvbumarec::SYUBOCD);
    }
    qv::Block jockeys(get_jockey());
    if (qv::Records<const rec::jockeyrec> j(jockeys); !j.empty())
        c.jockey = j[0].text(rec::jockeyrec::BKISYCD);
    qv::Block stables(get_stable());
    if (qv::Records<const rec::stablerec> s(stables); !s.empty())
        c.stable = s[0].text(rec::stablerec::BKYUSCD);
    return c;
}

// Pads a code with blanks to the 20 bytes it takes in a condition record; a seven-digit horse code
// gets 13 blanks.
std::string code_field(const std::string &code)
{
    std::string f = code;
    f.resize(20, ' ');
    return f;
}

// A condition record of the code and kind: classification byte and the
// favourable block's first byte.
bool write_conditions(const std::string &code, char kind, char classification, char active)
{
    _tagCHECKJKREC r;
    // Filled with the digit '0', not zero bytes: the record is text, and the fields not set below
    // then read as zeros.
    std::memset(r.bytes, '0', sizeof r.bytes);
    r.bytes[0] = kind;
    r.bytes[1] = classification;
    // Copies exactly 20 bytes, so the code must be padded first. Callers may pass a padded code,
    // as padding it again changes nothing.
    std::memcpy(r.bytes + 2, code_field(code).data(), 20);
    r.bytes[22] = active;
    // Success is 1 here but 0 for set_memo below, so the two results must not be tested alike.
    return write_checkjk(&r) == 1;
}

// The memo letter runs one behind the watch kind: '0' for a horse (kind 1) and '3' for a stable
// (kind 4). The record holds the letter, the code in bytes 1 to 20, the title from 21 and the text
// from 149.
bool write_memo(const std::string &code, char letter, const char *text)
{
    _tagMEMOREC m;
    std::memset(m.bytes, ' ', sizeof m.bytes);
    m.bytes[0] = letter;
    // Only the code's own bytes are copied; the blank fill pads the rest up to byte 21.
    std::memcpy(m.bytes + 1, code.data(), code.size());
    std::memcpy(m.bytes + 21, "memo", 4);
    // The extra byte is the closing zero, which ends the text before the blanks that fill the
    // rest.
    std::memcpy(m.bytes + 149, text, std::strlen(text) + 1);
    return set_memo(&m) == 0;
}

class CheckData : public ::testing::Test {
protected:
    // The desk has to start first, because the codes are read from the data it opens. Each test
    // then begins with five entries, four of which can be listed.
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        codes = first_codes();
        ASSERT_FALSE(codes.horse.empty());
        ASSERT_FALSE(codes.jockey.empty());
        ASSERT_FALSE(codes.sire.empty());
        ASSERT_FALSE(codes.stable.empty());
        ASSERT_EQ(set_checkhj(codes.horse.c_str(), 1), 0);
        ASSERT_EQ(set_checkhj(codes.jockey.c_str(), 2), 0);
        ASSERT_EQ(set_checkhj(codes.sire.c_str(), 3), 0);
        ASSERT_EQ(set_checkhj(codes.stable.c_str(), 4), 0);
        // A horse no longer in the database: kept, never listed.
        ASSERT_EQ(set_checkhj("9999999", 1), 0);
    }
    // The sheet hook is static and outlives the dialog and the test. Left in place, a lambda that
    // captured a finished test's locals could be called by the next one.
    void TearDown() override { CCheckDataDlg::set_sheet(nullptr); }

    // Returns the row of the first entry of the kind, or -1. The fixture adds one listed entry for
    // each kind, so the first is enough.
    static int listed(const CheckDataList &list, char kind)
    {
        for (int r = 0; r < static_cast<int>(list.rows().size()); ++r)
            if (list.item_of(r).kind() == kind)
                return r;
        return -1;
    }
    // The kind is a number here, but a character in the list's entries and in condition records. A
    // null block counts as not listed.
    static bool on_watch_list(const std::string &code, int kind)
    {
        qv::Block e(get_checkhj2code(code.c_str(), kind));
        return e && e.count() == 1;
    }

    DeskFixture desk;
    Codes codes;
};

TEST_F(CheckData, TheCopyListsEveryEntityWithItsNameAndMarks)
{
    // The horse: a classification only; the jockey: the favourable block in
    // force; the sire: a damaged classification byte, no block; the stable:
    // a memo.
    ASSERT_TRUE(write_conditions(code_field(codes.horse), '1', '2', '0'));
    ASSERT_TRUE(write_conditions(code_field(codes.jockey), '2', '0', '1'));
    ASSERT_TRUE(write_conditions(code_field(codes.sire), '3', 'x', '0'));
    ASSERT_TRUE(write_memo(codes.stable, '3', "text"));

    CheckDataList list;
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.items().size(), 5u) << "the missing horse stays in the copy";
    ASSERT_EQ(list.rows().size(), 4u) << "but is not listed";
    struct Case {
        char kind;
        bool conditions, memo;
    } cases[] = {{'1', true, false}, {'2', true, false}, {'3', false, false}, {'4', false, true}};
    // Either a classification or a block in force sets the conditions mark: '2' with '0' does, and
    // so does '0' with '1'. The sire's 'x' with '0' does not, although its record exists.
    for (const Case &c : cases) {
        // Must stop the test on -1, since r is used as an index below.
        const int r = listed(list, c.kind);
        ASSERT_GE(r, 0) << c.kind;
        EXPECT_FALSE(list.item_of(r).name().empty()) << c.kind;
        EXPECT_LE(list.item_of(r).name().size(), 49u);
        EXPECT_EQ(list.rows()[static_cast<std::size_t>(r)].conditions, c.conditions) << c.kind;
        EXPECT_EQ(list.rows()[static_cast<std::size_t>(r)].memo, c.memo) << c.kind;
        // An entry starts with a blank, the kind and a '1', so the horse's reads " 11".
        EXPECT_EQ(std::string(list.item_of(r).entry(), 3), std::string(" ") + c.kind + "1");
    }
}

TEST_F(CheckData, EntityRecordsOfManyCodesInTheListsOrder)
{
    qv::Block jockeys(get_jockey());
    const qv::Records<const rec::jockeyrec> all(jockeys);
    ASSERT_GE(all.size(), 2);
    // b stands second in the table but is asked for first, so a result in table order would fail.
    const std::string a = all[0].text(rec::jockeyrec::BKISYCD), b = all[1].text(rec::jockeyrec::BKISYCD);
    // More than a hundred codes: more than one statement.
    std::vector<std::string> asked(120, "99999");
    // Makes 124 codes. The first b sits at index 120, beyond the first hundred, its repeat must
    // not give a second record, and "1x" must match nothing.
    for (const std::string &code : {b, std::string("1x"), a, b})
        asked.push_back(code);
    qv::Block found(qv::base::entity_records(2, asked));
    const qv::Records<const rec::jockeyrec> got(found);
    ASSERT_EQ(got.size(), 2) << "each once";
    EXPECT_EQ(got[0].text(rec::jockeyrec::BKISYCD), b) << "in the list's order";
    EXPECT_EQ(got[1].text(rec::jockeyrec::BKISYCD), a);
    EXPECT_EQ(got[1].text(rec::jockeyrec::KISYU), all[0].text(rec::jockeyrec::KISYU));

    // These kinds are not the watch kinds: horses are 0 here and 1 on the watch list. The unknown
    // horse is left out without failing the call.
    qv::Block horses(qv::base::entity_records(0, {codes.horse, "9999999"}));
    EXPECT_EQ(qv::Records<const rec::qvbumarec>(horses).size(), 1);
    // No codes give a valid block with no records, whereas an unknown kind gives a null block;
    // callers can tell the two apart.
    qv::Block none(qv::base::entity_records(0, {}));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(qv::Block(qv::base::entity_records(4, {codes.horse}))) << "no such kind";
}

TEST_F(CheckData, SortsByKindAndByNameBytesAscendingFirst)
{
    CheckDataList list;
    ASSERT_TRUE(list.load());
    auto kinds = [&] {
        std::string k;
        for (int r = 0; r < static_cast<int>(list.rows().size()); ++r)
            k += list.item_of(r).kind();
        return k;
    };
    // Equal neighbours pass in both directions, since only a pair in the wrong order fails. The
    // comparison is by bytes, not by any language's alphabet.
    auto names_ordered = [&](bool ascending) {
        for (int r = 1; r < static_cast<int>(list.rows().size()); ++r) {
            const int c = std::strcmp(list.item_of(r - 1).name().data(), list.item_of(r).name().data());
            if (ascending ? c > 0 : c < 0)
                return false;
        }
        return true;
    };
    // The first sort on a column ascends and repeating it reverses the order. Moving to column 1
    // starts ascending again, though column 0 was left descending. The mark columns 2 and 3 don't
    // sort and return false.
    EXPECT_TRUE(list.sort(0));
    EXPECT_EQ(kinds(), "1234");
    EXPECT_TRUE(list.sort(0));
    EXPECT_EQ(kinds(), "4321");
    EXPECT_TRUE(list.sort(1));
    EXPECT_TRUE(names_ordered(true));
    EXPECT_TRUE(list.sort(1));
    EXPECT_TRUE(names_ordered(false));
    EXPECT_FALSE(list.sort(2));
    EXPECT_FALSE(list.sort(3));
}

TEST_F(CheckData, DeletionsTakeEffectOnlyOnCommit)
{
    // Gives the jockey a condition record, so that commit has something to remove besides the
    // entry.
    ASSERT_TRUE(write_conditions(code_field(codes.jockey), '2', '1', '0'));
    CheckDataList list;
    ASSERT_TRUE(list.load());
    // Fixes the rows as horse, jockey, sire, stable, on which the row numbers below depend.
    list.sort(0);
    // The last row deleted selects the row before it; the list emptied gives -1.
    EXPECT_EQ(list.remove(3), 2);
    // The jockey goes and the sire moves up into row 1, so the selection stays at 1. Then row 0,
    // the horse, goes and leaves only the sire, whose removal empties the list.
    EXPECT_EQ(list.remove(1), 1);
    EXPECT_EQ(list.remove(0), 0);
    EXPECT_TRUE(on_watch_list(codes.jockey, 2)) << "nothing written before OK";
    EXPECT_EQ(list.remove(0), -1);
    list.commit();
    for (const auto &[code, kind] : {std::pair{codes.horse, 1}, {codes.jockey, 2}, {codes.sire, 3}, {codes.stable, 4}})
        EXPECT_FALSE(on_watch_list(code, kind)) << kind;
    // Condition records are looked up by the padded code. The block must be valid, so that a count
    // of 0 means no record rather than a failed read.
    qv::Block conditions(get_checkjk2code(code_field(codes.jockey).c_str(), '2'));
    ASSERT_TRUE(conditions);
    EXPECT_EQ(conditions.count(), 0) << "the condition record goes with the entry";
    EXPECT_TRUE(on_watch_list("9999999", 1)) << "the unlisted entry is not deleted";
}

TEST_F(CheckData, AnUnreadableWatchListListsNothing)
{
    std::filesystem::path file;
    for (const auto &e : std::filesystem::recursive_directory_iterator(desk.root()))
        if (e.path().filename() == "checkhj.dat")
            file = e.path();
    ASSERT_FALSE(file.empty());
    std::filesystem::remove(file);
    // A directory under the file's name gives a watch list that is present but can't be read as a
    // file.
    std::filesystem::create_directory(file);
    CCheckDataDlg dlg(&desk.main(), desk.main());
    EXPECT_FALSE(dlg.OnInitDialog());
    // Show, delete, edit and OK are all off, so nothing can be committed from a list that was
    // never read; only Cancel is left.
    for (int id : {1076, 1077, 1078, 1})
        EXPECT_FALSE(dlg.control(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.control(2)->isEnabled());
    EXPECT_EQ(dynamic_cast<QTreeWidget *>(dlg.control(1037))->topLevelItemCount(), 0);
}

TEST_F(CheckData, TheDialogShowsEditsDeletesAndOK)
{
    ASSERT_TRUE(write_memo(codes.horse, '0', "text"));
    int sheets = 0;
    // Stands in for the real sheet: it receives the entry and name, sets the two flags through
    // references, and returns true as if OK had been pressed. The kind '2' confirms that the
    // jockey's row was passed.
    CCheckDataDlg::set_sheet([&](QWidget *, char *entry, const std::string &name, bool &conditions, bool &memo) {
        ++sheets;
        EXPECT_EQ(entry[1], '2');
        EXPECT_FALSE(name.empty());
        conditions = true;
        memo = false;
        return true;
    });
    EXPECT_TRUE(desk.enabled(kCmdCheckData));
    bool checked = false;
    // Set up before the command below, which opens the modal dialog; the steps run inside it and
    // end by pressing OK. The checked flag proves they ran at all.
    qv::test::ModalDriver driver([&](QWidget &w) {
        auto *dlg = dynamic_cast<CCheckDataDlg *>(&w);
        ASSERT_NE(dlg, nullptr);
        checked = true;
        auto *items = dynamic_cast<QTreeWidget *>(dlg->control(1037));
        ASSERT_EQ(items->topLevelItemCount(), 4);
        // The first click on the kind column sorts ascending: horse, jockey, sire, stable.
        QTest::mouseClick(items->header()->viewport(), Qt::LeftButton, {},
                          QPoint(items->header()->sectionPosition(0) + 5, items->header()->height() / 2));
        DeskFixture::settle();
        EXPECT_EQ(qv::from_qstring(items->topLevelItem(0)->text(3)), CheckDataList::mark(true)) << "the horse's memo";
        desk.shot("check_data", dlg);

        // show without a selection does nothing; with one it opens the horse.
        QTest::mouseClick(dlg->control(1076), Qt::LeftButton);
        DeskFixture::settle();
        EXPECT_TRUE(desk.windows(kKindHorse).empty());
        items->setCurrentItem(items->topLevelItem(0));
        QTest::mouseClick(dlg->control(1076), Qt::LeftButton);
        DeskFixture::settle();
        EXPECT_NE(desk.window(kKindHorse, codes.horse), nullptr);
        EXPECT_TRUE(dlg->isVisible()) << "the list stays open";

        // edit on the jockey: the sheet's flags become the marks.
        items->setCurrentItem(items->topLevelItem(1));
        // The two flags differ (conditions true, memo false), so the next checks would notice if
        // the columns were swapped.
        QTest::mouseClick(dlg->control(1078), Qt::LeftButton);
        EXPECT_EQ(qv::from_qstring(items->topLevelItem(1)->text(2)), CheckDataList::mark(true));
        EXPECT_EQ(items->topLevelItem(1)->text(3), QString());

        // delete on the sire, then OK.
        items->setCurrentItem(items->topLevelItem(2));
        // Removes index 2 of four; the stable moves up into that index and becomes the current
        // item.
        QTest::mouseClick(dlg->control(1077), Qt::LeftButton);
        EXPECT_EQ(items->topLevelItemCount(), 3);
        EXPECT_EQ(items->currentItem(), items->topLevelItem(2)) << "the item now at the deleted index";
        EXPECT_TRUE(on_watch_list(codes.sire, 3));
        // OK commits the deletion. The sire is still stored just before this click and gone after
        // the command returns.
        QTest::mouseClick(dlg->control(1), Qt::LeftButton);
    });
    desk.command(kCmdCheckData);
    EXPECT_TRUE(checked);
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(on_watch_list(codes.sire, 3));
    EXPECT_TRUE(on_watch_list(codes.jockey, 2));
}

TEST_F(CheckData, CancelKeepsTheMarkedEntries)
{
    CCheckDataDlg::set_sheet(nullptr); // the program installs the real sheet
    qv::test::ModalDriver driver([&](QWidget &w) {
        auto *dlg = dynamic_cast<CCheckDataDlg *>(&w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->control(1078)->isEnabled()) << "no sheet, no edit";
        auto *items = dynamic_cast<QTreeWidget *>(dlg->control(1037));
        // Each delete shortens the list by one, so taking item 0 every time empties it and ends
        // the loop.
        while (items->topLevelItemCount() > 0) {
            items->setCurrentItem(items->topLevelItem(0));
            QTest::mouseClick(dlg->control(1077), Qt::LeftButton);
        }
        EXPECT_FALSE(dlg->control(1076)->isEnabled());
        EXPECT_FALSE(dlg->control(1077)->isEnabled());
        // OK stays enabled on an emptied list, since deleting every entry is a valid change to
        // commit.
        EXPECT_TRUE(dlg->control(1)->isEnabled());
        // Cancel drops the pending deletions, so all the entries removed above are still stored.
        QTest::mouseClick(dlg->control(2), Qt::LeftButton);
    });
    desk.command(kCmdCheckData);
    EXPECT_TRUE(on_watch_list(codes.horse, 1));
    EXPECT_TRUE(on_watch_list(codes.stable, 4));
}

} // namespace
