// Theories and the item catalogue: a theory record's accessors, the
// catalogue's names, kinds, defaults, groups and texts, the validation of a
// theory, the candidate list of the theory search, and the stored theories
// through the theory store of a scratch installation.
#include "qvmodel/tests/fixture.h"
#include "qvmodel/theory/ZThItem.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvmodel/theory/ZTheory.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

// Builds a record the way a new theory looks before it is stored: code -1, the given items packed
// from slot 0, and count equal to their number. The list may not be longer than the record's item
// array, because nothing here checks it.
_tagTHEORYREC theory_of(std::initializer_list<_tagTHITEM> items)
{
    // The empty braces zero the title and the unused item slots, so two records built from the
    // same items hold the same field values.
    _tagTHEORYREC t{};
    t.code = -1;
    for (const _tagTHITEM &i : items)
        t.items[t.count++] = i;
    return t;
}

// ---- ZTheory ---------------------------------------------------------------------------

TEST(Theory, NewTheoryIsEmptyAndNotStored)
{
    ZTheory t;
    EXPECT_EQ(t.getcode(), -1);
    EXPECT_EQ(t.getitemcount(), 0);
    EXPECT_EQ(t.getname(), "");
    EXPECT_EQ(t.getitemno(0), -1);
    t.clear();
    EXPECT_EQ(t.getcode(), 0) << "clear zeroes the code as well";
}

TEST(Theory, ItemsTitleAndBounds)
{
    ZTheory t;
    t.settitle("逃げ馬理論");
    EXPECT_EQ(t.getname(), "逃げ馬理論");
    // The name above came back without these blanks, so the padding exists in the record only and
    // getname strips it.
    EXPECT_EQ(t.getrecord().title[59], ' ') << "the title is padded with blanks";
    // Each field gets a different value per slot, so a mixed-up slot or field shows. Slot 7 must
    // hold 45 + 7 = 52, 10 + 7 = 17, 7 and 2 * 7 = 14; the call with i = 8 finds the record full.
    for (int i = 0; i < 9; ++i)
        t.additem(45 + i, 10 + i, i, 2 * i);
    EXPECT_EQ(t.getitemcount(), 8) << "a ninth item is ignored";
    EXPECT_EQ(t.getitemno(7), 52);
    EXPECT_EQ(t.getitemvalue(7), 17);
    EXPECT_EQ(t.getitemparam(7, 0), 7);
    EXPECT_EQ(t.getitemparam(7, 1), 14);
    EXPECT_EQ(t.getitemparam(7, 2), 0);
    // Parameters are indexed 0 to 2. A parameter can really be 0, as the line above shows, so a
    // bad index has to answer -1 to be told apart.
    EXPECT_EQ(t.getitemparam(0, 3), -1);
    EXPECT_EQ(t.getitemparam(-1, 0), -1);
    EXPECT_EQ(t.getitemno(8), -1);
    EXPECT_EQ(t.getitemvalue(8), -1);
}

TEST(Theory, TitleReadBackEndsAtItsZeroByte)
{
    _tagTHEORYREC r = theory_of({});
    std::memset(r.title, 0, sizeof r.title);
    std::memcpy(r.title, "abc  ", 5);
    // The name loses the two blanks before the zero byte as well, so reading stops at the zero
    // first and trims afterwards.
    ZTheory t(&r);
    EXPECT_EQ(t.getname(), "abc");
}

// The comparisons of the record classes tell records apart (never "all equal").
TEST(Theory, EqualityComparesTheRecords)
{
    ZTheory a, b;
    EXPECT_TRUE(a == b);
    b.additem(45, 100, 0, 0);
    EXPECT_FALSE(a == b);
    // Both hold the same item and differ only in position, 2 against 3, so the position takes part
    // in the comparison.
    ZThItem x(_tagTHITEM{1, 0, 0, 3, 0}, 2), y(_tagTHITEM{1, 0, 0, 3, 0}, 3);
    EXPECT_FALSE(x == y);
    y = _tagTHITEM{2, 0, 0, 0, 0};
    EXPECT_EQ(y.position, 3) << "assigning an item keeps the position";
}

// ---- The catalogue ------------------------------------------------------------------------

