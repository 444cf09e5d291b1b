// The index window's rules without widgets, over the 18-runner fixture race
// with past races given per horse: the load and its refusals, a special
// registration without brackets, pace line or places, a runner with two
// past races (two summaries, two indexes, one rise), the bar of an index
// over 200, the index classes, the header tables and print text, the
// clicks, the recalculation, and the texts of a result read only within
// their fields.
#include "qvdesk/qvidx_model.h"

#include "qvdesk/tests/race_fixture.h"
#include "qvindex/definitions.h"
#include "qvindex/tests/index_fixture.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "ZbGrid/grid_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace qv::desk;
using namespace qv::desk::qvidx;
using index_fixture::PastRun;

// Past races by horse code; a horse listed in g_failing gets none (the
// lookup fails), any other horse an empty history.
std::map<std::string, std::vector<PastRun>> g_past;
std::string g_failing;

// Null and an empty history mean different things: null makes load refuse the whole race, while an
// empty history gives a runner with a count of 0. The history is released to the caller, and
// nothing here keeps or frees it.
void *lookup(const char *horse)
{
    if (g_failing == horse)
        return nullptr;
    auto it = g_past.find(horse);
    return index_fixture::history(it == g_past.end() ? std::vector<PastRun>{} : it->second).release();
}

// Runner 1: two races at 1600 m, the last 0.5 s inside its base time.
const PastRun kLast = {"062002112411", 20021124, "1", "1345", "1350", "1360", "1", 1600, 550, " 3", "003"};
// The older race is a full second outside its base time, 1360 against 1350. Its place, 10, is the
// figure the second summary must show in brackets.
const PastRun kBefore = {"052002110311", 20021103, "1", "1360", "1350", "1360", "3", 1600, 560, "10", "012"};
// Runner 2: 24 tenths inside its base time: 100 + 24 x 10 x 100 / 1600 = 250.
const PastRun kFast = {"052002111011", 20021110, "1", "1345", "1585", "1585", "1", 1600, 550, " 1", "000"};

// Serialises one of the built-in index definitions into the raw block that load and recalculate
// take. The number is used directly as an index, so it must be within the built-in list.
std::vector<char> block_of(int which)
{
    // The vector starts zero-filled, so bytes that to_block leaves alone are zero and not random.
    std::vector<char> b(kBlockSize);
    qv::index::to_block(qv::index::builtin_definitions()[static_cast<std::size_t>(which)], b.data());
    return b;
}

// Runs the index model over the fixture race with a past-race lookup that reads the globals above.
// Only horses 1 and 2 have a history, so the third runner stands for one without any.
class IndexModel : public qv::test::RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        // The globals outlive a test, so both are set again each time. Otherwise a failing horse
        // named in one test would make load fail in the next.
        g_past = {{"0000001", {kLast, kBefore}}, {"0000002", {kFast}}};
        g_failing.clear();
    }

    // Asks for one cell as a grid would. Row ids start at 1 while runner() counts from 0, so row 1
    // is runner(0). A negative grid asks the detail grid; 0 is the index grid and 1 the rise grid.
    ZbGridCellQuery cell(const IndexRace &r, int row_id, int col, int grid = -1)
    {
        ZbGridCellQuery q;
        q.row_id = row_id;
        q.column = col;
        if (grid < 0)
            detail_cell(r, places, row_id, col, q);
        else
            index_cell(r, grid, row_id, col, q);
        return q;
    }

    // Stays at its default, without a place column, unless a test assigns it. cell() passes it to
    // the detail grid on each call.
    yosou::Places places;
};

