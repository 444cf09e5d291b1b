// The cut of a converted body into parts of at most a given size.
#include "jis.h"
#include "qvmail.h"
#include "split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv::test {
namespace {

using qv::mail::esc_ascii;
using qv::mail::esc_kanji;
using Parts = std::vector<std::string>;

// Each escape sequence is three bytes long; the sizes in the cases below count on that.
const std::string K(esc_kanji), A(esc_ascii);

// n kanji "亜" to "亜"+n-1 as one run.
std::string run_of(int n)
{
    std::string s = K;
    for (int i = 0; i < n; i++) {
        // A kanji is two bytes, and the second takes 94 values from 0x21 to 0x7E. Number 0 is
        // "0!", number 7 is "0(", and number 94 moves on to the next first byte as "1!".
        s += static_cast<char>(0x30 + i / 94);
        s += static_cast<char>(0x21 + i % 94);
    }
    return s + A;
}

// The parts joined with the escape sequences of the cuts taken out again.
std::string rejoined(const Parts &parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); i++) {
        std::string p = parts[i];
        // A cut inside a run closes it at the end of one part and opens it again in the next.
        // Dropping both sequences makes the run whole again; a cut outside a run added nothing and
        // is joined as it is.
        if (i > 0 && out.ends_with(A) && p.starts_with(K)) {
            out.resize(out.size() - A.size());
            p.erase(0, K.size());
        }
        out += p;
    }
    return out;
}

// A part starts and ends outside a run and switches in turn.
bool balanced(const std::string &part)
{
    bool run = false;
    for (std::size_t i = 0; i < part.size(); i++) {
        std::string_view at = std::string_view(part).substr(i);
        if (at.starts_with(esc_kanji) || at.starts_with(esc_ascii)) {
            // Switching to the mode that is already on means that an escape is doubled or missing.
            if (at.starts_with(esc_kanji) == run)
                return false;
            run = !run;
            // Skips two bytes of the sequence; the loop's own step skips the third.
            i += 2;
        }
    }
    return !run;
}

TEST(Split, AsciiLinesAreCutInsideLinesNeverBetweenCrAndLf)
{
    std::string body;
    for (int i = 0; i < 100; i++)
        body += "abcdefgh\r\n";
    Parts parts;
    ASSERT_EQ(qv::mail::split_body(body, 25, parts), 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < parts.size(); i++) {
        EXPECT_LE(parts[i].size(), 25u) << i;
        EXPECT_FALSE(parts[i].ends_with('\r')) << "part " << i << " separates CR from LF";
        total += parts[i].size();
    }
    // Equal totals show that no bytes are added when plain ASCII is cut.
    EXPECT_EQ(total, body.size());
    EXPECT_EQ(rejoined(parts), body);
}

TEST(Split, CutsAtTheRules)
{
    // In "ab" and a run, 5 bytes are used up to the run's first kanji, which leaves 9 of 14. Three
    // go to the closing escape, and 6 hold three kanji. With "abc" only 8 are left; 3 back would
    // leave 5 and halve a kanji, so the cut goes 4 back and the part has 13 bytes.
    struct Case {
        const char *name;
        std::string body;
        // The smallest piece of a run is 3 + 2 + 3 = 8 bytes. After "abcdefghi" only 7 of 16 are
        // left, so the run moves to the next part whole.
        int max;
        Parts parts;
    } cases[] = {
        {"rest fits", "abc", 3, {"abc"}},
        {"outside a run: exactly at the room", "abcdefg", 3, {"abc", "def", "g"}},
        {"CR LF ending at the room is kept", "abcd\r\nef", 6, {"abcd\r\n", "ef"}},
        {"CR LF across the room moves on", "abcd\r\nef", 5, {"abcd", "\r\nef"}},
        {"odd bytes of a run: 3 back",
         "ab" + run_of(8),
         14,
         {"ab" + K + "0!0\"0#" + A, K + "0$0%0&0'" + A, K + "0(" + A}},
        {"even bytes of a run: 4 back",
         "abc" + run_of(8),
         14,
         {"abc" + K + "0!0\"" + A, K + "0#0$0%0&" + A, K + "0'0(" + A}},
        {"escape with less than 8 bytes of room", "abcdefghi" + run_of(2), 16, {"abcdefghi", run_of(2)}},
        {"closing escape without room: 2 bytes earlier",
         run_of(4) + "xy",
         12,
         {K + "0!0\"0#" + A, K + "0$" + A + "xy"}},
        {"continuing part ends after the run",
         run_of(6) + "abcdef",
         12,
         {K + "0!0\"0#" + A, K + "0$0%0&" + A, "abcdef"}},
    };
    for (const Case &c : cases) {
        Parts parts;
        ASSERT_EQ(qv::mail::split_body(c.body, c.max, parts), 0) << c.name;
        EXPECT_EQ(parts, c.parts) << c.name;
        // Guards the table itself: the expected parts have to give the body back too.
        EXPECT_EQ(rejoined(parts), c.body) << c.name;
        for (const std::string &p : parts)
            EXPECT_LE(p.size(), static_cast<std::size_t>(c.max)) << c.name;
    }
}

