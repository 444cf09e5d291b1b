// The pages of both layouts drawn on a recording canvas: the frame and its
// rules, the placement of the odds matrices, the header line, the odds
// cells, the past-run cells with their marks, the training and comment
// blocks, and golden files of whole pages of a small race.
#include "qvpaper/tests/paper_fixture.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace paper_test;
using namespace qv::paper;

// Checks what the two newspaper layouts draw by reading back the operations kept by a recording
// canvas. A test first fills the database with a card, runners, horses and past runs, then builds
// a Pages object, and the drawing is finished once that object exists, so rows have to be in place
// before it. The helpers search the record by whole string, by strings drawn one character at a
// time, or by the exact ends of a line. Expected coordinates are spelled as layout units times 8 /
// 10, so 70 units make 56 pixels. The last test compares the dumps of whole pages with golden
// files.
const std::string kRace = "052002120811"; // 中山, 2002-12-08, race 11

// A race of n runners, each with a horse record.
void add_field(int n, const Columns &card = {})
{
    // The runner count goes into the card as well, so card and runner rows agree; columns passed
    // by a test go to the card alone.
    add_card(kRace, n, card);
    for (int i = 1; i <= n; ++i) {
        // The number is padded to two digits, so runner 1 becomes horse "1000001". The tests below
        // use these codes literally when they add past runs, so the pattern and those literals
        // must change together.
        std::string horse = qv::format("10000%02d", i);
        add_runner(kRace, i, horse, {{"WAKBAN", std::to_string(qv::bracket_of(i, n))}});
        add_horse(horse);
    }
}

// Orientation 1 goes with the horizontal layout and 2 with the vertical one in these tests. A
// height of 0 keeps the height of the A4 sheet; another value shortens or lengthens the sheet
// without touching its width.
qv::DeviceCaps caps(int orientation, int height = 0)
{
    qv::DeviceCaps c = a4_caps(orientation);
    if (height)
        c.height = height;
    return c;
}

// Returns a copy of the first operation whose whole string equals the text. A string drawn
// character by character is not found this way, except for its single characters; first_of handles
// those.
std::optional<qv::CanvasOp> text_op(const qv::RecordingCanvas &dc, const std::string &text)
{
    for (const qv::CanvasOp &op : dc.ops_of(qv::OpKind::text))
        if (op.text == text)
            return op;
    return std::nullopt;
}

// The texts of a page joined (blanks are never drawn).
std::string joined_text(const qv::RecordingCanvas &dc)
{
    std::string all;
    for (const std::string &t : dc.texts())
        all += t;
    return all;
}

// The first operation of a text drawn character by character.
std::optional<qv::CanvasOp> first_of(const qv::RecordingCanvas &dc, const std::string &text)
{
    // Tries each text operation as a start and joins the following ones until as many bytes are
    // gathered as the text has. "9.5" is thus found in the operations "9", "." and "5". The search
    // text must leave out blanks, since such drawing skips them, and the match looks at drawing
    // order, not at positions.
    std::vector<qv::CanvasOp> ops = dc.ops_of(qv::OpKind::text);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // Starts empty again for each start position, so a partial match that failed leaves
        // nothing behind for the next one.
        std::string got;
        for (std::size_t j = i; j < ops.size() && got.size() < text.size(); ++j)
            got += ops[j].text;
        if (got == text)
            return ops[i];
    }
    return std::nullopt;
}

// The ends must match exactly and in drawing direction: a line drawn from b to a does not count.
// Pen width and colour are not compared.
bool has_line(const qv::RecordingCanvas &dc, qv::Point a, qv::Point b)
{
    for (const qv::CanvasOp &op : dc.ops_of(qv::OpKind::line))
        if (op.at == a && op.to == b)
            return true;
    return false;
}

// Adds nothing to the database fixture and serves to give these tests a suite name of their own.
class LayoutTest : public Database {};

// ---- The horizontal layout ------------------------------------------------------------------

