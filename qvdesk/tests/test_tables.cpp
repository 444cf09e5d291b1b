// The plain parts of the main program: the command and kind tables, the
// enable rules, the period items, the request checks and PutAlignedText.
#include "qvdesk/aligned_text.h"
#include "qvdesk/commands.h"
#include "qvdesk/open_request.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace qv::desk;

// The ids from command_table() are collected first, because the set serves twice: to find repeats
// and then to look up what the menus and the toolbar name. A command that stands in no menu and on
// no button passes.
TEST(CommandTable, EveryMenuAndToolbarIdHasOneEntry)
{
    std::set<int> ids;
    // insert reports false in second when the id is already in the set, so a repeated entry is
    // named while the loop goes on to the rest.
    for (const CommandInfo &c : command_table())
        EXPECT_TRUE(ids.insert(c.id).second) << "twice: " << c.id;
    // Id 0 needs no entry here or in the toolbar loop below; any other id that the table lacks
    // fails with its number.
    for (const MenuInfo &m : main_menu())
        for (int id : m.items)
            EXPECT_TRUE(id == 0 || ids.count(id)) << "menu item without entry: " << id;
    for (int id : toolbar_order())
        EXPECT_TRUE(id == 0 || ids.count(id)) << "button without entry: " << id;
}

// Looks each command up by id and compares its key text and its child_only flag. The last four
// cases, Ctrl+A, Ctrl+B, Ctrl+C and Ctrl+P, expect the flag set; those before them expect it
// clear.
TEST(CommandTable, KeysOfBothTables)
{
    struct Case {
        const char *key;
        int id;
        bool child_only;
    };
    const Case cases[] = {
        {"Ctrl+D", 32776, false}, {"Ctrl+E", 32792, false}, {"Ctrl+F", 32854, false},   {"Ctrl+G", 32778, false},
        {"Ctrl+H", 32772, false}, {"Ctrl+I", 32789, false}, {"Ctrl+J", 32774, false},   {"Ctrl+K", 32780, false},
        {"Ctrl+M", 32791, false}, {"Ctrl+N", 32779, false}, {"Ctrl+S", 32773, false},   {"Ctrl+T", 32775, false},
        {"Ctrl+U", 32784, false}, {"Ctrl+V", 32790, false}, {"Ctrl+W", 32777, false},   {"Ctrl+Y", 32783, false},
        {"F1", 57667, false},     {"F6", 57680, false},     {"Shift+F6", 57681, false}, {"Ctrl+A", 32786, true},
        {"Ctrl+B", 32787, true},  {"Ctrl+C", 32788, true},  {"Ctrl+P", 57607, true}};
    for (const Case &c : cases) {
        const CommandInfo *info = find_command(c.id);
        // An assertion that ends the test is needed here, since the next lines read through the
        // pointer.
        ASSERT_NE(info, nullptr) << c.id;
        EXPECT_EQ(info->key, c.key) << c.id;
        EXPECT_EQ(info->child_only, c.child_only) << c.id;
    }
}

TEST(CommandTable, ToolbarInThePartsOrder)
{
    // The zeros split the ids into groups and are compared like the rest, so a lost, doubled or
    // moved zero fails just as a moved button does.
    const std::vector<int> expected = {32772, 32773, 32774, 32775, 32854, 0,     32777, 32779, 32780, 32778,
                                       0,     32776, 32884, 32781, 23880, 0,     32783, 32785, 32784, 32852,
                                       0,     32885, 32786, 32787, 32788, 32789, 32790, 0,     32792, 32791,
                                       0,     32782, 32794, 32796, 32795, 0,     32771, 32933, 57667};
    // begin and end come from two separate calls, so toolbar_order() has to give access to the
    // same sequence each time. Copying into a vector lets one comparison cover both length and
    // order.
    EXPECT_EQ(std::vector<int>(toolbar_order().begin(), toolbar_order().end()), expected);
}

