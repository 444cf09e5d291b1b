// Race cards by race code, user-made race cards, manual changes, the
// race-card index, the race-card days and years.
#include "qvbase/tests/fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using qv::test::Block;
using qv::test::exec;
using rd = qv::base::rec::racedrec;
using dh = qv::base::rec::racedhrec;
using sp = qv::base::rec::spdenma;
using tn = qv::base::rec::denmatnrec;
using rl = qv::base::rec::racelistrec;

// Overwrites one fixed-width field and keeps the record's length, so rec must already reach the
// end of the field. Text longer than the width is cut, shorter text is set against the field's own
// pad character: in a two-byte field "5" becomes "05" when right-aligned with zeros and "8"
// becomes "8 " when left-aligned with blanks. An empty text therefore writes pure padding. Widths
// count bytes, and the Japanese characters here take two each.
void put(std::string &rec, qv::base::rec::Field f, const std::string &text)
{
    std::string v = text.substr(0, static_cast<std::size_t>(f.width));
    std::string padded(static_cast<std::size_t>(f.width), f.pad);
    padded.replace(f.right ? padded.size() - v.size() : 0, v.size(), v);
    rec.replace(static_cast<std::size_t>(f.off), padded.size(), padded);
}

// The date columns are fixed at 2002, 12 and 8, so the code passed in should carry 20021208 as
// well. Columns left out of the insert, such as CRKINRYO, stay NULL, which the byte-exact test
// relies on.
void add_card(const char *code, int race, const char *name, int distance)
{
    char sql[1024];
    std::snprintf(sql, sizeof sql,
                  "insert into QVDEN1 (RACECD, NE, GA, HI, KAI, BASYOCD, KAISAI, RACE, YOUBI, "
                  "JUKAIS, TOKU15, TOKU7, GRADE, JYOKEN1, SHIBADA, KYORI, TOSU, CRNEGAHI, "
                  "CRTIME, HASOU, SHOKIN1, MKDATE) values ('%s', 2002, 12, 8, '5', '05', '8', "
                  "'%02d', '1', 47, '%s', '有馬', 'A', 'A3', '1', %d, 16, 20011223, '2325', "
                  "'15:25', 18000, 20021201)",
                  code, race, name, distance);
    exec(sql);
}

// The bracket number WAKBAN follows from the horse number by integer division: horses 1 and 2 get
// 1, horse 3 gets 2. KAWARIF and BYOSO start as '0', so a test can see when a manual change alters
// them. All runners share stable 01001.
void add_runner(const char *race, const char *horse, int number, const char *jockey, const char *jockey_name,
                int weight)
{
    char sql[1024];
    std::snprintf(sql, sizeof sql,
                  "insert into QVDEN2 (RACECD, UMACD, WAKBAN, UMABAN, KBAMEI, SEIBET, NENREI, "
                  "KINRYO, BKISYCD, KISYU, BKISYU, TOUZAI, KAWARIF, BKYUSCD, KYUSYA, BYOSO, "
                  "RATING) values ('%s', '%s', %d, %d, 'ホース%d', '0', 4, %d, '%s', '%s', "
                  "'騎', '1', '0', '01001', '厩舎', '0', '99')",
                  race, horse, (number + 1) / 2, number, number, weight, jockey, jockey_name);
    exec(sql);
}

// Three cards at place 05 and one at place 01 on the same day. Race 11 is inserted before races 1
// and 2, so a result in race order cannot come from insertion order, and the card at 01 shows
// whether a query keeps to its place.
class RaceCards : public qv::test::Database {
protected:
    void SetUp() override
    {
        // The base class must set up the database before any card can be inserted.
        qv::test::Database::SetUp();
        add_card("052002120811", 11, "有馬記念", 2500);
        add_card("052002120801", 1, "２歳未勝利", 1200);
        add_card("052002120802", 2, "３歳以上５００万下", 800);
        add_card("012002120811", 11, "他場", 1800);
    }
};