TEST_F(LayoutTest, FrameBandsAndRowsAt600Dpi)
{
    // A full field makes the numbers close: the rows begin at 80 + 216 + 256 = 552, and 18 rows of
    // 256 pixels end at 5160, which is the expected bottom of 80 + 8 * 635.
    add_field(18);
    JobSettings settings;
    settings.bmargin = 10;
    Pages pages(kRace, false, caps(1), settings);
    const HorizontalLayout::Frame &f = pages.horizontal().frame();
    EXPECT_EQ(f.L, 120);
    EXPECT_EQ(f.T, 80);
    EXPECT_EQ(f.R, 120 + 8 * 574);
    EXPECT_EQ(f.bottom, 80 + 8 * 635);
    EXPECT_EQ(f.T1, 80 + 216);
    EXPECT_EQ(f.T2, 80 + 216 + 256);
    EXPECT_EQ(f.g, 256);
    EXPECT_EQ(caps(1).height - f.P, 235) << "10 mm at 600 dpi";
    // The rule under the first band must run over the full width of the frame, from L to R.
    EXPECT_TRUE(has_line(pages.one, {f.L, f.T1}, {f.R, f.T1}));
}

TEST_F(LayoutTest, ANarrowSheetMovesTheFrameLeftAndAShortOneMovesItUp)
{
    add_field(18);
    qv::DeviceCaps narrow = caps(1);
    // The frame normally ends at 120 + 8 * 574 = 4712, so a 4000 pixel sheet is 712 too narrow.
    // The frame keeps its size and slides: L becomes 120 - 712 = -592. In height 5160 exceeds 5000
    // by 160, so T becomes -80.
    narrow.width = 4000;
    narrow.height = 5000;
    Pages pages(kRace, false, narrow);
    const HorizontalLayout::Frame &f = pages.horizontal().frame();
    EXPECT_EQ(f.R, 4000);
    EXPECT_EQ(f.L, 120 + 4000 - (120 + 8 * 574));
    EXPECT_EQ(f.bottom, 5000);
    EXPECT_EQ(f.T, 80 + 5000 - (80 + 8 * 635));
}

TEST_F(LayoutTest, RowsOfOneBracketShareTheBracketColumn)
{
    // Sixteen runners fill the eight brackets in pairs, so rules between rows alternate between
    // the short and the full form.
    add_field(16);
    Pages pages(kRace, false, caps(1));
    const HorizontalLayout::Frame &f = pages.horizontal().frame();
    // The right edge of the bracket column, 76 pixels inside the frame. A rule between two horses
    // of one bracket starts here, which leaves their common bracket cell undivided.
    const int c0 = f.L + 8 * (75 + 20) / 10;
    // Horses 15 and 16 are both in bracket 8; 14 is in bracket 7.
    EXPECT_TRUE(has_line(pages.one, {c0, f.T2 + 15 * f.g}, {f.R, f.T2 + 15 * f.g}));
    // The bracket changes below horse 14, so this rule starts at the frame itself and closes the
    // bracket cell too.
    EXPECT_TRUE(has_line(pages.one, {f.L, f.T2 + 14 * f.g}, {f.R, f.T2 + 14 * f.g}));
}

TEST_F(LayoutTest, TheHeaderLineOfARaceEndsAtTheFrame)
{
    add_field(2);
    Pages pages(kRace, false, caps(1));
    // The literals are CP932, as the conversions for the failure messages show: a full-width
    // character takes two bytes, and size() therefore counts half-width columns.
    const std::string header = "2002年12月８日 ５回中山第８日11レース 有馬記念  １頁";
    std::optional<qv::CanvasOp> op = text_op(pages.one, header);
    ASSERT_TRUE(op) << qv::cp932_to_utf8(pages.one.texts().front());
    const int R = pages.horizontal().frame().R;
    // A column is half of the 56 pixel font, 28 pixels. The header has 52 bytes, and one column
    // more keeps a gap to the frame edge: 53 * 28 = 1484 pixels left of R.
    EXPECT_EQ(op->at, (qv::Point{R - static_cast<int>(header.size() + 1) * 56 / 2, 0}));
    EXPECT_EQ(op->font->face, "ＭＳ ゴシック");
    EXPECT_EQ(op->font->height, -56);
    EXPECT_EQ(op->font->width, 0);
    EXPECT_TRUE(text_op(pages.two, "2002年12月８日 ５回中山第８日11レース 有馬記念  ２頁"));
    EXPECT_TRUE(text_op(pages.one, "蹄音スコープ 競馬新聞")) << "the footer";
}

