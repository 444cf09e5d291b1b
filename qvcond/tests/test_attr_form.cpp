// The attribute condition dialogs' logic and the name picker's.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/attr_form.h"

#include <gtest/gtest.h>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
using hc = rec::horsecond;
using sc = rec::sirecond;
using jc = rec::jockeycond;
using tc = rec::stablecond;

TEST(AttrForm, AZeroRecordShowsNothing)
{
    _tagHORSECONDREC r{};
    AttrForm f(0, r.bytes);
    // The horse form has three groups, and a zero field must show as an unchecked group with its
    // boxes disabled, not as a chosen empty one.
    ASSERT_EQ(f.items.size(), 3u);
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        EXPECT_FALSE(f.items[i].checked);
        EXPECT_FALSE(f.boxes_enabled(i));
        for (bool b : f.items[i].boxes)
            EXPECT_FALSE(b);
    }
    EXPECT_EQ(f.names, (std::vector<std::string>{"", "", "", ""}));
}

TEST(AttrForm, TheRecordsOffsetsAndBits)
{
    // Each case is a group's boxes and the number they become. Mostly box n is bit n: horse boxes
    // 2 and 3 give 4 + 8 = 12. For jockeys and stables the first box stands for two bits, 1 + 2,
    // so the next ones are 4 and 8. The marks do not follow the box order: boxes 0 and 2 give 128
    // + 2 = 130.
    struct Case {
        const char *name;
        int kind;
        std::size_t item;
        std::vector<bool> boxes;
        qv::Field field;
        std::int32_t value;
    } cases[] = {
        {"horse affiliation 栗東 その他", 0, 0, {false, false, true, true}, hc::AFFILIATION, 12},
        {"horse coat 芦", 0, 1, {false, false, false, false, false, false, true, false}, hc::COAT, 64},
        {"horse marks なし and ○父", 0, 2, {true, false, true, false, false, false, false, false}, hc::MARKS, 130},
        {"sire distance 長", 1, 1, {false, false, true}, sc::DISTANCE, 4},
        {"sire dirt ◎ (offset 12)", 1, 2, {true, false, false}, sc::DIRT, 1},
        {"sire heavy going △ (offset 8)", 1, 3, {false, false, true}, sc::HEAVY, 4},
        {"jockey 美浦", 2, 0, {true, false, false}, jc::AFFILIATION, 3},
        {"jockey 招待", 2, 0, {false, false, true}, jc::AFFILIATION, 8},
        {"jockey ３キロ減", 2, 1, {false, false, true}, jc::APPRENTICE, 4},
        {"stable 美浦 その他", 3, 0, {true, false, true}, tc::AFFILIATION, 11},
    };
    for (const Case &c : cases) {
        char record[264] = {};
        AttrForm f(c.kind, record);
        // The group's own check is needed as well: ok() stores 0 for an unchecked group whatever
        // its boxes say.
        f.items[c.item].checked = true;
        f.items[c.item].boxes = c.boxes;
        f.ok();
        EXPECT_EQ(get(record, c.field), c.value) << c.name;
        // Reopening shows the same boxes.
        AttrForm again(c.kind, record);
        EXPECT_TRUE(again.items[c.item].checked) << c.name;
        EXPECT_EQ(again.items[c.item].boxes, c.boxes) << c.name;
    }
    // 美浦 shows checked for either of its centres.
    _tagJOCKEYCONDREC j{};
    // Only one of the two bits of the first box is set. Reading takes either bit as checked, while
    // ok() writes both, so storing this form again would give 3.
    put(j.bytes, jc::AFFILIATION, 2);
    EXPECT_TRUE(AttrForm(2, j.bytes).items[0].boxes[0]);
}