TEST_F(RaceCards, RecordIsByteExact)
{
    Block b(get_denma2code("052002120811"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 1);
    // Starting from blanks means that every byte not set below is expected to be a blank, gaps
    // between fields included.
    std::string want(rd::kSize, ' ');
    put(want, rd::RACECD, "052002120811");
    put(want, rd::NE, "2002");
    put(want, rd::KAI, "5");    // right-aligned, zeros: "05"
    put(want, rd::KAISAI, "8"); // left-aligned, blanks: "8 "
    put(want, rd::YOUBI, "1");
    put(want, rd::JUKAIS, "47");
    put(want, rd::TOKU15, "有馬記念");
    put(want, rd::TOKU7, "有馬");
    put(want, rd::GRADE, "A");
    put(want, rd::JYOKEN1, "A3");
    put(want, rd::SHIBADA, "1");
    put(want, rd::KYORI, "2500"); // digits, left-aligned
    put(want, rd::CRNEGAHI, "20011223");
    put(want, rd::CRTIME, "2325");
    put(want, rd::CRKINRYO, ""); // NULL number: all zeros
    put(want, rd::KRNEGAHI, "");
    put(want, rd::KRKINRYO, "");
    put(want, rd::RRNEGAHI, "");
    put(want, rd::RRKINRYO, "");
    put(want, rd::SHOKIN1, "18000");
    put(want, rd::SHOKIN2, "");
    put(want, rd::SHOKIN3, "");
    put(want, rd::SHOKIN4, "");
    put(want, rd::SHOKIN5, "");
    put(want, rd::HUKASYO, "");
    put(want, rd::HASOU, "15:25");
    put(want, rd::TOSU, "16");
    put(want, rd::TRITOS, "");
    // Written by offset: bytes 349 to 356 hold eight zero digits, and the last check of this test
    // finds bytes 357 to 359 blank.
    want.replace(349, 8, "00000000");
    EXPECT_EQ(qv::test::record(b.get(), rd::kSize, 0), want);
    // put() takes its offsets from the shared field descriptions, so a wrong description could
    // shift expectation and result alike. These two checks use literal offsets and would still
    // notice.
    EXPECT_EQ(std::string(b.record(0) + 16, 2), "05");
    EXPECT_EQ(std::string(b.record(0) + 357, 3), "   ");
}

TEST_F(RaceCards, WholeDayInRaceOrderAndShortDistancesLeftAligned)
{
    // Race number 00 at the end of the code asks for the whole day at that place: races 01, 02 and
    // 11 of place 05 come back, the card of place 01 does not.
    Block b(get_denma2code("052002120800"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 3);
    const char *want[] = {"052002120801", "052002120802", "052002120811"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(qv::test::field(b.get(), rd::kSize, i, rd::RACECD), want[i]) << i;
    EXPECT_EQ(qv::test::field(b.get(), rd::kSize, 1, rd::KYORI), "800 ");

    // get_denma2kcode takes the same whole-day code and finds the same three cards.
    Block k(get_denma2kcode("052002120800"));
    ASSERT_NE(k.get(), nullptr);
    EXPECT_EQ(k.count(), 3);
}

TEST_F(RaceCards, MissingAndMalformedCodesGiveEmptyBlocks)
{
    // The first code is well formed but has no card. The others hold a quote, are one character
    // short, or have a blank inside. All four give a block with no records, and only a null
    // pointer as code gives a null result.
    const char *codes[] = {"052002120812", "0520021208'1", "05200212081", "05200212 811"};
    for (const char *code : codes) {
        Block b(get_denma2code(code));
        ASSERT_NE(b.get(), nullptr) << code;
        EXPECT_EQ(b.count(), 0) << code;
        Block h(get_denmah2code(code, ""));
        ASSERT_NE(h.get(), nullptr) << code;
        EXPECT_EQ(h.count(), 0) << code;
    }
    EXPECT_EQ(get_denma2code(nullptr), nullptr);
}

TEST_F(RaceCards, RunnersWithManualChanges)
{
    // Inserted as 3, 1, 2 so that the order by horse number has to come from the query.
    add_runner("052002120811", "0000003", 3, "00300", "騎手三", 570);
    add_runner("052002120811", "0000001", 1, "00100", "騎手一", 550);
    add_runner("052002120811", "0000002", 2, "00200", "騎手二", 560);
    // Builds one record of the manual-change file. Without a jockey the NEW_ jockey fields stay
    // blank, which leaves the runner's own jockey in place.
    auto change = [](const char *horse, const char *weight, const char *jockey, char mark) {
        std::string e(tn::kSize, ' ');
        put(e, tn::RACECD, "052002120811");
        put(e, tn::UMABAN, horse);
        put(e, tn::CHANGED, "1");
        // Weight and mark are copied as raw bytes, so three blanks reach the file as given and
        // stand for "no new weight".
        std::memcpy(e.data() + tn::NEW_KINRYO.off, weight, 3);
        if (*jockey) {
            put(e, tn::NEW_BKISYCD, jockey);
            put(e, tn::NEW_KISYU, "乗替騎手");
            put(e, tn::NEW_BKISYU, "乗替");
            put(e, tn::NEW_TOUZAI, "2");
            put(e, tn::NEW_KISYOZOK, "20");
            put(e, tn::NEW_BKKYUSCD, "02002");
            put(e, tn::NEW_MINARAI, "3");
        }
        e[tn::NEW_MARK.off] = mark;
        // The record ends in a line break at bytes 134 and 135; the file is opened in binary mode
        // so that these bytes are written unaltered.
        e.replace(134, 2, "\r\n");
        return e;
    };
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before init_denmatn() runs. Keeping it in a named variable would leave the data
    // possibly unwritten at that point.
    std::ofstream(data_file("dtrnr.dat"), std::ios::binary)
        << change("02", "   ", "00900", '1') << change("03", "540", "", '9');
    ASSERT_EQ(init_denmatn(), 0);

    Block b(get_denmah2code("052002120811", "2002"));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 3);
    auto f = [&](int i, qv::base::rec::Field fl) { return qv::test::field(b.get(), dh::kSize, i, fl); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f(i, dh::UMABAN), "0" + std::to_string(i + 1)) << "by horse number";
        EXPECT_EQ(f(i, dh::MKDATE), "00000000");
        // In a runner from the database the ten bytes after the twelve-character race code are
        // blank.
        EXPECT_EQ(std::string(b.record(i) + 12, 10), std::string(10, ' '));
    }
    // Horse 1: no change.
    EXPECT_EQ(f(0, dh::KINRYO), "550");
    EXPECT_EQ(f(0, dh::BKISYCD), "00100");
    EXPECT_EQ(f(0, dh::KAWARIF), "0");
    // Horse 2: the weight stays when the change leaves it blank; the jockey
    // fields come over and the change flag is set.
    EXPECT_EQ(f(1, dh::KINRYO), "560");
    EXPECT_EQ(f(1, dh::BKISYCD), "00900");
    // field_text() returns the text without its trailing padding, while field() keeps the full
    // width: in the next check two characters take four bytes and four blanks fill the rest.
    EXPECT_EQ(qv::field_text(b.record(1) + dh::KISYU.off, 32), "乗替騎手");
    EXPECT_EQ(f(1, dh::BKISYU), "乗替    ");
    EXPECT_EQ(f(1, dh::TOUZAI), "2");
    EXPECT_EQ(f(1, dh::KISYOZOK), "20");
    EXPECT_EQ(f(1, dh::BKKYUSCD), "02002");
    EXPECT_EQ(f(1, dh::MINARAI), "3");
    EXPECT_EQ(f(1, dh::KAWARIF), "1");
    // Horse 2 carries mark '1', which does not reach BYOSO, whereas mark '9' of horse 3 does.
    EXPECT_EQ(f(1, dh::BYOSO), "0");
    // Horse 3: a new weight and the scratch mark; the jockey stays.
    EXPECT_EQ(f(2, dh::KINRYO), "540");
    EXPECT_EQ(f(2, dh::BKISYCD), "00300");
    // The change flag follows the jockey, not the weight: horse 3 has a new weight and still shows
    // 0.
    EXPECT_EQ(f(2, dh::KAWARIF), "0");
    EXPECT_EQ(f(2, dh::BYOSO), "9");
}

TEST_F(RaceCards, WholeDayRunnersComeByHorseNumberOnly)
{
    add_runner("052002120811", "0000001", 1, "00100", "騎手一", 550);
    add_runner("052002120811", "0000002", 2, "00200", "騎手二", 560);
    add_runner("052002120801", "0000011", 1, "00100", "騎手一", 540);
    add_runner("012002120811", "0000021", 1, "00100", "騎手一", 540);
    // Sorting is by horse number across the races of the day, so both horses numbered 1, from
    // races 01 and 11, come before number 2. Their order among themselves is left open, and
    // callers cannot expect the runners of one race to stand together.
    Block b(get_denmah2code("052002120800", ""));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 3) << "only the races of that place and day";
    EXPECT_EQ(qv::test::field(b.get(), dh::kSize, 0, dh::UMABAN), "01");
    EXPECT_EQ(qv::test::field(b.get(), dh::kSize, 1, dh::UMABAN), "01");
    EXPECT_EQ(qv::test::field(b.get(), dh::kSize, 2, dh::UMABAN), "02");
}