TEST(Kinds, MenusAndMemoKinds)
{
    struct Case {
        int kind, menu;
        char memo;
    };
    // A memo value of 0 is the null character and means no memo kind, while '0' is the digit that
    // kind 1 gets. Kinds 5 and 6 get '5' and '4', against their order. Several kinds share a menu,
    // such as 8, 9 and 11 with 129; kinds 10, 19 and 0 have none and give 0.
    const Case cases[] = {{1, 130, '0'}, {2, 131, '1'}, {3, 132, '2'}, {4, 133, '3'}, {5, 134, '5'}, {6, 135, '4'},
                          {7, 136, 0},   {8, 129, 0},   {9, 129, 0},   {11, 129, 0},  {12, 140, 0},  {13, 137, 0},
                          {16, 137, 0},  {17, 138, 0},  {18, 139, 0},  {20, 141, 0},  {21, 222, 0},  {22, 134, 0},
                          {23, 228, 0},  {10, 0, 0},    {19, 0, 0},    {0, 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(menu_of_kind(c.kind), c.menu) << "kind " << c.kind;
        EXPECT_EQ(memo_kind_of(c.kind), c.memo) << "kind " << c.kind;
    }
}

// Runs command_enabled over states that differ in as little as possible, so that a failing row
// points at one condition.
TEST(EnableRules, TheMainFramesConditions)
{
    struct Case {
        const char *name;
        int id;
        DeskState state;
        bool enabled;
    };
    // Left at its defaults. The rows that use it expect disabled commands, so a DeskState must
    // start with its flags off.
    DeskState none;
    DeskState money;
    money.money_data = true;
    // Copied from money and then locked, so the second and third balance rows differ in this flag
    // alone: the lock wins over the data.
    DeskState money_locked = money;
    money_locked.locked = true;
    DeskState watch;
    watch.watch_list = true;
    DeskState pat;
    pat.pat_path = true;
    // Builds a state with only the active window's kind and its provisional flag set. Kinds 1 and
    // 6 allow the memo edit, 7 and 13 do not, which agrees with memo_kind_of giving the latter two
    // 0. Kind 5 has a memo kind, yet the provisional flag still turns the command off.
    auto active = [](int kind, bool provisional) {
        DeskState s;
        s.active_kind = kind;
        s.active_provisional = provisional;
        return s;
    };
    DeskState box;
    box.box_exists = true;
    const Case cases[] = {
        {"balance without tickets", 32790, none, false},
        {"balance with tickets", 32790, money, true},
        {"balance while registering", 32790, money_locked, false},
        {"check data, empty watch list", 32816, none, false},
        {"check data with entries", 32816, watch, true},
        {"memo edit, no window", 32792, none, false},
        {"memo edit, horse", 32792, active(1, false), true},
        {"memo edit, race result", 32792, active(6, false), true},
        {"memo edit, assumed race card", 32792, active(5, true), false},
        {"memo edit, prediction", 32792, active(7, false), false},
        {"memo edit, search result", 32792, active(13, false), false},
        {"terminal fetch without path", 32883, none, false},
        {"terminal fetch with path", 32883, pat, true},
        {"terminal start without path", 32795, none, false},
        {"terminal start with path", 32795, pat, true},
        {"command box missing", 32798, none, false},
        {"command box there", 32798, box, true},
        {"import, always", 32817, none, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(command_enabled(c.id, true, c.state), c.enabled) << c.name;
        // The second argument outranks the state: with false, even the rows that expect an enabled
        // command must come out disabled.
        EXPECT_FALSE(command_enabled(c.id, false, c.state)) << c.name << ": nothing carries it out";
    }
}

TEST(PeriodItems, YearsFromTheLastDown)
{
    std::vector<MenuItem> items = period_items(1986, 2002);
    // Three fixed items come first, then one item for each year with both ends included: 2002 -
    // 1986 + 1 = 17.
    ASSERT_EQ(items.size(), 3u + 17u);
    EXPECT_EQ(items[0].id, 32858);
    // Year ids run on without a gap: the newest year gets 32861 and each older one the next id, so
    // 1986, sixteen years down, ends at 32861 + 16 = 32877.
    EXPECT_EQ(items[3].id, 32861);
    EXPECT_EQ(items[3].text, "2002\x94\x4e"); // "2002年"
    EXPECT_EQ(items.back().id, 32877);
    EXPECT_EQ(items.back().text, "1986\x94\x4e");
}

// Either bad end is enough to drop the years: the last pair has a usable newest year but -1 as the
// oldest, and the third has its ends reversed. The three fixed items stay in each case.
TEST(PeriodItems, AFailedYearQueryAddsNoYear)
{
    // getyear leaves -1 when closed; 0 is no result year either.
    for (auto [first, last] : {std::pair{-1, -1}, {0, 0}, {2005, 2001}, {-1, 2003}})
        EXPECT_EQ(period_items(first, last).size(), 3u) << first << ".." << last;
}

// The span 1970 to 2026 holds 57 years, but the list stops after 22, so it runs from 2026 down to
// 2005. The ids then fill 32861 to 32882; a longer list would hand out ids past that range.
TEST(PeriodItems, OnlyTheNewest22YearsHaveHandlers)
{
    std::vector<MenuItem> items = period_items(1970, 2026);
    ASSERT_EQ(items.size(), 3u + 22u);
    EXPECT_EQ(items.back().id, 32882);
    EXPECT_EQ(items.back().text, "2005\x94\x4e");
}

TEST(Requests, CodesOfTheirKinds)
{
    struct Case {
        int kind;
        const char *code;
        bool valid;
    };
    // Kind 1 takes exactly seven digits: six, eight, a letter among them or null are refused. Kind
    // 3 takes five digits, kinds 5 and 6 the twelve of a race code. Kind 7 refuses even a
    // well-formed race code.
    const Case cases[] = {{1, "2019104", true},      {1, "201910", false},        {1, "20191045", false},
                          {1, "20191a4", false},     {1, nullptr, false},         {3, "01234", true},
                          {4, "0123", false},        {5, "052026010511", true},   {6, "052026010500", true},
                          {6, "05202601051", false}, {22, "05202601051x", false}, {7, "052026010511", false}};
    for (const Case &c : cases)
        EXPECT_EQ(valid_code(c.kind, c.code), c.valid) << c.kind << " " << (c.code ? c.code : "null");
}

TEST(Requests, PredictionTexts)
{
    struct Case {
        const char *text;
        bool parsed;
        bool ask;
        int theory;
    };
    // Two lengths are accepted. Thirteen digits are a race code of twelve and a source digit, and
    // leave the theory to be asked for. Seventeen add a theory number of four digits:
    // 052026010511, 0 and 0012 give theory 12. A length between or beyond these, or a character
    // that is no digit, is refused.
    const Case cases[] = {
        {"0520260105110", true, true, 0},
        {"05202601051100012", true, false, 12},
        {"052026010511", false, false, 0},     // too short: read past its end before
        {"05202601051100", false, false, 0},   // 14: a wrong theory before
        {"052026010511001", false, false, 0},  // 15
        {"0520260105110001", false, false, 0}, // 16
        {"0520260105110001x", false, false, 0},
        {"05202601051100012x", false, false, 0},
        {"x520260105110", false, false, 0},
        {"", false, false, 0},
        {nullptr, false, false, 0},
    };
    for (const Case &c : cases) {
        std::optional<YosouRequest> r = parse_yosou(c.text);
        ASSERT_EQ(r.has_value(), c.parsed) << (c.text ? c.text : "null");
        // Refused texts have no fields to compare, so the ask and theory values in their rows are
        // unused.
        if (r) {
            EXPECT_EQ(r->race_code, "052026010511");
            EXPECT_EQ(r->source, '0');
            EXPECT_EQ(r->ask_theory, c.ask) << c.text;
            EXPECT_EQ(r->theory, c.theory) << c.text;
        }
    }
}

TEST(Requests, IndexTexts)
{
    EXPECT_TRUE(parse_index("0052026010511"));
    // The first digit is the card kind and the other twelve are the race code, so 2052026010511
    // splits into 2 and 052026010511.
    EXPECT_EQ(parse_index("2052026010511")->card_kind, 2);
    EXPECT_EQ(parse_index("1052026010511")->race_code, "052026010511");
    // In order: twelve digits, fourteen digits, a card kind past 2, a letter in the last place,
    // and nothing at all.
    for (const char *bad : {"052026010511", "00520260105111", "3052026010511", "005202601051a", ""})
        EXPECT_FALSE(parse_index(bad)) << bad;
    EXPECT_FALSE(parse_index(nullptr));
}

TEST(Requests, KindsTheyLookUp)
{
    EXPECT_EQ(kind_of(OpenChild::horse("2019104")), 1);
    EXPECT_EQ(kind_of(OpenChild::race("052026010511")), 6);
    // by_kind takes the memo digit, not the window kind, and undoes memo_kind_of: '4' leads to
    // kind 6 and '5' to kind 5. A digit without a kind, such as '6', gives 0.
    EXPECT_EQ(kind_of(OpenChild::by_kind('4', "052026010511")), 6);
    EXPECT_EQ(kind_of(OpenChild::by_kind('5', "052026010511")), 5);
    EXPECT_EQ(kind_of(OpenChild::by_kind('6', "052026010511")), 0);
    EXPECT_EQ(kind_of(OpenChild::tokureg("0520260105110")), 22);
    EXPECT_EQ(kind_of(OpenChild::denma_total("052026010511")), 23);
    // Thirteen bytes hold the twelve digits and the closing null.
    const char record[13] = "052026010511";
    EXPECT_EQ(tokureg_key(record), "052026010511");
}

TEST(AlignedText, PlacesAndBounds)
{
    struct Case {
        const char *name;
        int column, width, alignment;
        const char *text;
        const char *line;
    };
    // Alignment 0 is left, 1 centre and 2 right; another value writes nothing. Centring rounds the
    // free room down: width 5 less 2 characters leaves 3, half is 1, so the text starts at 2 + 1 =
    // 3. Right-aligning four characters in width 2 at column 0 starts at -2, so the first two are
    // lost. In the last case only one byte is left after the a, so the two-byte character is
    // dropped whole.
    const Case cases[] = {
        {"left", 2, 6, 0, "ab", "  ab      "},
        {"centre", 2, 6, 1, "ab", "    ab    "},
        {"centre, odd room", 2, 5, 1, "ab", "   ab     "},
        {"right", 2, 6, 2, "ab", "      ab  "},
        {"another alignment", 2, 6, 3, "ab", "          "},
        {"past the end is cut", 8, 6, 0, "abcd", "        ab"},
        {"left of the start is cut", 0, 2, 2, "abcd", "cd        "},
        {"a double-byte character is whole or absent", 8, 4, 0, "a\x94\x4e", "        a "},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh line of ten blanks, since PutAlignedText writes into the string
        // it is given. The size check below holds it to overwriting: text past the end must not
        // lengthen the line.
        std::string line(10, ' ');
        PutAlignedText(line, c.column, c.width, c.alignment, c.text);
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_EQ(line.size(), 10u) << c.name;
    }
}