TEST_F(LayoutTest, EightRunnersHaveNoQuinellaMatrixAndTheBracketMatrixStandsBelowTheFrame)
{
    // With eight runners no two horses share a bracket, and the tests further down show that nine
    // are enough for the quinella matrix.
    add_field(8);
    Pages pages(kRace, false, caps(1));
    EXPECT_FALSE(first_of(pages.one, "■馬連予想オッズ"));
    EXPECT_FALSE(first_of(pages.two, "■馬連予想オッズ"));
    std::optional<qv::CanvasOp> first;
    // Other blocks have a "■" title too, so the search takes the first one strictly below the
    // frame.
    for (const qv::CanvasOp &op : pages.one.ops_of(qv::OpKind::text))
        if (op.text == "■" && op.at.y > pages.horizontal().frame().bottom) {
            first = op;
            break;
        }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at.y, pages.horizontal().frame().bottom + 56) << "70S below the frame";
    EXPECT_TRUE(pages.horizontal().marks().bracket_placed);
    // The flag is set although no matrix was drawn: it says that nothing is left to place, so page
    // two does not take the matrix up again.
    EXPECT_TRUE(pages.horizontal().marks().quinella_done);
}

TEST_F(LayoutTest, AShortSheetLeavesTheQuinellaMatrixForPageTwo)
{
    add_field(18);
    // At 6000 pixels there is still room under the frame for the smaller bracket matrix but not
    // for the quinella matrix, which is then carried over to page two.
    Pages pages(kRace, false, caps(1, 6000));
    const HorizontalLayout::Marks &m = pages.horizontal().marks();
    EXPECT_FALSE(m.quinella_on_one);
    EXPECT_TRUE(m.bracket_placed) << "the bracket matrix still fits under the table";
    EXPECT_EQ(joined_text(pages.one).find("■馬連予想オッズ"), std::string::npos);
    EXPECT_NE(joined_text(pages.two).find("■馬連予想オッズ"), std::string::npos);
    std::optional<qv::CanvasOp> bracket;
    // There is no break, so the last title at or below the frame is kept. The comparison includes
    // the bottom itself because the matrix is expected exactly there, not 56 pixels lower as with
    // eight runners.
    for (const qv::CanvasOp &op : pages.one.ops_of(qv::OpKind::text))
        if (op.text == "■" && op.at.y >= pages.horizontal().frame().bottom)
            bracket = op;
    ASSERT_TRUE(bracket);
    EXPECT_EQ(bracket->at.y, pages.horizontal().frame().bottom) << "it follows the table directly";
}

TEST_F(LayoutTest, OddsCellsInFaceAndColourByValue)
{
    add_field(9);
    // 1071 bytes are 153 pairs of 7, as many pairs as 18 horses form. The pairs run 1-2, 1-3, 1-4
    // and so on, so pair k starts at byte 7 * k. The digits count tenths: "0001234" is drawn as
    // 123.4.
    std::string pairs(1071, '-');
    pairs.replace(0, 7, "0000095");  // 1-2
    pairs.replace(7, 7, "0001234");  // 1-3
    pairs.replace(14, 7, "*000000"); // 1-4
    // 180 bytes are 36 cells of 5, because a bracket can also pair with itself. Cell 1-1 comes
    // first, which puts 1-2 at byte 5.
    std::string brackets(180, '-');
    brackets.replace(5, 5, "00099"); // 1-2
    add_odds(kRace, "00095" + std::string(85, '-'), brackets, pairs);
    JobSettings color;
    color.color = true;
    Pages pages(kRace, false, caps(1), color);
    // Odds are drawn digit by digit and need first_of. The mark for a cell that starts with "*" is
    // a single operation, so text_op finds it.
    std::optional<qv::CanvasOp> low = first_of(pages.one, "9.5"), high = first_of(pages.one, "123.4"),
                                mark = text_op(pages.one, "※");
    ASSERT_TRUE(low);
    ASSERT_TRUE(high);
    ASSERT_TRUE(mark);
    EXPECT_EQ(low->font->face, "ＭＳ ゴシック");
    EXPECT_EQ(low->color, qv::rgb(255, 0, 0));
    EXPECT_EQ(high->font->face, "ＭＳ 明朝");
    EXPECT_EQ(high->color, kBlack);
    // A bracket cell of 9.9 is past the bracket thresholds (99, 999).
    std::optional<qv::CanvasOp> bracket = first_of(pages.one, "9.9");
    ASSERT_TRUE(bracket);
    // 9.9 is 99 tenths and equals the first bound, yet it is drawn in the second class, blue and
    // in the Mincho face. The lowest class therefore ends just below its bound.
    EXPECT_EQ(bracket->font->face, "ＭＳ 明朝");
    EXPECT_EQ(bracket->color, qv::rgb(0, 0, 255));
}

