// The comment search without widgets: the line cutting at every boundary,
// the dialog's values and profile, the search's batches over a generated
// season's comments, the header page's tables, the hit page and the print
// lines, and hostile keywords and records.
#include "qvdesk/comment_search.h"
#include "qvbase/records.h"
#include "qvdesk/tests/page_walk.h"
#include "qvmodel/tests/search_fixture.h"
#include "platform/tests/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

using namespace qv::desk::comment;
using cm = qv::base::rec::commentrec;

const qv::test::FixedPitchPages fixed_pitch;

// Widths and sizes in these tests count bytes, so repeating a double-byte character n times gives
// 2n bytes. An n of 0 or less gives an empty string.
std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Width counts bytes, but a line may differ from it by the characters around the cut: closing
// marks are pulled onto the line beyond the width, opening marks are pushed to the next, and a
// double-byte character is not split.
TEST(BreakLine, EveryBoundary)
{
    const std::string a10(10, 'a');
    // At width 10, nine 'a' and 」』、 grow to 9 + 2 + 2 + 2 = 15 bytes, since each mark would
    // otherwise begin the next line. Eight 'a' and 「 fill 10 bytes exactly, but the line would end
    // with an opener, so it goes back to 8. Six 「 are pushed back only as far as the first,
    // because a line must take at least one character or the cutting would not advance; the other
    // five reach the end of the text and stay together.
    struct Case {
        const char *name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", 10, {}},
        {"fits exactly", a10, 10, {a10}},
        {"one byte over", a10 + "b", 10, {a10, "b"}},
        {"a double-byte character ends at the width",
         "aaaaaaaa"
         "あb",
         10,
         {"aaaaaaaa"
          "あ",
          "b"}},
        {"a lead byte at width - 1 waits",
         "aaaaaaaaa"
         "あb",
         10,
         {"aaaaaaaaa", "あb"}},
        {"a line ending before 。 takes it", a10 + "。b", 10, {a10 + "。", "b"}},
        {"closing marks come along one by one",
         "aaaaaaaaa"
         "」』、b",
         10,
         {"aaaaaaaaa"
          "」』、",
          "b"}},
        {"closing marks to the very end",
         "aaaaaaaaa"
         "」」",
         10,
         {"aaaaaaaaa"
          "」」"}},
        {"single-byte closers", a10 + ").,｡｣､b", 10, {a10 + ").,｡｣､", "b"}},
        {"「 goes to the next line",
         "aaaaaaaa"
         "「bb",
         10,
         {"aaaaaaaa", "「bb"}},
        {"several openers go back together",
         "aaaaaa"
         "（「bb",
         10,
         {"aaaaaa", "（「bb"}},
        {"single-byte openers go back",
         "aaaaaaa"
         "([{b",
         10,
         {"aaaaaaa", "([{b"}},
        {"a closing quote at the very end is kept", a10 + "\"", 10, {a10, "\""}},
        {"the first character stays", repeat("「", 6), 10, {"「", repeat("「", 5)}},
        {"a lone lead byte at the end", a10 + "\x82", 10, {a10, "\x82"}},
        {"wider than the first character", "あい", 1, {"あ", "い"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(break_lines(c.text, c.width), c.lines) << c.name;
}

TEST(BreakLine, AtEndOnlyWhenTheLineReachesTheEnd)
{
    // The closing quote comes along and goes back: the text does not end
    // with this line (it used to say so, and the quote was lost).
    std::string line;
    // The result tells whether the line reached the end of the text, which is what a caller needs
    // to stop. Here the quote is still to come, so it is false.
    EXPECT_FALSE(BreakLine(line, std::string(10, 'a') + "\"", 10));
    EXPECT_EQ(line, std::string(10, 'a'));
    // The quote alone is the line's first character, so it cannot go back and the end is reached.
    EXPECT_TRUE(BreakLine(line, "\"", 10));
    // 」 is pulled along past the width: 9 + 2 = 11 bytes, and nothing remains.
    EXPECT_TRUE(BreakLine(line, std::string(9, 'a') + "」", 10));
    EXPECT_EQ(line.size(), 11u);
}

TEST(BreakLine, ScreenWidthOfAHundred)
{
    // 250 bytes: three lines of at most 100.
    const std::string text = repeat("抜け出す。", 25);
    // Five double-byte characters are 10 bytes, times 25 is 250. Byte 100 falls right after a 。,
    // so no mark has to be pulled along and the lines are 100, 100 and 50.
    ASSERT_EQ(text.size(), 250u);
    const std::vector<std::string> lines = break_lines(text, 100);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 100u);
    EXPECT_EQ(lines[1].size(), 100u);
    EXPECT_EQ(lines[2].size(), 50u);
    // A line that would end just before 。 takes it: 102 bytes.
    EXPECT_EQ(break_lines(std::string(100, 'a') + "。次", 100)[0].size(), 102u);
    // One that would end with 「 leaves it.
    EXPECT_EQ(break_lines(std::string(98, 'a') + "「次」", 100)[0], std::string(98, 'a'));
    // A closing quote at the very end is kept.
    EXPECT_EQ(break_lines(std::string(100, 'a') + "\"", 100), (std::vector<std::string>{std::string(100, 'a'), "\""}));
}

TEST(CommentForm, BatchSizesAndBlanks)
{
    // Indexes outside the list, 4 and -1, give the first size, 10.
    const std::pair<int, int> sizes[] = {{0, 10}, {1, 30}, {2, 50}, {3, 100}, {4, 10}, {-1, 10}};
    for (auto [index, size] : sizes)
        EXPECT_EQ(batch_size(index), size) << index;
    EXPECT_EQ(half_width_blanks("抜け出す　快勝　"), "抜け出す 快勝 ");
    // 0x81 0x40 across a character boundary is not a full-width blank.
    EXPECT_EQ(half_width_blanks("\x88\x81@"), "\x88\x81@");
}

class CommentFormProfile : public ::testing::Test {
protected:
    // The file does not exist yet, so a first load finds nothing stored.
    void SetUp() override { profile = (dir / "qvdesk.ini").string(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = qv::test::scratch_dir("comment_form");
    std::string profile;
};

TEST_F(CommentFormProfile, DefaultsCheckAndStore)
{
    CommentSearchForm form;
    // The two years give the default period: the first day of 2002 to the last day of 2004.
    form.load(profile, 2002, 2004);
    EXPECT_EQ(form.m_strText, "");
    EXPECT_EQ(form.m_nCountIndex, 0);
    EXPECT_EQ(form.m_nType, 0);
    EXPECT_EQ(form.m_nDateFrom, 20020101);
    EXPECT_EQ(form.m_nDateTo, 20041231);

    CommentSearchParams p;
    std::string message;
    // An empty search text is refused with a message before any search can start.
    EXPECT_FALSE(form.prepare(p, message));
    EXPECT_EQ(message, "検索文字列を指定してください。");

    form.m_strText = "抜け出す　快勝";
    form.m_nCountIndex = 3;
    form.m_nType = 1;
    form.m_nDateFrom = 20031231;
    form.m_nDateTo = 20020601;
    // The form was given a period that runs backwards and a full-width blank. prepare hands out
    // both put right, and index 3 as a batch of 100.
    ASSERT_TRUE(form.prepare(p, message));
    EXPECT_EQ(p.text, "抜け出す 快勝");
    EXPECT_EQ(p.batch, 100);
    EXPECT_EQ(p.type, 1);
    EXPECT_EQ(p.date_from, 20020601) << "swapped";
    EXPECT_EQ(p.date_to, 20031231);
    ASSERT_TRUE(form.store(profile));

    CommentSearchForm again;
    // A second form reads the profile, so these checks cover what was really written and not
    // values left in the first form.
    again.load(profile, 2002, 2004);
    EXPECT_EQ(again.m_strText, "抜け出す 快勝") << "stored with a half-width blank";
    EXPECT_EQ(again.m_nCountIndex, 3);
    EXPECT_EQ(again.m_nType, 1);
    EXPECT_EQ(again.m_nDateFrom, 20020601) << "stored swapped";
    EXPECT_EQ(again.m_nDateTo, 20031231);
}

TEST_F(CommentFormProfile, DamagedValuesReadAsDefaults)
{
    // 20021345 has month 13 and day 45, so the default start is used; index 9 is outside the list
    // and falls back to 0.
    ASSERT_EQ(write_profile_string("Search\\Comment", "datefrom", "20021345", profile.c_str()), 1);
    ASSERT_EQ(write_profile_string("Search\\Comment", "kensu", "9", profile.c_str()), 1);
    // 600 double-byte characters are 1200 bytes. The load keeps 1024 of them, which is 512 whole
    // characters.
    ASSERT_EQ(write_profile_string("Search\\Comment", "str", repeat("抜", 600).c_str(), profile.c_str()), 1);
    CommentSearchForm form;
    form.load(profile, 2002, 2004);
    EXPECT_EQ(form.m_nDateFrom, 20020101);
    EXPECT_EQ(form.m_nCountIndex, 0);
    EXPECT_EQ(form.m_strText, repeat("抜", 512)) << "1024 bytes, whole characters";
}

// A hit record as the cursor gives it.
std::string hit_record(const char *race, const char *kai, const char *kaisai, const char *horse, const char *name,
                       const std::string &text)
{
    // Fields that are not put stay zero bytes. The writer works directly in r's buffer, so r must
    // keep its size until the last put.
    std::string r(cm::kSize, '\0');
    qv::Record w(r.data());
    w.put(cm::RACECD, race);
    w.put(cm::KAI, kai);
    w.put(cm::KAISAI, kaisai);
    w.put(cm::UMACD, horse);
    w.put(cm::KBAMEI, name);
    w.put(cm::TEXT, text);
    return r;
}

// Copies kSize bytes from each string, so a shorter one must not be passed in.
qv::Block block_of(const std::vector<std::string> &records)
{
    qv::Block b = qv::Block::alloc(cm::kSize, static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(b.record(static_cast<int>(i)), records[i].data(), cm::kSize);
    return b;
}

class CommentSearchTest : public qv::test::SeasonInstallation {
protected:
    void SetUp() override
    {
        SeasonInstallation::SetUp();
        // An ASSERT that fails in the base SetUp returns only from there, so this one has to stop
        // by itself.
        if (HasFatalFailure())
            return;
        register_season(20, 12, {16, 17, 18, 19, 20, 21, 22, 1, 2, 3, 0, 4, 8, 13});
        if (HasFatalFailure())
            return;
        // 107 comments of the season hold the word.
        qv::test::exec("update QVKKCOM set KKCOM = KKCOM || '目印' where rowid in "
                       "(select rowid from QVKKCOM order by RACECD, UMACD limit 107)");
    }
    // The period is the whole of 2002. Type 0 searches the comments; the tests use 1 for memos.
    static CommentSearchParams params(const std::string &text, int batch, int type = 0)
    {
        CommentSearchParams p;
        p.type = type;
        p.date_from = 20020101;
        p.date_to = 20021231;
        p.batch = batch;
        p.text = text;
        return p;
    }
};

TEST_F(CommentSearchTest, BatchesOfAHundredWithALastOfSeven)
{
    CommentSearch s;
    // start already fetches the first batch, so 100 hits are there before fetch_batch is called;
    // the 107 marked comments leave 7 for the second.
    ASSERT_TRUE(s.start(params("目印", 100)));
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(s.hits(), 100);
    // Builds the tables anew at each call, so it shows the count after the latest fetch.
    auto hits_cell = [&] { return s.header_tables().back().cells.back().text; };
    EXPECT_EQ(hits_cell(), "100件");
    ASSERT_TRUE(s.fetch_batch());
    EXPECT_EQ(s.hits(), 7);
    EXPECT_EQ(hits_cell(), "7件") << "the header shows the batch's hits";
    std::vector<std::string> lines;
    s.condition_text(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"コメント検索", " ", "  検索文字列：目印",
                                               "　検索期間　：2002年 1月 1日～2002年12月31日",
                                               "  検索データ：コメント  検索数：100件", ""}))
        << "the print shows the batch size";
    // At the end the shown batch stays.
    const std::string last(s.hit(6), cm::kSize);
    EXPECT_FALSE(s.fetch_batch());
    EXPECT_EQ(s.hits(), 7);
    EXPECT_EQ(std::string(s.hit(6), cm::kSize), last);
    // Seven hits have the indexes 0 to 6; the first one beyond gives null.
    EXPECT_EQ(s.hit(7), nullptr);
}

TEST_F(CommentSearchTest, NothingFoundLeavesNoCursorOpen)
{
    // A word that matches nothing and a text without any word must end alike: start fails, no
    // cursor is left and the count is 0.
    struct Case {
        const char *name, *text;
    } cases[] = {{"a word nowhere", "存在しない語"}, {"blanks only", "   "}, {"no word", ""}};
    for (const Case &c : cases) {
        CommentSearch s;
        EXPECT_FALSE(s.start(params(c.text, 10))) << c.name;
        EXPECT_FALSE(s.is_open()) << c.name;
        EXPECT_EQ(s.hits(), 0) << c.name;
    }
    CommentSearch memos;
    EXPECT_FALSE(memos.start(params("目印", 10, 1))) << "the word is in comments, not memos";
}

TEST_F(CommentSearchTest, PercentAndAmpersandMatchThemselves)
{
    qv::test::exec("update QVKKCOM set KKCOM = '勝率100%&' where rowid = (select max(rowid) from QVKKCOM)");
    // Taken as a wildcard, "%" would match every comment and fill the batch of 100. Exactly one
    // hit shows that it is compared as a plain character.
    for (const char *word : {"%", "&", "100%&"}) {
        CommentSearch s;
        ASSERT_TRUE(s.start(params(word, 100))) << word;
        EXPECT_EQ(s.hits(), 1) << word;
        EXPECT_EQ(qv::ConstRecord(s.hit(0)).text(cm::TEXT), "勝率100%&") << word;
    }
    // "_" and "*" are wildcards in SQL's LIKE and GLOB, and "'" ends a string literal. As plain
    // characters they occur in no comment, so each search must find nothing.
    for (const char *word : {"_", "*", "'"}) {
        CommentSearch s;
        EXPECT_FALSE(s.start(params(word, 100))) << word;
    }
}

TEST_F(CommentSearchTest, HeaderCutsTheTextAtACharacterBoundary)
{
    CommentSearch s;
    // 1 + 32 + 1 + 4 = 38 bytes, more than the header's column of 32. Fifteen double-byte
    // characters end at byte 31; the sixteenth would need bytes 32 and 33, so it is left out.
    const std::string text = "a" + repeat("抜", 16) + " 目印";
    ASSERT_TRUE(s.start(params(text, 10)));
    const std::vector<qv::desk::HeaderTable> t = s.header_tables();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].widths, (std::vector<int>{11, 32}));
    EXPECT_EQ(t[0].cells[0].text, "検索文字列");
    EXPECT_EQ(t[0].cells[1].text, "a" + repeat("抜", 15)) << "31 bytes, not half a character";
    EXPECT_EQ(t[1].cells[1].text, "2002年 1月 1日～2002年12月31日");
    EXPECT_EQ(t[2].widths, (std::vector<int>{11, 10, 11, 9}));
    EXPECT_EQ(t[2].cells[1].text, "コメント");
    EXPECT_EQ(t[2].cells[3].align, 2);
    std::vector<std::string> lines;
    s.condition_text(lines);
    EXPECT_EQ(lines[2], "  検索文字列：" + text) << "printed whole";
}

TEST_F(CommentSearchTest, HeadingsWithKnownAndUnknownPlaces)
{
    char place[64] = {};
    // The expected name comes from the same lookup, so the test does not fix the wording of place
    // 05.
    ASSERT_EQ(get_ncode2val(5, 5, place, sizeof place), 0);
    // A race code is place 2, year 4, month 2, day 2 and race 2: 052002120811 is place 05, 2002,
    // month 12, day 08, race 11. The %s takes the place's name, or ？？ where the place is unknown
    // or blank.
    const struct {
        const char *race, *kai, *kaisai, *heading;
        std::string place;
    } cases[] = {
        {"052002120811", "05", "08", " 2002年12月 8日 5回%s8日11Ｒ　", place},
        {"992002010101", "01", "01", " 2002年 1月 1日 1回%s1日 1Ｒ　", "？？"},
        {"  2002010101", "01", "01", " 2002年 1月 1日 1回%s1日 1Ｒ　", "？？"},
    };
    for (const auto &c : cases) {
        const std::string r = hit_record(c.race, c.kai, c.kaisai, "0000001", "馬", "x");
        EXPECT_EQ(race_heading(r.data()), qv::format(c.heading, c.place.c_str())) << c.race;
        // With false the heading comes without its leading blank, which is why the expected text
        // starts one byte later.
        EXPECT_EQ(race_heading(r.data(), false), qv::format(c.heading + 1, c.place.c_str())) << c.race;
    }
}

TEST_F(CommentSearchTest, HitPageAndPrintLines)
{
    // 250 bytes of text and three blanks. The page has lines of 100, 100 and 50 bytes, so the
    // trailing blanks are not shown.
    const std::string comment = repeat("抜け出す。", 25) + "   ";
    qv::Block b = block_of({hit_record("992002120811", "05", "08", "0000001", "アイウエオカキクケ", comment),
                            hit_record("992002120812", "05", "08", "0000002", "馬二", "短い")});
    qv::desk::PageSlot page;
    ASSERT_TRUE(BuildHitPage(page, b.get(), 2));
    const std::string heading = " 2002年12月 8日 5回？？8日11Ｒ　";
    EXPECT_EQ(qv::test::page_lines(page.page()),
              (std::vector<std::string>{" ", heading + " アイウエオカキクケ", " " + repeat("抜け出す。", 10),
                                        " " + repeat("抜け出す。", 10), " " + repeat("抜け出す。", 5), " ",
                                        " 2002年12月 8日 5回？？8日12Ｒ　 馬二", " 短い", " ", ""}));
    // The heading links to the race, the name to the horse, both in blue.
    EXPECT_EQ(qv::test::colour_of(page.page(), heading), 0xFF0000);
    EXPECT_EQ(qv::test::colour_of(page.page(), "馬二"), 0xFF0000);
    // The indent is not part of the comment's text item, so looking for it with the blank finds
    // nothing, -1, while the text alone is found in colour 0.
    EXPECT_EQ(qv::test::colour_of(page.page(), " 短い"), -1);
    EXPECT_EQ(qv::test::colour_of(page.page(), "短い"), 0);
    // The loop alone would pass if neither text were on the page; the colour checks above have
    // already shown that both are.
    for (const qv::page::TextItem *t : qv::test::text_items(page.page()))
        if (t->text == heading) {
            ASSERT_NE(t->link, nullptr);
            EXPECT_EQ(t->link->info.type, 4);
            EXPECT_STREQ(t->link->info.code1, "992002120811");
        } else if (t->text == "馬二") {
            ASSERT_NE(t->link, nullptr);
            EXPECT_EQ(t->link->info.type, 1);
            EXPECT_STREQ(t->link->info.code1, "0000002");
        }

    std::vector<std::string> lines;
    // Six lines: the title, the heading, three of text and a closing blank. The block holds two
    // hits, but only the count of 1 is printed.
    EXPECT_EQ(hit_print_text(lines, b.get(), 1), 6) << "only the count given";
    EXPECT_EQ(lines, (std::vector<std::string>{"  [コメント]", "  " + heading.substr(1) + "  アイウエオカキクケ",
                                               "  " + repeat("抜け出す。", 10), "  " + repeat("抜け出す。", 10),
                                               "  " + repeat("抜け出す。", 5), " "}));
    // A text with a zero byte inside ends there; a block of another record
    // size shows nothing.
    qv::Block z = block_of({hit_record("992002120811", "05", "08", "0000001", "馬", "前")});
    // 前 takes two bytes, so the zero falls right behind it.
    z.record(0)[cm::TEXT.off + 2] = '\0';
    lines.clear();
    hit_print_text(lines, z.get(), 1);
    EXPECT_EQ(lines[2], "  前");
    qv::Block other = qv::Block::alloc(10, 3);
    lines.clear();
    // Only one line comes back, although the count says 3: records of 10 bytes are too short to be
    // read as hits.
    EXPECT_EQ(hit_print_text(lines, other.get(), 3), 1);
    // Without a block the count of 5 must not lead to a read; the page is still built.
    EXPECT_TRUE(BuildHitPage(page, nullptr, 5));
}

TEST_F(CommentSearchTest, DamagedHitRecordsStayInsideTheirFields)
{
    // Records of one byte throughout: zeros, lead bytes, bytes no character
    // has, digits; and a text whose last byte is a lead byte.
    std::vector<std::string> records;
    // Each record is one byte repeated over every field, so numbers, codes and texts are all
    // damaged at once.
    for (char fill : {'\0', '\x82', '\xff', '9', ' '})
        records.emplace_back(cm::kSize, fill);
    std::string cut = hit_record("052002120811", "xx", "-1", "0000001", "馬", std::string(959, 'a') + "\x82");
    records.push_back(cut);
    qv::Block b = block_of(records);
    qv::desk::PageSlot page;
    EXPECT_TRUE(BuildHitPage(page, b.get(), static_cast<int>(records.size())));
    std::vector<std::string> lines;
    hit_print_text(lines, b.get(), static_cast<int>(records.size()));
    // The 2 is the print indent, and 102 is a full line of 100 with one double-byte closing mark
    // pulled along.
    for (const std::string &l : lines)
        EXPECT_LE(l.size(), 2u + 102u + 60u);
    EXPECT_EQ(race_heading(records[0].data()), " 0年 0月 0日 0回？？0日 0Ｒ　");
    EXPECT_EQ(lines.back(), " ");
    // The last hit ends with a blank line, so its last text line is the one before. 959 + 1 = 960
    // bytes make nine lines of 100 and one of 60: 59 'a' and the lead byte.
    EXPECT_EQ(lines[lines.size() - 2], "  " + std::string(59, 'a') + "\x82")
        << "the lone lead byte kept, not over-read";
}

} // namespace
