// Hostile input for the readers of outside text: server replies, ISO-2022-JP
// and CP932 texts, Base64, bodies to cut and header texts. Built with
// AddressSanitizer and UBSan (qvmail_fuzz_asan), so that an over-read fails.
#include "encoded_word.h"
#include "jis.h"
#include "message.h"
#include "qvmail.h"
#include "smtp.h"
#include "split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// An empty alphabet stands for all 256 byte values, NUL included. Lengths run from 0 to
// max_length, both included. The callers seed std::mt19937 with fixed numbers and the standard
// fixes its sequence, so a failing round comes back on the next run, unless a draw is added or
// reordered before it.
std::string random_bytes(std::mt19937 &random, std::size_t max_length, const std::string &alphabet = "")
{
    std::string s(random() % (max_length + 1), '\0');
    for (char &c : s)
        c = alphabet.empty() ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabet.size()];
    return s;
}

TEST(Fuzz, RepliesTruncatedDamagedAndRandom)
{
    const std::string reply = "250-mail.test greets you\r\n250-PIPELINING\r\n250 HELP\r\n";
    int code = 0;
    std::size_t length = 0;
    // The first two lines carry "-" after the code, so a cut right behind their CR LF is still
    // incomplete, as is the last line without its LF.
    for (std::size_t n = 0; n < reply.size(); n++)
        ASSERT_EQ(qv::mail::parse_reply(std::string_view(reply).substr(0, n), code, length),
                  qv::mail::ReplyParse::incomplete)
            << n;
    ASSERT_EQ(qv::mail::parse_reply(reply, code, length), qv::mail::ReplyParse::complete);
    EXPECT_EQ(code, 250);
    EXPECT_EQ(length, reply.size());

    struct Case {
        const char *name;
        const char *text;
        qv::mail::ReplyParse result;
        int code;
    } cases[] = {
        {"code alone", "354\r\n", qv::mail::ReplyParse::complete, 354},
        {"bare LF", "221 bye\n", qv::mail::ReplyParse::complete, 221},
        {"short code", "25\r\n", qv::mail::ReplyParse::bad, 0},
        {"letters", "abc def\r\n", qv::mail::ReplyParse::bad, 0},
        {"four digits", "2500 x\r\n", qv::mail::ReplyParse::bad, 0},
        {"empty line", "\r\n", qv::mail::ReplyParse::bad, 0},
        {"bad continuation", "250-a\r\nxyz\r\n", qv::mail::ReplyParse::bad, 0},
        {"first reply only", "220 a\r\n250 b\r\n", qv::mail::ReplyParse::complete, 220},
    };
    for (const Case &c : cases) {
        // Cleared so that a code left by an earlier case can't satisfy the check below.
        code = 0;
        EXPECT_EQ(qv::mail::parse_reply(c.text, code, length), c.result) << c.name;
        if (c.result == qv::mail::ReplyParse::complete) {
            EXPECT_EQ(code, c.code) << c.name;
        }
    }

    std::mt19937 random(7);
    for (int round = 0; round < 20000; round++) {
        // Odd rounds draw from digits, separators and line ends, which makes nearly valid replies
        // far likelier than the arbitrary bytes of even rounds.
        std::string text = random_bytes(random, 40, round % 2 ? "0123456789 -\r\nab" : "");
        qv::mail::ReplyParse r = qv::mail::parse_reply(text, code, length);
        if (r == qv::mail::ReplyParse::complete) {
            ASSERT_LE(length, text.size());
        }
    }
}