TEST(AttrForm, AGroupWithoutValuesAndAnUncheckedGroupSetNothing)
{
    _tagHORSECONDREC r{};
    // An old value of two coats. Unchecking the group must overwrite it with 0, not merely leave
    // the field alone.
    put(r.bytes, hc::COAT, 5);
    AttrForm f(0, r.bytes);
    f.items[0].checked = true; // "所　属" alone
    f.items[1].checked = false;
    f.ok();
    EXPECT_EQ(get(r.bytes, hc::AFFILIATION), 0);
    EXPECT_EQ(get(r.bytes, hc::COAT), 0);
}

TEST(AttrForm, NamesAreCutToTheirFieldLessOneByte)
{
    _tagSIRECONDREC r{};
    AttrForm f(1, r.bytes);
    std::string sire;
    for (int i = 0; i < 20; ++i)
        sire += "馬";
    // The characters take two bytes each, so the sire is 40 bytes long and the field has room for
    // 33. A cut at 33 would split the 17th character, so it falls at 32.
    f.names = {sire, "ダム", std::string(200, 'x')};
    f.ok();
    // 34 bytes less the terminator hold 16 double-byte characters.
    EXPECT_EQ(qv::ConstRecord(r.bytes).terminated(sc::TTBAMEI), sire.substr(0, 32));
    EXPECT_EQ(qv::ConstRecord(r.bytes).bytes(sc::TTBAMEI)[33], '\0');
    EXPECT_EQ(qv::ConstRecord(r.bytes).terminated(sc::THBAMEI), "ダム");
    // Single-byte text can be cut at any byte, so here the full 135 bytes are used and one is left
    // for the terminator.
    EXPECT_EQ(qv::ConstRecord(r.bytes).terminated(sc::SANTI), std::string(135, 'x'));
    EXPECT_EQ(AttrForm(1, r.bytes).names[1], "ダム");
}

TEST(AttrForm, WithoutARecordNothingIsWritten)
{
    // The form still has its groups, so boxes can be set, but the list of names is empty where a
    // form with a record has one entry for each name field.
    AttrForm f(3, nullptr);
    f.items[0].checked = true;
    f.ok(); // nothing to write, nothing written
    EXPECT_TRUE(f.names.empty());
}

TEST(NamePicker, KindsOneToFiveByBytePrefix)
{
    std::vector<int> asked;
    // Stands in for the library's names and notes each question, so the test can tell how often a
    // picker asks.
    NameSource source = [&](int kind, const std::string &filter) {
        asked.push_back(kind);
        return names_with_prefix({"アイネスフウジン", "アグネスレディー", "イクノディクタス", "ア"}, filter);
    };
    NamePicker dams(1, "ア", source);
    EXPECT_EQ(dams.entries(), (std::vector<std::string>{"アイネスフウジン", "アグネスレディー", "ア"}));
    // The position counts in the filtered list: 1 is the second name that starts with the filter,
    // not the second name of the source.
    EXPECT_EQ(dams.result(1), "アグネスレディー");
    // OK without a selection gives the filter back.
    EXPECT_EQ(dams.result(-1), "ア");
    EXPECT_EQ(NamePicker(1, "", source).entries().size(), 4u);
    EXPECT_TRUE(NamePicker(1, "ウ", source).entries().empty());
    // One question per picker, made while it is built. Reading entries or results asks nothing
    // more.
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 1}));
}

TEST(NamePicker, TheSireSearchTakesNoItemsOfTheUsers)
{
    EXPECT_EQ(sire_search_command("サンデー"), "N=サンデー**&T=4");
    EXPECT_EQ(sire_search_command(""), "N=**&T=4");
    // "&" separates the items of a command and "=" gives an item its value, so a name holding
    // either would change the search. The whole command is refused as an empty string instead of
    // dropping the character.
    EXPECT_EQ(sire_search_command("a&T=1"), "");
    EXPECT_EQ(sire_search_command("a=b"), "");
    // The same refusal seen from the caller: no command, so the list of names is empty.
    EXPECT_TRUE(library_names(6, "x&N=y").empty());
}

} // namespace