TEST_F(IndexModel, EveryRunnerGetsItsHeadAndItsIndex)
{
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, block.data()));
    EXPECT_EQ(r.key(), qv::test::kRaceCode);
    ASSERT_EQ(r.runners(), qv::test::kRunners);
    EXPECT_EQ(r.surface(), '1');
    EXPECT_EQ(title(r), r.card()->heading + " " + r.card()->racename);
    // The heads must follow the card's own order, because the other tests address runners by
    // position.
    for (int i = 0; i < r.runners(); ++i) {
        const Runner &u = r.runner(i);
        const ZRaceHorse &h = *r.card()->horse(i);
        EXPECT_EQ(u.umaban, h.umaban);
        EXPECT_EQ(u.waku, h.waku);
        EXPECT_EQ(u.horsecode, h.horsecode);
        EXPECT_EQ(u.horsename, h.horsename);
        EXPECT_EQ(u.jockeycode, h.jockeycode);
        EXPECT_EQ(u.kinryo, 570);
    }
    // No past races: no index, an empty bar sorted as 0.
    const Runner &none = r.runner(2);
    EXPECT_EQ(none.count, 0);
    // A negative overall is the mark for no index. The number cell then stays empty, while the bar
    // still needs a value to draw and to sort by.
    EXPECT_LT(none.overall, 0);
    EXPECT_EQ(cell(r, 3, 10).text, "");
    const ZbGridCellQuery bar = cell(r, 3, 11);
    EXPECT_EQ(bar.kind, qv::grid::CellKind::Bar);
    EXPECT_EQ(bar.text, "#0");
    EXPECT_EQ(bar.text2, "0");
}

TEST_F(IndexModel, TwoPastRacesShowTwoSummariesTwoIndexesAndOneRise)
{
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, block.data()));
    const Runner &u = r.runner(0);
    ASSERT_EQ(u.count, 2);
    // Both indexes must be real, not the negative mark, or the rise computed from them below would
    // mean nothing.
    ASSERT_GE(u.past[0].index, 0);
    ASSERT_GE(u.past[1].index, 0);

    // The detail grid: two summaries of three lines, then empty cells.
    const ZbGridCellQuery last = cell(r, 1, 5);
    // The text is Shift-JIS bytes. The digits of 1600 are written as escapes too, because a plain
    // 1 after \xc5 would be read as part of that escape. The stored weight 550 shows as 55 and the
    // margin 003 as 0.3.
    EXPECT_EQ(last.text, "02.11.24\x95\x9f\x93\x87  3\x92\x85\n"       // 02.11.24福島  3着
                         "\x8e\xc5\x31\x36\x30\x30(\x97\xc7) 55 0.3\n" // 芝1600(良) 55 0.3
                             + qv::format("%3d(%3d)%8d\n", u.past[0].index, 3, u.past[0].rise));
    EXPECT_EQ(last.text2, qv::format("%d", u.past[0].index));
    EXPECT_EQ(last.back_color, index_back(u.past[0].index));
    const ZbGridCellQuery before = cell(r, 1, 6);
    EXPECT_EQ(std::count(before.text.begin(), before.text.end(), '\n'), 3);
    // The search starts one character before the final line break, so it finds the break that ends
    // the second line, and the substring is the whole third line.
    EXPECT_EQ(before.text.substr(before.text.rfind('\n', before.text.size() - 2) + 1),
              qv::format("%3d(%3d)      \n", u.past[1].index, 10))
        << "the oldest race has no rise";
    // Columns beyond the runner's count have no text but keep their right alignment, so they are
    // still formatted cells.
    for (int col = 7; col <= 9; ++col) {
        const ZbGridCellQuery beyond = cell(r, 1, col);
        EXPECT_EQ(beyond.text, "") << col;
        EXPECT_EQ(beyond.format & qv::dt::align_mask, qv::dt::right) << col;
    }
    EXPECT_EQ(cell(r, 1, 10).text, qv::format("%d", u.overall));

    // 指数: two indexes; 上昇度: one rise, and the overall rise.
    EXPECT_EQ(cell(r, 1, 5, 0).text, qv::format("%d", u.past[0].index));
    EXPECT_EQ(cell(r, 1, 6, 0).text, qv::format("%d", u.past[1].index));
    EXPECT_EQ(cell(r, 1, 7, 0).text, "");
    // A rise is the newer index minus the older one. It therefore needs two races, and the oldest
    // race never has one.
    EXPECT_EQ(cell(r, 1, 5, 1).text, qv::format("%d", u.past[0].index - u.past[1].index));
    EXPECT_EQ(cell(r, 1, 6, 1).text, "");
    EXPECT_EQ(cell(r, 1, 10, 1).text, qv::format("%d", u.rise));
    // A runner with one race has no rise at all.
    EXPECT_EQ(cell(r, 2, 5, 1).text, "");
    EXPECT_EQ(cell(r, 2, 10, 1).text, "");
}