TEST(Fuzz, ConversionsOfRandomAndCutTexts)
{
    std::mt19937 random(11);
    // The literal is split behind \x01 because the "a" would otherwise be read as another hex
    // digit of that escape.
    const std::string jis_alphabet = "\x1b$B(J!\"0~\x7f\r\n\x01"
                                     "a\x93\xfa";
    for (int round = 0; round < 20000; round++) {
        std::string bytes = random_bytes(random, 48, round % 3 == 0 ? jis_alphabet : "");
        qv::mail::jis_to_sjis(bytes);
        std::string jis = qv::mail::sjis_to_jis(bytes);
        // Input with an ESC byte of its own is left out, so that the sequences looked for in jis
        // stem from the conversion.
        if (bytes.find('\x1b') == std::string::npos && qv::mail::has_kanji_run(jis)) {
            ASSERT_GT(jis.rfind(qv::mail::esc_ascii), jis.rfind(qv::mail::esc_kanji)) << "every run is closed";
        }
    }
    std::string text = qv::mail::sjis_to_jis("日本ｶﾞ①\n馬");
    // The cuts fall inside escape sequences, between the two bytes of a pair and inside an open
    // run; the last round takes the whole text.
    for (std::size_t n = 0; n <= text.size(); n++)
        qv::mail::jis_to_sjis(std::string_view(text).substr(0, n));
}

TEST(Fuzz, Base64AndHeaderTexts)
{
    std::mt19937 random(13);
    const std::string alphabet = "ABCxyz09+/=#\x82\xa0 ";
    for (int round = 0; round < 20000; round++) {
        std::string bytes;
        qv::mail::base64_decode(random_bytes(random, 24, round % 2 ? alphabet : ""), bytes);
        std::string header = random_bytes(random, 60);
        std::vector<std::string> words = qv::mail::header_words(header, 30 + random() % 46);
        // Starts at 1 because max_word doesn't bind the first element: a plain ASCII text can come
        // back as one longer piece.
        for (std::size_t k = 1; k < words.size(); k++)
            ASSERT_LE(words[k].size(), qv::mail::max_word);
        for (const std::string &item : qv::mail::list_items(header))
            qv::mail::parse_mailbox(item);
    }
}

TEST(Fuzz, CutsOfHostileBodies)
{
    std::mt19937 random(17);
    const std::string alphabet = "\x1b$B(a\r\n0!";
    for (int round = 0; round < 20000; round++) {
        std::string body = random_bytes(random, 80, round % 2 ? alphabet : "");
        // Limits from 1 to 30 go below the 8 bytes that one two-byte character takes with its
        // opening and closing escape sequences.
        int max = 1 + static_cast<int>(random() % 30);
        std::vector<std::string> parts;
        int rc = qv::mail::split_body(body, max, parts);
        ASSERT_TRUE(rc == 0 || rc == 100008 || rc == 100010) << rc;
        if (rc == 0) {
            for (const std::string &p : parts)
                ASSERT_LE(p.size(), static_cast<std::size_t>(max));
        }
    }
}

TEST(Fuzz, ExportsWithEveryBufferSize)
{
    const char *text = "ﾀﾞｰﾋﾞｰ 日本\n";
    int needed = SJisToJis(text, nullptr, 0);
    for (int size = 0; size <= needed; size++) {
        // The extra byte at index size is a sentinel: a write one past the given size changes the
        // 'x'. The text needs 28 bytes: 14 for the katakana run, 1 for the blank, 10 for the kanji
        // run, 2 for CR LF and 1 for the terminator. Size 0 with a real buffer counts as too
        // small; only the null buffer above asks for the size.
        std::vector<char> out(static_cast<std::size_t>(size) + 1, 'x');
        int rc = SJisToJis(text, out.data(), size);
        ASSERT_EQ(rc, size == needed ? 0 : -1) << size;
        ASSERT_EQ(out[static_cast<std::size_t>(size)], 'x') << "nothing written past the size";
    }
    int decoded = jisdecode("GyRCOzNFRBsoQg==", nullptr, 0);
    for (int size = 0; size <= decoded; size++) {
        std::vector<char> out(static_cast<std::size_t>(size) + 1, 'x');
        // Unlike SJisToJis, success gives the number of bytes, here 12 for four Base64 groups.
        ASSERT_EQ(jisdecode("GyRCOzNFRBsoQg==", out.data(), size), size == decoded ? decoded : -1);
        ASSERT_EQ(out[static_cast<std::size_t>(size)], 'x');
    }
}

} // namespace
} // namespace qv::test