TEST_F(LayoutTest, PastRunCellsWithTheirMarks)
{
    // Three runners with one past run apiece put three kinds of cell on one page. The race date
    // inside the run code decides about the rest mark.
    add_field(3);
    // Horse 1: a second 70 days before the race (rest mark), disqualified.
    add_run("052002092901", "1000001",
            {{"CYAKJUN", q("  ")},
             {"CYAKFUK", q("32")},
             {"NYUCYAK", q(" 3")},
             {"TUKA1", "43"},
             {"TUKA2", "31"},
             {"TUKA3", "5"},
             {"TUKA4", "2"}});
    // Horse 2: scratched, with its reason and a training line.
    add_run("052002120101", "1000002",
            {{"CYAKJUN", q(" 0")},
             {"CYAKFUK", q("34")},
             {"TKESIF", q("1")},
             {"TKBASYO", q("美南")},
             {"TKCOURSE", q("坂")},
             {"TKBABA", q("良")},
             {"TK3F", q("38.9")},
             {"TK1F", q("12.5")}});
    // Horse 3: a win 30 days before (no rest mark).
    add_run("052002110801", "1000003", {{"CYAKJUN", q(" 1")}});
    Pages pages(kRace, false, caps(1));
    const HorizontalLayout::Frame &f = pages.horizontal().frame();
    EXPECT_TRUE(first_of(pages.one, "失格"));
    EXPECT_TRUE(text_op(pages.one, "③")) << "the arrival order and the corner 43";
    std::optional<qv::CanvasOp> corner = text_op(pages.one, "③");
    EXPECT_EQ(corner->font->face, "ＭＳ ゴシック");
    EXPECT_TRUE(text_op(pages.one, "落")) << "落馬";
    EXPECT_TRUE(text_op(pages.one, "出")) << "出走取消";
    // The rest mark: a line of max(2, 0.8 u) pixels at the newest cell's right edge.
    int width = 6;
    // The past-run cells begin 1912 pixels from L and are 536 wide. Five of them reach L + 4592,
    // which is the right edge of the frame, so the newest run stands in the last cell.
    int right = f.L + 8 * (2 * 75 + 42 * 50 + 140) / 10 + 5 * 8 * (13 * 50 + 20) / 10;
    int marks = 0;
    for (const qv::CanvasOp &op : pages.one.ops_of(qv::OpKind::line))
        if (op.pen.width == width) {
            ++marks;
            // The line is set in by 3 pixels, half its pen width, from the right edge and from
            // both ends of the row, so the stroke stays inside the cell. Its height also ties it
            // to the first row, horse 1.
            EXPECT_EQ(op.at, (qv::Point{right - 3, f.T2 + 3}));
            EXPECT_EQ(op.to, (qv::Point{right - 3, f.T2 + f.g - 3}));
        }
    EXPECT_EQ(marks, 1) << "only horse 1's layoff";
}

