// The agent dialog's logic: the condition sets of the data folder, what a
// load shows, saving and deleting, and the runner list.
#include "qvcond/tests/cond_fixture.h"

#include "qvcond/agent_model.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace cond_fixture;
using namespace qv::cond;
namespace fs = std::filesystem;
using rc = rec::resultcond;

// The code reads as venue 05, year 2004, month and day 0301, race 11. The tests' race codes all
// have this layout, and dates are counted from it.
const std::string kRace = "052004030111";

class Model : public ::testing::Test {
protected:
    // The two references below name members of temp, so temp stays declared ahead of them. Its
    // destructor removes the folder, and with it the sets a test saved.
    TempFolder temp;
    const fs::path &dir = temp.dir;
    const std::string &folder = temp.folder;
    // The model keeps working on this object rather than on a copy: a test may change the answers
    // after the model is built and the next search sees them.
    FakeLookups lookups;

    // Each call gives an independent model over the same folder, so two calls in one test stand
    // for two dialogs open at once. The second runner takes the fixture's default jockey and
    // stable.
    std::unique_ptr<AgentModel> model()
    {
        return std::make_unique<AgentModel>(card(kRace),
                                            runners(kRace, {{"1000001", "サクラバクシンオー", "小島太", "境勝太郎"},
                                                            {"1000002", "ウイニングチケット"}}),
                                            folder, lookups);
    }
    // Builds a set as it lies in a file. A mode other than 0 makes a load check the results box,
    // and the unit is stored counting from 1, with 0 for no interval. Keywords that are not empty
    // make a load check the comment box.
    Conditions saved(int kind, int mode, int unit, int count, const std::string &keywords)
    {
        Conditions c;
        c.target_kind = kind;
        put(c.result.bytes, rc::MODE, mode);
        put(c.result.bytes, rc::INTERVAL_UNIT, unit);
        put(c.result.bytes, rc::INTERVAL_COUNT, count);
        c.set_keywords(keywords);
        return c;
    }
};

TEST_F(Model, OpeningLoadsTheLastSetAndShowsIt)
{
    ASSERT_TRUE(save_conditions(set_path(folder, "a"), saved(1, 0, 0, 0, "")));
    ASSERT_TRUE(save_conditions(set_path(folder, "b"), saved(3, 2, 2, 6, "出遅れ")));
    auto m = model();
    ASSERT_TRUE(m->open());
    EXPECT_EQ(m->set_names(), (std::vector<std::string>{"a", "b"}));
    // Position 0 is the new, unsaved set, so the saved names count from 1: "a" is 1 and "b", the
    // last, is 2.
    EXPECT_EQ(m->selected(), 2);
    EXPECT_TRUE(m->delete_enabled());
    EXPECT_EQ(m->conditions.target_kind, 3);
    EXPECT_TRUE(m->settings.results);
    EXPECT_TRUE(m->settings.interval);
    // The stored unit 2 is position 1 of the list, because the record keeps 0 for "no interval".
    EXPECT_EQ(m->settings.interval_unit, 1); // months
    EXPECT_EQ(m->settings.interval_count, "6");
    EXPECT_TRUE(m->settings.comment);
    EXPECT_EQ(m->settings.comment_text, "出遅れ");

    ASSERT_TRUE(m->select(1));
    EXPECT_EQ(m->conditions.target_kind, 1);
    EXPECT_FALSE(m->settings.results);
    EXPECT_FALSE(m->settings.interval);
    EXPECT_EQ(m->settings.interval_unit, 0);
    // The set holds a count of 0, but without an interval the field is filled with "1" instead of
    // the stored number.
    EXPECT_EQ(m->settings.interval_count, "1");
    EXPECT_FALSE(m->settings.comment);

    ASSERT_TRUE(m->select(0));
    EXPECT_FALSE(m->delete_enabled());
    // Comparing the encoded bytes covers the whole set at once: going back to the new set must
    // leave nothing of "a" or "b" behind.
    EXPECT_EQ(encode(m->conditions), encode(Conditions{}));
}

