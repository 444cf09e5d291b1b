// The theory edit dialog's logic over a real theory store: a new theory's
// title and rows, the categories' item lists and default items, category,
// item, weight and check changes, the totals the graph shows, and OK's
// checks and store.
#include "qvtheory/tests/theory_fixture.h"
#include "qvtheory/theory_editor.h"
#include "qvtheory/theory_texts.h"

namespace {

namespace th = qv::theory;
using th::TheoryEditor;

// open() runs after the base SetUp, so each test body can build a ZTheories on db straight away.
class EditorTest : public qv::test::TheoryInstall {
protected:
    void SetUp() override
    {
        TheoryInstall::SetUp();
        open();
    }
};

TEST(Catalogue, CategoriesListTheirItemsWithTheDefaults)
{
    // Both arrays run by category number and need an entry for each one below kCategories. sizes
    // counts a category's items. defaults holds item numbers, not positions: default_item gives a
    // position in the list, and the entry found there must carry the number, 12 for category 0.
    const int sizes[] = {30, 32, 19, 7, 5, 5, 3};
    const int defaults[] = {12, 23, 28, 19, 1, 16, 7};
    for (int c = 0; c < th::kCategories; ++c) {
        std::vector<th::Choice> items = th::category_items(c);
        EXPECT_EQ(static_cast<int>(items.size()), sizes[c]) << c;
        // A position past the end must stop the test here, because the next line uses it as a
        // subscript.
        ASSERT_LT(th::default_item(c), static_cast<int>(items.size()));
        EXPECT_EQ(items[static_cast<std::size_t>(th::default_item(c))].value, defaults[c]) << c;
        for (const th::Choice &i : items)
            EXPECT_EQ(th::item_category(i.value), c);
    }
    // A category outside the range falls back to position 0, while an item number outside the
    // catalogue gives -1. The seven sizes add up to 101, so 0 and 102 lie just outside the item
    // numbers.
    EXPECT_EQ(th::default_item(9), 0);
    EXPECT_EQ(th::default_item(-1), 0);
    EXPECT_EQ(th::item_category(0), -1);
    EXPECT_EQ(th::item_category(102), -1);
}

TEST(Weight, LeadingNumber)
{
    // Digits count up to the first other character, and no digits at all give 0. The last text
    // does not fit a 32-bit int and ends at the cap of 1000000. The value 150 passes unchanged, so
    // the slider's limit of 100 is not applied here.
    struct Case {
        const char *text;
        int v;
    } cases[] = {{"", 0}, {"abc", 0}, {"7", 7}, {"150", 150}, {"12x", 12}, {"99999999999", 1000000}};
    for (const Case &c : cases)
        EXPECT_EQ(th::leading_number(c.text), c.v) << c.text;
}

TEST_F(EditorTest, ANewTheoryTakesTheFirstFreeTitleAndBlankRows)
{
    ZTheories list(&db);
    store(list, "新規理論1", {{45, 50}});
    store(list, "新規理論2", {{45, 50}});
    // Code -1 asks for a new theory. Titles 1 and 2 are taken in the list, so the first free
    // number is 3.
    TheoryEditor ed(list, -1);
    EXPECT_EQ(ed.title(), "新規理論3");
    EXPECT_EQ(ed.index(), -1);
    for (int r = 0; r < th::kRows; ++r) {
        const th::EditorRow &row = ed.row(r);
        EXPECT_FALSE(row.checked);
        EXPECT_EQ(row.category, 0);
        EXPECT_EQ(row.item_number(), 12);
        EXPECT_EQ(row.slider, 100);
        EXPECT_EQ(row.weight, "100");
        EXPECT_TRUE(row.params[0].empty());
        EXPECT_TRUE(row.params[1].empty());
        EXPECT_FALSE(row.param_enabled(0));
        EXPECT_FALSE(row.controls_enabled());
    }
    EXPECT_EQ(ed.description(), ZTheories::getdesc(12));
    // This list was never searched, so it is empty although the store holds two theories. The free
    // title is therefore looked for in the list handed over, and the number starts at 1 again.
    ZTheories empty(&db);
    EXPECT_EQ(TheoryEditor(empty, -1).title(), "新規理論1");
}

TEST_F(EditorTest, AStoredTheoryFillsItsRows)
{
    ZTheories list(&db);
    // Each inner list gives the item number, the weight and then up to two parameters: {11, 20,
    // 400, 6} is item 11 with weight 20 and parameters 400 and 6.
    const int code = store(list, "三項目", {{45, 70}, {11, 20, 400, 6}, {23, 5}});
    TheoryEditor ed(list, code);
    EXPECT_EQ(ed.title(), "三項目");
    EXPECT_EQ(ed.index(), 0);
    EXPECT_EQ(ed.row(0).item_number(), 45);
    EXPECT_EQ(ed.row(0).slider, 70);
    EXPECT_EQ(ed.row(1).item_number(), 11);
    EXPECT_EQ(ed.row(1).param_value(0), 400);
    EXPECT_EQ(ed.row(1).param_value(1), 6);
    EXPECT_TRUE(ed.row(1).param_enabled(0));
    // The test names no category for item 23. The row gets category 1 from the item number.
    EXPECT_EQ(ed.row(2).category, 1);
    EXPECT_EQ(ed.row(2).weight, "5");
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(ed.row(r).checked) << r;
    for (int r = 3; r < th::kRows; ++r)
        EXPECT_FALSE(ed.row(r).checked) << r;
    EXPECT_EQ(ed.description(), ZTheories::getdesc(45));
    // Items 45 and 11 both belong to category 0, so their weights add up to 70 + 20 = 90. Item 23
    // alone makes the 5 in category 1, and the unchecked rows add nothing.
    auto totals = ed.totals();
    EXPECT_EQ(totals[0], 90);
    EXPECT_EQ(totals[1], 5);
}

TEST_F(EditorTest, CategoryAndItemChangesTakeDefaults)
{
    ZTheories list(&db);
    TheoryEditor ed(list, -1);
    ed.set_checked(0, true);
    // row.item is a position in the category's list and item_number() the catalogue number found
    // there. Category 3 starts at position 1, which is item 19; category 4 starts at position 0,
    // which is item 1.
    ed.set_category(0, 3);
    EXPECT_EQ(ed.row(0).item, 1) << "種牡馬: the second item";
    EXPECT_EQ(ed.row(0).item_number(), 19);
    ed.set_category(0, 4);
    EXPECT_EQ(ed.row(0).item, 0) << "タイム: the first";
    EXPECT_EQ(ed.row(0).item_number(), 1);
    // An item with two parameter kinds gets its defaults.
    ed.set_category(0, 0);
    // set_item takes a position, so item 11 is looked up first. The loop has no end check and
    // relies on category 0 listing that item.
    std::vector<th::Choice> items = th::category_items(0);
    int entry = 0;
    while (items[static_cast<std::size_t>(entry)].value != 11)
        ++entry;
    ed.set_item(0, entry);
    int d1 = 0, d2 = 0;
    // getdefault wants the item's offset, not its number, hence the step through getitemofst.
    ZTheories::getdefault(ZTheories::getitemofst(11), d1, d2);
    EXPECT_EQ(ed.row(0).param_value(0), d1);
    EXPECT_EQ(ed.row(0).param_value(1), d2);
    EXPECT_EQ(ed.row(0).params[0].size(), 4u) << "distances";
    EXPECT_EQ(ed.description(), ZTheories::getdesc(11));
}

TEST_F(EditorTest, TheWeightBoxDrivesTheGraphAndTheSliderIsStored)
{
    ZTheories list(&db);
    TheoryEditor ed(list, -1);
    ed.set_checked(0, true);
    // Box and slider may disagree: the total takes 150 from the box, while the slider keeps the
    // 100 a new row starts with.
    ed.set_weight_text(0, "150");
    EXPECT_EQ(ed.row(0).slider, 100) << "above 100 the slider stays";
    EXPECT_EQ(ed.totals()[0], 150);
    // The slider's lowest value is 1, so a 0 in the box moves it there while the total does become
    // 0.
    ed.set_weight_text(0, "0");
    EXPECT_EQ(ed.row(0).slider, 1);
    EXPECT_EQ(ed.totals()[0], 0);
    ed.set_slider(0, 42);
    EXPECT_EQ(ed.row(0).weight, "42");
    EXPECT_EQ(ed.totals()[0], 42);
    // The box now says 150 and the slider still stands at 42. OK stores the slider's 42, not the
    // number the graph was showing.
    ed.set_weight_text(0, "150");
    ASSERT_EQ(ed.ok(), TheoryEditor::OkResult::stored);
    EXPECT_EQ(list.gettheorybycode(ed.code())->getitemvalue(0), 42);
}

TEST_F(EditorTest, OkChecksRowsAndTitleAndStoresOnce)
{
    ZTheories list(&db);
    TheoryEditor ed(list, -1);
    EXPECT_EQ(ed.ok(), TheoryEditor::OkResult::no_rows);
    ed.set_checked(2, true);
    // A row is checked now, so ok() gets as far as the title. Full-width spaces count as blank
    // just like ASCII ones.
    for (const char *blank : {"", "   ", "　　"}) {
        ed.set_title(blank);
        EXPECT_EQ(ed.ok(), TheoryEditor::OkResult::no_title) << blank;
    }
    EXPECT_EQ(list.gettheorycount(), 0);
    ed.set_title("新しい理論");
    auto result = ed.ok();
    ASSERT_EQ(result, TheoryEditor::OkResult::stored);
    EXPECT_TRUE(ed.closes_after(result));
    ZTheory *t = list.gettheorybycode(ed.code());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getname(), "新しい理論");
    // Only row 2 was checked, and it is stored as item 0: OK skips unchecked rows and closes the
    // gaps.
    EXPECT_EQ(t->getitemcount(), 1);
    EXPECT_EQ(t->getitemno(0), 12);
    EXPECT_EQ(t->getitemparam(0, 0), 0);

