// The comment and memo page, the training pages, the development page and
// the detail page's print text, from the race of race_fixture.h: the wrap
// at each boundary of double-byte texts, the blocks of the three modes,
// their height, painting and print lines; the training lines with a
// comment in place of the times (card) or in a row of its own (result),
// zero dates, codes without a label, the fixed text of a card without
// training data; the development page's widths and print lines.
#include "qvdesk/comment_page.h"
#include "qvdesk/training_pages.h"
#include "qvdesk/tests/page_walk.h"
#include "qvdesk/tests/race_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "platform/recording_canvas.h"

#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using qv::test::insert_row;
using qv::test::kRaceCode;
using qv::test::kRunners;
using qv::test::lit;
using qv::test::tables_of;

// Built during static initialization, before a test runs, and kept until the program ends. No test
// names it, so it must stay at namespace scope: inside one test it would end with that test.
const qv::test::FixedPitchPages fixed_pitch;

// Cells lie row by row in one flat array, so in a table of 14 columns (13, 0) is index 13 and (0,
// 1) is index 14. The column comes first in the arguments, and nothing checks the range: assert
// the table count and shape before calling.
const qv::page::TableCell &cell(const PageTable *t, int column, int row)
{
    return t->cells[static_cast<std::size_t>(row) * t->columns + column];
}

// Each case gives a text and the byte lengths its lines must have at a width of 120. Lengths count
// bytes, not characters, and a two-byte character is never split between lines.
TEST(CommentWrap, AtTheWidthAndAroundDoubleByteCharacters)
{
    // The expected lengths hold only when this literal is two bytes long, so they depend on the
    // execution character set; in UTF-8 it would be three.
    const std::string kanji = "漢";
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::size_t> lines; // their lengths
    } cases[] = {
        {"empty: no line", "", {}},
        {"119 bytes: one line", std::string(119, 'a'), {119}},
        {"exactly 120 bytes: one line", std::string(120, 'a'), {120}},
        {"121 bytes: two lines", std::string(121, 'a'), {120, 1}},
        {"a double-byte character at bytes 120 and 121 moves on", std::string(119, 'a') + kanji, {119, 2}},
        {"a double-byte character ending at 120 stays", std::string(118, 'a') + kanji + "b", {120, 1}},
        {"1024 bytes without spaces",
         [] {
             // 512 characters of two bytes make 1024 bytes: eight lines of 120 are 960 and 64
             // remain. As 120 is even, no character straddles a line end here.
             std::string s;
             for (int i = 0; i < 512; ++i)
                 s += "あ";
             return s;
         }(),
         {120, 120, 120, 120, 120, 120, 120, 120, 64}},
        {"ending in a lead byte", std::string(120, 'a') + "\x82", {120, 1}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> got = wrap_comment(c.text, 120);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const std::string &l : got) {
            sizes.push_back(l.size());
            joined += l;
        }
        // The lengths alone would miss a byte that was replaced or swapped, so the joined lines
        // are compared with the input as well.
        EXPECT_EQ(sizes, c.lines) << c.name;
        EXPECT_EQ(joined, c.text) << c.name << ": nothing lost, nothing added";
    }
}

class RacePages : public qv::test::RaceFixture {
protected:
    // The tests hold plain pointers to tables inside this slot's page, so finish with them before
    // building into the slot again. Each test gets a slot of its own, as GoogleTest makes a new
    // fixture object per test.
    PageSlot slot;
};

