// The option pages without widgets: prediction marks, search years, the
// mail page over the dial-up library, and the sheet's page sets and
// copy-back.
#include "qvoption/tests/option_fixture.h"

#include "qvoption/option_pages.h"
#include "qvoption/sheet_model.h"

#include "platform/sim/scripted_dialup.h"
#include "qvbase/qvbase.h"
#include "qvdial/qvdial.h"

#include <cstring>

namespace qv::test {
namespace {

using namespace qv::option;

// Builds a whole 256-byte marks field: the text, then blanks to the end. A mark takes two bytes
// here, so place p starts at byte 2 * (p - 1); place 6, the first after the preset, starts at byte
// 10.
std::string field(const char *text)
{
    std::string f(text);
    f.resize(256, ' ');
    return f;
}

// Both ends count: places(6, 8, mark) gives three marks, six bytes. A first above last gives an
// empty string.
std::string places(int first, int last, std::string_view mark)
{
    std::string s;
    for (int p = first; p <= last; ++p)
        s += mark;
    return s;
}

TEST(MarksPage, ReadsThePresetTheSymbolAndTheLastPlace)
{
    struct Case {
        const char *name;
        std::string stored;
        int preset;
        bool other;
        int symbol, last;
    };
    // The first five marks choose the preset, and five that match none read as preset 0. From
    // place 6 on, the run of one symbol gives the last place: three ☆ after five marks end at 8,
    // while six ※ would reach 11 and are held at 9. With blanks after place 5 the last place is 9.
    const Case cases[] = {
        {"default", field("◎○▲△×"), 0, false, 0, 9},
        {"preset 1", field("◎○▲△△"), 1, false, 0, 9},
        {"preset 2 with ☆ to 8", field("◎○×△△☆☆☆"), 2, true, 4, 8},
        {"♪ at 6 only", field("◎○▲△×♪"), 0, true, 7, 6},
        {"※ to 9 and beyond", field("◎○▲△×※※※※※※"), 0, true, 6, 9},
        {"a character not in the table", field("◎○▲△×●●"), 0, false, 0, 6},
        {"unknown preset", field("ＡＢＣＤＥ"), 0, false, 0, 9},
    };
    for (const Case &c : cases) {
        MarksPage page;
        page.load(c.stored.data());
        EXPECT_EQ(page.preset, c.preset) << c.name;
        EXPECT_EQ(page.other, c.other) << c.name;
        EXPECT_EQ(page.symbol, c.symbol) << c.name;
        EXPECT_EQ(page.last_place, c.last) << c.name;
        EXPECT_EQ(page.lists_enabled(), c.other) << c.name;
    }
}

TEST(MarksPage, WritesPlacesUpToTwentyEightAndKeepsTheRest)
{
    std::string f = field("◎○▲△×");
    // Place 28 ends at byte 56 (28 * 2), so this text and the byte at 255 lie outside what save
    // may write and show at once if it goes too far.
    f.replace(56, 4, "ZZZZ");
    f[255] = 'Y';
    MarksPage page;
    page.load(f.data());
    page.save(f.data());
    EXPECT_EQ(f.substr(0, 56), "◎○▲△×" + std::string(46, ' ')) << "\"その他\" off: blanks";
    EXPECT_EQ(f.substr(56, 4), "ZZZZ") << "bytes after place 28 are kept";

    page.preset = 1;
    page.set_other(true);
    page.symbol = 4;
    page.last_place = 8;
    page.save(f.data());
    // Ten bytes of preset, six of symbols and forty blanks fill the 56 bytes. Preset 1 differs
    // from the loaded one in its fifth mark, so × must turn into △ as well.
    EXPECT_EQ(f.substr(0, 56), "◎○▲△△" + places(6, 8, "☆") + std::string(40, ' '));

    page.set_other(false);
    EXPECT_EQ(page.symbol, 0) << "off sets the symbol back";
    page.save(f.data());
    EXPECT_EQ(f.substr(10, 46), std::string(46, ' '));
    EXPECT_EQ(f[255], 'Y');
}

TEST(SearchYearsPage, ListsRunFromTheLastYearToTheFirst)
{
    // The list counts down from 2001, so an index is 2001 minus the year: 1999 is 2 and 1986 is
    // 15. 1980 lies before the first year and has no index.
    int years[4] = {2001, 1999, 1980, 1986};
    SearchYearsPage page(1986, 2001, years);
    std::vector<int> items = page.items();
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items.front(), 2001);
    EXPECT_EQ(items.back(), 1986);
    EXPECT_EQ(page.index(0), 0);
    EXPECT_EQ(page.index(1), 2);
    EXPECT_EQ(page.index(2), -1) << "a year outside the database selects nothing";
    EXPECT_EQ(page.year(2), 1980) << "and keeps its value";
    EXPECT_EQ(page.index(3), 15);
    page.choose(0, 2);
    EXPECT_EQ(page.year(0), 1999) << "the third entry";
    // The sixteen entries have the indexes 0 to 15, so 16 is the first one that must be ignored.
    page.choose(2, 16);
    EXPECT_EQ(page.year(2), 1980) << "an index beyond the list changes nothing";

