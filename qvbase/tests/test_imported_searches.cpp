// The entity searches over the data files of a generated season, registered
// by the importers: the searches read what the importers store (the names
// without blanks, the placing counts, the runs of the joined search).
#include "tools/datagen/datagen.h"
#include "qvbase/tests/search_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using namespace qv::datagen;
using hr = qv::base::rec::qvbumarec;
using jr = qv::base::rec::jockeyrec;

// Answers 1 to every question, whatever its argument; it is installed only while the fixture
// registers its files.
int overwrite(int) { return 1; }

// Stored fields have a fixed width, so their text is taken through field_text before it is
// compared with a generated name.
std::string trimmed(const std::string &s) { return qv::field_text(s.data(), s.size()); }

class ImportedSearches : public qv::test::Database {
protected:
    Season season;
    void SetUp() override
    {
        qv::test::Database::SetUp();
        SeasonOptions o;
        o.seed = 5;
        o.year = 2002;
        o.race_days = 8;
        o.meetings_per_day = 1;
        season = make_season(o);
        // One list drives both the writing and the registering, so each kind registered below has
        // had its file written. The loop registers in the order given here, which is not numeric:
        // 0 comes after 3.
        const std::vector<int> kinds = {16, 17, 18, 19, 20, 21, 22, 1, 2, 3, 0, 4, 8};
        SeasonFileOptions files;
        files.kinds = kinds;
        write_season(season, dir + "/season", files);
        QVB_SetUpdateAnswer(overwrite);
        for (int kind : kinds) {
            std::string file = dir + "/season/" + kind_writer(kind)->member;
            ASSERT_EQ(QVB_register(kind, file.c_str(), nullptr, nullptr), 0) << kind;
        }
        QVB_SetUpdateAnswer(nullptr);
        // The code table is loaded from the data path once all the files are registered.
        ASSERT_EQ(init_code_table(get_data_path()), 0);
    }
    void TearDown() override { qv::test::Database::TearDown(); }
};

TEST_F(ImportedSearches, HorsesByNameInBothSearches)
{
    Block all(get_uma2cmd("T=1"));
    ASSERT_EQ(all.count(), static_cast<int>(season.horses.size()));
    // Samples the horses at indices 0, 23, 46 and so on.
    for (std::size_t i = 0; i < season.horses.size(); i += 23) {
        const Horse &h = season.horses[i];
        std::string command = "N=" + h.name + "&T=3";
        Block found(get_uma2cmd(command.c_str()));
        // Exactly one hit is expected, so this relies on no other generated horse matching the
        // name.
        ASSERT_EQ(found.count(), 1) << h.code;
        EXPECT_EQ(qv::test::field(found.get(), hr::kSize, 0, hr::UMACD), h.code);
        EXPECT_EQ(trimmed(qv::test::field(found.get(), hr::kSize, 0, hr::KBAMEI)), h.name);
        EXPECT_EQ(trimmed(qv::test::field(found.get(), hr::kSize, 0, hr::BANUSI)), h.owner);
        // The same command goes through the converted conditions and must give the identical
        // record, not just the same horse.
        Block kept = qv::test::condition_search(conv_umacmd, get_uma2cmd_sp, command);
        ASSERT_EQ(kept.count(), 1) << h.code;
        EXPECT_EQ(qv::test::record(kept.get(), hr::kSize, 0), qv::test::record(found.get(), hr::kSize, 0));
        // The owner's name as the whole value, in both searches.
        std::string owner = "BNS=" + h.owner;
        Block by_owner(get_uma2cmd(owner.c_str()));
        _tagSCMD *owned = conv_umacmd(owner.c_str());
        Block kept_owner(get_uma2cmd_sp(owned));
        // The conditions are released before the result is counted, so the result has to stand
        // without them.
        release_data(owned);
        // An owner may have several horses, so the expected number is counted from the season:
        // three horses with the same owner mean three rows from both searches.
        std::size_t owners = static_cast<std::size_t>(std::count_if(
            season.horses.begin(), season.horses.end(), [&](const Horse &x) { return x.owner == h.owner; }));
        EXPECT_EQ(by_owner.count(), static_cast<int>(owners)) << h.owner;
        EXPECT_EQ(kept_owner.count(), static_cast<int>(owners)) << h.owner;
    }
}

