// The scratch dialog's entries over a real database and dtrnr.dat: a
// scratch and a jockey change as stored, the allowance correction of the
// changed weight, a stored change shown again, an unchanged row removing
// its entry, and a store refused over a damaged file that keeps its bytes.
#include "qvdesk/scratch_entries.h"
#include "qvmodel/tests/fixture.h"
#include "qvmodel/objects/ZDenma.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern "C" void qvb_test_set_writer(int writer);

namespace {

using qv::test::insert_row;
using qv::test::lit;
using tn = qv::base::rec::denmatnrec;
using jk = qv::base::rec::jockeyrec;
namespace fs = std::filesystem;

constexpr const char *kRace = "052002120811";

class Scratches : public qv::test::Installation {
protected:
    void SetUp() override
    {
        qv::test::Installation::SetUp();
        // The program's first instance is the one that writes the user files.
        qvb_test_set_writer(1);
        open();
        insert_row("QVDEN1", qv::test::with(qv::test::sample_race(kRace), {{"IPNTOK", lit("0")}}));
        runner("0000001", 1, 570, "1", "0");
        runner("0000002", 2, 550, " ", "2");
        runner("0000003", 3, 560, "3", " ");
    }
    void TearDown() override
    {
        qvb_test_set_writer(0);
        qv::test::Installation::TearDown();
    }
    static void runner(const char *horse, int number, int kinryo, const char *minarai, const char *mark)
    {
        insert_row("QVDEN2", {{"RACECD", lit(kRace)},
                              {"UMACD", lit(horse)},
                              {"WAKBAN", std::to_string(number)},
                              {"UMABAN", std::to_string(number)},
                              {"KBAMEI", lit(std::string("馬") + horse)},
                              {"KINRYO", std::to_string(kinryo)},
                              {"BKISYCD", lit("0000" + std::to_string(number))},
                              {"KISYU", lit("騎手" + std::to_string(number))},
                              {"BKISYU", lit("騎" + std::to_string(number))},
                              {"MINARAI", lit(minarai)},
                              {"BYOSO", lit(mark)}});
    }
    std::string dtrnr() const { return data_folder() + "dtrnr.dat"; }
    std::string read_dtrnr() const
    {
        std::ifstream in(dtrnr(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A jockey record with its code, name and apprentice code.
    static std::string jockey(const char *code, const char *name, char minarai)
    {
        std::string j(jk::kSize, ' ');
        qv::Record r(j.data());
        r.put(jk::BKISYCD, code);
        r.put(jk::KISYU, name);
        r.put(jk::BKISYU, name);
        r.put_byte(jk::TOUZAI, '1');
        r.put(jk::KISYOZOK, "01");
        r.put(jk::BKKYUSCD, "01001");
        r.put_byte(jk::MINARAI, minarai);
        return j;
    }
};

std::string field(const qv::desk::ManualEntry &e, qv::Field f)
{
    return std::string(qv::ConstRecord(e.data()).bytes(f));
}

TEST_F(Scratches, EntriesAreBuiltFromTheRunners)
{
    ZDenma card(&db, kRace);
    qv::desk::ScratchEntries s(card);
    ASSERT_EQ(s.rows(), 3);
    const qv::desk::ManualEntry &e = s.entry(0);
    EXPECT_EQ(field(e, tn::RACECD), kRace);
    EXPECT_EQ(field(e, tn::UMABAN), "01");
    EXPECT_EQ(field(e, tn::WAKBAN), "1");
    EXPECT_EQ(field(e, tn::CHANGED), "0");
    EXPECT_EQ(field(e, tn::KINRYO), "570");
    EXPECT_EQ(field(e, tn::BKISYCD), "00001");
    EXPECT_EQ(field(e, tn::MINARAI), "1");
    EXPECT_EQ(field(e, tn::MARK), "0") << "the mark value 1 is stored as the value + 47";
    EXPECT_EQ(field(s.entry(2), tn::MARK), " ") << "no mark";
    EXPECT_EQ(field(e, tn::CRLF), "\r\n");
    qv::desk::ScratchTicks t = s.load(0);
    EXPECT_FALSE(t.scratch);
    EXPECT_FALSE(t.change);
    EXPECT_FALSE(t.jockey_enabled);
    EXPECT_EQ(t.jockey, "騎手1");
}

TEST_F(Scratches, AScratchIsStoredAndShownAgain)
{
    {
        ZDenma card(&db, kRace);
        qv::desk::ScratchEntries s(card);
        s.load(1);
        s.set(1, true, false);
        ASSERT_EQ(s.store(), 0);
    }
    const std::string bytes = read_dtrnr();
    ASSERT_EQ(bytes.size(), std::size_t(tn::kSize)) << "unchanged runners store nothing";
    qv::ConstRecord r(bytes.data());
    EXPECT_EQ(r.bytes(tn::UMABAN), "02");
    EXPECT_EQ(r.byte(tn::CHANGED), '1');
    EXPECT_EQ(r.byte(tn::NEW_MARK), '9');
    EXPECT_EQ(bytes.substr(tn::NEW_KINRYO.off, 58), bytes.substr(tn::KINRYO.off, 58)) << "the published values stand";

    ZDenma card(&db, kRace);
    qv::desk::ScratchEntries again(card);
    qv::desk::ScratchTicks t = again.load(1);
    EXPECT_TRUE(t.scratch);
    EXPECT_FALSE(t.change);

    // Both boxes cleared: the stored entry goes.
    again.set(1, false, false);
    ASSERT_EQ(again.store(), 0);
    EXPECT_EQ(read_dtrnr(), "");
}

TEST_F(Scratches, ATickedScratchClearsTheJockeyChange)
{
    ZDenma card(&db, kRace);
    qv::desk::ScratchEntries s(card);
    s.load(0);
    qv::desk::ScratchTicks t = s.tick(true, true);
    EXPECT_TRUE(t.scratch);
    EXPECT_FALSE(t.change);
    EXPECT_FALSE(t.jockey_enabled);
    t = s.tick(false, true);
    EXPECT_TRUE(t.change);
    EXPECT_TRUE(t.jockey_enabled);
}

TEST_F(Scratches, AJockeyChangeCorrectsTheWeightForAllowancesInAnOrdinaryRace)
{
    struct Case {
        const char *name;
        int row;       // runner 1 is an apprentice ('1'), 2 a senior, 3 an apprentice ('3')
        char ipntok;   // '0' an ordinary race
        char new_code; // the new jockey's apprentice code
        const char *weight;
    } cases[] = {
        {"apprentice to senior: +1.0 kg", 0, '0', ' ', "580"},
        {"senior to apprentice 3: -3.0 kg", 1, '0', '3', "520"},
        {"apprentice 3 to apprentice 1: -1.0 + 3.0", 2, '0', '1', "580"},
        {"a special race keeps the weight", 0, '1', '3', "570"},
    };
    for (const Case &c : cases) {
        ZDenma card(&db, kRace);
        card.ipntok = c.ipntok;
        qv::desk::ScratchEntries s(card);
        s.load(c.row);
        s.choose_jockey(jockey("00099", "新騎手", c.new_code).c_str());
        s.set(c.row, false, true);
        const qv::desk::ManualEntry &e = s.entry(c.row);
        EXPECT_EQ(field(e, tn::NEW_KINRYO), c.weight) << c.name;
        EXPECT_EQ(field(e, tn::CHANGED), "1") << c.name;
        EXPECT_EQ(field(e, tn::NEW_BKISYCD), "00099") << c.name;
        EXPECT_EQ(field(e, tn::NEW_MINARAI), std::string(1, c.new_code)) << c.name << ": the new code is kept";
        EXPECT_EQ(field(e, tn::NEW_KAWARIF), "1") << c.name;
        EXPECT_EQ(field(e, tn::NEW_MARK), field(e, tn::MARK)) << c.name;
        EXPECT_EQ(s.load(c.row).jockey, "新騎手") << c.name;
    }
}

TEST_F(Scratches, AStoreOverADamagedFileIsRefusedAndTheFileKeepsItsBytes)
{
    const std::string damaged(tn::kSize + 5, 'x');
    std::ofstream(dtrnr(), std::ios::binary) << damaged;
    ASSERT_EQ(init_denmatn(), -1);
    ZDenma card(&db, kRace);
    qv::desk::ScratchEntries s(card);
    ASSERT_EQ(s.rows(), 3) << "the dialog opens on the published values";
    s.load(0);
    s.set(0, true, false);
    EXPECT_EQ(s.store(), -1);
    EXPECT_EQ(read_dtrnr(), damaged);
    EXPECT_EQ(field(s.entry(0), tn::NEW_MARK), "9") << "the working entry stays for another try";
}

TEST_F(Scratches, MoreThan99RunnersNeverWritePastThe99WorkingEntries)
{
    for (int n = 4; n <= 101; ++n)
        runner(("1" + std::to_string(1000000 + n).substr(1)).c_str(), n, 550, " ", " ");
    ZDenma card(&db, kRace);
    ASSERT_GT(card.gethorsecount(), 99);
    qv::desk::ScratchEntries s(card);
    ASSERT_EQ(s.rows(), 99);
    for (int r = 0; r < s.rows(); ++r)
        s.set(r, true, false);
    s.set(99, true, false); // outside the working entries: nothing
    ASSERT_EQ(s.store(), 0);
    EXPECT_EQ(read_dtrnr().size(), std::size_t(99 * tn::kSize));
}

} // namespace
