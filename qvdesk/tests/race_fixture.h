// The race of the race-page tests (header only): a scratch installation
// with one race of 18 runners as a race card (training lines on three
// runners, comments and memos on two) and as a race result (laps, passing
// orders, departure notes, a training line per runner), and the betting
// terminal's odds of every bet type for it, chosen so that 9.9, 10.0, 99.9
// and 100.0 appear.
#ifndef QVDESK_TESTS_RACE_FIXTURE_H
#define QVDESK_TESTS_RACE_FIXTURE_H

#include "qvdesk/tests/terminal_odds.h"
#include "qvmodel/tests/fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

// Builds one complete race in a scratch installation, so that page code can read it as a race
// card, a race result and a set of terminal odds. SetUp prepares the base installation, opens it,
// inserts the race rows, then the rows of each runner, and last writes the odds file. The race
// code ties the tables together, and the runner code joins the comment rows to their runners. The
// code holds place, date and race number in that order: 05, 20021208, 11.
inline constexpr const char *kRaceCode = "052002120811";
// Feeds TOSU in both race tables, the row loop, the brackets and the odds file, which gets 153
// pairs and 816 trios for 18 runners. At least four are needed for odds of 99.9, which only runner
// 4's win odds supply.
inline constexpr int kRunners = 18;

// The horse name of runner h: 19 bytes whose 18th is a lead byte, so that
// the print text's 18-byte field must cut before it.
inline std::string runner_name(int h) { return qv::format("Aテスト%02dホースー号", h); }

class RaceFixture : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        open();
        insert_row("QVDEN1", with(sample_race(kRaceCode), {{"IPNTOK", lit("0")}, {"TOSU", std::to_string(kRunners)}}));
        // The two passing orders are written differently on purpose of coverage: one has a hyphen,
        // the other a space before its bracket, and both have a leading zero and a starred runner.
        insert_row("QVSEI1KEIKA", {{"RACECD", lit(kRaceCode)},
                                   {"AGA8", lit("46.6")},
                                   {"RTIME", lit("123110115118120119117121")},
                                   {"KEIKA1", lit("02(*5,9)12-3(4,7)")},
                                   {"KEIKA3", lit("04 (*5,9)12")},
                                   {"HSOU1", lit("発走良好")},
                                   {"HSOU2", lit("5番出遅れ")}});
        // NEGAHI repeats the date inside kRaceCode, as do NE, GA and HI in the QVSEI2 rows, so a
        // changed race code needs all of them changed.
        insert_row("QVSEI1",
                   with(sample_race(kRaceCode), {{"TOSU", std::to_string(kRunners)}, {"NEGAHI", "20021208"}}));
        for (int h = 1; h <= kRunners; ++h) {
            // Seven characters while h has at most two digits: runner 7 gives 0000007.
            const std::string code = qv::format("00000%02d", h);
            // Computed once, so that card and result put a runner in the same bracket.
            const std::string waku = std::to_string(qv::bracket_of(h, kRunners));
            const bool trained = h <= 3;
            // The three trained runners differ: runner 2 has a TKZF1 text but blank TKAF and TKA,
            // while runners 1 and 3 have the reverse. From runner 4 on these fields hold a single
            // space and TKNEGAHI1 is 0.
            insert_row("QVDEN2", {{"RACECD", lit(kRaceCode)},
                                  {"UMACD", lit(code)},
                                  {"WAKBAN", waku},
                                  {"UMABAN", std::to_string(h)},
                                  {"KBAMEI", lit(runner_name(h))},
                                  {"SEIBET", lit("0")},
                                  {"NENREI", "4"},
                                  {"KINRYO", "570"},
                                  {"BKISYCD", lit("00001")},
                                  {"BKISYU", lit("騎手")},
                                  {"BKYUSCD", lit("01001")},
                                  {"KYUSYA", lit("厩舎")},
                                  {"TKKFLG1", lit(trained ? "1" : " ")},
                                  {"TKKSKYCD1", lit(trained ? "助手" : " ")},
                                  {"TKNEGAHI1", trained ? "20021204" : "0"},
                                  {"TKBASYO1", lit(trained ? "栗東" : " ")},
                                  {"TKCOURSE1", lit(trained ? "坂" : " ")},
                                  {"TK4F1", lit(trained ? "52.1" : " ")},
                                  {"TK1F1", lit(trained ? "12.4" : " ")},
                                  {"TKYAJIR1", lit(trained ? "3" : " ")},
                                  {"TKZF1", lit(h == 2 ? "馬なり余力" : " ")},
                                  {"TKKFLG2", lit(trained ? "0" : " ")},
                                  {"TKYAJIR2", lit(trained ? "9" : " ")},
                                  {"TKAF", lit(h == 1   ? "2"
                                               : h == 3 ? "3"
                                                        : " ")},
                                  {"TKA", lit(trained && h != 2 ? "好調を維持" : " ")}});
            // CYAKJUN, NINKI and UMABAN all follow h, so runner 7 gets 07, 7 and 7. Runner 1 is
            // the edge case, with a zero TKNEGAHI and a TKZF text that starts with two spaces.
            insert_row("QVSEI2", {{"DATAFLG", lit("1")},
                                  {"RACECD", lit(kRaceCode)},
                                  {"UMACD", lit(code)},
                                  {"KBAMEI", lit(runner_name(h))},
                                  {"NE", "2002"},
                                  {"GA", "12"},
                                  {"HI", "8"},
                                  {"BASYOCD", lit("05")},
                                  {"RACE", lit("11")},
                                  {"WAKBAN", waku},
                                  {"UMABAN", std::to_string(h)},
                                  {"CYAKJUN", lit(qv::format("%02d", h))},
                                  {"NINKI", std::to_string(h)},
                                  {"TKKFLG", lit("1")},
                                  {"TKKSKYCD", lit("助手")},
                                  {"TKNEGAHI", h == 1 ? "0" : "20021204"},
                                  {"TKBASYO", lit("美浦")},
                                  {"TK3F", lit("38.0")},
                                  {"TKYAJIR", lit("2")},
                                  {"TKZF", lit(h == 1 ? "  一杯" : " ")},
                                  {"NEGAHI", "20021208"}});
        }
        // The UMACD values must equal the codes built in the loop for runners 1 and 2. Each of the
        // two has just one kind of text.
        insert_row("QVKKCOM", {{"RACECD", lit(kRaceCode)}, {"UMACD", lit("0000001")}, {"KKCOM", lit("先行して粘る")}});
        insert_row("QVJCOM", {{"RACECD", lit(kRaceCode)}, {"UMACD", lit("0000002")}, {"JCOM", lit("次は距離延長")}});
        write_terminal_odds();
    }
    void TearDown() override
    {
        // Undoes the last step of SetUp before the base class tears down the installation.
        set_patpath("");
        Installation::TearDown();
    }

    void write_terminal_odds()
    {
        // The closing slash is needed because the writer appends the file name directly, here
        // OD200212080511.JRA.
        const std::string folder = dir + "/pat/";
        write_terminal_odds_file(folder, kRaceCode, kRunners);
        set_patpath(folder.c_str());
    }
};

} // namespace qv::test

#endif
