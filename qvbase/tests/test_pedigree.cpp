// The pedigree chart of a horse and the special registrations.
#include "qvbase/tests/fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using qv::test::Block;
using qv::test::exec;
using ped = qv::base::rec::pedrec;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;

// The ancestors by path, in the order of the chart's entries; each has the
// code 20000nn for its place nn (from 1) in this list.
const char *const kPaths[] = {"F", "M", "FF", "FM", "MF", "MM", "FFF", "FFM", "FMF", "FMM", "MFF", "MFM", "MMF", "MMM"};

// Maps a path to its code by its place in kPaths: FMM is the tenth entry and gives 2000010. A path
// outside the list, such as FFFF, gives an empty string, which add_ancestor turns into NULL.
std::string code_of(const std::string &path)
{
    // The bound must equal the number of entries in kPaths.
    for (int i = 0; i < 14; ++i)
        if (path == kPaths[i]) {
            // Seven digits and the terminator fill the buffer exactly, so a place above 99 would
            // be cut.
            char c[8];
            std::snprintf(c, sizeof c, "20000%02d", i + 1);
            return c;
        }
    return "";
}

void add_ancestor(const std::string &path)
{
    // One more letter on the path names the parent. For FM these are FMF and FMM, codes 2000009
    // and 2000010; for a three-letter path neither exists, so the chain ends with NULL.
    std::string f = code_of(path + "F"), m = code_of(path + "M");
    auto text = [](const std::string &v) { return v.empty() ? std::string("NULL") : "'" + v + "'"; };
    // YUNYUF is 1 for the two parents and blank for the rest, so the chart test can tell which row
    // an entry's first character came from.
    exec("insert into QVPED (UMACD, SEDCD, KBAMEI, EBAMEI, YUNYUF, SEINEN, KEIROCD, BKESYCD, "
         "FCODE, MCODE, MKDATE) values ('" +
         code_of(path) + "', '1', '血統" + path + "', 'Ped " + path + "', '" + (path.size() == 1 ? "1" : " ") +
         "', 1985, '03', '01', " + text(f) + ", " + text(m) + ", 20021208)");
}

class Pedigree : public qv::test::Database {
protected:
    void SetUp() override
    {
        qv::test::Database::SetUp();
        // The two parent codes must be those of F and M in kPaths, as they tie the horse to the
        // ancestor rows.
        exec("insert into QVPHORSE (UMACD, FCODE, MCODE, MKDATE) values ('1000001', '2000001', "
             "'2000002', 20021208)");
        // The horse's name is stored only here, so the name in the chart must come from this
        // second table.
        exec("insert into QVHORSE (UMACD, KBAMEI) values ('1000001', 'テストホース')");
        for (const char *p : kPaths)
            add_ancestor(p);
    }
};

