// Records of any content, as the database or a user file may hand them to
// the objects: random bytes, digits at their largest, blanks and zero bytes
// in every field. The objects read no byte outside a record and compute
// nothing undefined (this test also runs under AddressSanitizer and UBSan).
#include "qvmodel/tests/fixture.h"
#include "qvmodel/tests/hostile_fixture.h"
#include "qvmodel/objects/ZBlood.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZHorseList.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZJockeyList.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZRaceTotal.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZSireList.h"
#include "qvmodel/objects/ZStable.h"
#include "qvmodel/objects/ZStableList.h"
#include "qvmodel/objects/ZTimeRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace rec = qv::base::rec;

using qv::test::fillings;

TEST(HostileRecords, RunnersTotalsAndTextsOfAnyRecord)
{
    // Collects the runs of all seeds for the totals at the end. By then the record strings are
    // gone, so a ZRaceHorse that still pointed into its record would be caught by
    // AddressSanitizer.
    std::vector<ZRaceHorse> runs;
    // Seeds run from 1 to 39 and each record type adds its own multiple of 100, so the ranges
    // 1-39, 101-139, 201-239 and so on do not overlap and no two types share a seed.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        for (std::string &r : fillings(rec::racerhrec::kSize, seed))
            runs.emplace_back(nullptr, reinterpret_cast<const _tagRACERHREC *>(r.data()));
        std::vector<std::string> headers = fillings(rec::racedrec::kSize, seed + 100);
        std::vector<std::string> runners = fillings(rec::racedhrec::kSize, seed + 200);
        // Header and runner are paired by index, which relies on fillings giving the same number
        // of strings for both sizes.
        for (std::size_t i = 0; i < headers.size(); ++i)
            runs.emplace_back(nullptr, reinterpret_cast<const _tagRACEDHREC *>(runners[i].data()),
                              reinterpret_cast<const _tagRACEDREC *>(headers[i].data()));
        for (std::string &h : fillings(rec::racermrec::kSize, seed + 300)) {
            // read gets the array without a count, so no record content may make it write a fourth
            // entry.
            ZTimeRecord records[3];
            ZTimeRecord::read(h.data(), true, records);
        }
        for (std::string &h : fillings(rec::pedrec::kSize, seed + 400))
            ZBlood(nullptr, reinterpret_cast<const _tagPEDREC *>(h.data()));
        for (std::string &h : fillings(rec::qvbumarec::kSize, seed + 500)) {
            // The path is the one used for real data, record to row to object, so both the row's
            // getters and the texts built from them meet the random bytes. The sire, jockey and
            // stable loops below do the same.
            ZHorseList row(nullptr, reinterpret_cast<const _tagQVBUMAREC *>(h.data()));
            ZHorse horse(nullptr, &row);
        }
        for (std::string &h : fillings(rec::sirerec::kSize, seed + 600)) {
            ZSireList row(nullptr, reinterpret_cast<const _tagSIREREC *>(h.data()));
            ZSire sire(nullptr, &row);
        }
        for (std::string &h : fillings(rec::jockeyrec::kSize, seed + 700)) {
            ZJockeyList row(nullptr, reinterpret_cast<const _tagJOCKEYREC *>(h.data()));
            ZJockey jockey(nullptr, &row);
        }
        for (std::string &h : fillings(rec::stablerec::kSize, seed + 800)) {
            ZStableList row(nullptr, reinterpret_cast<const _tagSTABLEREC *>(h.data()));
            ZStable stable(nullptr, &row);
        }
    }
    // The pointers are taken after the last emplace_back, since a growing vector moves its
    // elements and would leave earlier pointers dangling.
    std::vector<ZRaceHorse *> ptrs;
    for (ZRaceHorse &h : runs)
        ptrs.push_back(&h);
    ZRaceTotal total;
    total.calctotal(ptrs);
    // Random records yield far more different jockeys and stables than the tables hold, so the
    // counts have to stop at 21 and the surplus must not be written.
    EXPECT_LE(total.jockeycnt, 21);
    EXPECT_LE(total.stablecnt, 21);
}