TEST_F(LayoutTest, TrainingAndCommentBlocksOfPageTwo)
{
    add_field(2, {});
    // Runner 1 gets three training lines and a short comment. Each text contains a character that
    // tells it apart (一, 二, 三 and 短), which the order check below relies on.
    exec("update QVDEN2 set TKKSKYCD1='助手', TKKFLG1='1', TKBASYO1='美北', TKZF1='一回目', "
         "TKKSKYCD2='助手', TKKFLG2='1', TKBASYO2='美北', TKZF2='二回目', "
         "TKKSKYCD3='騎手', TKKFLG3='1', TKBASYO3='美北', TKZF3='三回目', TKYAJIR3='2', "
         "TKAF='2', TKA='調教の短評' where UMABAN=1");
    // The meeting number, day and race name of this run are not in the comment text. The layout
    // puts them into its heading, turning 前走（３着） into 前走（５中山⑧ジャパンＣ３着）.
    add_run("052002111005", "1000001", {{"TOKU7", q("ジャパンＣ")}, {"KAI", q("05")}, {"KAISAI", q("08")}});
    add_text(0, "052002111005", "1000001", "前走（３着）　直線でよく伸びた");
    add_text(1, "052002111005", "1000001", "次走も期待");
    Pages pages(kRace, false, caps(1));
    std::vector<std::string> texts = pages.two.texts();
    // Gives the position of a string in drawing order, or -1 when it was not drawn.
    auto at = [&](const std::string &t) {
        auto it = std::find(texts.begin(), texts.end(), t);
        return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
    };
    // The training lines are drawn character by character: their first.
    int first = at("一"), second = at("二"), comment = at("短"), third = at("三");
    // Checking the first index is enough, because the rising chain of comparisons below rules out
    // -1 for the others.
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, comment) << "TKAF 2 puts the comment after the second line";
    EXPECT_LT(comment, third);
    EXPECT_TRUE(text_op(pages.two, "→")) << "the third line's arrow";

    std::string joined = joined_text(pages.two);
    EXPECT_NE(joined.find("［１枠１番］前走（５中山⑧ジャパンＣ３着）直線でよく伸びた次走も期待"), std::string::npos)
        << qv::cp932_to_utf8(joined);
    // The memo continues on the comment's line.
    std::optional<qv::CanvasOp> last_comment = text_op(pages.two, "た"), memo = text_op(pages.two, "次");
    ASSERT_TRUE(last_comment);
    ASSERT_TRUE(memo);
    // Equal heights show that the second text runs on behind the first instead of opening a new
    // line.
    EXPECT_EQ(memo->at.y, last_comment->at.y);
    EXPECT_EQ(text_op(pages.two, "（")->font->face, "ＭＳ ゴシック") << "the heading in face 1";
}

TEST_F(LayoutTest, NoTextsNoCommentBlock)
{
    add_field(2);
    Pages pages(kRace, false, caps(1));
    EXPECT_TRUE(text_op(pages.two, "■"));
    // A block title starts with a "■" drawn as an operation of its own, so counting these counts
    // the blocks of the page.
    int titles = 0;
    for (const std::string &t : pages.two.texts())
        titles += t == "■" ? 1 : 0;
    EXPECT_EQ(titles, 1) << "the training block only: the bracket matrix stood on page one";
}

TEST_F(LayoutTest, BetLinesBesideTheBracketMatrix)
{
    add_field(4);
    // Zero-filled, so the strings copied in below stay terminated and unused lines stay empty. The
    // race code is copied as 12 bare bytes without a terminator.
    QvpaperParam bets = {};
    std::memcpy(bets.race_code, kRace.c_str(), 12);
    bets.lines = 1;
    std::strcpy(bets.labels[0], "理論");
    std::strcpy(bets.bet_types[0], "馬連");
    std::strcpy(bets.bets[0], "１-２ ");
    Pages pages(kRace, false, caps(1), {}, &bets);
    std::string joined = joined_text(pages.one);
    // The line is joined from its number, label, bet type, a colon and the bets; the blank that
    // ends a bet in the record leaves no trace on the page.
    EXPECT_NE(joined.find("■買い目情報R1理論馬連：１-２"), std::string::npos) << qv::cp932_to_utf8(joined);
    EXPECT_TRUE(pages.horizontal().marks().bet_lines);
}

// ---- The vertical layout ---------------------------------------------------------------------

TEST_F(LayoutTest, VerticalFrameNarrowedByTheBottomMargin)
{
    add_field(18);
    JobSettings settings;
    settings.bmargin = 10;
    Pages pages(kRace, true, caps(2), settings);
    const VerticalLayout::Frame &f = pages.vertical().frame();
    // The vertical layout takes the bottom margin from the right side of the sheet, so the frame
    // is measured leftwards from R.
    EXPECT_EQ(caps(2).width - f.R, 235);
    // The width is 8 * 6350 / 10 = 5080 pixels and the height 4592: the horizontal frame turned on
    // its side. Bands of 216 and 256 pixels from the right are followed by 18 columns of 256.
    EXPECT_EQ(f.L, f.R - 8 * (550 + 320 * 18 + 40) / 10);
    EXPECT_EQ(f.bottom, 80 + 8 * 574);
    EXPECT_EQ(f.X1, f.R - 8 * 270 / 10);
    EXPECT_EQ(f.X2, f.X1 - 8 * 320 / 10);
}