TEST(Catalogue, NamesPositionsAndRows)
{
    EXPECT_EQ(ZTheories::getitemcount(), 101);
    EXPECT_EQ(ZTheories::itemnamecount, 101);
    EXPECT_EQ(ZTheories::getitemname(0), "競走馬実績");
    EXPECT_EQ(ZTheories::getitemno(0), 45);
    EXPECT_EQ(ZTheories::getitemname_no(45), "競走馬実績");
    // Three numberings meet here: the position counts from 0, the row from 1, and the item number
    // is independent of both. Item 45 is at position 0 and row 1; item 1 is at position 88 and row
    // 89. Row 0 means that there is no such item.
    EXPECT_EQ(ZTheories::getitemofst(45), 1);
    EXPECT_EQ(ZTheories::getitemofst(0), 0);
    EXPECT_EQ(ZTheories::getitemofst(102), 0);
    EXPECT_EQ(ZTheories::getitemname(101), "");
    EXPECT_EQ(ZTheories::getitemname(-1), "");
    EXPECT_EQ(ZTheories::getitemname_no(0), "");
    EXPECT_EQ(ZTheories::getitemname(100), "レイティング");
    EXPECT_EQ(ZTheories::getitemno(100), 79);
    EXPECT_EQ(ZTheories::getitemname_no(1), "平均タイム");
    EXPECT_EQ(ZTheories::getitemofst(1), 89);
    EXPECT_STREQ(ZTheories::itemname[88].name, "平均タイム");

    // Every item number stands in exactly one row.
    std::set<int> numbers;
    // With 101 different numbers, the smallest 1 and the largest 101, the positions must be a
    // permutation of 1 to 101 without gaps.
    for (int pos = 0; pos < 101; ++pos)
        numbers.insert(ZTheories::getitemno(pos));
    EXPECT_EQ(numbers.size(), 101u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 101);
}

TEST(Catalogue, KindsDefaultsAndGroups)
{
    struct Case {
        int number, kind1, kind2, default1, default2, group, display;
    } cases[] = {
        {21, 0, 3, 0, 24, 3, 0},   // 血統
        {45, 0, 0, 0, 0, 0, 0},    // 競走馬実績
        {11, 1, 2, 0, 3, 0, 0},    // 距離適性
        {1, 0, 2, 0, 3, 0, 4},     // 平均タイム
        {30, 0, 3, 0, 24, 4, 6},   // ｺｰｽ出目
        {31, 0, 0, 0, 0, 5, 5},    // 予想印
        {19, 1, 3, 200, 24, 3, 3}, // 種牡馬距離実績
        {29, 0, 3, 0, 12, 2, 2},   // トレーナー実績
        {22, 0, 3, 0, 12, 1, 1},   // 騎手実績
        {79, 0, 0, 0, 0, 0, 5},    // レイティング
    };
    for (const Case &c : cases) {
        // The calls below take the row, not the item number, so the number is translated first.
        // The outputs start at -1, a value no case expects, so a call that leaves one unwritten
        // fails.
        int row = ZTheories::getitemofst(c.number), k1 = -1, k2 = -1, d1 = -1, d2 = -1;
        ZTheories::getparams(row, k1, k2);
        ZTheories::getdefault(row, d1, d2);
        EXPECT_EQ(k1, c.kind1) << c.number;
        EXPECT_EQ(k2, c.kind2) << c.number;
        EXPECT_EQ(d1, c.default1) << c.number;
        EXPECT_EQ(d2, c.default2) << c.number;
        EXPECT_EQ(ZTheories::getcategory_no(row), c.group) << c.number;
        // This variant takes the position, one less than the row that getcategory_no takes, and
        // both must reach the same group.
        EXPECT_EQ(ZTheories::getcategory(row - 1), c.group) << c.number;
        EXPECT_EQ(ZTheories::getcategory2_no(row), c.display) << c.number;
        EXPECT_EQ(ZTheories::getlabel_no(row), c.number);
    }
    // Row 0 is what getitemofst gives for an unknown item. It must not answer 0, since 0 is a real
    // group.
    EXPECT_EQ(ZTheories::getcategory_no(0), -1);
    EXPECT_EQ(ZTheories::param_table[0][ZTheories::kDisplayGroup], -1);
    // Starting from 9 proves that a row past the end still writes the outputs and does not leave
    // the caller's old values.
    int k1 = 9, k2 = 9;
    ZTheories::getparams(102, k1, k2);
    EXPECT_EQ(k1 + k2, 0);
}

TEST(Catalogue, DescriptionsAreNameAndTextLines)
{
    EXPECT_STREQ(ZTheories::getdesc(45), "競走馬実績\r\n実績評価（１着数)\r\n");
    EXPECT_STREQ(ZTheories::getdesc(38), "調教印\r\n当該レースの各出走馬の調教印") << "item 38 has no final CR LF";
    EXPECT_STREQ(ZTheories::desc[0], "");
    // An unknown number gives an empty string and not a null pointer, which this comparison would
    // reject.
    EXPECT_STREQ(ZTheories::getdesc(102), "");
    for (int n = 1; n <= 101; ++n) {
        std::string d = ZTheories::getdesc(n);
        EXPECT_EQ(d.substr(0, d.find('\r')), ZTheories::getitemname_no(n)) << n;
        // The comparison with n != 38 works both ways: item 38 fails if it gains a final CR LF,
        // and any other item fails if it loses one. The size test comes first because size() - 2
        // would wrap around on a shorter text.
        EXPECT_EQ(d.size() >= 2 && d.compare(d.size() - 2, 2, "\r\n") == 0, n != 38) << n;
    }
}

