// The race-card grids' runner cells: weights, body-weight changes with their
// keys and colours, marks and their sort keys, frame colours, check colours
// and the odds cell of a card without odds.
#include "qvdesk/denma_cells.h"
#include "qvbase/records.h"
#include "qvutil/qvutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qv::desk::DenmaCell;

// One row of the table below. The cell is computed while the array is built, so the loop merely
// compares it, and name tells which row failed.
struct Expect {
    const char *name;
    DenmaCell cell;
    std::string text, second;
    unsigned long colour;
};

// Each cell carries a displayed text and a separate sort key. The change key is 100 plus the
// change, so losses sort below gains as text or number: -10 gives 90, 0 gives 100 and +12 gives
// 112.
TEST(DenmaCells, TextsKeysAndColours)
{
    // Weights come in tenths of a kilogram: 545 shows as 54.5, while 550 drops its zero and is
    // padded with two blanks to the same four characters. The colour of a change needs two digits,
    // so +9 stays black where +12 is red and -10 blue. A change of 999, or a body weight of 0,
    // shows a blank and takes the neutral key 100.
    const Expect cases[] = {
        {"a whole weight", qv::desk::weight_cell(550), "55  ", "550", qv::desk::kBlack},
        {"a half kilogram", qv::desk::weight_cell(545), "54.5", "545", qv::desk::kBlack},
        {"a change of +12", qv::desk::change_cell(480, 12), "+12", "112", qv::desk::kRed},
        {"a change of -10", qv::desk::change_cell(480, -10), "-10", "90", qv::desk::kBlue},
        {"a change of +9 stays black", qv::desk::change_cell(480, 9), "+ 9", "109", qv::desk::kBlack},
        {"no change", qv::desk::change_cell(480, 0), "  0", "100", qv::desk::kBlack},
        {"no change announced", qv::desk::change_cell(480, 999), " ", "100", qv::desk::kBlack},
        {"no body weight", qv::desk::change_cell(0, 4), " ", "100", qv::desk::kBlack},
        {"mark ◎", qv::desk::mark_cell(1), "◎", "01", qv::desk::kBlack},
        {"mark ×", qv::desk::mark_cell(5), "×", "05", qv::desk::kBlack},
        {"mark 消", qv::desk::mark_cell(10), "消", "10", qv::desk::kBlack},
        {"no mark sorts last", qv::desk::mark_cell(0), "", "99", qv::desk::kBlack},
        {"a card without odds", qv::desk::odds_cell(nullptr, 1), "", "7fffffff", qv::desk::kBlack},
        {"frame 3", qv::desk::frame_cell(3), "3", "", qv::desk::kWhite},
    };
    for (const Expect &c : cases) {
        EXPECT_EQ(c.cell.text, c.text) << c.name;
        EXPECT_EQ(c.cell.second, c.second) << c.name;
        EXPECT_EQ(c.cell.text_colour, c.colour) << c.name;
    }
}

// Frames 1 to 8 have their own pair of colours. The rows 0 and 9 lie just outside that range at
// either end and give black on black.
TEST(DenmaCells, FrameColours)
{
    struct Case {
        int frame;
        unsigned long text, back;
    } cases[] = {
        {1, qv::desk::kBlack, qv::desk::kWhite},
        {2, qv::desk::kWhite, qv::desk::kBlack},
        {3, qv::desk::kWhite, qv::desk::kRed},
        {4, qv::desk::kWhite, qv::desk::kBlue},
        {5, qv::desk::kBlack, qv::desk::rgb(255, 252, 49)},
        {6, qv::desk::kWhite, qv::desk::kGreen},
        {7, qv::desk::kWhite, qv::desk::rgb(252, 121, 20)},
        {8, qv::desk::kBlack, qv::desk::rgb(254, 214, 249)},
        {0, qv::desk::kBlack, qv::desk::kBlack},
        {9, qv::desk::kBlack, qv::desk::kBlack},
    };
    for (const Case &c : cases) {
        DenmaCell cell = qv::desk::frame_cell(c.frame);
        EXPECT_EQ(cell.text_colour, c.text) << c.frame;
        EXPECT_EQ(cell.back_colour, c.back) << c.frame;
    }
}