TEST_F(ImportedSearches, JockeysByNameWithTheirBlanks)
{
    for (const Jockey &j : season.jockeys) {
        std::string command = "NK=" + j.name + "&T=3";
        Block found(get_jockey2cmd(command.c_str()));
        std::vector<std::string> codes = qv::test::column(found, jr::kSize, jr::BKISYCD);
        // Jockeys may share a name, so the code only has to be among the results. The second
        // search must then give the same codes in the same order.
        EXPECT_NE(std::find(codes.begin(), codes.end(), j.code), codes.end()) << j.code;
        Block kept = qv::test::condition_search(conv_jockeycmd, get_jockey2cmd_sp, command);
        EXPECT_EQ(qv::test::column(kept, jr::kSize, jr::BKISYCD), codes) << j.code;
    }
}

TEST_F(ImportedSearches, SireRatesOverTheImportedCounts)
{
    Block all(get_sire2cmd("T=1"));
    ASSERT_EQ(all.count(), static_cast<int>(season.sires.size()));
    // The pairs show that the lower bound is applied: "0+" keeps every sire, those with a zero
    // value included, and "101+" keeps none.
    struct Case {
        const char *command;
        int count;
    } cases[] = {{"1=0+", static_cast<int>(season.sires.size())},
                 {"1=101+", 0},
                 {"3=0+", static_cast<int>(season.sires.size())}};
    for (const Case &c : cases) {
        Block b = qv::test::condition_search(conv_sirecmd, get_sire2cmd_sp, c.command);
        // A search without hits still returns a block, with count 0, rather than null.
        ASSERT_NE(b.get(), nullptr) << c.command;
        EXPECT_EQ(b.count(), c.count) << c.command;
    }
}

TEST_F(ImportedSearches, HorsesRiddenByAJockeyThroughTheJoin)
{
    // A jockey whose name no other jockey of the season has.
    const Jockey *rider = nullptr;
    for (const Jockey &j : season.jockeys) {
        // The count includes the jockey itself, so 1 means that the name is unique.
        int same = 0;
        for (const Jockey &k : season.jockeys)
            same += k.name == j.name;
        if (same == 1) {
            rider = &j;
            break;
        }
    }
    ASSERT_NE(rider, nullptr);
    // Runners refer to their jockey by position in season.jockeys, which the pointer difference
    // gives.
    const int index = static_cast<int>(rider - season.jockeys.data());
    // A set, because the jockey may ride one horse in several races: three rides on the same horse
    // leave one code.
    std::set<std::string> want;
    for (const Race &r : season.races)
        for (const Runner &u : r.runners)
            if (u.jockey == index)
                want.insert(season.horses[static_cast<std::size_t>(u.horse)].code);
    ASSERT_FALSE(want.empty());

    _tagSCMD *horses = conv_umacmd("S=0:1:2&UDS=1");
    std::string command = "NK=" + rider->name + "&T=3";
    _tagSCMD *jockey = conv_jockeycmd(command.c_str());
    // The joined conditions serve both searches. They are a block of their own beside the two they
    // were made from, so all three are released, and only after both searches have run.
    _tagSCMD *both = add_cmd(horses, jockey);
    Block found(get_uma2cmd_sp(both));
    Block riders(get_jockey2cmd_sp(both));
    for (_tagSCMD *b : {horses, jockey, both})
        release_data(b);
    ASSERT_NE(found.get(), nullptr);
    std::vector<std::string> codes = qv::test::column(found, hr::kSize, hr::UMACD);
    // The set comparison ignores order but also hides repeats: codes A, A, B would pass for A, B.
    // The size check after it catches them.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()), want);
    EXPECT_EQ(codes.size(), want.size()) << "each horse once";
    EXPECT_EQ(qv::test::column(riders, jr::kSize, jr::BKISYCD), std::vector<std::string>{rider->code});
}

} // namespace