TEST_F(Model, ALoadResetsTheMatchesAndAFailedOneKeepsWhatWasRead)
{
    std::string b = encode(saved(2, 1, 0, 0, ""));
    // The temporary stream closes at the end of this statement, so the 1000 bytes are in the file
    // before the model opens it.
    std::ofstream(dir / "cut.csa", std::ios::binary) << b.substr(0, 1000);
    auto m = model();
    EXPECT_FALSE(m->open());
    // The load reports failure, yet the target kind and the mode came before the cut and stay in
    // the model, so a failed load is not the same as an empty set.
    EXPECT_EQ(m->conditions.target_kind, 2);
    EXPECT_TRUE(m->settings.results);
    lookups.attribute_answer["1000001"] = 0;
    // Target kind 2 reads the jockey record. With that record all zero the attribute phase would
    // ask nothing, and the answer 0 for the first runner would have no effect.
    put(m->conditions.jockey.bytes, rec::jockeycond::AFFILIATION, 4);
    m->search();
    EXPECT_FALSE(m->rows()[0].selected);
    EXPECT_TRUE(m->rows()[1].selected);
    // The load fails a second time, but the flags of the search before it are still cleared.
    // Otherwise the list would show matches that belong to other conditions.
    EXPECT_FALSE(m->select(1));
    EXPECT_FALSE(m->search_state().searched());
    EXPECT_TRUE(m->search_state().matches(0));
}

TEST_F(Model, AnIntervalUnitOutsideTheListIsNoInterval)
{
    // Unit 9 has no entry in the list. The load then drops the interval as a whole, so the stored
    // count 2 is not shown either.
    ASSERT_TRUE(save_conditions(set_path(folder, "odd"), saved(0, 1, 9, 2, "")));
    auto m = model();
    ASSERT_TRUE(m->open());
    EXPECT_FALSE(m->settings.interval);
    EXPECT_EQ(m->settings.interval_count, "1");
}

TEST_F(Model, SavingANewSetAndOverwritingOne)
{
    auto m = model();
    ASSERT_TRUE(m->open());
    EXPECT_EQ(m->selected(), 0);
    EXPECT_EQ(m->check_name(""), AgentModel::NameVerdict::empty);
    EXPECT_EQ(m->check_name("a/b"), AgentModel::NameVerdict::forbidden);
    EXPECT_EQ(m->check_name(std::string(33, 'x')), AgentModel::NameVerdict::too_long);
    EXPECT_EQ(m->check_name("ABC"), AgentModel::NameVerdict::ok);

    // A save draws on two places: conditions holds the records, settings holds what the boxes and
    // fields show. save() has to bring the settings into the record before it writes.
    m->conditions.target_kind = kSire;
    m->settings.comment = true;
    m->settings.comment_text = "不利";
    m->settings.interval = true;
    m->settings.interval_unit = 3;
    m->settings.interval_count = "10";
    ASSERT_TRUE(m->save("ABC"));
    EXPECT_EQ(m->set_names(), std::vector<std::string>{"ABC"});
    // Saving also reads the folder again and selects the saved set, which is why the new name is
    // in the list without another open().
    EXPECT_EQ(m->selected(), 1);
    Conditions c;
    ASSERT_TRUE(load_conditions(set_path(folder, "ABC"), &c));
    EXPECT_EQ(c.target_kind, kSire);
    EXPECT_EQ(c.keyword_text(), "不利");
    // List position 3 goes into the file as 4, the reverse of the step a load makes.
    EXPECT_EQ(get(c.result.bytes, rc::INTERVAL_UNIT), 4);
    EXPECT_EQ(get(c.result.bytes, rc::INTERVAL_COUNT), 10);

    // "abc" is "ABC": saved over it, under its own spelling, and loaded again.
    EXPECT_EQ(m->check_name("abc"), AgentModel::NameVerdict::exists);
    m->conditions.target_kind = kStable;
    ASSERT_TRUE(m->save("abc"));
    EXPECT_EQ(m->set_names(), std::vector<std::string>{"ABC"});
    EXPECT_FALSE(fs::exists(dir / "abc.csa"));
    EXPECT_EQ(m->conditions.target_kind, kStable);
    // The save loaded the set again, so these come from the file: the box is checked because
    // keywords were stored, and unit 4 is back at position 3.
    EXPECT_TRUE(m->settings.comment);
    EXPECT_EQ(m->settings.interval_unit, 3);

    // A name the file system would take apart is refused before writing.
    EXPECT_FALSE(m->save("../x"));
    // Joined to the folder, "../x" would have landed here, one level up.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.csa"));
}