TEST_F(LayoutTest, VerticalQuinellaMatrixInTwoTables)
{
    // Nine and ten runners stand on either side of the point where the matrix is split.
    for (int n : {9, 10}) {
        SCOPED_TRACE(n);
        // Both passes share one database, so the rows of the first must go before add_field writes
        // the same race and horses again.
        exec("delete from QVDEN1");
        exec("delete from QVDEN2");
        exec("delete from QVHORSE");
        add_field(n);
        Pages pages(kRace, true, caps(2));
        EXPECT_TRUE(first_of(pages.one, "■馬連予想オッズ123456789"));
        // One header rule from the sheet's left per table: the bracket
        // matrix's, then one or two of the quinella matrix.
        int header_rules = 0;
        for (const qv::CanvasOp &op : pages.one.ops_of(qv::OpKind::line))
            header_rules += op.at.x == 0 && op.at.y == op.to.y ? 1 : 0;
        // Nine runners give one rule for the bracket matrix and one for the quinella matrix; the
        // tenth runner adds a second quinella table with its own rule.
        EXPECT_EQ(header_rules, n == 9 ? 2 : 3);
        EXPECT_FALSE(first_of(pages.two, "■買い目情報")) << "page two never gets the bet lines";
    }
}

TEST_F(LayoutTest, VerticalNewestRunStandsInTheLowestRow)
{
    add_field(2);
    add_run("052002092901", "1000001", {{"CYAKJUN", q(" 4")}, {"KAI", q("07")}});
    Pages pages(kRace, true, caps(2));
    const VerticalLayout::Frame &f = pages.vertical().frame();
    // The same measures as across the horizontal page, now going down: the cells start 1912 pixels
    // below the top and are 536 high.
    const int c6 = f.T + 8 * (2 * 75 + 42 * 50 + 140) / 10, row = (13 * 50 + 20) * 8 / 10;
    std::optional<qv::CanvasOp> meeting = text_op(pages.one, "７");
    ASSERT_TRUE(meeting);
    // Four rows down is the fifth and last cell, and the text begins 8 pixels inside it.
    EXPECT_EQ(meeting->at.y, c6 + 4 * row + 8);
    // The rest mark runs along the cell's bottom edge.
    int marks = 0;
    for (const qv::CanvasOp &op : pages.one.ops_of(qv::OpKind::line))
        if (op.pen.width == 6) {
            ++marks;
            // Five rows end at f.T + 4592. As in the horizontal layout, the 6 pixel pen is set in
            // by half its width.
            EXPECT_EQ(op.at.y, c6 + 5 * row - 3);
            EXPECT_EQ(op.to.y, op.at.y);
        }
    EXPECT_EQ(marks, 1);
}