// Makes one user card: the header, then the runners, each at runner_offset(i). Only the first
// runner has a jockey and the horse 0000001, the second is marked scratched, and the rest share
// horse 0000099, so one card covers found, unfound and scratched runners.
std::string user_card(int runners)
{
    std::string c(sp::kSize, ' ');
    put(c, sp::ID, "5");
    put(c, sp::BASYOCD, "05");
    put(c, sp::KAI, "05");
    put(c, sp::KAISAI, "08");
    put(c, sp::HIRSYO, "1");
    put(c, sp::TOKU15, "想定障害ステークスの長い名前");
    put(c, sp::COURSE, "1 2A");
    put(c, sp::KYORI, "3000");
    put(c, sp::TOSU, std::to_string(runners));
    for (int i = 0; i < runners; ++i) {
        using ru = sp::runner;
        std::string e(sp::kRunnerSize, ' ');
        put(e, ru::UMACD, i == 0 ? "0000001" : "0000099");
        put(e, ru::KBAMEI, "想定馬" + std::to_string(i + 1));
        put(e, ru::UMAKICD, "01");
        put(e, ru::SEIBET, "1");
        put(e, ru::NENREI, "5");
        put(e, ru::KINRYO, "600");
        if (i == 0) {
            put(e, ru::BKISYCD, "00100");
            put(e, ru::KISYU, "想定騎手");
            put(e, ru::BKISYU, "想定");
        }
        put(e, ru::BKYUSCD, "01001");
        put(e, ru::KYUSYA, "想定厩舎");
        put(e, ru::BKYUSYA, "厩舎");
        put(e, ru::KYSYOZOK, "10");
        put(e, ru::RTMKMM, "2");
        put(e, ru::STATUS, i == 1 ? "9" : " ");
        c.replace(static_cast<std::size_t>(sp::runner_offset(i)), e.size(), e);
    }
    return c;
}