TEST(Catalogue, CheckAcceptsAndRefuses)
{
    struct Case {
        const char *name;
        // The braces of an item give number, weight, parameter 1, parameter 2 and parameter 3.
        // Each refused record breaks a single rule, so its name tells which one failed. A lone
        // weight of 50 passes, so the weights need not add up to 100.
        _tagTHEORYREC record;
        bool valid;
    } cases[] = {
        {"a valid theory", theory_of({{45, 50, 0, 0, 0}, {11, 50, 200, 3, 0}}), true},
        {"item count 0", theory_of({}), false},
        {"item number 0", theory_of({{0, 50, 0, 0, 0}}), false},
        {"item number 102", theory_of({{102, 50, 0, 0, 0}}), false},
        {"weight 0", theory_of({{45, 0, 0, 0, 0}}), false},
        {"weight 101", theory_of({{45, 101, 0, 0, 0}}), false},
        {"a race count of 11", theory_of({{1, 50, 0, 11, 0}}), false},
        {"a race count of 0", theory_of({{1, 50, 0, 0, 0}}), false},
        {"a race count of 999", theory_of({{1, 50, 0, 999, 0}}), true},
        {"a period of 2 months", theory_of({{21, 50, 0, 2, 0}}), false},
        {"a period of 24 months", theory_of({{21, 50, 0, 24, 0}}), true},
        {"a distance range of 100", theory_of({{15, 50, 100, 0, 0}}), false},
        {"a distance range of 600", theory_of({{15, 50, 600, 0, 0}}), true},
        {"parameter 3 is not looked at", theory_of({{45, 50, 0, 0, 77}}), true},
    };
    // The reference is not const because check may write to the record it is given.
    for (Case &c : cases)
        EXPECT_EQ(ZTheories::check(&c.record), c.valid) << c.name;

    // The count is set by hand and every slot gets an acceptable item, so only the count of 9 can
    // cause the refusal.
    _tagTHEORYREC nine = theory_of({});
    nine.count = 9;
    for (_tagTHITEM &i : nine.items)
        i = {45, 10, 0, 0, 0};
    EXPECT_FALSE(ZTheories::check(&nine)) << "item count 9";
    EXPECT_FALSE(ZTheories::check(nullptr));
}

// A parameter whose kind is 0 is cleared and not refused, so a passing check can still change the
// caller's record. Item 45 loses both its 7 and its 5, while item 21 keeps the 24 because its
// second parameter has a kind.
TEST(Catalogue, CheckZeroesParametersWithoutAKind)
{
    _tagTHEORYREC r = theory_of({{45, 50, 7, 5, 0}, {21, 50, 3, 24, 0}});
    EXPECT_TRUE(ZTheories::check(&r));
    EXPECT_EQ(r.items[0].param1, 0);
    EXPECT_EQ(r.items[0].param2, 0);
    EXPECT_EQ(r.items[1].param1, 0) << "item 21 has no parameter 1";
    EXPECT_EQ(r.items[1].param2, 24);
}

TEST(Catalogue, TheCandidatesOfTheTheorySearch)
{
    std::vector<ZThItem> all = ZThItem::candidates();
    ASSERT_EQ(all.size(), 921u);
    // A race count steps through 1 to 10 and then 999, eleven values. Item 1 fills positions 0 to
    // 10, item 2 takes 11 alone, and item 3 runs from 12 to 22 for its first distance range before
    // 23 starts the next.
    const int races[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)].item.no, 1);
        EXPECT_EQ(all[static_cast<std::size_t>(i)].item.param2, races[i]);
    }
    EXPECT_EQ(all[11].item.no, 2);
    EXPECT_EQ(all[12].item.no, 3);
    EXPECT_EQ(all[12].item.param1, 0);
    EXPECT_EQ(all[12].item.param2, 1);
    EXPECT_EQ(all[22].item.param1, 0);
    EXPECT_EQ(all[22].item.param2, 999);
    EXPECT_EQ(all[23].item.param1, 200) << "parameter 1 is the outer loop";
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].position, static_cast<int>(i));
        EXPECT_EQ(all[i].item.value, 0);
        EXPECT_EQ(all[i].item.param3, 0);
        _tagTHEORYREC r = theory_of({all[i].item});
        // Candidates carry weight 0, which check refuses, so the smallest valid weight is filled
        // in before the check.
        r.items[0].value = 1;
        EXPECT_TRUE(ZTheories::check(&r)) << "candidate " << i << " is a valid item";
    }

    // The flags are indexed by item number minus 1, and a nonzero flag excludes the item. Dropping
    // item 1 removes its eleven candidates: 921 - 11 = 910.
    char flags[256] = {};
    flags[0] = 1; // item 1
    std::vector<ZThItem> rest = ZThItem::candidates(flags);
    ASSERT_EQ(rest.size(), 910u);
    EXPECT_EQ(rest[0].item.no, 2);
    EXPECT_EQ(rest[0].position, 11) << "a candidate keeps its place in the full list";
}

