// The betting terminal's odds of a test race (header only, ASCII): odds of
// every bet type for n runners, chosen so that 9.9, 10.0, 99.9 and 100.0
// appear, written as the terminal's odds file of the race.
#ifndef QVDESK_TESTS_TERMINAL_ODDS_H
#define QVDESK_TESTS_TERMINAL_ODDS_H

#include "qvutil/qvutil.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace qv::test {

// The odds of the terminal file in tenths.
inline int win_tenths(int h) { return h == 1 ? 99 : h == 2 ? 100 : h == 3 ? 1000 : h == 4 ? 999 : 200 + 10 * h; }
inline int quinella_tenths(int a, int b)
{
    return a == 1 && b == 2 ? 99 : a == 1 && b == 3 ? 100 : a == 1 && b == 4 ? 1000 : 300 + 10 * a + b;
}
inline int exacta_tenths(int a, int b) { return 500 + 20 * a + b; }
inline int trio_tenths(int a, int b, int c) { return a == 1 && b == 2 && c == 3 ? 88 : 1000 + 100 * a + 10 * b + c; }

// The betting terminal's odds file of a race of n runners in folder, with
// odds of every bet type (the values above). The caller points set_patpath
// at the folder.
inline void write_terminal_odds_file(const std::string &folder, const std::string &race, int n)
{
    std::string t = race + " 1542 1\r\n";
    auto line = [&](int type, int a, int b, int c, int low, int high) {
        t += qv::format("%d %02d %02d %02d %05d %05d\r\n", type, a, b, c, low, high);
    };
    for (int h = 1; h <= n; ++h) {
        line(0, h, 0, 0, win_tenths(h), win_tenths(h));
        if (h == 2)
            line(1, h, 0, 0, 0, 50); // no low value: black
        else
            line(1, h, 0, 0, 12, 105);
    }
    for (int a = 1; a <= 8; ++a)
        for (int b = a; b <= 8; ++b)
            line(2, a, b, 0, 50 + 10 * a + b, 50 + 10 * a + b);
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            line(3, a, b, 0, quinella_tenths(a, b), quinella_tenths(a, b));
            line(4, a, b, 0, a + b, 2 * (a + b) + (a == 1 && b == 2 ? 990 : 0));
        }
    for (int a = 1; a <= n; ++a)
        for (int b = 1; b <= n; ++b)
            if (a != b)
                line(5, a, b, 0, exacta_tenths(a, b), exacta_tenths(a, b));
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int c = b + 1; c <= n; ++c)
                line(6, a, b, c, trio_tenths(a, b, c), trio_tenths(a, b, c));
    std::filesystem::create_directories(folder);
    // OD, the date, the place and the race number.
    const std::string name = "OD" + race.substr(2, 8) + race.substr(0, 2) + race.substr(10, 2) + ".JRA";
    std::ofstream(folder + name, std::ios::binary) << t;
}

} // namespace qv::test

#endif
