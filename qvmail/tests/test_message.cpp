// Addresses, header lines and encoded words of a mail.
#include "encoded_word.h"
#include "jis.h"
#include "message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {
namespace {

using qv::mail::HeaderInput;
using Lines = std::vector<std::string>;

// A sender with the fields most tests share; each test changes what it is about. The last two time
// fields are the weekday, counted from Sunday as 0, and the offset from UTC in minutes, so 6 and
// 540 print as "Sat" and "+0900".
HeaderInput basic()
{
    HeaderInput in;
    in.time = {2024, 3, 9, 14, 5, 7, 6, 540};
    in.random = 0xBEEF;
    in.server = "smtp.example.jp";
    in.sender = "taro@example.jp";
    in.from = "taro@example.jp";
    in.to = "hanako@example.jp";
    return in;
}

std::string header_text(const HeaderInput &in)
{
    std::string out;
    for (const std::string &line : qv::mail::header_lines(in))
        out += line;
    return out;
}

// The line of the header that starts with name.
std::string line_of(const HeaderInput &in, const std::string &name)
{
    // An element of header_lines is a whole field with its folds, so the result can hold several
    // CR LF. A missing field gives "(none)", which shows up plainly in a failed comparison.
    for (const std::string &line : qv::mail::header_lines(in))
        if (line.starts_with(name))
            return line;
    return "(none)";
}

// The CP932 text of a line of encoded words.
std::string decoded(const std::string &words)
{
    std::string jis;
    for (std::size_t at = 0; (at = words.find("=?ISO-2022-JP?B?", at)) != std::string::npos;) {
        // 16 is the length of the word's opening. Base64 has no "?", so the first "?=" behind it
        // closes the word. What stands between words, such as a fold, is skipped.
        std::size_t end = words.find("?=", at + 16);
        std::string bytes;
        EXPECT_TRUE(qv::mail::base64_decode(words.substr(at + 16, end - at - 16), bytes));
        // base64_decode gives three bytes for each group, padding or not, so the zeros that stand
        // for "=" are dropped before the words are joined.
        while (!bytes.empty() && bytes.back() == 0)
            bytes.pop_back();
        // Adding 1 turns npos into 0, so a word that opens a run and has no return to ASCII fails
        // instead of passing with the largest position.
        EXPECT_LT(bytes.rfind(qv::mail::esc_kanji) + 1, bytes.rfind(qv::mail::esc_ascii) + 1)
            << "each word ends outside a run";
        jis += bytes;
        at = end;
    }
    return qv::mail::jis_to_sjis(jis);
}

TEST(Header, WholeHeaderInOrder)
{
    HeaderInput in = basic();
    in.to = "hanako@example.jp, 次郎 <jiro@example.jp>";
    in.cc = "boss@example.jp";
    in.subject = "Results";
    in.reply_to = "desk@example.jp";
    in.x_mailer = "Fudo";
    // Bare addresses gain angle brackets, and each further recipient goes on a folded line of its
    // own. The empty line at the end separates header and body.
    EXPECT_EQ(header_text(in), "Date: Sat, 09 Mar 2024 14:05:07 +0900\r\n"
                               "From: <taro@example.jp>\r\n"
                               "To: <hanako@example.jp>,\r\n"
                               " =?ISO-2022-JP?B?GyRCPCFPOhsoQg==?= <jiro@example.jp>\r\n"
                               "Cc: <boss@example.jp>\r\n"
                               "Subject: Results\r\n"
                               "Reply-To: <desk@example.jp>\r\n"
                               "Message-Id: <20240309140507.BEEF.TARO@example.jp>\r\n"
                               "MIME-Version: 1.0\r\n"
                               "Content-Type: text/plain; charset=US-ASCII\r\n"
                               "Content-Transfer-Encoding: 7bit\r\n"
                               "X-Mailer: Fudo\r\n"
                               "\r\n");
    // The body alone decides the charset: the header above already held a Japanese name, but as an
    // encoded word, and still said US-ASCII.
    in.body_has_kanji = true;
    EXPECT_EQ(line_of(in, "Content-Type"), "Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n");
}

TEST(Header, DateFormats)
{
    // The offset is split into hours and minutes with one sign in front: -330 is 5 * 60 + 30 and
    // prints as -0530, 345 prints as +0545, and zero takes a plus.
    struct Case {
        qv::mail::LocalTime time;
        const char *line;
    } cases[] = {
        {{2024, 3, 9, 14, 5, 7, 6, 540}, "Date: Sat, 09 Mar 2024 14:05:07 +0900\r\n"},
        {{1999, 12, 31, 23, 59, 59, 5, 0}, "Date: Fri, 31 Dec 1999 23:59:59 +0000\r\n"},
        {{2025, 1, 5, 0, 0, 0, 0, -330}, "Date: Sun, 05 Jan 2025 00:00:00 -0530\r\n"},
        {{2025, 6, 2, 8, 30, 1, 1, 345}, "Date: Mon, 02 Jun 2025 08:30:01 +0545\r\n"},
        {{2025, 7, 1, 8, 30, 1, 2, -600}, "Date: Tue, 01 Jul 2025 08:30:01 -1000\r\n"},
    };
    for (const Case &c : cases) {
        HeaderInput in = basic();
        in.time = c.time;
        EXPECT_EQ(line_of(in, "Date"), c.line);
    }
}

TEST(Header, MessageIdFromTheSender)
{
    // The id joins the local time, the random number in hex, the upper-cased local part and the
    // domain as written. Without an "@" the server's name serves as the domain, and an empty
    // sender gives QVMAIL. In the last two rows the trail bytes 0x61 and 0x40 equal "a" and "@" in
    // ASCII, so the text has to be walked by characters, not bytes.
    struct Case {
        const char *sender;
        const char *line;
    } cases[] = {
        {"taro@example.jp", "Message-Id: <20240309140507.BEEF.TARO@example.jp>\r\n"},
        {"Yamada <Taro.Y@Example.JP>", "Message-Id: <20240309140507.BEEF.TARO.Y@Example.JP>\r\n"},
        {"taro", "Message-Id: <20240309140507.BEEF.TARO@smtp.example.jp>\r\n"},
        {"", "Message-Id: <20240309140507.BEEF.QVMAIL@smtp.example.jp>\r\n"},
        // A trail byte is never upper-cased, nor taken for the "@".
        {"\x83\x61x@d.jp", "Message-Id: <20240309140507.BEEF.\x83\x61X@d.jp>\r\n"},
        {"\x81\x40x@d.jp", "Message-Id: <20240309140507.BEEF.\x81\x40X@d.jp>\r\n"},
    };
    for (const Case &c : cases) {
        HeaderInput in = basic();
        in.sender = c.sender;
        EXPECT_EQ(line_of(in, "Message-Id"), c.line) << c.sender;
    }
}

TEST(Header, MailboxesOfFromAndTo)
{
    // Blanks between name and address shrink to one, and a missing ">" is tolerated. An ASCII name
    // stays readable, while a Japanese one becomes an encoded word with the address left outside
    // it.
    struct Case {
        const char *from;
        const char *line;
    } cases[] = {
        {"taro@example.jp", "From: <taro@example.jp>\r\n"},
        {"Taro Yamada <taro@example.jp>", "From: Taro Yamada <taro@example.jp>\r\n"},
        {"Taro   <taro@example.jp>", "From: Taro <taro@example.jp>\r\n"},
        {"山田 <yamada@example.jp>", "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\n"},
        {"<taro@example.jp>", "From: <taro@example.jp>\r\n"},
        {"Taro <taro@example.jp", "From: Taro <taro@example.jp>\r\n"},
        {"a@example.jp,  b@example.jp", "From: <a@example.jp>,\r\n <b@example.jp>\r\n"},
    };
    for (const Case &c : cases) {
        HeaderInput in = basic();
        in.from = c.from;
        EXPECT_EQ(line_of(in, "From"), c.line) << c.from;
    }
}

TEST(Header, ListItems)
{
    // Blanks before an item go, those behind it stay, and items that are empty or blank are
    // dropped. A comma can't be half of a CP932 character, since trail bytes start at 0x40.
    struct Case {
        const char *list;
        Lines items;
    } cases[] = {
        {"a@x, b@x", {"a@x", "b@x"}},
        {"  a@x,b@x ,", {"a@x", "b@x "}},
        {"a@x,,  ,b@x", {"a@x", "b@x"}},
        {"花子 <h@x>, 次郎 <j@x>", {"花子 <h@x>", "次郎 <j@x>"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::mail::list_items(c.list), c.items) << c.list;
    // The blank that list_items leaves behind an item is removed here, so the two are meant to be
    // used together.
    EXPECT_EQ(qv::mail::parse_mailbox("b@x ").address, "b@x");
}

TEST(Header, LongJapaneseSubjectIsFoldedIntoWholeWords)
{
    std::string subject;
    // 60 characters: as one word they would take 126 bytes with the escapes, 168 Base64 characters
    // and 186 with the frame.
    for (int i = 0; i < 12; i++)
        subject += "東京優勝馬";
    HeaderInput in = basic();
    in.subject = subject;
    std::string line = line_of(in, "Subject");
    ASSERT_TRUE(line.starts_with("Subject: =?ISO-2022-JP?B?"));
    std::size_t lines = 0, start = 0;
    for (std::size_t end; (end = line.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string physical = line.substr(start, end - start);
        EXPECT_LE(physical.size(), qv::mail::max_line) << physical;
        // A continuation line has to start with a blank, or a mail reader would take it for a new
        // field.
        if (lines > 0) {
            EXPECT_TRUE(physical.starts_with(" =?ISO-2022-JP?B?")) << physical;
        }
        lines++;
    }
    EXPECT_GT(lines, 2u);
    EXPECT_EQ(decoded(line), subject);
}

TEST(Header, WordsStayWithinTheirWidths)
{
    std::string text = "ｶﾞｲｼｭｳ 1着 ﾀﾞｰﾋﾞｰ①";
    for (int i = 0; i < 4; i++)
        text += text;
    // The first word has its own width because the field name stands before it on the line. 30
    // leaves 12 Base64 characters, or 9 bytes: room for a single kanji with its two escapes.
    for (std::size_t first : {30u, 45u, 67u, 75u}) {
        std::vector<std::string> words = qv::mail::header_words(text, first);
        ASSERT_GT(words.size(), 1u);
        EXPECT_LE(words[0].size(), first);
        std::string all;
        for (const std::string &w : words) {
            EXPECT_LE(w.size(), qv::mail::max_word);
            all += w;
        }
        // Compared with the text encoded as one long word, not with the text itself: the
        // conversion makes the katakana full-width and turns ① into a geta.
        EXPECT_EQ(decoded(all), decoded(qv::mail::encoded_word(qv::mail::sjis_to_jis(text))));
    }
    // The width binds encoded words only, so 100 ASCII characters come back in one piece.
    EXPECT_EQ(qv::mail::header_words(std::string(100, 'a'), 20), (Lines{std::string(100, 'a')}))
        << "ASCII stays as it is";
    EXPECT_TRUE(qv::mail::header_words("", 20).empty());
}

TEST(Header, LongDisplayNamePutsTheAddressOnAFoldedLine)
{
    // As one word, these 16 characters would take 70 columns, 76 with "From: ", which leaves the
    // address no room. The blank between name and address then becomes the one that opens the
    // folded line.
    std::string name;
    for (int i = 0; i < 8; i++)
        name += "山田";
    HeaderInput in = basic();
    in.from = name + " <a.very.long.address.of.the.sender@example.co.jp>";
    std::string line = line_of(in, "From");
    EXPECT_TRUE(line.ends_with("?=\r\n <a.very.long.address.of.the.sender@example.co.jp>\r\n")) << line;
    EXPECT_EQ(decoded(line), name);
}

TEST(Message, DotsAtLineStartsAreDoubled)
{
    // A line holding only a dot ends the data in SMTP, and the receiver removes one leading dot
    // from other lines. The start of the text counts as a line start, and the last line needs no
    // CR LF to be treated; the dot in "b." stays single.
    EXPECT_EQ(qv::mail::dot_stuffed(".a\r\n.\r\nb.\r\n..\r\n."), "..a\r\n..\r\nb.\r\n...\r\n..");
    EXPECT_EQ(qv::mail::dot_stuffed("no dots\r\n"), "no dots\r\n");
}

} // namespace
} // namespace qv::test