TEST_F(LayoutTest, VerticalBetTextsInPartsOfSixOrNineBytes)
{
    add_field(2);
    QvpaperParam bets = {};
    std::memcpy(bets.race_code, kRace.c_str(), 12);
    bets.lines = 2;
    std::strcpy(bets.bet_types[0], "馬連");
    std::string pairs;
    // A pair with its blank takes 6 bytes and a trio 9. Eight pairs fill a line and so do five
    // trios, so the last bet of each text, with digits of its own, shows where the next line
    // begins.
    for (int i = 0; i < 8; ++i)
        pairs += "１-２ ";
    std::strcpy(bets.bets[0], (pairs + "９-８ ").c_str());
    std::strcpy(bets.bet_types[1], "３連複");
    std::string trios;
    for (int i = 0; i < 5; ++i)
        trios += "１-２-３ ";
    std::strcpy(bets.bets[1], (trios + "７-８-９ ").c_str());
    Pages pages(kRace, true, caps(2), {}, &bets);
    std::vector<qv::CanvasOp> ops = pages.one.ops_of(qv::OpKind::text);
    // Returns the number of operations when nothing is found, so the check of colon + 1 against
    // the size covers both a missing colon and one with nothing behind it.
    auto after = [&](const std::string &text, std::size_t from) {
        for (std::size_t i = from; i < ops.size(); ++i)
            if (ops[i].text == text)
                return i;
        return ops.size();
    };
    // Characters are 20 pixels a byte; lines 40 pixels apart.
    std::size_t colon = after("：", 0);
    ASSERT_LT(colon + 1, ops.size());
    const qv::Point first = ops[colon + 1].at;
    EXPECT_EQ(first.x, 8 * 20) << "after the 8 bytes of \"　馬連：\"";
    std::optional<qv::CanvasOp> ninth = text_op(pages.one, "９");
    ASSERT_TRUE(ninth);
    // The x is 160 pixels again, so a continued line starts under the first bet and not under the
    // bet type.
    EXPECT_EQ(ninth->at, (qv::Point{8 / 2 * 50 * 8 / 10, first.y + 40})) << "the ninth part starts a line";
    std::size_t second_colon = after("：", colon + 1);
    ASSERT_LT(second_colon + 1, ops.size());
    std::optional<qv::CanvasOp> sixth = text_op(pages.one, "７");
    ASSERT_TRUE(sixth);
    // The type ３連複 is one full-width character longer, 10 bytes with blank and colon, which moves
    // both its lines to x = 200.
    EXPECT_EQ(sixth->at, (qv::Point{10 / 2 * 50 * 8 / 10, ops[second_colon + 1].at.y + 40}))
        << "the sixth part of ３連複 starts a line";
}

// ---- Golden pages -----------------------------------------------------------------------------

TEST_F(LayoutTest, GoldenPagesOfASmallRace)
{
    add_field(3);
    // One run with many columns filled, so that changes to how they appear in a past-run cell show
    // up in the golden pages.
    add_run("052002111005", "1000001",
            {{"CYAKJUN", q(" 1")},
             {"TOKU7", q("ジャパンＣ")},
             {"JYOKEN1", q("    4")},
             {"GRADE", q("0")},
             {"TUKA1", "3"},
             {"TUKA2", "3"},
             {"TUKA3", "2"},
             {"TUKA4", "1"},
             {"PACE", q("1")},
             {"UZENH3", q("360")},
             {"UKOUH3", q("345")},
             {"BATAI", "480"},
             {"GATE", "5"},
             {"NINKI", "2"},
             {"ODDS", q("00045")}});
    // This run lies 70 days before the race, long enough for the rest mark to enter the golden
    // pages too.
    add_run("052002092901", "1000002", {{"CYAKJUN", q("12")}, {"CYAKFUK", q("36")}, {"TUKA4", "45"}});
    add_text(0, "052002111005", "1000001", "前走（優勝）　好位から抜け出した");
    std::string pairs(1071, '-');
    pairs.replace(0, 7, "0000123");
    add_odds(kRace, "00034000560012" + std::string(76, '-'), "00012" + std::string(175, '-'), pairs);
    QvpaperParam bets = {};
    std::memcpy(bets.race_code, kRace.c_str(), 12);
    bets.lines = 2;
    std::strcpy(bets.marks[0][0], "◎");
    std::strcpy(bets.marks[1][1], "○");
    std::strcpy(bets.labels[0], "理論Ａ");
    std::strcpy(bets.labels[1], "理論Ｂ");
    std::strcpy(bets.bet_types[0], "馬連");
    std::strcpy(bets.bet_types[1], "３連複");
    std::strcpy(bets.bets[0], "１-２ １-３ ");
    std::strcpy(bets.bets[1], "１-２-３ ");
    JobSettings color;
    color.color = true;
    // Both layouts are drawn from the same rows, bets and colour setting. Since the dumps record
    // whole pages, a deliberate change in drawing calls for new golden files.
    Pages horizontal(kRace, false, caps(1), color, &bets);
    expect_golden("horizontal_page1.txt", horizontal.one.dump());
    expect_golden("horizontal_page2.txt", horizontal.two.dump());
    Pages vertical(kRace, true, caps(2), color, &bets);
    expect_golden("vertical_page1.txt", vertical.one.dump());
    expect_golden("vertical_page2.txt", vertical.two.dump());
}

} // namespace
