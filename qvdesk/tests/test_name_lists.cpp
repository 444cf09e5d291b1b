// The name pickers' and name searches' lists without widgets, over a
// generated season: each kind's caption, count text and columns, the cells
// and result name and code of a row, the match method passed on, a failed or
// empty search, and cells built only when asked for.
#include "qvdesk/name_lists.h"
#include "qvmodel/search/ZSearchEtcNames.h"
#include "qvmodel/tests/search_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace qv::desk;

// Database tests share this fixture. The base class supplies both the open database and the
// generated season behind it, so expected counts, names and codes are taken from the generated
// records and not written in as constants.
class NameLists : public qv::test::SeasonInstallation {
protected:
    void SetUp() override
    {
        SeasonInstallation::SetUp();
        // A fatal assertion in the base's SetUp returns only from that function, not from this
        // one, so the failure is checked here before races are registered in an installation that
        // may not exist.
        if (!HasFatalFailure())
            register_season(4, 6);
    }
};

TEST(NameListTexts, SexAndAgeCells)
{
    // Sex codes run from 0 to 2. The last two rows step just outside on either side, -1 and 3, and
    // expect no text at all even though the age given is valid.
    struct Case {
        int sex, age;
        const char *text;
    } cases[] = {{0, 3, "牡3"}, {1, 6, "牝6"}, {2, 6, "ｾﾝ6"}, {-1, 4, ""}, {3, 4, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(sex_age_text(c.sex, c.age), c.text) << c.sex << " " << c.age;
    EXPECT_EQ(person_age_text(0), "") << "no birthday";
    EXPECT_EQ(person_age_text(41), "41");
}

TEST(NameListTexts, CaptionsCountsAndColumnsOfEachKind)
{
    struct Case {
        NameListKind kind;
        const char *caption, *count, *first, *section;
        std::size_t columns;
    } cases[] = {
        {NameListKind::kSire, "種牡馬一覧", "0頭 ", "馬名", "", 2},
        {NameListKind::kStable, "厩舎一覧", "0人 ", "調教師名", "", 3},
        {NameListKind::kDam, "母馬一覧", "0頭 ", "馬名", "", 1},
        {NameListKind::kSireSire, "父馬一覧", "0頭 ", "馬名", "", 1},
        {NameListKind::kSireDam, "母馬一覧", "0頭 ", "馬名", "", 1},
        {NameListKind::kOwner, "馬主一覧", "0件 ", "馬主名", "", 1},
        {NameListKind::kBirthplace, "生産地一覧", "0件 ", "生産地名", "", 1},
        {NameListKind::kBreeder, "生産者一覧", "0件 ", "生産者名", "", 1},
        {NameListKind::kHorseSearch, "競走馬名検索", "0頭 ", "馬名", "Search\\Name\\Horse", 2},
        {NameListKind::kJockeySearch, "騎手名検索", "0人 ", "騎手名", "Search\\Name\\Jockey", 3},
        {NameListKind::kStableSearch, "厩舎名検索", "0人 ", "調教師名", "Search\\Name\\Stable", 3},
    };
    for (const Case &c : cases) {
        // The database is null on purpose: caption, columns, section and a zero count have to be
        // available before any search runs. Nothing in this loop may call run() or search().
        NameList list(nullptr, c.kind);
        EXPECT_EQ(list.caption(), c.caption);
        EXPECT_EQ(list.count_text(), c.count) << c.caption;
        ASSERT_EQ(list.columns().size(), c.columns) << c.caption;
        EXPECT_EQ(list.columns()[0].title, c.first) << c.caption;
        EXPECT_EQ(list.profile_section(), c.section) << c.caption;
        // The expected flag is derived from the table: a kind is a search exactly when its section
        // text has a first character. A new search kind therefore needs its section filled in
        // here.
        EXPECT_EQ(list.is_search(), *c.section != 0) << c.caption;
    }
    // The first column takes the client width less the scroll bar and the others.
    EXPECT_EQ(NameList(nullptr, NameListKind::kJockeySearch).first_width(300, 16), 300 - 16 - 48 - 36);
    // The horse search has one further column of 40, so 300 - 16 - 40 leaves 244. The owner list
    // below has a single column and keeps 300 - 16 = 284.
    EXPECT_EQ(NameList(nullptr, NameListKind::kHorseSearch).first_width(300, 16), 300 - 16 - 40);
    EXPECT_EQ(NameList(nullptr, NameListKind::kOwner).first_width(300, 16), 284);
}

TEST_F(NameLists, PickersListEveryNameOfTheirKind)
{
    NameList sires(&db, NameListKind::kSire);
    ASSERT_GT(sires.run(), 0);
    EXPECT_EQ(sires.count_text(), std::to_string(sires.count()) + "頭 ");
    EXPECT_EQ(sires.name(0), sires.cell(0, 0));
    EXPECT_EQ(sires.code(0).size(), 7u);

    NameList stables(&db, NameListKind::kStable);
    // Comparing with the generated stables catches both a stable left out and one listed twice.
    ASSERT_EQ(stables.run(), static_cast<int>(season.stables.size()));
    EXPECT_EQ(stables.code(0).size(), 5u);
    EXPECT_FALSE(stables.cell(0, 1).empty()) << "the affiliation";

    // Owners come without a code; dams carry theirs.
    NameList owners(&db, NameListKind::kOwner);
    ASSERT_GT(owners.run(), 0);
    EXPECT_FALSE(owners.name(0).empty());
    EXPECT_EQ(owners.code(0), "");
    NameList dams(&db, NameListKind::kDam);
    ASSERT_GT(dams.run(), 0);
    EXPECT_EQ(dams.code(0).size(), 7u);
    // The same search is run directly, beneath the list class, so the count has an independent
    // source. Its kind number 2 has to stay the one for dams.
    ZSearchEtcNames all(&db);
    EXPECT_EQ(dams.count(), all.exec(2, nullptr)) << "the whole list, unfiltered";

    // Outside the rows and columns: nothing, and no cell built.
    const long made = owners.cells_made();
    // Rows are valid from 0 to count() - 1, so count() itself is the first row past the end.
    // Column 1 is likewise the first past the owners' only column.
    EXPECT_EQ(owners.cell(owners.count(), 0), "");
    EXPECT_EQ(owners.cell(0, 1), "");
    EXPECT_EQ(owners.cell(-1, 0), "");
    EXPECT_EQ(owners.name(owners.count()), "");
    EXPECT_EQ(owners.cells_made(), made);
}

TEST_F(NameLists, NameSearchPassesTheMatchMethodOn)
{
    const qv::datagen::Horse &h = season.horses[2];
    // substr counts bytes, and a full-width character takes two in the program's CP932 text, so
    // head and tail are one whole character each. An odd length would cut a character in half.
    const std::string head = h.name.substr(0, 2), tail = h.name.substr(h.name.size() - 2);
    NameList horses(&db, NameListKind::kHorseSearch);
    struct Case {
        const char *what;
        std::string name;
        int method;
    } cases[] = {{"prefix", head, 0}, {"suffix", tail, 1}, {"exact", h.name, 2}, {"wildcard", head + "*", 3}};
    for (const Case &c : cases) {
        ASSERT_GT(horses.search(c.name, c.method), 0) << c.what;
        bool found = false;
        // A one-character prefix or suffix can match other horses too, so the wanted code is
        // looked for in every row instead of being expected in row 0.
        for (int i = 0; i < horses.count(); ++i)
            found = found || horses.code(i) == h.code;
        EXPECT_TRUE(found) << c.what;
    }
    ASSERT_EQ(horses.search(h.name, 2), 1);
    EXPECT_EQ(horses.name(0), h.name);
    EXPECT_EQ(horses.code(0), h.code);
    // The age is passed as the single digit 0 and pop_back takes that last byte off, leaving the
    // bare sex text. rfind from position 0 then works as a starts-with test, so the horse's real
    // age need not be known.
    std::string sex = sex_age_text(h.sex[0] - '0', 0);
    sex.pop_back();
    EXPECT_EQ(horses.cell(0, 1).rfind(sex, 0), 0u) << "the sex before the age";
    EXPECT_EQ(horses.count_text(), "1頭 ");

    // An empty name lists every horse.
    EXPECT_EQ(horses.search("", 0), static_cast<int>(season.horses.size()));
    // Nothing found, and a query refused (a match text the search rejects).
    EXPECT_EQ(horses.search("ンンンンンン", 2), 0);
    // The same list object has just held the whole season, so a count kept from the earlier search
    // would show up here.
    EXPECT_EQ(horses.count_text(), "0頭 ");
    EXPECT_EQ(horses.search("A&N=B", 0), 0);
    EXPECT_EQ(horses.count_text(), "0頭 ");

    // Jockeys and stables go through the same search call with another kind. The exact match must
    // give one row, which lets row 0 be compared directly with the generated record.
    NameList jockeys(&db, NameListKind::kJockeySearch);
    const qv::datagen::Jockey &j = season.jockeys[1];
    ASSERT_EQ(jockeys.search(j.name, 2), 1);
    EXPECT_EQ(jockeys.code(0), j.code);
    EXPECT_EQ(jockeys.count_text(), "1人 ");
    EXPECT_EQ(jockeys.search("ンンンンンン", 2), 0);
    EXPECT_EQ(jockeys.count_text(), "0人 ");

    NameList stables(&db, NameListKind::kStableSearch);
    const qv::datagen::Stable &s = season.stables[0];
    ASSERT_EQ(stables.search(s.name, 2), 1);
    EXPECT_EQ(stables.code(0), s.code);
}

TEST_F(NameLists, CellsAreBuiltOnlyWhenAsked)
{
    NameList dams(&db, NameListKind::kDam);
    ASSERT_GT(dams.run(), 10);
    EXPECT_EQ(dams.cells_made(), 0) << "running the list builds no text";
    // Rows 3 and 4 exist because more than ten dams were required above. Rows outside the list
    // build nothing and would leave the counter at 0.
    dams.cell(3, 0);
    dams.cell(4, 0);
    EXPECT_EQ(dams.cells_made(), 2);
}

} // namespace