class HostileRows : public qv::test::Installation {};

TEST_F(HostileRows, ACardAResultAndOddsOfAnyContent)
{
    open();
    const char *race = "052002120811";
    // Three kinds of bad text: forty nines, too large for any integer; bytes that are no valid
    // CP932 text and end in a lead byte without its second half; and minus signs where digits
    // belong.
    for (const std::string &bad : {std::string(40, '9'), std::string("\xff\xfe\x81"), std::string("-9-9-9-9")}) {
        // The race code is the same in each pass, so the rows of the previous one are removed
        // first and the objects load the current text.
        qv::test::exec("delete from QVSEI1");
        qv::test::exec("delete from QVSEI1KEIKA");
        qv::test::exec("delete from QVDEN1");
        qv::test::exec("delete from QVYODDS");
        std::string v = qv::test::lit(bad);
        // The race code stays valid so that the lookup finds the row; the bad text goes into the
        // columns that are parsed after that.
        qv::test::insert_row("QVSEI1", {{"RACECD", qv::test::lit(race)},
                                        {"NE", "2002"},
                                        {"KAI", v},
                                        {"KAISAI", v},
                                        {"TOKU15", v},
                                        {"JYOKEN1", v},
                                        {"BEBAHN", v},
                                        {"CRTIME", v},
                                        {"THAI1", v},
                                        {"WHAI1", v},
                                        {"TRENHAI3", v},
                                        {"PACE", v},
                                        {"TENKI", v},
                                        {"BABA", v}});
        qv::test::insert_row("QVSEI1KEIKA",
                             {{"RACECD", qv::test::lit(race)}, {"RTIME", v}, {"KEIKA1", v}, {"AGA8", v}, {"HSOU1", v}});
        // The numeric columns cannot take the bad text, so the distance gets the extreme 99999
        // instead, as TOSU gets 99 below.
        qv::test::insert_row("QVDEN1", {{"RACECD", qv::test::lit(race)},
                                        {"NE", "2002"},
                                        {"KAI", v},
                                        {"TOKU15", v},
                                        {"KYORI", "99999"},
                                        {"STIMER", v},
                                        {"CRTIME", v},
                                        {"JYOKEN1", v}});
        qv::test::insert_row("QVYODDS",
                             {{"RACECD", qv::test::lit(race)}, {"TOSU", "99"}, {"TAN", v}, {"WAKU", v}, {"UMA01", v}});
        ZSeiseki result(&db, race);
        // Shows that the row was really loaded; if the lookup had failed, the bad columns would
        // not have been parsed at all.
        EXPECT_EQ(result.racecode, race);
        ZDenma card(&db, race);
        EXPECT_EQ(card.racecode, race);
        // These follow-up calls work on the loaded card, so they meet the bad values a second time
        // as codes, search keys and totals.
        card.set_codes();
        card.search_shdrec(0, 0, 0);
        card.calctotalhorse(0);
        // 99 runners is far more than a race holds, so the odds object cannot rely on this number
        // as a bound for its tables.
        ZOdds odds(&db, race, 99, false);
        int v1 = 0, v2 = 0;
        // Covers pairs below, inside and above the range of horse numbers, and equal pairs such as
        // 5 and 5, which name no bet on two horses.
        for (int a = -1; a <= 20; ++a)
            for (int b = a; b <= 20; ++b) {
                odds.tansho(a, v1);
                odds.wakuren(a, b, v1);
                odds.umaren(a, b, v1);
                odds.wide(a, b, v1, v2);
                // The text form has to stay within eight bytes even when the stored odds are forty
                // nines.
                EXPECT_LE(odds.umaren(a, b).size(), 8u);
            }
        for (int i = 0; i < odds.ninki_umacnt(); ++i)
            odds.ninki_wide(i);
    }
}

} // namespace