// The value 8 can be added to a check without changing its colours: 8 | 3 is 11, and with the 8
// taken off it is coloured as check 3.
TEST(DenmaCells, CheckColoursIgnoreTheMemoBit)
{
    struct Case {
        int check;
        unsigned long text, back;
    } cases[] = {
        {0, qv::desk::kBlack, qv::desk::kWhite},
        {1, qv::desk::kBlack, qv::desk::rgb(255, 211, 211)},
        {4, qv::desk::kBlack, qv::desk::rgb(255, 128, 128)},
        {5, qv::desk::rgb(128, 128, 128), qv::desk::kWhite},
        {7, qv::desk::kBlack, qv::desk::rgb(200, 200, 200)},
        {8 | 3, qv::desk::kBlack, qv::desk::rgb(255, 128, 128)},
    };
    for (const Case &c : cases) {
        // Both start at 1, so that a colour check_colours failed to write is not mistaken for a
        // zero it had set.
        unsigned long text = 1, back = 1;
        qv::desk::check_colours(c.check, text, back);
        EXPECT_EQ(text, c.text) << c.check;
        EXPECT_EQ(back, c.back) << c.check;
    }
}

using rh = qv::base::rec::racerhrec;

// The fields of one past run as they stand in the record, blanks included. In code, 052002120111
// reads as place 05, date 20021201 and race 11.
struct Run {
    const char *code; // place, date, race
    const char *place, *tosu, *hirsyo, *shibada, *kyori;
};

// Lays the runs end to end, kSize bytes apiece, in the order given. The caller must keep the
// returned block alive while last5_cells reads through its pointer.
qv::Block runs_block(const std::vector<Run> &runs)
{
    qv::Block b = qv::Block::alloc(rh::kSize, static_cast<int>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Blanks first, so that the fields not assigned below read as empty whatever alloc left
        // there.
        std::memset(b.data() + i * rh::kSize, ' ', rh::kSize);
        // The record is a view of the block's own bytes, so the assignments need no copying back.
        qv::Record r(b.data() + i * rh::kSize);
        r.assign(rh::RACECD, runs[i].code);
        r.assign(rh::CYAKJUN, runs[i].place);
        r.assign(rh::TOSU, runs[i].tosu);
        r.assign(rh::HIRSYO, runs[i].hirsyo);
        r.assign(rh::SHIBADA, runs[i].shibada);
        r.assign(rh::KYORI, runs[i].kyori);
    }
    return b;
}

// The runs are given newest first, and mode 7 depends on that order, because it measures the gap
// from a run to the next entry in the block.
TEST(DenmaCells, LastFiveRuns)
{
    // For mode 7, 1 December is 14 days after 17 November, which gives two weeks. 17 November is 7
    // days after the 10th, which gives 連闘, and the last entry has no earlier run, hence 初出. In
    // mode 1 the second run has both hirsyo and shibada set and still shows 障, so hirsyo is
    // decided first.
    const qv::Block block = runs_block({{"052002120111", " 1", "16", "0", "1", "1600"},
                                        {"052002111711", " 3", "12", "1", "1", "3000"},
                                        {"052002111011", "12", "18", "0", "0", "1200"}});
    struct Case {
        int mode;
        std::vector<std::string> texts;
    } cases[] = {
        {7, {" 1／２週*", " 3／連闘", "12／初出"}},
        {0, {" 1／16", " 3／12", "12／18"}},
        {1, {" 1／芝1600", " 3／障3000", "12／ダ1200"}},
    };
    for (const Case &c : cases) {
        std::vector<qv::desk::DenmaCell> cells = qv::desk::last5_cells(block.get(), 3, c.mode, 20021208);
        std::vector<std::string> texts;
        for (const auto &cell : cells)
            texts.push_back(cell.text);
        EXPECT_EQ(texts, c.texts) << c.mode;
    }
    // The colour follows the finishing place: first is red, third green and twelfth black.
    std::vector<qv::desk::DenmaCell> cells = qv::desk::last5_cells(block.get(), 3, 0, 20021208);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text_colour, qv::desk::kRed);
    EXPECT_EQ(cells[1].text_colour, qv::desk::kGreen);
    EXPECT_EQ(cells[2].text_colour, qv::desk::kBlack);
    EXPECT_EQ(cells[0].align, 0);
    // The block is valid here and the count alone is negative; the next line has a good count and
    // no block. Either gives an empty list.
    EXPECT_TRUE(qv::desk::last5_cells(block.get(), -1, 0, 20021208).empty()) << "a failed lookup";
    EXPECT_TRUE(qv::desk::last5_cells(nullptr, 3, 0, 20021208).empty());
}

} // namespace