// Counts bytes, not characters, and s must not be longer than n: the unsigned difference would
// wrap and the string constructor would throw.
std::string padded(const std::string &s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

TEST_F(Pedigree, ChartHoldsTheHorseAndFourteenAncestors)
{
    Block b(get_ped2code("1000001"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    std::string r = qv::test::record(b.get(), ped::kSize, 0);
    EXPECT_EQ(r.substr(0, 37), "1000001" + padded("テストホース", 30));
    // A parent's entry takes 1 + 7 + 34 + 34 + 4 + 2 + 2 = 84 bytes: mark, code, two names, year
    // and two codes.
    EXPECT_EQ(r.substr(ped::F.off, ped::kFullSize), "1"
                                                    "2000001" +
                                                        padded("血統F", 34) + padded("Ped F", 34) +
                                                        "1985"
                                                        "03"
                                                        "01");
    EXPECT_EQ(r.substr(ped::M.off, 8), "12000002");
    // kPaths starts with the two parents, which have full entries, so short entry i belongs to
    // path i + 2: entry 0 is FF and entry 11 is MMM.
    for (int i = 0; i < ped::kShortEntries; ++i) {
        std::string path = kPaths[i + 2];
        EXPECT_EQ(r.substr(static_cast<std::size_t>(ped::short_offset(i)), ped::kShortSize),
                  " " + code_of(path) + padded("血統" + path, 34))
            << path;
    }
    // The horse takes 37 bytes, the parents 2 * 84 and the twelve short entries 42 each, which
    // makes 709. The record ends with eight zeros although the stored rows carry a MKDATE.
    EXPECT_EQ(r.substr(709), "00000000");
}

TEST_F(Pedigree, OneMissingGreatGrandparentGivesNoChart)
{
    // MFM is the twelfth path, code 2000012. Its child MF still refers to it, so the chart meets a
    // code without a row and must come back empty, not partly filled.
    exec("delete from QVPED where UMACD='" + code_of("MFM") + "'");
    Block b(get_ped2code("1000001"));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(b.count(), 0) << "parents and grandparents are stored, one ancestor is not";
}

TEST_F(Pedigree, CodesThatAreNoHorseRunNoQuery)
{
    int queries = 0;
    qv::base::set_fetch_probe([&] { ++queries; });
    // The third code has the right seven characters, so a length check alone would let its
    // apostrophe through to the SQL text.
    for (const char *code : {"0000000", "       ", "10000'1"}) {
        Block b(get_ped2code(code));
        ASSERT_NE(b.get(), nullptr) << code;
        EXPECT_EQ(b.count(), 0) << code;
    }
    EXPECT_EQ(queries, 0);
    Block b(get_ped2code("1000001"));
    // A valid code moves the counter, which shows that the probe works and that the zero above
    // means something. It also holds the chart of the horse and its fourteen ancestors to one
    // query.
    EXPECT_EQ(queries, 1);
}

void add_special_race(const char *race, int nominated)
{
    char sql[512];
    // The date, place and race number columns are cut out of the race code, so race must have
    // twelve characters: 052002122211 gives place 05, then 2002, 12, 22 and race 11. This keeps
    // the columns in step with the key.
    std::snprintf(sql, sizeof sql,
                  "insert into QVTOK1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, TOKU15, "
                  "GRADE, KYORI, TOSU, MKDATE) values ('%s', %.4s, %.2s, %.2s, '05', '%.2s', '08', "
                  "'%.2s', '有馬記念', '0', 2500, %d, 20021201)",
                  race, race + 2, race + 6, race + 8, race, race + 10, nominated);
    exec(sql);
}

void add_nominee(const char *race, const char *horse, int number)
{
    // The statement must fit the buffer, as snprintf would cut it silently.
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "insert into QVTOK2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, KINRYO, BKISYCD, "
                  "SYUBOCD, RATING, MKDATE) values ('%s', '%s', 0, %d, '登録馬', 570, '00100', "
                  "'0000500', '110', 20021201)",
                  race, horse, number);
    exec(sql);
}

using Special = qv::test::Database;

TEST_F(Special, RaceHoldsTheNumberOfNominatedHorsesAtTheEnd)
{
    add_special_race("052002122211", 25);
    Block b(get_tok2code("052002122211"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    std::string r = qv::test::record(b.get(), rd::kSize, 0);
    EXPECT_EQ(r.substr(0, 20), "05200212221120020508");
    // Four kanji are compared as eight bytes, so the test relies on string literals with two bytes
    // per kanji.
    EXPECT_EQ(r.substr(rd::TOKU15.off, 8), "有馬記念");
    EXPECT_EQ(r.substr(rd::KYORI.off, 4), "2500");
    EXPECT_EQ(r.substr(336, 2), "  ");
    EXPECT_EQ(r.substr(349, 8), "00000000");
    // The nominated count is stored as TOSU and appears as three digits behind the eight zeros, at
    // 349 + 8 = 357.
    EXPECT_EQ(r.substr(357, 3), "025");

    // A race that is not stored and a code with an apostrophe both give an empty block, not null.
    for (const char *code : {"052002122212", "05200212221'"}) {
        Block none(get_tok2code(code));
        ASSERT_NE(none.get(), nullptr) << code;
        EXPECT_EQ(none.count(), 0) << code;
    }
}

TEST_F(Special, AllRacesByRaceCodeAndHorsesByNumber)
{
    // The races go in exactly opposite to race code order, so a result in insertion order would
    // fail below.
    add_special_race("062002122211", 18);
    add_special_race("052002122811", 16);
    add_special_race("052002122211", 25);
    Block all(get_tok2all());
    ASSERT_EQ(all.count(), 3);
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i)
        codes.push_back(qv::test::field(all.get(), rd::kSize, i, rd::RACECD));
    EXPECT_EQ(codes, (std::vector<std::string>{"052002122211", "052002122811", "062002122211"}));

    // Numbers go in as 3, 1, 2 and each horse code ends in its number, so the check on UMACD also
    // proves the order. The nominee of the other race must not appear.
    add_nominee("052002122211", "0000003", 3);
    add_nominee("052002122211", "0000001", 1);
    add_nominee("052002122211", "0000002", 2);
    add_nominee("052002122811", "0000004", 1);
    // The callers pass a race-card header: its first 12 characters count.
    std::string header = qv::test::record(all.get(), rd::kSize, 0);
    Block horses(get_tokh2code(header.c_str()));
    ASSERT_EQ(horses.count(), 3);
    for (int i = 0; i < 3; ++i) {
        std::string r = qv::test::record(horses.get(), dh::kSize, i);
        EXPECT_EQ(r.substr(dh::UMACD.off, 7), "000000" + std::to_string(i + 1));
        EXPECT_EQ(r.substr(dh::UMABAN.off, 2), "0" + std::to_string(i + 1));
        EXPECT_EQ(r.substr(dh::RATING.off, 3), "110");
        EXPECT_EQ(r.substr(680), "00000000");
    }
    // This race is stored in QVTOK1 but has no nominees, which is an empty result and not an
    // error.
    Block none(get_tokh2code("062002122211"));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);
}

} // namespace