TEST_F(RaceCards, UserMadeCardIsConverted)
{
    // Only horse 0000001 and jockey 00100 get rows, so the first runner can be completed from the
    // database and the others cannot.
    exec("insert into QVHORSE (UMACD, KBAMEI, BANUSI, BBANUSI) values ('0000001', 'A', "
         "'馬主名前', '馬主')");
    exec("insert into QVJOCKEY (BKISYCD, KISYU, TOUZAI, KISYOZOK, MINARAI, BKKYUSCD) values "
         "('00100', '騎手', '1', '10', '2', '01009')");
    // The two cards differ in size, 3 and 10 runners, so the runner count shows which one was
    // taken. The temporary stream closes the file before the first query.
    std::ofstream(data_file("denmasp2.dat"), std::ios::binary) << user_card(3) << user_card(10);
    // The second card of the file carries number 0005 too; the first wins.

    const char code[] = "0500051208  ";
    Block h(get_denma2code(code));
    ASSERT_NE(h.get(), nullptr);
    ASSERT_EQ(h.count(), 1);
    std::string want(rd::kSize, ' ');
    put(want, rd::RACECD, code);
    put(want, rd::NE, "2002");
    put(want, rd::KAI, "05");
    put(want, rd::KAISAI, "08");
    // CYUTI, IPNTOK and NSEIGEN have no source in user_card(); the conversion supplies these
    // values itself.
    put(want, rd::CYUTI, "0");
    put(want, rd::IPNTOK, "1");
    put(want, rd::HIRSYO, "1");
    put(want, rd::NSEIGEN, "0");
    put(want, rd::TOKU15, "想定障害ステークスの長い名前");
    // The short name is the first seven characters, fourteen bytes, of the long one.
    put(want, rd::TOKU7, "想定障害ステー");
    // The card's course "1 2A" lands as four bytes from SHIBADA onwards. It is written directly
    // because put() would cut it to the width of that one field.
    want.replace(rd::SHIBADA.off, 4, "1 2A");
    put(want, rd::KYORI, "3000");
    put(want, rd::TOSU, "03");
    put(want, rd::TRITOS, "00");
    put(want, rd::MKDATE, "00000000");
    EXPECT_EQ(qv::test::record(h.get(), rd::kSize, 0), want);

    Block r(get_denmah2code(code, ""));
    ASSERT_NE(r.get(), nullptr);
    ASSERT_EQ(r.count(), 3);
    auto f = [&](int i, qv::base::rec::Field fl) { return qv::test::field(r.get(), dh::kSize, i, fl); };
    EXPECT_EQ(f(0, dh::RACECD), code);
    EXPECT_EQ(f(0, dh::NE), "2002");
    EXPECT_EQ(f(0, dh::KAI), "05");
    EXPECT_EQ(f(0, dh::KAISAI), "08");
    EXPECT_EQ(f(0, dh::WAKBAN), "1");
    // In this three-runner card the bracket equals the horse number; the pairing used in
    // add_runner() would give 2 for horse 3.
    EXPECT_EQ(f(2, dh::WAKBAN), "3");
    EXPECT_EQ(f(2, dh::UMABAN), "03");
    EXPECT_EQ(f(0, dh::KINRYO), "600");
    EXPECT_EQ(f(0, dh::SEIBET), "1");
    // The card holds the age as "5", and the runner record carries two digits.
    EXPECT_EQ(f(0, dh::NENREI), "05");
    EXPECT_EQ(f(0, dh::KYSYOZOK), "10");
    EXPECT_EQ(f(0, dh::UMAKICD), "01") << "the horse mark";
    EXPECT_EQ(f(0, dh::RTMKMM), "2") << "the stable's affiliation";
    EXPECT_EQ(f(0, dh::BYOSO), " ");
    EXPECT_EQ(f(1, dh::BYOSO), "9") << "a scratched runner of the card shows as scratched";
    // Owner from the horse, details from the jockey, when each is found once.
    EXPECT_EQ(qv::field_text(r.record(0) + dh::BANUSI.off, 40), "馬主名前");
    EXPECT_EQ(qv::field_text(r.record(0) + dh::BBANUSI.off, 20), "馬主");
    EXPECT_EQ(f(0, dh::TOUZAI), "1");
    EXPECT_EQ(f(0, dh::KISYOZOK), "10");
    EXPECT_EQ(f(0, dh::MINARAI), "2");
    EXPECT_EQ(f(0, dh::BKKYUSCD), "01009");
    // A blank jockey code turns into 99999, and the jockey details that would come from the
    // database, such as TOUZAI, stay blank.
    EXPECT_EQ(f(1, dh::BKISYCD), "99999") << "a runner without jockey";
    EXPECT_EQ(f(1, dh::BANUSI), std::string(40, ' ')) << "horse not in the database";
    EXPECT_EQ(f(1, dh::TOUZAI), " ");
    EXPECT_EQ(f(2, dh::MKDATE), "00000000");

    Block none(get_denma2code("0500071208  "));
    ASSERT_NE(none.get(), nullptr) << "no card of that number: nothing matched";
    EXPECT_EQ(none.count(), 0);
    std::filesystem::remove(data_file("denmasp2.dat"));
    // An absent file gives null, whereas a readable file without the card gives an empty block, so
    // callers can tell the two apart. The same code was found a moment ago, so the file is
    // consulted again on this call.
    EXPECT_EQ(get_denma2code(code), nullptr) << "the user's file cannot be read";
}