TEST(Split, CutsThatCannotBeMade)
{
    // CR LF needs 2 bytes and the start of a run 8, so sizes of 1 and 7 can never hold them. 2001
    // bytes at 20 would make 101 parts, which has a code of its own.
    struct Case {
        const char *name;
        std::string body;
        int max;
        int error;
    } cases[] = {
        {"CR LF larger than the room", "\r\nabc", 1, 100008},
        {"a run that cannot start", run_of(4), 7, 100008},
        {"one character too many", std::string(2001, 'a'), 20, 100010},
    };
    for (const Case &c : cases) {
        Parts parts;
        EXPECT_EQ(qv::mail::split_body(c.body, c.max, parts), c.error) << c.name;
    }
    Parts parts;
    EXPECT_EQ(qv::mail::split_body(std::string(2000, 'a'), 20, parts), 0);
    EXPECT_EQ(parts.size(), 100u) << "100 parts are allowed";
}

// Random Japanese texts cut at random sizes: every part fits, is balanced,
// never separates CR from LF, and the parts give the body back.
TEST(Split, RandomTextsKeepEveryRule)
{
    const char *pieces[] = {"a", "Z", " ", "\n", "\r\n", "馬", "番", "ｶﾞ", "ｱ", "①", "．", "1着", "\x1b"};
    // The fixed seed gives the same texts on every run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 random(20240309);
    for (int round = 0; round < 2000; round++) {
        std::string sjis;
        int n = static_cast<int>(random() % 80);
        for (int i = 0; i < n; i++)
            sjis += pieces[random() % std::size(pieces)];
        std::string body = qv::mail::sjis_to_jis(sjis);
        // An empty text has no parts to check.
        if (body.empty())
            continue;
        // Sizes from 8 to 47; below 8 a run could not be started and the cut would fail by rule.
        int max = 8 + static_cast<int>(random() % 40);
        Parts parts;
        ASSERT_EQ(qv::mail::split_body(body, max, parts), 0) << round;
        for (std::size_t i = 0; i < parts.size(); i++) {
            ASSERT_FALSE(parts[i].empty()) << round;
            ASSERT_LE(parts[i].size(), static_cast<std::size_t>(max)) << round;
            // The last part has no successor to compare with.
            if (i + 1 < parts.size()) {
                ASSERT_FALSE(parts[i].ends_with('\r') && parts[i + 1].starts_with('\n')) << round;
            }
        }
        ASSERT_EQ(rejoined(parts), body) << round << " max " << max;
        ASSERT_EQ(qv::mail::jis_to_sjis(rejoined(parts)), qv::mail::jis_to_sjis(body)) << round;
        // A bare ESC in the text is left out of the balance check, since there it is data and not
        // a switch. Such texts still have to keep the size, the CR LF pairs and the rejoined body.
        if (sjis.find('\x1b') == std::string::npos) {
            for (const std::string &p : parts)
                ASSERT_TRUE(balanced(p)) << round;
        }
    }
}

} // namespace
} // namespace qv::test
