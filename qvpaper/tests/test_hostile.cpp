// Hostile input, built with AddressSanitizer and UBSan: records whose texts
// end in a lone lead byte, hold letters where digits stand or are all 0xFF
// bytes, bet records without terminators and with a line count of 255, and
// the line breaking of broken texts; laid out in both layouts on recording
// canvases. Nothing may read past a field or a record.
#include "qvpaper/tests/paper_fixture.h"

#include "qvpaper/engine.h"
#include "qvpaper/layout.h"
#include "qvpaper/race_texts.h"

#include <cstring>
#include <string>

namespace {

using namespace paper_test;
using namespace qv::paper;
namespace rec = qv::base::rec;

// Place 05, 8 December 2002, race 11: the day that the fixture sets as today.
const std::string kRace = "052002120811";

// Lays the race out horizontally and then vertically, the sheet's caps changing along with the
// layout. Passing null draws without bets.
void draw_both(const QvpaperParam *bets)
{
    JobSettings settings;
    settings.color = true;
    settings.bmargin = 500; // more than the sheet
    for (int orientation : {1, 2}) {
        Pages pages(kRace, orientation == 2, a4_caps(orientation), settings, bets);
        // Each Pages starts counting at 0, so 2 shows that both pages were begun despite the
        // broken input.
        EXPECT_EQ(pages.page_number, 2);
    }
}

class Hostile : public Database {};

TEST_F(Hostile, BrokenFieldsAndAnUnterminatedBetRecord)
{
    // At the end of a field, code that steps over two bytes after such a lead byte would run past
    // the field.
    const std::string lead = "\x82";    // a lead byte without its trail byte
    const std::string junk(40, '\xFF'); // bytes that are no characters
    // TOSU claims 99 runners while only three rows follow, so the count cannot be used as the
    // number of rows.
    add_card(kRace, 99,
             {{"TOKU15", q("名前" + lead)},
              {"KAI", q("ZZ")},
              {"KAISAI", q("Z9")},
              {"JYOKEN1", q("ABCDE")},
              {"NSEIGEN", q("Z")},
              {"JYONS", q("9")},
              {"KYORI", "-1600"},
              {"HASOU", q(junk.substr(0, 5))},
              {"BEBAHN", q(junk.substr(0, 18))},
              {"STIMER", q("ZZZZ")},
              {"GRADE", q("9")},
              {"JUKAIS", "999"},
              {"CRECFLG", q("0")},
              {"CRNEGAHI", "99999999"},
              {"CRKBAMEI", q(junk.substr(0, 30))}});
    for (int i = 1; i <= 3; ++i) {
        // Gives 1000001 to 1000003, long enough for add_horse, which takes the characters after
        // the fifth.
        std::string horse = qv::format("10000%02d", i);
        add_runner(kRace, i, horse,
                   {{"KBAMEI", q("馬" + lead)},
                    {"UMAKICD", q("ZZ")},
                    {"KINRYO", "-5"},
                    {"BKISYU", q(junk.substr(0, 8))},
                    {"RATING", q("ZZZ")},
                    {"TKKSKYCD1", q(junk.substr(0, 8))},
                    {"TKZF1", q(junk)},
                    {"TKYAJIR1", q("9")},
                    {"TKAF", q("3")},
                    {"TKA", q(junk + junk)}});
        add_horse(horse, {{"FNAME", q(junk.substr(0, 34))}, {"MFNAME", q(lead)}, {"TKYO", q("\xFF")}});
        // One past run for each horse. The comment and the memo below use the same race and horse
        // codes, so they belong to this run.
        add_run("052002111005", horse,
                {{"TOSU", "99"},
                 {"TUKA1", "99"},
                 {"TUKA2", "-3"},
                 {"TUKA3", "41"},
                 {"TUKA4", "70"},
                 {"CYAKJUN", q("ZZ")},
                 {"CYAKFUK", q("36")},
                 {"NYUCYAK", q("99")},
                 {"TOKU7", q(junk.substr(0, 14))},
                 {"TIMESA", q("ZZZ")},
                 {"BM1OR2", q(junk.substr(0, 30))},
                 {"KAISAI", q("99")},
                 {"BABA", q("\xFF")},
                 {"TKYAJIR", q("7")},
                 {"TK4F", q(junk.substr(0, 6))}});
        add_text(0, "052002111005", horse, "（" + junk + "　" + junk + lead);
        add_text(1, "052002111005", horse, junk + "…" + lead);
    }
    // 1071 bytes are 153 pairs of seven, so each of the 17 pair columns is filled with junk to its
    // full width.
    add_odds(kRace, junk + junk + junk.substr(0, 10), junk, std::string(1071, '\xFF'));

    QvpaperParam bets;
    // Fills the record to its last byte, so its texts have no terminator and its counts hold the
    // largest byte value.
    std::memset(&bets, 0xFF, sizeof bets);
    // Copies just the twelve characters without a terminator; the code has to be read by its
    // length.
    std::memcpy(bets.race_code, kRace.c_str(), 12);
    // Besides the race code this is the only readable text in the record; the other bet types stay
    // junk.
    std::strcpy(bets.bet_types[2], "３連複");
    draw_both(&bets);
    draw_both(nullptr);
}

TEST(HostileTexts, LineBreakingAndTextsOfBrokenBytes)
{
    const std::string texts[] = {"", "\x82", "あ\x82", "\xFF\xFF\xFF", "」」」」", "「「「「", "a\x82」", "。"};
    for (const std::string &t : texts)
        for (int n = -4; n <= 6; ++n) {
            LineCut cut = cut_line(t, n);
            EXPECT_LE(cut.kept, t.size());
        }
    qv::RecordingCanvas dc;
    Units un = units_for(600, 600);
    FontCache fonts(kVerticalFaces, un.u);
    Sheet sheet(fonts, un, true);
    sheet.begin_page(dc);
    for (const std::string &t : texts) {
        // No character fits here, so a cut can keep nothing; wrapped still has to come to an end.
        sheet.wrapped(0, 0, 60, 50, 0, kBlack, t, false, 1, 0); // a block narrower than a character
        sheet.wrapped(10, 10, 60, 50, 0, kBlack, t, false, 0, 0);
        sheet.cell(1, 1, 0, 0, 99, kBlack, t); // no such face
        sheet.framed(0, 0, 0, 0, 0, kBlack, t, "○");
        sheet.going(0, 0, 50, 50, 1, t, '\xFF');
        sheet.vcell(5, 0, 50, 50, 6, kBlack, t, true);
    }
    // The buffer holds a single record and behind it only the string's own terminator, so reading
    // on into a next record leaves the buffer.
    std::string record(rec::racerhrec::kSize, '\xFF');
    qv::ConstRecord run(record.data());
    EXPECT_FALSE(run_race_name(run, true).empty());
    // The results from here on are not compared: these calls pass when they return without a
    // sanitizer report.
    run_training_line(run);
    run_course_text(run);
    time_difference(run);
    std::string card(rec::racedrec::kSize, '\xFF');
    race_name(qv::ConstRecord(card.data()));
    class_text(qv::ConstRecord(card.data()));
    conditions_text(qv::ConstRecord(card.data()));
    race_record(qv::ConstRecord(card.data()));
}

} // namespace