TEST_F(IndexModel, AnIndexOfTwoHundredOrMoreFillsTheBar)
{
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, block.data()));
    // The time 1:34.5 is 24.0 seconds, or 240 tenths, inside the base time 1:58.5, and 100 + 240 x
    // 10 x 100 / 1600 = 250.
    ASSERT_EQ(r.runner(1).overall, 250);
    const ZbGridCellQuery bar = cell(r, 2, 11);
    // The bar is half the index with the index held at 200: min(250, 200) / 2 = 100. The second
    // text keeps the full 250, so runners above the limit can still be told apart.
    EXPECT_EQ(bar.text, "#100");
    EXPECT_EQ(bar.text2, "250");
    EXPECT_EQ(bar.text_color, index_bar(250));
    const ZbGridCellQuery overall = cell(r, 2, 10);
    EXPECT_EQ(overall.text, "250");
    // Only the low byte of bold is compared, so whatever the higher bits hold does not matter
    // here.
    EXPECT_EQ(overall.bold & 0xFF, 1);
    // The runner with two races: half its index.
    EXPECT_EQ(cell(r, 1, 11).text, qv::format("#%d", std::min(r.runner(0).overall, 200) / 2));
}

TEST_F(IndexModel, IndexClassesColourThePastRacesAndTheBar)
{
    // The cases stand on both sides of each limit: 130 and above, 100 to 129, 90 to 99, and below
    // 90. The mark for no index, -1, falls in the lowest class and gets a white background.
    const struct {
        int index;
        unsigned long back, bar;
    } cases[] = {
        {250, rgb(255, 204, 204), rgb(249, 40, 5)},  {130, rgb(255, 204, 204), rgb(249, 40, 5)},
        {129, rgb(204, 255, 255), rgb(23, 31, 238)}, {100, rgb(204, 255, 255), rgb(23, 31, 238)},
        {99, rgb(204, 255, 204), rgb(0, 166, 56)},   {90, rgb(204, 255, 204), rgb(0, 166, 56)},
        {89, rgb(255, 255, 255), rgb(255, 168, 31)}, {-1, rgb(255, 255, 255), rgb(255, 168, 31)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(index_back(c.index), c.back) << c.index;
        EXPECT_EQ(index_bar(c.index), c.bar) << c.index;
    }
}

TEST_F(IndexModel, LoadsThatOpenNothing)
{
    const std::vector<char> block = block_of(0);
    {
        // One runner whose lookup returns null is enough to refuse the race, and card() stays
        // null, so no half-loaded race can be seen.
        g_failing = "0000005";
        IndexRace r(db, lookup);
        EXPECT_FALSE(r.load(0, qv::test::kRaceCode, block.data())) << "a runner's past races cannot be read";
        EXPECT_EQ(r.card(), nullptr);
        // Cleared so that the cases below fail for their own reasons and not because of this
        // horse.
        g_failing.clear();
    }
    const struct {
        int kind;
        std::string code;
    } cases[] = {
        {0, "052002120801"},      // no such card
        {2, qv::test::kRaceCode}, // no such special registration
        {3, qv::test::kRaceCode},
    };
    for (const auto &c : cases) {
        IndexRace r(db, lookup);
        EXPECT_FALSE(r.load(c.kind, c.code, block.data())) << c.kind << " " << c.code;
    }
    IndexRace r(db, lookup);
    // The race itself exists and loads in other tests, so the null block alone causes this
    // refusal.
    EXPECT_FALSE(r.load(0, qv::test::kRaceCode, nullptr));
}

TEST_F(IndexModel, ACardWithoutRunnersHasTheHeaderAndEmptyGrids)
{
    const std::string code = "052002120812";
    // Only the race row is inserted, with no horse rows. The race number 12 repeats the last two
    // digits of the code.
    qv::test::insert_row("QVDEN1", qv::test::with(qv::test::sample_race(code),
                                                  {{"RACE", qv::test::lit("12")}, {"IPNTOK", qv::test::lit("0")}}));
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    // A card with no runners is a valid load, unlike a card that does not exist. The header can be
    // built from it, and a grid asking for row 1 gets an empty cell.
    ASSERT_TRUE(r.load(0, code, block.data()));
    EXPECT_EQ(r.runners(), 0);
    EXPECT_EQ(header_tables(r).size(), 3u);
    EXPECT_EQ(cell(r, 1, 2).text, "") << "no row past the runners";
}

// A special-registration race: no brackets, no pace line, no place column.
TEST_F(IndexModel, ASpecialRegistrationRace)
{
    using qv::test::lit;
    const std::string code = "052002122211";
    // The day column is set to 22 to agree with the date inside the code, 20021222.
    qv::test::insert_row("QVTOK1", qv::test::with(qv::test::sample_race(code), {{"TOSU", "2"}, {"HI", "22"}}));
    // The horse codes are those of the first two fixture horses, so the lookup finds their past
    // races: two for the first nominee. The frame number is 0, as no bracket is drawn yet.
    for (int h = 1; h <= 2; ++h)
        qv::test::insert_row("QVTOK2", {{"RACECD", lit(code)},
                                        {"UMACD", lit(qv::format("000000%d", h))},
                                        {"WAKBAN", "0"},
                                        {"UMABAN", std::to_string(h)},
                                        {"KBAMEI", lit("登録馬")}});
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    // Kind 2 reads the registration rows; kind 0 reads the ordinary card. The same code under the
    // wrong kind is refused, as the load test shows.
    ASSERT_TRUE(r.load(2, code, block.data()));
    EXPECT_TRUE(r.special());
    ASSERT_EQ(r.runners(), 2);
    EXPECT_EQ(r.runner(0).count, 2) << "the nominated horse's past races";
    const ZbGridCellQuery frame = cell(r, 1, 0);
    EXPECT_EQ(frame.text, "");
    // Without a bracket the cell falls back to black on white instead of a bracket colour.
    EXPECT_EQ(frame.back_color, rgb(255, 255, 255));
    EXPECT_EQ(frame.text_color, rgb(0, 0, 0));
    EXPECT_EQ(header_tables(r).size(), 2u) << "no pace line";
    // An ordinary card prints seven lines; here the pace line is left out, which leaves six.
    EXPECT_EQ(print_text(r).size(), 6u);
    ZSeiseki result(&db, code.c_str());
    // A result object is given, so it is the special registration itself that turns the place
    // column off.
    EXPECT_FALSE(places_of(&result, r).shown);
}

TEST_F(IndexModel, HeaderTablesAndPrintText)
{
    IndexRace r(db, lookup);
    // The second definition is used, so a name that was fixed to the first one would show up as a
    // mismatch.
    const std::vector<char> block = block_of(1);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, block.data()));
    const ZDenma &c = *r.card();
    const std::string name = qv::index::builtin_definitions()[1].name;
    EXPECT_EQ(index_name(r.block()), name);

    const std::vector<HeaderTable> t = header_tables(r);
    ASSERT_EQ(t.size(), 3u);
    // The three tables share one set of seven widths, so their columns line up under each other.
    for (const HeaderTable &table : t)
        EXPECT_EQ(table.widths, (std::vector<int>{11, 8, 11, 8, 8, 11, 8}));
    EXPECT_EQ(t[0].cells[0].text, name);
    EXPECT_EQ(t[1].cells[0].text, c.kaisai);
    EXPECT_EQ(t[1].cells[1].text, c.racename);
    // The last part is the number of runners, 18, followed by the counter for horses.
    EXPECT_EQ(t[1].cells[2].text,
              qv::format("%s %s %s %d\x93\xaa", c.datetext.c_str(), c.conditions.c_str(), c.course.c_str(), 18));
    ASSERT_EQ(t[2].cells.size(), 7u);
    EXPECT_EQ(t[2].cells[0].text, "\x83\x79\x81\x5b\x83\x58"); // ペース
    EXPECT_TRUE(t[2].cells[0].label);
    EXPECT_EQ(t[2].cells[3].text, "\x97\xc7 " + c.stimer);
    EXPECT_EQ(t[2].cells[6].text, c.recordtime);

    const std::vector<std::string> lines = print_text(r);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\x8e\x77\x90\x94"); // 指数
    EXPECT_EQ(lines[2], "  \x8e\x77\x90\x94\x96\xbc\x81\x46" + name);
    EXPECT_EQ(lines[3], "  " + c.kaisai + " " + c.racename);
    // Nine bytes are two spaces, three two-byte characters and the colon: 2 + 6 + 1.
    EXPECT_EQ(lines[5].substr(0, 9), "  \x83\x79\x81\x5b\x83\x58:");
    EXPECT_EQ(lines.back(), "");
    // Tab numbers run one ahead of the grid numbers of index_cell: the rise is tab 2 here but grid
    // 1 there.
    EXPECT_EQ(qvidx::tab_print_line(2), "  [\x8f\xe3\x8f\xb8\x93\x78]"); // [上昇度]
    EXPECT_EQ(tab_texts().size(), 3u);
}

