// The user files over the real race days: the watch bits of every race card
// and terminal purchases of real races.
#include "qvbase/tests/fixture.h"
#include "qvbase/tests/user_data_fixture.h"
#include "tools/datagen/datagen.h"

#include <cstring>
#include <map>
#include <set>

namespace {

using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;
using bt = qv::base::rec::buyticketrec;
namespace fs = std::filesystem;

// Loads the real race days into the test database and gathers the 12-character code of each race
// card in races, which both tests walk. With no race days the setup skips the test, and a fatal
// check failing here also keeps the test body from running.
class RealCards : public qv::test::Database {
protected:
    std::vector<std::string> races;
    void SetUp() override
    {
        qv::test::Database::SetUp();
        std::vector<fs::path> days = qv::datagen::real_race_days();
        if (days.empty())
            GTEST_SKIP() << "no real race days";
        for (const fs::path &day : days)
            for (auto [kind, name] : {std::pair{5, "zol_den1.qv2"}, std::pair{12, "zol_den2.qv2"}}) {
                // A day may lack either file and is then passed over, but a file that exists has
                // to register without error.
                fs::path file = day / name;
                if (fs::exists(file)) {
                    ASSERT_EQ(QVB_register(kind, file.string().c_str(), nullptr, nullptr), 0) << file;
                }
            }
        QVB_commit(1);
        qvb_test_set_writer(1);
        qv::Block all(get_denmalist2date_ex("2026", 0));
        ASSERT_TRUE(all);
        for (int i = 0; i < all.count(); ++i) {
            std::string day(all.record(i), 8);
            for (const char *place : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"}) {
                // A race code is place, date and race number, 2 + 8 + 2 characters. The query
                // carries race number 00, and each card returned supplies its own full code.
                qv::Block cards(get_denma2code((place + day + "00").c_str()));
                for (int k = 0; k < cards.count(); ++k)
                    races.push_back(std::string(cards.record(k) + rd::RACECD.off, 12));
            }
        }
        ASSERT_EQ(races.size(), 738u);
    }
};

TEST_F(RealCards, WatchBitsMatchTheRunnersOfEveryCard)
{
    // The jockey and the stable of the first runner of the first race.
    qv::Block first(get_denmah2code(races[0].c_str(), nullptr));
    ASSERT_GT(first.count(), 0);
    std::string jockey(first.record(0) + dh::BKISYCD.off, 5), stable(first.record(0) + dh::BKYUSCD.off, 5);
    // A watch of kind k answers as bit 1 << (k - 1): kind 2, the jockey, gives 2 and kind 4, the
    // stable, gives 8.
    ASSERT_EQ(set_checkhj(jockey.c_str(), 2), 0);
    ASSERT_EQ(set_checkhj(stable.c_str(), 4), 0);
    int with_jockey = 0, with_stable = 0;
    for (const std::string &race : races) {
        qv::Block runners(get_denmah2code(race.c_str(), nullptr));
        bool j = false, s = false;
        for (int i = 0; i < runners.count(); ++i) {
            j = j || std::string(runners.record(i) + dh::BKISYCD.off, 5) == jockey;
            s = s || std::string(runners.record(i) + dh::BKYUSCD.off, 5) == stable;
        }
        int bits = is_checkhj(race.c_str(), race.substr(2, 8).c_str());
        // The comparison is exact, so bits 1 and 4 must stay clear too: no horse or sire is on the
        // list.
        EXPECT_EQ(bits, (j ? 2 : 0) | (s ? 8 : 0)) << race;
        with_jockey += j;
        with_stable += s;
    }
    // The race the codes came from accounts for one match; a second shows that the loop also met
    // watched runners elsewhere.
    EXPECT_GT(with_jockey, 1) << "the jockey rides in more than one race";
    EXPECT_GT(with_stable, 1);
}

TEST_F(RealCards, PurchasesOfRealRacesBecomeTheirTickets)
{
    // The terminal's place of each race-code place.
    const std::map<std::string, int> terminal = {{"00", 8}, {"01", 9}, {"02", 7}, {"03", 10}, {"04", 5},
                                                 {"05", 6}, {"06", 3}, {"07", 4}, {"08", 1},  {"09", 2}};
    ASSERT_EQ(reinit_buy_ticket(), 0);
    std::set<std::string> stored;
    // A stride of 37 over 738 races takes 20 of them, indexes 0 to 703.
    for (std::size_t i = 0; i < races.size(); i += 37) {
        const std::string &race = races[i];
        // The head ends in the row count 0001, and one row follows. For race 052002120811 the row
        // starts 0011, 06, 11, 4, 0902: terminal place 6, race 11, then the horses with the higher
        // number first.
        std::string day =
            race.substr(2, 8) + std::string(12, ' ') + "0001" +
            qv::format("0011%02d%s4%02d%02d00030100", terminal.at(race.substr(0, 2)), race.substr(10, 2).c_str(), 9, 2);
        void *block = alloc_data(static_cast<int>(day.size()), 1);
        std::memcpy(block, day.data(), day.size());
        qv::Block ticket(conv_buy_pat2zy(block, 0));
        // The day block goes before the ticket is looked at, so the ticket must not point into it.
        release_data(block);
        ASSERT_TRUE(ticket) << race;
        ASSERT_EQ(ticket.count(), 1) << race;
        EXPECT_EQ(std::string(ticket.data() + bt::RACECD.off, 12), race);
        // Terminal type 4 has become ticket type 3, and horses 09 02 now stand in ascending order
        // as 02 09.
        EXPECT_EQ(std::string(ticket.data() + bt::TYPE.off, 11), "30209000003") << "a quinella 2-9 of 3 units";
        ASSERT_EQ(add_buy_ticket(reinterpret_cast<_tagBUYTICKETREC *>(ticket.data())), 0);
        stored.insert(race);
    }
    ASSERT_EQ(wf_buy_ticket(), 0);
    // Loading again after the write makes the counts below come from the file.
    ASSERT_EQ(reinit_buy_ticket(), 0);
    EXPECT_EQ(get_buy_ticket_count(), static_cast<int>(stored.size()));
    for (const std::string &race : stored) {
        qv::Block b(get_buy_ticket2code(race.c_str()));
        EXPECT_EQ(b.count(), 1) << race;
    }
}

} // namespace
