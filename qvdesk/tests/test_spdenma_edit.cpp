// The assumed race-card editor's rules without widgets: a new card's bytes,
// loading, the slots as shown, ">>" and its count rules, "<<", and the
// checks and header bytes of saving.
#include "qvdesk/spdenma_edit.h"

#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qv::desk;
using sp = qv::base::rec::spdenma;
using rn = qv::base::rec::spdenma::runner;
using rh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;

// A nominated runner record with its horse, jockey and weight.
std::string nominee(const std::string &code, const std::string &name, int weight)
{
    std::string r(rh::kSize, ' ');
    qv::Record w(r.data());
    w.put(rh::UMACD, code);
    w.put(rh::KBAMEI, name);
    w.put(rh::BKISYCD, "01001");
    w.put(rh::KISYU, "Jockey");
    // Three digits with leading zeros: a weight of 0 is stored as "000", which the adding test
    // uses as a record without a weight.
    w.assign(rh::KINRYO, qv::format("%03d", weight));
    return r;
}

// The pointer leads into the string's own buffer, so it holds only while the string is not
// reallocated. The tests therefore overwrite bytes with the same number of bytes and never change
// the card's length.
char *entry(std::string &card, int s) { return card.data() + sp::runner_offset(s); }

// The jockey fields are left alone, so a filled slot of a new card has a horse and a weight but no
// jockey.
void fill(std::string &card, int s, const std::string &code)
{
    qv::Record e(entry(card, s));
    e.put(rn::UMACD, code);
    e.put(rn::KBAMEI, "Horse" + code);
    e.assign(rn::KINRYO, "560");
}

TEST(SpDenmaEdit, NewCardAndItsLoad)
{
    std::string card = SpDenmaEdit::new_card();
    ASSERT_EQ(card.size(), 15429u);
    std::string header(84, ' ');
    header.replace(4, 2, "00");
    header.replace(10, 1, "0");
    // Course 0 is stored as "10 ". The six digits at 45 are two fields side by side, the distance
    // 1000 and the count 01.
    header.replace(41, 3, "10 ");
    header.replace(45, 6, "100001");
    EXPECT_EQ(card.substr(0, 84), header);
    EXPECT_EQ(card.find_first_not_of(' ', 84), std::string::npos) << "every slot blank";
    // The editor works on the bytes of the card itself, so the string must outlive it, and what it
    // writes can be read back from the string.
    SpDenmaEdit edit(card.data());
    SpDenmaHeader h = edit.load();
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.distance, 1000);
    EXPECT_EQ(h.course, 0);
    EXPECT_EQ(edit.lines(h.count), std::vector<std::string>{"未設定"});

    // Meeting "00" and "01" both load as the first item; jumps as course 13.
    for (const char *kai : {"00", "01", "  "}) {
        card.replace(6, 2, kai);
        EXPECT_EQ(SpDenmaEdit(card.data()).load().meeting, 0) << kai;
    }
    // The bytes at 41 still hold "10 " here, so the flag at 10 alone decides that the course is
    // 13.
    card.replace(10, 1, "1");
    EXPECT_EQ(SpDenmaEdit(card.data()).load().course, 13);
}

TEST(SpDenmaEdit, SlotsAsShown)
{
    std::string card = SpDenmaEdit::new_card();
    fill(card, 0, "2001001");
    struct Case {
        const char *what, *jockey, *weight, *name_shown;
        int weight_shown;
    } cases[] = {
        {"no jockey", "     ", "560", "未設定", 560},
        {"the blank mark", "55003", "560", "○○", 560},
        {"the full-width blank", "55014", "999", "　", 700},
        {"a jockey", "01001", "-10", "Rider", 550},
    };
    // All cases reuse slot 0, so each pass sets code, name and weight again. The weights also
    // probe the range: "999" is shown as 700, while "-10" falls back to 550, the same value an
    // empty slot shows.
    for (const Case &c : cases) {
        qv::Record e(entry(card, 0));
        e.assign(rn::BKISYCD, c.jockey);
        e.put(rn::KISYU, "Rider");
        e.assign(rn::KINRYO, c.weight);
        SpDenmaSlot s = SpDenmaEdit(card.data()).slot(0);
        EXPECT_EQ(s.jockey_name, c.name_shown) << c.what;
        // The two marks count as a jockey because their code is not blank, although the name shown
        // is not the "Rider" stored in the record.
        EXPECT_EQ(s.has_jockey(), std::string(c.jockey) != "     ") << c.what;
        EXPECT_EQ(s.weight, c.weight_shown) << c.what;
    }
    SpDenmaSlot empty = SpDenmaEdit(card.data()).slot(1);
    EXPECT_EQ(empty.horse_name, "未設定");
    EXPECT_EQ(empty.weight, 550);
}