TEST_F(IndexModel, ThePlaceColumnOfAnOrdinaryCard)
{
    IndexRace r(db, lookup);
    const std::vector<char> block = block_of(0);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, block.data()));
    ZSeiseki result(&db, qv::test::kRaceCode);
    // Assigned to the fixture's member, not a local, because cell() hands that member to the
    // detail grid.
    places = places_of(&result, r);
    ASSERT_TRUE(places.shown);
    // The place column is added at the end, as column 12, which makes thirteen columns counted
    // from 0.
    EXPECT_EQ(detail_columns(places), 13);
    for (int row = 1; row <= r.runners(); ++row) {
        const ZbGridCellQuery c = cell(r, row, 12);
        // The second text is padded to two digits, so comparing it as text gives the order of the
        // numbers: 02 comes before 10.
        EXPECT_EQ(c.text2, qv::format("%02d", r.runner(row - 1).umaban)) << row; // the fixture's places
        EXPECT_EQ(c.back_color, rgb(254, 254, 173));
    }
    // A null result is accepted and simply means no place column.
    EXPECT_FALSE(places_of(nullptr, r).shown);
}

TEST_F(IndexModel, ClicksSortOrOpen)
{
    const yosou::Places none;
    // Row 0 is the header, where a click sorts; in a runner's row it opens a link or does nothing.
    // Column 0 sorts by column 1 instead. Column 12 gives -1 because no place column is shown, so
    // there is nothing to sort.
    const struct {
        int column, row;
        const char *code;
        int sort_column, sort_mode, link;
    } cases[] = {
        {0, 0, "", 1, 1, 0},      {1, 0, "", 1, 1, 0},    {2, 0, "", 2, 0, 0},          {5, 0, "", 5, 3, 0},
        {10, 0, "", 10, 1, 0},    {11, 0, "", 11, 3, 0},  {2, 1, "0000001", -1, -1, 1}, {3, 1, "00001", -1, -1, 3},
        {5, 1, "120", -1, -1, 0}, {12, 0, "", -1, -1, 0},
    };
    for (const auto &c : cases) {
        ZbGridClickInfo info;
        info.column = c.column;
        info.row_id = c.row;
        info.text2 = c.code;
        const GridClick k = detail_click(none, info);
        EXPECT_EQ(k.sort_column, c.sort_column) << c.column << "," << c.row;
        EXPECT_EQ(k.sort_mode, c.sort_mode) << c.column << "," << c.row;
        EXPECT_EQ(k.link, c.link) << c.column << "," << c.row;
    }
    ZbGridClickInfo info;
    info.column = 7;
    // The past-race columns sort in mode 1 here, whereas column 5 of the detail grid uses mode 3.
    EXPECT_EQ(index_click(info).sort_mode, 1);
    info.column = 0;
    EXPECT_EQ(index_click(info).sort_column, 1);
}