TEST_F(RaceCards, IndexOfJockeysOverThreeDays)
{
    exec("insert into QVJOCKEY (BKISYCD, KISYU, KANA) values ('00100', '騎手一', 'ア')");
    exec("insert into QVJOCKEY (BKISYCD, KISYU, KANA) values ('00200', '騎手二', 'イ')");
    add_runner("052002120811", "0000001", 1, "00200", "騎手二", 550);
    add_runner("052002120801", "0000002", 1, "00100", "騎手一", 550);
    add_runner("012002120811", "0000003", 2, "00100", "騎手一", 550);
    add_runner("082002120711", "0000004", 2, "00100", "騎手一", 550);
    // Each day is a place followed by a date. The runner at 08 on 20021207 matches none of the
    // three, so jockey 00100 ends up with two races instead of three.
    Block b(get_denma2sjs("0520021208", "0920021207", "0120021208", 0));
    ASSERT_NE(b.get(), nullptr);
    using sj = qv::base::rec::sjsrec;
    ASSERT_EQ(b.count(), 2);
    const char *first = b.record(0);
    // The first byte repeats the kind asked for: 0 for jockeys here, 1 for stables in the next
    // test.
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(std::string(first + sj::CODE.off, 5), "00100") << "by reading of the name";
    EXPECT_EQ(std::string(first + sj::NAME.off, 6), "騎手一");
    EXPECT_EQ(first[sj::NAME.off + 6], 0) << "names are padded with zero bytes";
    std::int32_t n;
    // The count is copied out with memcpy because a field inside a byte record need not be aligned
    // for a 32-bit read.
    std::memcpy(&n, first + sj::COUNT.off, 4);
    ASSERT_EQ(n, 2);
    // Races follow as twelve-character codes without separators, in code order, so place 01 comes
    // before 05 although its row was inserted later.
    EXPECT_EQ(std::string(first + sj::RACES.off, 24), "012002120811052002120801");
    std::memcpy(&n, b.record(1) + sj::COUNT.off, 4);
    EXPECT_EQ(n, 1);

    // Unlike the card queries, which give an empty block, the index returns null when nothing
    // matches. Kind 2 also gives null, although that day has runners.
    EXPECT_EQ(get_denma2sjs("0320021208", "0320021208", "0320021208", 0), nullptr) << "no race card matches";
    EXPECT_EQ(get_denma2sjs("0520021208", "0520021208", "0520021208", 2), nullptr);
}