    // Editing replaces it under its code.
    TheoryEditor again(list, ed.code());
    // Row 0 already holds the stored item 12. Row 1 is new, and category 1 gives it the default
    // item 23.
    again.set_checked(1, true);
    again.set_category(1, 1);
    ASSERT_EQ(again.ok(), TheoryEditor::OkResult::stored);
    EXPECT_EQ(again.code(), ed.code());
    EXPECT_EQ(list.gettheorycount(), 1);
    EXPECT_EQ(list.gettheorybycode(ed.code())->getitemcount(), 2);
    EXPECT_EQ(list.gettheorybycode(ed.code())->getitemno(1), 23);
}

TEST_F(EditorTest, TheTitleIsCutAtSixtyBytesOnACharacter)
{
    ZTheories list(&db);
    TheoryEditor ed(list, -1);
    // One byte and forty double-byte characters make 81 bytes. After 29 characters the title has
    // 59; the thirtieth would take bytes 60 and 61, so it is dropped whole.
    std::string long_title = "a";
    for (int i = 0; i < 40; ++i)
        long_title += "日";
    ed.set_title(long_title);
    EXPECT_EQ(ed.title().size(), 59u);
}

TEST_F(EditorTest, AFailedStoreLeavesTheDialogOpenWithCodeMinusOne)
{
    ZTheories list(&db);
    TheoryEditor ed(list, -1);
    ed.set_checked(0, true);
    ed.set_title("a\tb"); // the store refuses a TAB
    auto result = ed.ok();
    EXPECT_EQ(result, TheoryEditor::OkResult::store_failed);
    EXPECT_EQ(ed.code(), -1);
    EXPECT_FALSE(ed.closes_after(result));
    EXPECT_EQ(list.gettheorycount(), 0);
}

TEST_F(EditorTest, AnUnknownStoredItemStaysUnchecked)
{
    ZTheories list(&db);
    const int code = store(list, "既知", {{45, 70}});
    // An item number the catalogue lacks, written into the loaded copy.
    ZTheory *t = list.gettheorybycode(code);
    t->additem(200, 30, 0, 0);
    TheoryEditor ed(list, code);
    EXPECT_TRUE(ed.row(0).checked);
    EXPECT_FALSE(ed.row(1).checked);
    // OK writes the checked rows only, so saving drops the unknown item 200 from the theory.
    ASSERT_EQ(ed.ok(), TheoryEditor::OkResult::stored);
    // A fresh list reads the store again, which shows what was written and not what the edited
    // copy in memory holds.
    ZTheories again(&db);
    again.search();
    EXPECT_EQ(again.gettheorybycode(code)->getitemcount(), 1);
}

} // namespace