    // Both ends are -1 here, which must count as no range at all and not as a list holding the
    // single year -1.
    SearchYearsPage none(-1, -1, years);
    EXPECT_TRUE(none.items().empty()) << "without a database";
    EXPECT_EQ(none.index(0), -1);
}

class MailPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::dial::set_backend(&dial);
        // The block is a plain record, so zeroing it gives each test empty texts and cleared
        // flags; a test sets just the fields it is about.
        std::memset(&block, 0, sizeof block);
    }
    // The library was handed the address of a fixture member, so it has to let go of it before the
    // fixture is destroyed.
    void TearDown() override { qv::dial::set_backend(nullptr); }

    qv::ScriptedDialup dial;
    _tagOPMAILREC block;
    int detailed = 0;
};

TEST_F(MailPageTest, OpeningReadsTheBlockAndTheEntries)
{
    dial.entries = {"Office", "Home", "Mobile"};
    std::strcpy(block.MAILADDR, "me@example.jp");
    std::strcpy(block.DUPNAME, "Home");
    // The block has no separate flag for splitting: a size other than 0 is what checks the box.
    block.SPLITBYTE = 5000;
    block.SBEFDIAL = 1;
    block.SAFDCONNECT = 1;
    block.ADDFROM = 0;
    MailPage page;
    page.open(block, 1);
    EXPECT_EQ(page.address, "me@example.jp");
    EXPECT_TRUE(page.split);
    EXPECT_EQ(page.split_bytes, 5000);
    EXPECT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.selected, 1) << "the entry named by DUPNAME";
    EXPECT_TRUE(page.hang_up);
    EXPECT_TRUE(page.detailed);
    EXPECT_TRUE(page.dial_enabled());
    EXPECT_TRUE(page.entry_enabled());
    EXPECT_FALSE(page.from_enabled());
}

TEST_F(MailPageTest, WithDialUpOffTheFirstExchangeClearsTheEntryAndTheHangUp)
{
    dial.entries = {"Office", "Home"};
    std::strcpy(block.DUPNAME, "Home");
    block.SAFDCONNECT = 1;
    MailPage page;
    // SBEFDIAL is still 0 from SetUp, so open drops the stored hang-up and passes over "Home",
    // although the list has that entry.
    page.open(block, 0);
    EXPECT_FALSE(page.hang_up);
    EXPECT_EQ(page.selected, 0) << "then the first entry is selected";
    EXPECT_FALSE(page.entry_enabled());
    // The selected first entry is not written as "Office": with dial-up off, save empties the name
    // instead.
    page.save(block, detailed);
    EXPECT_STREQ(block.DUPNAME, "");
    EXPECT_EQ(block.SAFDCONNECT, 0);
}

TEST_F(MailPageTest, WithDialUpOnAndNoMatchingEntryNothingIsSelectedAndTheNameIsKept)
{
    dial.entries = {"Office"};
    std::strcpy(block.DUPNAME, "Gone");
    block.SBEFDIAL = 1;
    MailPage page;
    page.open(block, 0);
    EXPECT_EQ(page.selected, -1);
    // With nothing selected, save must leave DUPNAME alone, or an entry that is missing from the
    // list for a while would be lost from the settings.
    page.save(block, detailed);
    EXPECT_STREQ(block.DUPNAME, "Gone");
    EXPECT_FALSE(page.dial_enabled()) << "saving without a chosen entry disables the dial-up check";

    page.selected = 0;
    page.save(block, detailed);
    EXPECT_STREQ(block.DUPNAME, "Office");
}

TEST_F(MailPageTest, SavingRules)
{
    dial.entries = {"Office"};
    MailPage page;
    page.open(block, 0);
    page.address = "";
    page.end_send = true;
    page.split = false;
    // The size stays on the page while split is off, and save writes 0 without clearing it. That
    // is why the second save below can store 777 with no new value set, and end_send likewise
    // takes effect once there is an address.
    page.split_bytes = 777;
    page.add_subject = true;
    page.save(block, detailed);
    EXPECT_EQ(block.ENDOFSEND, 0) << "an empty address sends nothing";
    EXPECT_EQ(block.SPLITBYTE, 0) << "an unchecked split";
    EXPECT_EQ(block.ADDSUBJECT, 1);

    page.address = "me@example.jp";
    page.split = true;
    page.detailed = true;
    page.save(block, detailed);
    EXPECT_EQ(block.ENDOFSEND, 1);
    EXPECT_EQ(block.SPLITBYTE, 777);
    EXPECT_EQ(detailed, 1);
}

TEST_F(MailPageTest, LongTextsAreCutToTheirFields)
{
    std::string name;
    // Each character is two bytes, 200 in all. The field holds 127 bytes and a terminator, so the
    // cut falls at 126, after 63 whole characters; the one-byte letters of FROM can fill all 127.
    for (int i = 0; i < 100; ++i)
        name += "接";
    dial.entries = {name};
    block.SBEFDIAL = 1;
    MailPage page;
    page.open(block, 0);
    // DUPNAME is empty and matches no entry, so the long name has to be chosen by hand.
    page.selected = 0;
    page.from = std::string(300, 'f');
    page.save(block, detailed);
    EXPECT_EQ(std::strlen(block.DUPNAME), 126u) << "an entry name of 200 bytes, cut at a character";
    EXPECT_EQ(std::strlen(block.FROM), 127u);
    EXPECT_EQ(block.FROM[127], 0);
}