TEST(SpDenmaEdit, AddingRunnersAndItsCountRules)
{
    std::string card = SpDenmaEdit::new_card();
    SpDenmaEdit edit(card.data());
    const std::string a = nominee("2001001", "Alpha", 0), b = nominee("2001002", "Beta", 570),
                      c = nominee("2001003", "Gamma", 540);
    // Both are passed to add and read afterwards: count goes in as 2 and comes back as 3, and
    // first receives the index of the first slot filled.
    int count = 2, first = -1;
    // Two empty slots, three chosen: the count grows by one.
    ASSERT_EQ(edit.add({a.data(), b.data(), c.data()}, count, first), SpDenmaMessage::kNone);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(edit.lines(count), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(edit.slot(0).weight, 550) << "no weight in the record";
    EXPECT_EQ(edit.slot(1).weight, 570);
    EXPECT_EQ(edit.slot(1).jockey_code, "01001");

    // "<<" on the first of three: the others move up, the third is empty.
    EXPECT_EQ(edit.remove({0}, count), 0);
    EXPECT_EQ(edit.lines(count), (std::vector<std::string>{"Beta", "Gamma", "未設定"}));
    // The freed last slot must be blank in all its bytes, not just in its code, or remains of the
    // moved runner would stay in the card.
    EXPECT_EQ(std::string(entry(card, 2), rn::kSize), std::string(rn::kSize, ' '));

    // A total of 100 or more is refused and changes nothing.
    count = 99;
    // The card is full and the count is 99, so one more horse would make 100. There is no empty
    // slot either, and the expected kTooMany shows that the limit is reported first.
    for (int s = 0; s < 99; ++s)
        fill(card, s, qv::format("3%06d", s));
    // A copy taken before the call, so that a write to any byte of the card by the refused call
    // shows up.
    const std::string full = card;
    EXPECT_EQ(edit.add({a.data()}, count, first), SpDenmaMessage::kTooMany);
    EXPECT_EQ(card, full);
    // With none of the 50 slots empty, the count does not grow, unlike above, where two empty
    // slots took part of the three chosen horses.
    count = 50;
    EXPECT_EQ(edit.add({a.data()}, count, first), SpDenmaMessage::kNoEmptySlot);
    EXPECT_EQ(count, 50);
}

TEST(SpDenmaEdit, SavingChecksAndWritesTheHeader)
{
    std::string card = SpDenmaEdit::new_card();
    SpDenmaEdit edit(card.data());
    SpDenmaHeader h = edit.load();
    int bad = 0;
    // Slot 0 is empty as well, but the missing name is reported first; only once it is set does
    // the next save reach the runners and put the slot's index in bad.
    EXPECT_EQ(edit.save(h, bad), SpDenmaMessage::kNoName);
    h.name = "Test Race";
    EXPECT_EQ(edit.save(h, bad), SpDenmaMessage::kUnsetRunner);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(edit.decide(0, SpDenmaSlot{}), SpDenmaMessage::kNoHorse);
    SpDenmaSlot horse;
    horse.horse_code = "2001001";
    horse.horse_name = "Alpha";
    horse.weight = 575;
    // A slot of -1 stands for no selection and is refused even though the horse is valid.
    EXPECT_EQ(edit.decide(-1, horse), SpDenmaMessage::kNoSlot);
    ASSERT_EQ(edit.decide(0, horse), SpDenmaMessage::kNone);
    h.place = 4;
    h.meeting = 2;
    h.day = 7;
    h.course = 11;
    h.distance = 2400;
    ASSERT_EQ(edit.save(h, bad), SpDenmaMessage::kNone);
    std::string header(84, ' ');
    header.replace(4, 2, "04");
    // Meeting and day are indexes from 0 in the header structure and numbers from 1 in the card,
    // so 2 becomes "03" and 7 becomes "08". The place is written as it is.
    header.replace(6, 2, "03");
    header.replace(8, 2, "08");
    header.replace(10, 1, "0");
    header.replace(11, 9, "Test Race");
    header.replace(41, 3, "011");
    header.replace(45, 6, "240001");
    EXPECT_EQ(card.substr(0, 84), header);
    const std::string e(entry(card, 0), rn::kSize);
    EXPECT_EQ(e.substr(0, 7), "2001001");
    EXPECT_EQ(e.substr(42, 3), "575");
    EXPECT_EQ(e.substr(45, 5), "     ") << "no jockey";
    EXPECT_EQ(e[138], ' ');

    // The same card still holds "011" from the save before, so this also proves that the old
    // course code is blanked and not merely left unwritten.
    h.course = 13;
    ASSERT_EQ(edit.save(h, bad), SpDenmaMessage::kNone);
    EXPECT_EQ(card.substr(10, 1), "1");
    EXPECT_EQ(card.substr(41, 4), "    ") << "no course code on a jumps race";
}

TEST(SpDenmaEdit, TakingASpecialRegistration)
{
    std::string race(rd::kSize, ' ');
    qv::Record r(race.data());
    r.assign(rd::RACECD, "052026010511");
    r.assign(rd::KAI, "01");
    r.assign(rd::KAISAI, "05");
    r.assign(rd::HIRSYO, "0");
    r.put(rd::TOKU15, "Kimpai");
    r.assign(rd::SHIBADA, "1");
    r.assign(rd::USA, "1");
    r.assign(rd::UTISOTO, "1");
    r.assign(rd::KYORI, "2000");
    r.assign(qv::base::rec::specialrace::TOSU, "022"); // nominated horses
    SpDenmaHeader h;
    // The meeting "01" and the day "05" become the indexes 0 and 4. The 22 nominated horses lie
    // above the limit on purpose, so the cap of 18 is what sets the count.
    SpDenmaEdit::apply_race(race.data(), false, h);
    EXPECT_EQ(h.place, 5);
    EXPECT_EQ(h.meeting, 0);
    EXPECT_EQ(h.day, 4);
    EXPECT_EQ(h.course, 4);
    EXPECT_EQ(h.distance, 2000);
    EXPECT_EQ(h.count, 18) << "at most 18 from a race";
    EXPECT_EQ(h.name, "【想定】Kimpai");
    SpDenmaHeader named;
    named.name = "Mine";
    named.count = 5;
    SpDenmaEdit::apply_race(race.data(), false, named);
    EXPECT_EQ(named.name, "Mine") << "only an empty name takes the race's";
    EXPECT_EQ(named.count, 5);
    // Here the second argument is true, for a card being edited, and the place stays at its
    // default 0 although the race has 5.
    SpDenmaHeader editing;
    SpDenmaEdit::apply_race(race.data(), true, editing);
    EXPECT_EQ(editing.place, 0) << "an edited card keeps its header";
}

} // namespace
