// The race of the race-page tests (header only): a scratch installation
// with one race of 18 runners as a race card (training lines on three
// runners, comments and memos on two) and as a race result (laps, passing
// orders, departure notes, a training line per runner), and the betting
// terminal's odds of every bet type for it, chosen so that 9.9, 10.0, 99.9
// and 100.0 appear.
#ifndef QVDESK_TESTS_RACE_FIXTURE_H
#define QVDESK_TESTS_RACE_FIXTURE_H

#include "qvmodel/tests/fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

inline constexpr const char *kRaceCode = "052002120811";
inline constexpr int kRunners = 18;

// The odds of the terminal file in tenths.
inline int win_tenths(int h) { return h == 1 ? 99 : h == 2 ? 100 : h == 3 ? 1000 : h == 4 ? 999 : 200 + 10 * h; }
inline int quinella_tenths(int a, int b)
{
    return a == 1 && b == 2 ? 99 : a == 1 && b == 3 ? 100 : a == 1 && b == 4 ? 1000 : 300 + 10 * a + b;
}
inline int exacta_tenths(int a, int b) { return 500 + 20 * a + b; }
inline int trio_tenths(int a, int b, int c) { return a == 1 && b == 2 && c == 3 ? 88 : 1000 + 100 * a + 10 * b + c; }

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
        insert_row("QVSEI1KEIKA", {{"RACECD", lit(kRaceCode)},
                                   {"AGA8", lit("46.6")},
                                   {"RTIME", lit("123110115118120119117121")},
                                   {"KEIKA1", lit("02(*5,9)12-3(4,7)")},
                                   {"KEIKA3", lit("04 (*5,9)12")},
                                   {"HSOU1", lit("発走良好")},
                                   {"HSOU2", lit("5番出遅れ")}});
        insert_row("QVSEI1",
                   with(sample_race(kRaceCode), {{"TOSU", std::to_string(kRunners)}, {"NEGAHI", "20021208"}}));
        for (int h = 1; h <= kRunners; ++h) {
            const std::string code = qv::format("00000%02d", h);
            const std::string waku = std::to_string(qv::bracket_of(h, kRunners));
            const bool trained = h <= 3;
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
        insert_row("QVKKCOM", {{"RACECD", lit(kRaceCode)}, {"UMACD", lit("0000001")}, {"KKCOM", lit("先行して粘る")}});
        insert_row("QVJCOM", {{"RACECD", lit(kRaceCode)}, {"UMACD", lit("0000002")}, {"JCOM", lit("次は距離延長")}});
        write_terminal_odds();
    }
    void TearDown() override
    {
        set_patpath("");
        Installation::TearDown();
    }

    // The terminal's odds file of the race: every bet type of 18 runners.
    void write_terminal_odds()
    {
        std::string t = std::string(kRaceCode) + " 1542 1\r\n";
        auto line = [&](int type, int a, int b, int c, int low, int high) {
            t += qv::format("%d %02d %02d %02d %05d %05d\r\n", type, a, b, c, low, high);
        };
        for (int h = 1; h <= kRunners; ++h) {
            line(0, h, 0, 0, win_tenths(h), win_tenths(h));
            if (h == 2)
                line(1, h, 0, 0, 0, 50); // no low value: black
            else
                line(1, h, 0, 0, 12, 105);
        }
        for (int a = 1; a <= 8; ++a)
            for (int b = a; b <= 8; ++b)
                line(2, a, b, 0, 50 + 10 * a + b, 50 + 10 * a + b);
        for (int a = 1; a <= kRunners; ++a)
            for (int b = a + 1; b <= kRunners; ++b) {
                line(3, a, b, 0, quinella_tenths(a, b), quinella_tenths(a, b));
                line(4, a, b, 0, a + b, 2 * (a + b) + (a == 1 && b == 2 ? 990 : 0));
            }
        for (int a = 1; a <= kRunners; ++a)
            for (int b = 1; b <= kRunners; ++b)
                if (a != b)
                    line(5, a, b, 0, exacta_tenths(a, b), exacta_tenths(a, b));
        for (int a = 1; a <= kRunners; ++a)
            for (int b = a + 1; b <= kRunners; ++b)
                for (int c = b + 1; c <= kRunners; ++c)
                    line(6, a, b, c, trio_tenths(a, b, c), trio_tenths(a, b, c));
        const std::string folder = dir + "/pat/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "OD2002120805" + "11.JRA", std::ios::binary) << t;
        set_patpath(folder.c_str());
    }
};

} // namespace qv::test

#endif