TEST_F(RacePages, CommentsAndMemosOfARaceCard)
{
    ZDenma card(&db, kRaceCode);
    CommentPage page;
    page.SetDenma(&card, CommentPage::kJockeyComments);
    std::vector<CommentBlock> blocks = page.blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"先行して粘る"});
    // One text line of 12, 5 more for its block and 8 for the page make 25.
    EXPECT_EQ(page.content_height(12), 12 + 5 + 8);
    std::vector<std::string> lines;
    EXPECT_EQ(page.GetPrintText(lines), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"  [騎手コメント]", "", "   先行して粘る"}));

    page.SetDenma(&card, CommentPage::kMemos);
    // The vector is reused and compared as a whole, so the lines of the first mode have to go
    // first.
    lines.clear();
    page.GetPrintText(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"  [次走へのメモ]", "", "   次は距離延長"}));

    qv::RecordingCanvas canvas;
    page.paint(canvas, {0, 0, 800, 600}, nullptr, 0, 0, 12, 720);
    EXPECT_EQ(canvas.texts(), std::vector<std::string>{"次は距離延長"});
    std::vector<qv::CanvasOp> fills = canvas.ops_of(qv::OpKind::fill);
    // Asserted because the second fill is indexed below. That one is the block: its right edge is
    // 4 + 720 + 6 = 730, and its height is the 12 + 5 counted by content_height.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].rect.left, 4);
    EXPECT_EQ(fills[1].rect.top, 4);
    EXPECT_EQ(fills[1].rect.right, 730);
    EXPECT_EQ(fills[1].rect.bottom, 4 + 12 + 5);
}

TEST_F(RacePages, ARaceWhereNobodyHasAComment)
{
    // The rows go before the result is loaded and handed to the page, so no runner has a comment.
    // What remains is the 8 of the page and, in print, the heading with its blank line.
    qv::test::exec("DELETE FROM QVKKCOM");
    ZSeiseki result(&db, kRaceCode);
    CommentPage page;
    page.SetSeiseki(&result, CommentPage::kJockeyComments);
    EXPECT_TRUE(page.blocks().empty());
    EXPECT_EQ(page.content_height(12), 8);
    std::vector<std::string> lines;
    EXPECT_EQ(page.GetPrintText(lines), 2);
}

TEST_F(RacePages, ACareerNewestFirstWithItsHeadLines)
{
    const std::string name = qv::test::runner_name(1);
    insert_row("QVHORSE", {{"UMACD", lit("0000001")}, {"KBAMEI", lit(name)}});
    // The memo starts with the horse's own name and the dots, the prefix that the page is to cut.
    // The row has to exist before the career is searched.
    insert_row("QVJCOM", {{"RACECD", lit(kRaceCode)}, {"UMACD", lit("0000001")}, {"JCOM", lit(name + "……次も期待")}});
    ZHorse horse(&db, "0000001");
    ASSERT_EQ(horse.name, name);
    ASSERT_EQ(horse.searchrace(), 1);
    CommentPage page;
    page.SetCareer(&horse, CommentPage::kMemos);
    std::vector<CommentBlock> blocks = page.blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>{"次も期待"}) << "the name and …… cut off";
    EXPECT_EQ(blocks[0].head.substr(0, 11), "2002/12/08 ");
    EXPECT_NE(blocks[0].head.find(" 11R "), std::string::npos) << blocks[0].head;
    // The head line and one comment line make 24; the block adds 6 here, against 5 on a card
    // without heads, and the page 8.
    EXPECT_EQ(page.content_height(12), 2 * 12 + 6 + 8);

    page.SetCareer(&horse, CommentPage::kJockeyComments);
    std::vector<std::string> lines;
    page.GetPrintText(lines);
    ASSERT_EQ(lines.size(), 4u);
    // The vector still holds the memo mode's blocks, since it is a copy. Both modes show the same
    // race, so the head must be equal.
    EXPECT_EQ(lines[2], "   " + blocks[0].head);
    EXPECT_EQ(lines[3], "   先行して粘る") << "a comment that does not begin with the name is shown whole";
}