TEST_F(RaceCards, IndexHoldsAtMost36RacesPerPerson)
{
    exec("insert into QVSTABLE (BKYUSCD, KYUSYA, KANA) values ('01001', '厩舎', 'キ')");
    // All forty runners are in one race and belong to the same stable. Each runner takes an entry
    // of its own, so a repeated race still counts towards the limit of 36.
    for (int i = 1; i <= 40; ++i) {
        char horse[8];
        // Seven digits and the terminator fill the buffer exactly.
        std::snprintf(horse, sizeof horse, "%07d", i);
        add_runner("052002120811", horse, i, "00100", "騎手一", 550);
    }
    // An empty string and a null pointer both work for a day that is not wanted.
    Block b(get_denma2sjs("0520021208", "", nullptr, 1));
    ASSERT_NE(b.get(), nullptr);
    using sj = qv::base::rec::sjsrec;
    ASSERT_EQ(b.count(), 1);
    std::int32_t n;
    std::memcpy(&n, b.record(0) + sj::COUNT.off, 4);
    EXPECT_EQ(n, 36);
    EXPECT_EQ(b.record(0)[0], 1);
    EXPECT_EQ(std::string(b.record(0) + sj::PAD.off, 2), std::string(2, '\0'));
}

TEST_F(RaceCards, IndexReadsEveryRunnerRowOfTheDays)
{
    // Three busy days hold far more than 700 runner rows; the people late in
    // the reading order must not fall off the index.
    exec("insert into QVJOCKEY (BKISYCD, KISYU, KANA) values ('00100', '騎手一', 'ア')");
    exec("insert into QVJOCKEY (BKISYCD, KISYU, KANA) values ('00200', '騎手二', 'ワ')");
    // Rows 1 to 700 go to the first jockey and 701 to 705 to the second, so the count of 5 below
    // holds only if reading goes on past row 700. The races cycle through 01 to 12.
    for (int i = 1; i <= 705; ++i) {
        char sql[256];
        std::snprintf(sql, sizeof sql,
                      "insert into QVDEN2 (RACECD, UMACD, UMABAN, BKISYCD, KISYU) values "
                      "('0520021208%02d', '%07d', 1, '%s', 'x')",
                      1 + i % 12, i, i > 700 ? "00200" : "00100");
        QVHSTMT h = QVB_sqldirect_nofetch(sql);
        ASSERT_NE(h, nullptr);
        // Each insert opens its own statement handle, which is released before the next one; a
        // single commit after the loop covers all the rows.
        QVB_freehstmt(h);
    }
    QVB_commit(1);
    Block b(get_denma2sjs("0520021208", "", "", 0));
    ASSERT_NE(b.get(), nullptr);
    using sj = qv::base::rec::sjsrec;
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(std::string(b.record(1) + sj::CODE.off, 5), "00200");
    std::int32_t n;
    std::memcpy(&n, b.record(1) + sj::COUNT.off, 4);
    EXPECT_EQ(n, 5);
}