TEST_F(IndexModel, ARecalculationRewritesTheResultsInPlace)
{
    IndexRace r(db, lookup);
    const std::vector<char> first = block_of(0);
    ASSERT_TRUE(r.load(0, qv::test::kRaceCode, first.data()));
    // The address is kept to show that recalculating writes into the same memory, so a pointer
    // taken from result() before the call still points at the runner's result after it.
    const char *before = r.result(0);
    const std::vector<char> other = block_of(2);
    r.recalculate(other.data());
    EXPECT_EQ(r.result(0), before) << "the same results, rewritten";
    // The new block replaces the old one in the race as well, so the header's name changes with
    // the indexes.
    EXPECT_EQ(index_name(r.block()), qv::index::builtin_definitions()[2].name);
    EXPECT_EQ(r.runners(), qv::test::kRunners);
    EXPECT_EQ(r.runner(0).count, 2);
    EXPECT_EQ(r.runner(0).horsecode, "0000001") << "the head stays";
}

// Texts that fill their fields without a terminator are read up to the
// next field, never into it.
TEST(IndexResult, TextsAreReadOnlyWithinTheirFields)
{
    // The buffer holds no zero byte, so a reader that looked for a terminator would run on into
    // the next field and return too long a text.
    std::vector<char> result(kResultSize, 'A');
    qv::Record h(result.data());
    // The four bytes at 76 are the number of past races. It is set to 1 before reading so that
    // past[0] is filled from the buffer.
    h.put_int32(qv::Field{"", 76, 4}, 1);
    const Runner u = read_result(result.data());
    EXPECT_EQ(u.horsecode.size(), 8u);
    EXPECT_EQ(u.horsename.size(), 32u);
    EXPECT_EQ(u.jockeycode.size(), 6u);
    EXPECT_EQ(u.jockeyname.size(), 10u);
    const PastRace &p = u.past[0];
    const std::size_t sizes[] = {p.date.size(),       p.venue.size(), p.course.size(), p.going.size(),
                                 p.place_mark.size(), p.place.size(), p.weight.size(), p.margin.size()};
    // These are the full field widths in bytes, listed in the same order as the sizes above.
    const std::size_t widths[] = {10, 5, 7, 7, 3, 3, 6, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sizes[i], widths[i]) << i;
    // A count out of range reads as none or five.
    h.put_int32(qv::Field{"", 76, 4}, 99);
    // The count is held between 0 and 5, the number of past races a result has room for, so a
    // wrong number cannot lead the reader outside the array.
    EXPECT_EQ(read_result(result.data()).count, 5);
    h.put_int32(qv::Field{"", 76, 4}, -3);
    EXPECT_EQ(read_result(result.data()).count, 0);
    // The index name at byte 4: within the block.
    std::vector<char> block(kBlockSize, 'B');
    // The name takes 92 bytes from byte 4, so reading ends at byte 96 even when no terminator is
    // found.
    EXPECT_EQ(index_name(block.data()).size(), 92u);
}