TEST_F(RacePages, CardTrainingCommentInPlaceOfTheTimes)
{
    ZDenma card(&db, kRaceCode);
    ASSERT_TRUE(has_training(card));
    ASSERT_EQ(build_card_training_page(slot, &card), 1);
    std::vector<const PageTable *> t = tables_of(slot.page());
    // A table per training line plus one for each comment in a row of its own: runner 1 has t[0]
    // to t[3] with the comment at t[2], runner 2 t[4] to t[6], runner 3 t[7] to t[10].
    ASSERT_EQ(t.size(), 4u + 3u + 4u) << "runner 1: comment after line 2; runner 2: none; runner 3: after line 3";
    const PageTable *first = t[0];
    EXPECT_EQ(first->columns, 14);
    EXPECT_EQ(cell(first, 0, 0).text, "助手    ");
    EXPECT_EQ(cell(first, 1, 0).text, "2002/12/ 4");
    EXPECT_EQ(cell(first, 2, 0).text, "追切");
    EXPECT_EQ(cell(first, 8, 0).text, "52.1  ");
    EXPECT_EQ(cell(first, 13, 0).text, "下降");
    const PageTable *second = t[1];
    EXPECT_EQ(cell(second, 1, 0).text, "          ") << "a zero date is ten blanks";
    EXPECT_EQ(cell(second, 2, 0).text, "前回");
    EXPECT_EQ(cell(second, 13, 0).text, "　　") << "a condition outside 1 to 5";
    EXPECT_EQ(cell(t[2], 0, 0).last, 13) << "runner 1's comment after its second line";
    EXPECT_EQ(cell(t[2], 0, 0).text, "好調を維持");
    EXPECT_EQ(cell(t[3], 2, 0).text, "　　") << "a kind other than 0 and 1";
    const PageTable *runner2 = t[4];
    EXPECT_EQ(cell(runner2, 4, 0).last, 13) << "the line's comment spans the times";
    EXPECT_EQ(cell(runner2, 4, 0).text.substr(0, 10), "馬なり余力");
    EXPECT_EQ(cell(runner2, 4, 0).back_color, page_face());

    std::vector<std::string> lines;
    card_training_print(lines, &card);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "  [調教情報]");
    EXPECT_EQ(lines[1], "    " + qv::test::runner_name(1));
    // The 34 bytes are the indent of 4, the rider's 8, the date's 10, the kind's 4 and 8 for the
    // course. In the next line the first three are blank, which puts its kind at byte 22.
    EXPECT_EQ(lines[2].substr(0, 34), "    助手    2002/12/ 4追切栗東  坂");
    EXPECT_EQ(lines[3].substr(0, 26), std::string(22, ' ') + "前回") << "a zero date prints nothing";
    EXPECT_EQ(lines[3].substr(91), "　　");
    EXPECT_EQ(lines[4], "    好調を維持");
    EXPECT_EQ(lines[5].substr(0, 26), std::string(22, ' ') + "　　");
    EXPECT_EQ(lines[6], "");
}

TEST_F(RacePages, ACardWithoutTrainingData)
{
    ZDenma card(&db, kRaceCode);
    // Only the loaded card is changed, not the database. With '0' at offset 49 of every block
    // has_training turns false, yet a page is still built; only a null card gives 0.
    for (std::string &block : card.trainingblocks)
        block[49] = '0';
    EXPECT_FALSE(has_training(card));
    ASSERT_EQ(build_card_training_page(slot, &card), 1);
    EXPECT_EQ(qv::test::page_lines(slot.page())[1], "調教情報は登録されていません。");
    EXPECT_EQ(build_card_training_page(slot, nullptr), 0);
}