TEST_F(RaceCards, Years)
{
    EXPECT_EQ(get_1st_year_den(), -1) << "no year row";
    EXPECT_EQ(get_last_year_den(), -1);
    // All four years differ, so a value read from the SEI columns instead of the DEN ones would
    // show.
    exec("insert into QVYEAR (MINYEARSEI, MAXYEARSEI, MINYEARDEN, MAXYEARDEN) values (1986, "
         "2002, 1999, 2003)");
    EXPECT_EQ(get_1st_year_den(), 1999);
    EXPECT_EQ(get_last_year_den(), 2003);
}

// Fills a calendar day with up to three meetings; n1 to n3 are their numbers of race cards.
// Meetings not given are stored with empty codes and a count of 0. kcnt is stored as passed and
// need not equal the number of meetings: 20020210 is added with 5 and still lists three.
void add_day(int date, int kcnt, const char *c1, const char *k1, int n1, const char *c2 = "", const char *k2 = "",
             int n2 = 0, const char *c3 = "", const char *k3 = "", int n3 = 0)
{
    char sql[640];
    std::snprintf(sql, sizeof sql,
                  "insert into QVCALENDER (RDATE, KCNT, RACEKCODE1, KAIHI1, DENRCNT1, SEIRCNT1, "
                  "RACEKCODE2, KAIHI2, DENRCNT2, SEIRCNT2, RACEKCODE3, KAIHI3, DENRCNT3, "
                  "SEIRCNT3, YOBI35) values (%d, %d, '%s', '%s', %d, 0, '%s', '%s', %d, 0, '%s', "
                  "'%s', %d, 0, 0)",
                  date, kcnt, c1, k1, n1, c2, k2, n2, c3, k3, n3);
    exec(sql);
}

// Gives the expected bytes of one meeting: the code padded with blanks to ten bytes, four bytes of
// kaihi, then zero bytes. An empty code gives a group of zero bytes only. kaihi must be four
// characters long, or the group would change its length.
std::string group_bytes(const char *code, const char *kaihi)
{
    std::string g(rl::kGroupSize, '\0');
    if (*code) {
        std::string c = std::string(code) + std::string(10, ' ');
        g.replace(0, 10, c.substr(0, 10));
        g.replace(10, 4, kaihi);
    }
    return g;
}