// ---- Stored theories ----------------------------------------------------------------------

class StoredTheories : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        // Our own runtime folder, so that this process may write the user files.
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // A failed assertion here leaves SetUp before open, and the test body is then not run.
        ASSERT_EQ(find_prev_wnd(2), 0);
        open();
    }
    // The theory has code -1, so store treats it as new, and its single item at weight 100 is
    // valid. Only the title can then decide whether it is accepted.
    static ZTheory make(const char *title, int number)
    {
        ZTheory t;
        t.settitle(title);
        t.additem(number, 100, 0, 0);
        return t;
    }
    std::string path(const char *name) const { return data_folder() + name; }
};

TEST_F(StoredTheories, StoreSearchAndDelete)
{
    ZTheories list(&db);
    EXPECT_EQ(list.search(), -1) << "no theory file yet";
    ZTheory a = make("一番", 45), b = make("二番", 13);
    int ca = list.store(&a), cb = list.store(&b);
    ASSERT_GT(ca, 0);
    ASSERT_GT(cb, ca);
    // The new code is only in the return value, so a caller that wants to replace the theory later
    // must keep it or fetch the stored copy.
    EXPECT_EQ(a.getcode(), -1) << "the caller's theory is not changed";
    ASSERT_EQ(list.gettheorycount(), 2);
    EXPECT_EQ(list.gettheory(0)->getname(), "一番");
    EXPECT_EQ(list.gettheorybycode(cb)->getitemno(0), 13);
    EXPECT_EQ(list.gettheory(2), nullptr);
    EXPECT_EQ(list.gettheory(-1), nullptr);

    // The copy brings the stored code with it, and that code makes store replace the entry instead
    // of adding one.
    ZTheory changed = *list.gettheorybycode(ca);
    changed.settitle("一番改");
    EXPECT_EQ(list.store(&changed), ca) << "a stored code is replaced";
    EXPECT_EQ(list.gettheorycount(), 2);
    EXPECT_EQ(list.gettheorybycode(ca)->getname(), "一番改");

    EXPECT_EQ(list.deletetheory(9999), -1) << "a code that is not loaded";
    EXPECT_EQ(list.deletetheory(ca), 0);
    EXPECT_EQ(list.gettheorycount(), 1);
    EXPECT_EQ(list.deletetheory(nullptr, -1), 0);
    int codes[] = {cb};
    EXPECT_EQ(list.deletetheory(codes, 1), 0);
    EXPECT_EQ(list.gettheorycount(), 0);

    ZTheory untitled = make("", 45);
    EXPECT_EQ(list.store(&untitled), -1) << "an empty title is refused";
}

TEST_F(StoredTheories, ExportAndImportAsANewTheory)
{
    ZTheories list(&db);
    ZTheory a = make("輸出", 45);
    // The second item has nonzero parameters, so the import below can show that they survive the
    // file and not just the title.
    a.additem(11, 50, 200, 3);
    int code = list.store(&a);
    ASSERT_GT(code, 0);
    EXPECT_EQ(list.savetheory(path("a.utv").c_str(), code), 0);
    EXPECT_EQ(list.savetheory(path("b.utv").c_str(), code + 1), -1) << "not loaded";
    int again = list.loadtheory(path("a.utv").c_str());
    ASSERT_GT(again, code) << "a fresh code, not the one it carried";
    EXPECT_EQ(list.gettheorycount(), 2);
    ZTheory *imported = list.gettheorybycode(again);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getname(), "輸出");
    EXPECT_EQ(imported->getitemparam(1, 0), 200);

    // A file whose theory fails the check is not stored.
    {
        // After the header line come the code, title, item count and eight item fields, separated
        // by tabs. The one counted item has weight 0, which the check refuses. The inner block
        // closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(path("bad.utv"), std::ios::binary);
        out << "QVTHEORY 1\r\n7\tbad\t1\t45,0,0,0,0";
        for (int i = 0; i < 7; ++i)
            out << "\t0,0,0,0,0";
        out << "\r\n";
    }
    EXPECT_EQ(list.loadtheory(path("bad.utv").c_str()), -1);
    EXPECT_EQ(list.loadtheory(path("missing.utv").c_str()), -1);
    // Both failed imports leave the list as it was, with the original and its imported copy.
    EXPECT_EQ(list.gettheorycount(), 2);
}

} // namespace