TEST_F(MailPageTest, AnUnreadableEntryListLeavesTheListEmptyAndTheNameAsStored)
{
    dial.entries = {"Office"};
    // "Office" is in the list and matches the stored name, so an empty list below can come only
    // from the failed result.
    dial.entries_result = qv::dialup_not_available;
    std::strcpy(block.DUPNAME, "Office");
    block.SBEFDIAL = 1;
    MailPage page;
    page.open(block, 0);
    EXPECT_TRUE(page.entries.empty());
    EXPECT_FALSE(page.dial_enabled()) << "no entries: the dial-up check is disabled";
    page.save(block, detailed);
    EXPECT_STREQ(block.DUPNAME, "Office");
}

TEST(SheetPages, ModeFlagsChooseThePages)
{
    using P = Page;
    // The vectors are compared element by element, so they fix the order of the pages as well as
    // the set.
    const std::vector<P> all = {P::Quinella, P::Bracket,     P::WinPlace, P::Exacta,  P::Trio,  P::BetType,
                                P::Marks,    P::SearchYears, P::History,  P::Results, P::Paper, P::Terminal};
    const std::vector<P> mail = {P::Mail, P::Quinella, P::Bracket, P::WinPlace, P::Exacta, P::Trio, P::Paper};
    const std::vector<P> kaime = {P::Quinella, P::Bracket, P::WinPlace, P::Exacta, P::Trio, P::BetType};
    EXPECT_EQ(sheet_pages(false, false), all);
    EXPECT_EQ(sheet_pages(true, false), mail);
    EXPECT_EQ(sheet_pages(false, true), kaime);
    // With both flags set, each mode takes away what the other lacks: the mail mode has no bet
    // type page and the other has no paper page.
    EXPECT_EQ(sheet_pages(true, true).size(), 6u) << "the mail page and the five patterns";
}

using SheetModelTest = OptionTest;

TEST_F(SheetModelTest, OnlyOpenedPagesWriteBack)
{
    YearsDatabase db(dir, 1986, 2001);
    ASSERT_TRUE(db.ok);
    COptionProperty o;
    std::memcpy(o.m_ExMark + 10, "●●", 4); // not a symbol: an opened page would blank it
    SheetModel model(o);
    model.open(Page::Quinella);
    model.open(Page::SearchYears);
    // Pages must be opened before they are changed, because apply copies back just the opened
    // ones. BoxSize ends up in n[6] of the pattern's record.
    model.patterns[0].set(qv::option::Control::BoxSize, 5);
    model.patterns[3].set(qv::option::Control::BoxSize, 9); // not opened
    // Index 2 in a list that starts at 2001 is 1999.
    model.years->choose(1, 2);
    model.marks.preset = 2; // not opened
    model.bet_type = 4;     // not opened
    ASSERT_TRUE(model.apply(o));
    EXPECT_EQ(o.m_KaimeNewt[0].n[6], 5);
    // Writing a pattern page also updates the older block: its first word goes from the default 0
    // to 16.
    EXPECT_EQ(o.m_Kaime[0][0], 16);
    EXPECT_EQ(o.m_KaimeNewt[3].n[6], 3);
    EXPECT_EQ(o.m_SSYear[1], 1999);
    EXPECT_EQ(std::string(o.m_ExMark, 14), "◎○▲△×●●");
    EXPECT_EQ(o.m_BuyB, 0);
}

TEST_F(SheetModelTest, ARefusedPageWritesNothing)
{
    COptionProperty o;
    SheetModel model(o);
    model.open(Page::Trio);
    model.open(Page::Terminal);
    model.pat_user = "1";
    // This gap makes the trio page refuse. The terminal page holds a valid change, so an unchanged
    // m_PatUser shows that apply looks for a refusal before it copies anything.
    model.patterns[4].set(qv::option::Control::Gap1052, 0);
    EXPECT_EQ(model.refused(), Page::Trio);
    EXPECT_FALSE(model.apply(o));
    EXPECT_EQ(o.m_PatUser, "");
}

TEST_F(SheetModelTest, TerminalTextsAreCutToTheirLimits)
{
    COptionProperty o;
    SheetModel model(o);
    model.open(Page::Terminal);
    model.pat_user = "123456789";
    model.pat_pass = "パス";
    ASSERT_TRUE(model.apply(o));
    EXPECT_EQ(o.m_PatUser, "12345678");
    EXPECT_EQ(o.m_PatPass, "パス") << "two characters are four bytes";
    // Six bytes against a limit of four: the two kana stay and "a1" goes. The user name above has
    // a limit of eight bytes.
    model.pat_pass = "パスa1";
    model.apply(o);
    EXPECT_EQ(o.m_PatPass, "パス");
}

} // namespace
} // namespace qv::test