TEST_F(RaceCards, RaceCardDaysOfAYear)
{
    // Of these six days the list for 2002 keeps two: 20020101 and 20021231 are the year's limits,
    // 20020301 has no race cards, and 20030105 is in another year.
    add_day(20020101, 1, "0520020101", "0101", 12);
    add_day(20021231, 1, "0520021231", "0508", 12);
    add_day(20020210, 5, "0820020210", "0102", 12, "0120020210", "0203", 11, "0520020210", "0304", 10);
    add_day(20020105, 2, "0520020105", "0101", 0, "0920020105", "0102", 12);
    add_day(20020301, 1, "0520020301", "0101", 0);
    add_day(20030105, 1, "0520030105", "0101", 12);

    Block b(get_denmalist2date_ex("2002", 0));
    ASSERT_NE(b.get(), nullptr);
    ASSERT_EQ(b.count(), 2);
    // Days by date; the first and last day of the year are outside the list.
    std::string d1 = qv::test::record(b.get(), rl::kSize, 0);
    EXPECT_EQ(d1.substr(0, 8), "20020105");
    // The meeting without race cards takes no group: nothing hides the other.
    EXPECT_EQ(d1.substr(8, 50), group_bytes("0920020105", "0102"));
    // A day record is eight bytes of date and three groups of 50 bytes, at 8, 58 and 108. Unused
    // groups are zero bytes, not blanks.
    EXPECT_EQ(d1.substr(58, 100), std::string(100, '\0'));
    std::string d2 = qv::test::record(b.get(), rl::kSize, 1);
    EXPECT_EQ(d2.substr(0, 8), "20020210");
    // The meetings were stored as 08, 01, 05, so this order comes from sorting.
    EXPECT_EQ(d2.substr(8, 50), group_bytes("0120020210", "0203")) << "groups by place";
    EXPECT_EQ(d2.substr(58, 50), group_bytes("0520020210", "0304"));
    EXPECT_EQ(d2.substr(108, 50), group_bytes("0820020210", "0102"));

    Block none(get_denmalist2date_ex("1990", 0));
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(none.count(), 0);

    // The open-ended list depends on the current date, so it is fixed here before the call. This
    // list does include 20021231 and runs on into 2003; 20020301 stays out for want of cards.
    qv::set_today(20020210);
    Block from_today(get_denmalist2date_ov(0));
    ASSERT_NE(from_today.get(), nullptr);
    ASSERT_EQ(from_today.count(), 3) << "today included, days without cards left out";
    EXPECT_EQ(qv::test::record(from_today.get(), rl::kSize, 0).substr(0, 8), "20020210");
    EXPECT_EQ(qv::test::record(from_today.get(), rl::kSize, 1).substr(0, 8), "20021231");
    EXPECT_EQ(qv::test::record(from_today.get(), rl::kSize, 2).substr(0, 8), "20030105");
}

} // namespace

namespace {

// The race cards of a year at a range of places, by date and, within a
// day, in the order of the database sort (race number). The place bounds
// were written ">=" and "<=", which the query language reads as "> '=05'":
// no card was ever found.
TEST_F(RaceCards, CardsOfAYearByDate)
{
    // The cards added by SetUp are of 2002 and place 05 too and would mix with the ones below.
    exec("delete from QVDEN1");
    struct Card {
        const char *code;
        int year, month, day, race;
    } cards[] = {
        {"062002120802", 2002, 12, 8, 2}, {"052002120701", 2002, 12, 7, 1},  {"092002120701", 2002, 12, 7, 1},
        {"052002120801", 2002, 12, 8, 1}, {"062002120712", 2002, 12, 7, 12}, {"052001120801", 2001, 12, 8, 1},
    };
    // Place and race are cut from the code itself: its first two characters and the two from
    // position 10, so 062002120712 gives '06' and '12'.
    for (const Card &c : cards)
        exec("insert into QVDEN1 (RACECD, NE, GA, HI, BASYOCD, RACE) values ('" + std::string(c.code) + "', " +
             std::to_string(c.year) + ", " + std::to_string(c.month) + ", " + std::to_string(c.day) + ", '" +
             std::string(c.code, 2) + "', '" + std::string(c.code + 10, 2) + "')");
    // Both bounds of the range are included: places 05 and 06 are found, 09 is not, and the card
    // of 2001 falls out by its year.
    Block b(qv::base::fetch_race_cards_of_year(5, 6, 2002));
    ASSERT_NE(b.get(), nullptr);
    std::vector<std::string> codes;
    for (qv::ConstRecord r : qv::Records<const rd>(b))
        codes.push_back(r.text(rd::RACECD));
    // The date comes first: race 12 of the 7th stands before race 1 of the 8th, although a sort by
    // race number or by code alone would put it later.
    EXPECT_EQ(codes, (std::vector<std::string>{"052002120701", "062002120712", "052002120801", "062002120802"}));
    EXPECT_EQ(Block(qv::base::fetch_race_cards_of_year(5, 6, 1999)).count(), 0);
}

} // namespace