TEST_F(Model, ASetAnotherDialogSavedIsOverwrittenUnderItsName)
{
    // This list is read while the folder is still empty and is not told of the later save, so the
    // checks below must look into the folder itself.
    auto mine = model();
    ASSERT_TRUE(mine->open());
    auto other = model();
    ASSERT_TRUE(other->open());
    other->conditions.target_kind = kJockey;
    ASSERT_TRUE(other->save("Other"));
    // Not in my list, but in the folder: the same name in another case.
    EXPECT_EQ(mine->check_name("OTHER"), AgentModel::NameVerdict::exists);
    mine->conditions.target_kind = kStable;
    ASSERT_TRUE(mine->save("OTHER"));
    // The existing spelling wins over the one typed, as with "ABC" above, and the list now holds
    // the set that the other model wrote.
    EXPECT_EQ(mine->set_names(), std::vector<std::string>{"Other"});
    EXPECT_EQ(mine->selected(), 1);
    EXPECT_EQ(mine->conditions.target_kind, kStable); // loaded again
    EXPECT_FALSE(fs::exists(dir / "OTHER.csa"));
}

TEST_F(Model, AnUncheckedBoxSavesNothingOfItsOwn)
{
    // Unit 1 and a keyword are enough for both boxes to open checked, although the mode is 0.
    ASSERT_TRUE(save_conditions(set_path(folder, "set"), saved(0, 0, 1, 2, "出遅れ")));
    auto m = model();
    ASSERT_TRUE(m->open());
    ASSERT_TRUE(m->settings.comment);
    ASSERT_TRUE(m->settings.interval);
    m->settings.comment = false;
    m->settings.interval = false;
    // The old keyword and interval must go from the file. If save() left them there, the load that
    // follows it would check both boxes again.
    ASSERT_TRUE(m->save("set"));
    // Loaded again, both stay unchecked.
    EXPECT_FALSE(m->settings.comment);
    EXPECT_FALSE(m->settings.interval);
}

TEST_F(Model, DeletingASetLoadsTheNewSet)
{
    ASSERT_TRUE(save_conditions(set_path(folder, "x"), saved(2, 0, 0, 0, "")));
    ASSERT_TRUE(save_conditions(set_path(folder, "y"), saved(3, 0, 0, 0, "")));
    auto m = model();
    ASSERT_TRUE(m->open());
    // Opening selected "y", the last set, so that is the one deleted.
    m->remove_selected();
    EXPECT_EQ(m->set_names(), std::vector<std::string>{"x"});
    // The selection goes to the new set and not to the neighbour "x", and with it the target kind
    // falls back from 3 to 0.
    EXPECT_EQ(m->selected(), 0);
    EXPECT_EQ(m->conditions.target_kind, 0);
    EXPECT_FALSE(fs::exists(dir / "y.csa"));
    m->remove_selected(); // the new set is not deleted
    EXPECT_EQ(m->set_names().size(), 1u);
}

TEST_F(Model, TheRunnerListShowsMatchesAfterASearch)
{
    auto m = model();
    ASSERT_TRUE(m->open());
    std::vector<AgentModel::Row> rows = m->rows();
    ASSERT_EQ(rows.size(), 2u);
    // The frame keeps a leading blank while the number below has none. Both first runners are in
    // frame 1, since the fixture gives (i + 2) / 2.
    EXPECT_EQ(rows[0].frame, " 1");
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].horse, "サクラバクシンオー");
    EXPECT_EQ(rows[0].jockey, "小島太");
    EXPECT_EQ(rows[0].stable, "境勝太郎");
    EXPECT_FALSE(rows[0].selected); // nothing searched yet
    // Without conditions a search keeps every runner, so the only thing that changes is that a
    // search has been made, and that alone turns the selection on.
    m->search();
    EXPECT_TRUE(m->rows()[0].selected);
    m->undo();
    EXPECT_FALSE(m->rows()[0].selected);

    // The six widths add up to 384, which is 400 less the 16 of the second argument, so the
    // columns fill the given width exactly.
    EXPECT_EQ(runner_column_widths(400, 16), (std::array<int, 6>{0, 36, 36, 140, 86, 86}));
}

} // namespace