TEST(IndexResult, TheHeadCutsLongNamesAtACharacterBoundary)
{
    // The horse is filled by hand, so it needs no database.
    ZRaceHorse h(nullptr);
    h.horsecode = "0000001";
    h.horsename = std::string(20, '\0');
    for (int i = 0; i < 10; ++i)
        h.horsename.replace(static_cast<std::size_t>(i) * 2, 2, "\x83\x41"); // ア x 10, 20 bytes
    h.horsename += h.horsename;                                              // 40 bytes
    h.jockeyshort = "\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41";              // 10 bytes
    h.umaban = 7;
    h.waku = 4;
    h.kinryo = 575;
    // The X fill makes it visible which bytes write_head touches and which it leaves.
    std::vector<char> result(kResultSize, 'X');
    write_head(result.data(), h, false);
    const Runner u = read_result(result.data());
    // The name field has 32 bytes, 31 of them before the terminator. The 31st would be half of a
    // two-byte character, so the cut falls at 30.
    EXPECT_EQ(u.horsename, h.horsename.substr(0, 30));
    // The same rule in a field of 10 bytes: 9 are usable, and the last whole character ends at 8.
    EXPECT_EQ(u.jockeyname, h.jockeyshort.substr(0, 8));
    EXPECT_EQ(u.umaban, 7);
    EXPECT_EQ(u.waku, 4);
    EXPECT_EQ(u.kinryo, 575);
    EXPECT_EQ(result[68], 'X') << "the library's part is not the head's";
    // The horse still has bracket 4, so the 0 read back comes from the special flag and not from
    // the horse.
    write_head(result.data(), h, true);
    EXPECT_EQ(read_result(result.data()).waku, 0) << "a special registration has no bracket";
}

} // namespace