TEST_F(RacePages, ResultTrainingKeepsTheTimesAndAddsACommentRow)
{
    ZSeiseki result(&db, kRaceCode);
    ASSERT_EQ(build_result_training_page(slot, &result), 1);
    std::vector<const PageTable *> t = tables_of(slot.page());
    // One table per runner: a comment adds a second row to the runner's table, where the card page
    // adds a separate table.
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kRunners));
    EXPECT_EQ(t[0]->rows, 2) << "runner 1 has a comment";
    EXPECT_EQ(cell(t[0], 9, 0).text, "38.0  ") << "the times stay";
    EXPECT_EQ(cell(t[0], 0, 1).text, "  一杯" + std::string(34, ' ')) << "the comment as it stands";
    EXPECT_EQ(cell(t[0], 1, 0).text, "          ");
    EXPECT_EQ(cell(t[0], 2, 0).align, 1) << "the kind centred";
    EXPECT_EQ(t[1]->rows, 1);

    std::vector<std::string> lines;
    result_training_print(lines, &result);
    ASSERT_EQ(lines.size(), 2u + kRunners);
    EXPECT_EQ(lines[1].substr(0, 12), "    馬名    ");
    EXPECT_EQ(lines[1].substr(71, 6), "  ８Ｆ");
    EXPECT_EQ(lines[2].substr(4, 31), qv::test::runner_name(1) + std::string(12, ' '));
    EXPECT_EQ(lines[2].substr(44, 11), "           ") << "a zero date is ten blanks";
    // Taken to the end of the line, so this also shows that the 34 blanks kept in the page's cell
    // are not printed.
    EXPECT_EQ(lines[2].substr(137), "  一杯");
    EXPECT_EQ(lines[3].substr(44, 10), "2002/12/ 4");
}

TEST_F(RacePages, DevelopmentPageAndItsPrintLines)
{
    ZSeiseki result(&db, kRaceCode);
    ASSERT_EQ(result.timelabel, "ラップ");
    ASSERT_EQ(build_tenkai_page(slot, &result), 1);
    std::vector<const PageTable *> t = tables_of(slot.page());
    ASSERT_EQ(t.size(), 3u);
    EXPECT_GE(t[0]->widths[0], 6);
    EXPECT_EQ(cell(t[0], 0, 0).text, "ラップ");
    EXPECT_EQ(cell(t[0], 0, 0).back_color, qv::rgb(127, 127, 127));
    EXPECT_EQ(t[1]->rows, 2);
    EXPECT_EQ(cell(t[1], 0, 1).text, "5番出遅れ");
    EXPECT_EQ(t[2]->rows, 2);
    EXPECT_EQ(t[2]->widths[0], t[0]->widths[0]) << "one label width";
    EXPECT_GE(t[2]->widths[1], 9);
    EXPECT_EQ(cell(t[2], 0, 0).text, "2角");

    std::vector<std::string> lines;
    tenkai_print(lines, &result);
    // The heading, then the lap times, the start and the corners. A second line of the start is
    // indented by 16, the width of the indent, label and colon above it, so that the texts align.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "  [展開]");
    EXPECT_EQ(lines[1], "    ラップ    : " + result.timetext);
    EXPECT_EQ(lines[3], "    発送状況  : 発走良好");
    EXPECT_EQ(lines[4], "                5番出遅れ");
    EXPECT_EQ(lines[6], "    2角       : (*5,9)12-3(4,7)");

    lines.clear();
    EXPECT_EQ(detail_print(lines), 4);
    EXPECT_EQ(lines[2], "※詳細出馬表の印刷は新聞印刷機能をご利用ください。");
}

TEST(TrainingLine, ShortAndBlankLinesReadAsBlanks)
{
    const TrainingLine blank = read_training_line("");
    EXPECT_EQ(blank.date, std::string(10, ' '));
    EXPECT_FALSE(blank.dated);
    EXPECT_EQ(blank.kind, "　　");
    EXPECT_FALSE(blank.comment_over_times());
    // The kind is the first byte, the rider the next eight, and the date starts at offset 9. The
    // month "xx" reads as 0 and is padded to two places, giving "2002/ 0/ 4"; the input ends right
    // after the date.
    const TrainingLine digits = read_training_line("1rider   2002xx04");
    EXPECT_EQ(digits.kind, "追切");
    EXPECT_EQ(digits.date, "2002/ 0/ 4") << "non-digits read as mui reads them";
}

} // namespace
