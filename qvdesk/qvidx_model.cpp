// The index window's race and results, texts, header tables, print text
// and grid cells.
#include "qvdesk/qvidx_model.h"

#include "qvdesk/denma_cells.h"
#include "qvindex/qvindex.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv::desk::qvidx {

// Computes the index figures of a race's runners and turns them into window texts, grid cells and
// click actions. IndexRace::load reads the card and the past races and writes the first 68 bytes
// of a fixed-size result for each runner; calculate passes that buffer to CalcQVIndex, and
// read_result decodes it into the Runner that the cell functions read. The title, header and print
// functions take the card as present, so a successful load comes first. Another index needs just
// recalculate, since the past races and the heads are kept.
static_assert(kBlockSize == kQvIndexBlockSize && kResultSize == kQvIndexResultSize);

namespace {

using qv::format;
using rd = qv::base::rec::racedrec;

constexpr unsigned long kLightYellow = rgb(254, 254, 173);
constexpr int kFixed = 5;
// These add up to kResultSize: 80 + 5 * 76 = 460. Past race k begins at 80 + k * 76, so the last
// one fills bytes 384 to 459.
constexpr int kHeadSize = 80, kPastSize = 76;

// The result's head and tail.
namespace head {
// The head fills its 80 bytes without a gap. write_head sets the fields up to KINRYO, bytes 0 to
// 67; INDEX, RISE and COUNT follow from byte 68.
constexpr Field WAKU{"", 0, 4}, UMABAN{"", 4, 4}, HORSECODE{"", 8, 8}, HORSENAME{"", 16, 32}, JOCKEYCODE{"", 48, 6},
    JOCKEYNAME{"", 54, 10}, KINRYO{"", 64, 4}, INDEX{"", 68, 4}, RISE{"", 72, 4}, COUNT{"", 76, 4};
}
// A past-race block: eight texts, each ending before the next offset.
namespace past {
// Bytes 0 to 12 and 68 to 71 of a block are not read here.
constexpr Field DATE{"", 13, 10}, VENUE{"", 23, 5}, COURSE{"", 28, 7}, GOING{"", 35, 7}, PLACE_MARK{"", 42, 3},
    PLACE{"", 45, 3}, WEIGHT{"", 48, 6}, MARGIN{"", 54, 6}, INDEX{"", 60, 4}, SECOND{"", 64, 4}, RISE{"", 72, 4};
}

// A zero-terminated text of a field, read no further than the field's end.
std::string ztext(const char *base, Field f)
{
    const char *p = base + f.off;
    // strnlen stops at the field's width, so a text that fills its field without a zero is still
    // read correctly.
    return std::string(p, strnlen(p, static_cast<std::size_t>(f.width)));
}

// Writes a text into a zero-terminated field, cut at a character boundary.
void put_ztext(char *base, Field f, const std::string &text)
{
    // Clears the whole field first, so no bytes of a longer earlier text remain behind a shorter
    // one.
    std::memset(base + f.off, 0, static_cast<std::size_t>(f.width));
    cp932_copy(base + f.off, static_cast<std::size_t>(f.width), text);
}

HeaderCell label(int row, int col, std::string text) { return {row, col, col, std::move(text), true}; }
HeaderCell value(int row, int first, int last, std::string text)
{
    // An empty text becomes one space, so a value cell is never given an empty string.
    return {row, first, last, text.empty() ? " " : std::move(text), false};
}

std::string weight_text(int tenths)
{
    // Weights are held in tenths: 550 gives "55" and 575 gives "57.5".
    return tenths % 10 == 0 ? format("%d", tenths / 10) : format("%d.%d", tenths / 10, tenths % 10);
}

std::string runner_line(const IndexRace &r)
{
    const ZDenma &c = *r.card();
    // A user-made card is shown without its date text.
    if (r.user_card())
        return format("%s %s %d頭", c.conditions.c_str(), c.course.c_str(), r.runners());
    return format("%s %s %s %d頭", c.datetext.c_str(), c.conditions.c_str(), c.course.c_str(), r.runners());
}

// The runner cells of every grid: 枠 馬 馬名 騎手 斤量 (0 to 4).
void runner_cell(const IndexRace &r, const Runner &u, int col, ZbGridCellQuery &q)
{
    switch (col) {
    case 0: {
        // A special registration has no bracket: its number was written as 0, so the colours of
        // bracket 1 are borrowed and the text is left blank.
        const DenmaCell c = frame_cell(r.special() ? 1 : u.waku);
        q.SetCellData(r.special() ? "" : c.text, "", static_cast<std::uint32_t>(c.text_colour),
                      static_cast<std::uint32_t>(c.back_colour), 0, qv::dt::center, 1);
        return;
    }
    case 1: q.SetCellData(format("%d", u.umaban), "", kBlack, kWhite, 0, qv::dt::center, 0); return;
    // The second text of the name cells carries the horse or jockey code, which name_click reads
    // back to open the window.
    case 2: q.SetCellData(u.horsename, u.horsecode, kBlack, kWhite, 1, qv::dt::left, 0); return;
    case 3: q.SetCellData(u.jockeyname, u.jockeycode, kBlack, kWhite, 1, qv::dt::left, 0); return;
    default: q.SetCellData(weight_text(u.kinryo), "", kBlack, kWhite, 0, qv::dt::center, 0); return;
    }
}

void header_cell(const std::string &text, int col, ZbGridCellQuery &q)
{
    q.SetCellData(text, "", kBlack, kWhite, 0, qv::dt::center, col == 2 || col == 3 ? 1 : 0);
}

GridClick sort_of(int column, int mode)
{
    GridClick c;
    c.sort_column = column;
    c.sort_mode = mode;
    return c;
}

// A click on a data row: the horse name and the jockey open their windows.
GridClick name_click(const ZbGridClickInfo &info)
{
    GridClick c;
    // Only columns 2 and 3 of a data row lead anywhere, and an empty code opens nothing, as for a
    // runner with no jockey code.
    if (info.row_id == 0 || !info.text2 || !*info.text2 || (info.column != 2 && info.column != 3))
        return c;
    // These numbers must agree with follow() in the frame.
    c.link = info.column == 2 ? 1 : 3;
    c.code = info.text2;
    return c;
}

// The header-click sort of the five runner columns: 枠 sorts 馬.
GridClick runner_sort(int col)
{
    // Indexed by column 0 to 4, so callers test against kFixed first. Column 0 sorts by column 1
    // in mode 1; the three columns after the horse number use mode 0.
    static const int kModes[] = {1, 1, 0, 0, 0};
    return col == 0 ? sort_of(1, 1) : sort_of(col, kModes[col]);
}

void *default_lookup(const char *horse_code) { return get_uma2racei(horse_code); }

} // namespace

// ---- Results ------------------------------------------------------------------

Runner read_result(const char *result)
{
    Runner u;
    const ConstRecord h(result);
    u.waku = h.int32(head::WAKU);
    u.umaban = h.int32(head::UMABAN);
    u.kinryo = h.int32(head::KINRYO);
    u.horsecode = ztext(result, head::HORSECODE);
    u.horsename = ztext(result, head::HORSENAME);
    u.jockeycode = ztext(result, head::JOCKEYCODE);
    u.jockeyname = ztext(result, head::JOCKEYNAME);
    u.overall = h.int32(head::INDEX);
    u.rise = h.int32(head::RISE);
    // The count comes from the buffer and bounds the loop over the five-entry array, so it is
    // forced into 0 to 5.
    u.count = std::clamp(h.int32(head::COUNT), 0, kPastRaces);
    for (int k = 0; k < u.count; ++k) {
        const char *b = result + kHeadSize + k * kPastSize;
        const ConstRecord p(b);
        PastRace &r = u.past[k];
        r.date = ztext(b, past::DATE);
        r.venue = ztext(b, past::VENUE);
        r.course = ztext(b, past::COURSE);
        r.going = ztext(b, past::GOING);
        r.place_mark = ztext(b, past::PLACE_MARK);
        r.place = ztext(b, past::PLACE);
        r.weight = ztext(b, past::WEIGHT);
        r.margin = ztext(b, past::MARGIN);
        r.index = p.int32(past::INDEX);
        r.second = p.int32(past::SECOND);
        r.rise = p.int32(past::RISE);
    }
    return u;
}

void write_head(char *result, const ZRaceHorse &runner, bool special)
{
    const Record h(result);
    // Clears just the head. The tail from byte 68 on is left as it is.
    std::memset(result, 0, 68);
    h.put_int32(head::WAKU, special ? 0 : runner.waku);
    h.put_int32(head::UMABAN, runner.umaban);
    put_ztext(result, head::HORSECODE, runner.horsecode);
    put_ztext(result, head::HORSENAME, runner.horsename);
    put_ztext(result, head::JOCKEYCODE, runner.jockeycode);
    put_ztext(result, head::JOCKEYNAME, runner.jockeyshort);
    h.put_int32(head::KINRYO, runner.kinryo);
}

// Covers bytes 4 to 95 of the 96-byte block; a null block gives an empty name.
std::string index_name(const char *block) { return block ? ztext(block, Field{"", 4, kBlockSize - 4}) : std::string(); }

std::string summary(const PastRace &p)
{
    // A missing rise is held as INT32_MIN, which must not be printed as a number, so blanks take
    // its place. With an index of 105, a second figure of 98 and a rise of 7, the last line is
    // "105( 98)" followed by the 7 padded to eight places.
    const std::string rise = p.rise == kNoRise ? std::string(6, ' ') : format("%8d", p.rise);
    return p.date + p.venue + " " + p.place + p.place_mark + "\n" + p.course + p.going + " " + p.weight + " " +
           p.margin + "\n" + format("%3d(%3d)%s\n", p.index, p.second, rise.c_str());
}

unsigned long index_back(int index)
{
    // Tested from the top down, so each class needs only its lower limit: 130 is red, 129 is blue,
    // 99 is green, and 89 or a negative index stays white.
    if (index >= 130)
        return rgb(255, 204, 204);
    if (index >= 100)
        return rgb(204, 255, 255);
    return index >= 90 ? rgb(204, 255, 204) : kWhite;
}

unsigned long index_bar(int index)
{
    // The limits must stay equal to those of index_back, or a bar and a cell would show the same
    // index in different classes.
    if (index >= 130)
        return rgb(249, 40, 5);
    if (index >= 100)
        return rgb(23, 31, 238);
    return index >= 90 ? rgb(0, 166, 56) : rgb(255, 168, 31);
}

// ---- The race ---------------------------------------------------------------------

IndexRace::IndexRace(ZHorseDB &db, PastLookup lookup) : db_(db), lookup_(lookup ? lookup : default_lookup) {}

IndexRace::~IndexRace() = default;

// Gathers everything in locals and moves it into the members only after the last read has
// succeeded, so a false return leaves an earlier race untouched.
bool IndexRace::load(int kind, const std::string &race_code, const void *block)
{
    if (!block || kind < 0 || kind > 2)
        return false;
    // Special registrations are fetched by a different call from the other two kinds. An unknown
    // race code shows up as a block without records.
    qv::Block found(kind == 2 ? get_tok2code(race_code.c_str()) : get_denma2code(race_code.c_str()));
    qv::Records<const rd> headers(found);
    if (headers.size() == 0)
        return false;
    std::unique_ptr<ZDenma> card(new (std::nothrow)
                                     ZDenma(&db_, reinterpret_cast<const _tagRACEDREC *>(headers[0].data()), kind));
    found = qv::Block();
    // The card reports a failed read through an empty race code, so the pointer alone is not
    // enough.
    if (!card || card->racecode.empty())
        return false;
    const int n = card->gethorsecount();
    std::vector<qv::Block> past;
    std::vector<char> results;
    try {
        past.reserve(static_cast<std::size_t>(n));
        // One zeroed stretch of 460 bytes for each runner, so 16 runners take 7,360 bytes. Both
        // vectors get their memory here, so the loop below does not have to grow them.
        results.assign(static_cast<std::size_t>(n) * kResultSize, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        ZRaceHorse *h = card->horse(i);
        // A missing runner skips the lookup and leaves the block null, which ends the load below
        // before h is dereferenced.
        qv::Block runs(h ? lookup_(h->horsecode.c_str()) : nullptr);
        if (!runs)
            return false;
        // past_ and results_ share the runner's index i; calculate pairs them by it.
        past.push_back(std::move(runs));
        write_head(&results[static_cast<std::size_t>(i) * kResultSize], *h, kind == 2);
    }
    card_ = std::move(card);
    kind_ = kind;
    key_ = card_->racecode;
    past_ = std::move(past);
    results_ = std::move(results);
    // Must follow the moves: recalculate does nothing without card_, and calculate works on the
    // members.
    recalculate(block);
    return !key_.empty();
}

void IndexRace::recalculate(const void *block)
{
    // Without a block or a card the previous figures stay as they are.
    if (!block || !card_)
        return;
    // Takes exactly kBlockSize bytes, so the caller's block must be at least that long. It is kept
    // because the header, the print text and the next choice of an index read it.
    std::memcpy(block_.data(), block, kBlockSize);
    calculate();
}

// Returns the character code, not 0 or 1. A missing card or an empty course gives '0'.
int IndexRace::surface() const { return card_ && card_->course.compare(0, 2, "芝") == 0 ? '1' : '0'; }

void IndexRace::calculate()
{
    // Starts from nothing on each run, so repeated calls do not pile up runners. References from
    // runner() do not survive a recalculation.
    count_ = 0;
    runners_.clear();
    const int n = static_cast<int>(past_.size());
    for (int i = 0; i < n; ++i) {
        // Works on the runner's own part of results_, whose head still holds what load wrote.
        char *result = &results_[static_cast<std::size_t>(i) * kResultSize];
        CalcQVIndex(key_.c_str(), card_->racedate, card_->distance, surface(), block_.data(),
                    past_[static_cast<std::size_t>(i)].get(), result);
        runners_.push_back(read_result(result));
        // Kept in step with runners_, so runners() is the bound for runner(i).
        ++count_;
    }
}

// ---- Title, header and print text ---------------------------------------------------

std::string title(const IndexRace &r)
{
    const ZDenma &c = *r.card();
    // Without a race name the label stands alone, so the title does not end in a stray space.
    if (r.user_card())
        return c.racename;
    return c.racename.empty() ? c.heading : format("%s %s", c.heading.c_str(), c.racename.c_str());
}

std::vector<HeaderTable> header_tables(const IndexRace &r)
{
    const ZDenma &c = *r.card();
    // Seven columns shared by all the tables so that their edges line up; a value over columns 0
    // to 6 spans the full width.
    const std::vector<int> widths = {11, 8, 11, 8, 8, 11, 8};
    std::vector<HeaderTable> out;
    out.push_back({0, true, 1, widths, {value(0, 0, 6, index_name(r.block()))}});
    HeaderTable race{0, true, 2, widths, {}};
    if (r.user_card())
        race.cells = {value(0, 0, 6, c.racename), value(1, 0, 6, runner_line(r))};
    else
        race.cells = {value(0, 0, 1, c.kaisai), value(0, 2, 6, c.racename), value(1, 0, 6, runner_line(r))};
    out.push_back(std::move(race));
    // The pace, the estimated times and the record appear for an ordinary card only; the other
    // kinds get two tables.
    if (r.kind() == 0)
        out.push_back({0,
                       true,
                       1,
                       widths,
                       {label(0, 0, "ペース"), value(0, 1, 1, c.pace), label(0, 2, "推定タイム"),
                        value(0, 3, 3, "良 " + c.stimer), value(0, 4, 4, "重 " + c.stimeo), label(0, 5, "レコード"),
                        value(0, 6, 6, c.recordtime)}});
    return out;
}

std::vector<std::string> print_text(const IndexRace &r)
{
    const ZDenma &c = *r.card();
    std::vector<std::string> out = {"指数", " ", "  指数名：" + index_name(r.block())};
    // The race line has three forms: the name alone for a user card, the meeting with the name, or
    // the meeting alone when there is no name.
    if (r.user_card())
        out.push_back(c.racename);
    else if (!c.racename.empty())
        out.push_back(format("  %s %s", c.kaisai.c_str(), c.racename.c_str()));
    else
        out.push_back("  " + c.kaisai);
    out.push_back("  " + runner_line(r));
    if (r.kind() == 0)
        out.push_back(format("  ペース:%s  推定タイム: 良 %s 重 %s　レコード: %s", c.pace.c_str(), c.stimer.c_str(),
                             c.stimeo.c_str(), c.recordtime.c_str()));
    out.emplace_back();
    return out;
}

std::vector<std::string> tab_texts() { return {"詳細", "指数", "上昇度"}; }

std::string tab_print_line(int tab)
{
    const std::vector<std::string> t = tab_texts();
    // The clamp keeps the lookup in range: a tab of -1, meaning none, prints the first tab's name.
    return "  [" + t[static_cast<std::size_t>(std::clamp(tab, 0, 2))] + "]";
}

yosou::Places places_of(ZSeiseki *result, const IndexRace &r)
{
    // The other kinds get default places.
    return r.kind() == 0 ? yosou::places_of(result, false) : yosou::Places{};
}

// ---- The detail grid --------------------------------------------------------------

int detail_columns(const yosou::Places &p) { return 12 + (p.shown ? 1 : 0); }

// Has 13 entries to cover the optional last column; a column outside them gets width 0.
long detail_width(int col)
{
    static const long kWidths[] = {20, 20, 150, 70, 30, 110, 110, 110, 110, 110, 48, 150, 30};
    return col >= 0 && col < 13 ? kWidths[col] : 0;
}

void detail_cell(const IndexRace &r, const yosou::Places &p, int row_id, int col, ZbGridCellQuery &q)
{
    // Column 12 passes this test only when the places are shown.
    if (col < 0 || col >= detail_columns(p))
        return;
    if (row_id == 0) {
        static const char *const kHeaders[] = {"枠",   "馬",   "馬名", "騎手", "斤量",   "前走", "前々走",
                                               "３走", "４走", "５走", "総合", "グラフ", "着順"};
        header_cell(kHeaders[col], col, q);
        return;
    }
    // Row ids count from 1 below the heading, so row 1 is runner 0.
    const int i = row_id - 1;
    if (i < 0 || i >= r.runners())
        return;
    const Runner &u = r.runner(i);
    if (col < kFixed) {
        runner_cell(r, u, col, q);
        return;
    }
    if (col < 10) {
        // Columns 5 to 9 are past races 0 to 4, the latest first.
        const int k = col - kFixed;
        if (k >= u.count) {
            q.SetCellData("", "", kBlack, kWhite, 0, qv::dt::right, 0);
            return;
        }
        const PastRace &race = u.past[k];
        // A past race with a negative index is shown blank on white, though its number still goes
        // into the second text.
        const std::string text = race.index < 0 ? std::string() : summary(race);
        q.SetCellData(text, format("%d", race.index), kBlack, static_cast<std::uint32_t>(index_back(race.index)), 0,
                      qv::dt::left, 0);
        return;
    }
    if (col == 10) {
        q.SetCellData(u.overall < 0 ? "" : format("%d", u.overall), "", kBlack, kWhite, 0, qv::dt::right, 1);
        return;
    }
    if (col == 11) {
        const bool none = u.overall < 0;
        // The bar is half the overall index, capped at 100: 130 gives "#65", and 200 or 250 gives
        // "#100". The second text keeps the uncapped figure, so 200 and 250 remain distinct there.
        q.SetCellData(format("#%d", none ? 0 : std::min(u.overall, 200) / 2), none ? "0" : format("%d", u.overall),
                      static_cast<std::uint32_t>(index_bar(u.overall)), kWhite, 0, qv::dt::left, 0,
                      qv::grid::CellKind::Bar);
        return;
    }
    // The places are indexed by horse number, so a number outside 1 to kRunners must not reach the
    // arrays.
    const bool numbered = u.umaban >= 1 && u.umaban <= ZTheoryResult::kRunners;
    const int place = numbered ? p.place[u.umaban] : 0;
    // The second text is padded to two digits, so as text "02" comes before "10"; a runner without
    // a place gets "99" and comes after both.
    q.SetCellData(numbered ? p.text[u.umaban] : "", place > 0 ? format("%02d", place) : "99", kBlack, kLightYellow, 0,
                  qv::dt::right, 1);
}

GridClick detail_click(const yosou::Places &p, const ZbGridClickInfo &info)
{
    if (info.column < 0 || info.column >= detail_columns(p))
        return {};
    if (info.row_id != 0)
        return name_click(info);
    if (info.column < kFixed)
        return runner_sort(info.column);
    // Mode 3 goes to the past races, the bar and the places, the columns here whose cells carry a
    // separate second text. The overall index in column 10 has none and uses mode 1.
    return sort_of(info.column, info.column == 10 ? 1 : 3);
}

// ---- The index grids --------------------------------------------------------------

long index_width(int col)
{
    static const long kWidths[] = {20, 20, 150, 70, 30};
    if (col < 0 || col >= kIndexColumns)
        return 0;
    // The five past races and the overall figure share one width.
    return col < kFixed ? kWidths[col] : 48;
}

void index_cell(const IndexRace &r, int mode, int row_id, int col, ZbGridCellQuery &q)
{
    if (col < 0 || col >= kIndexColumns)
        return;
    if (row_id == 0) {
        static const char *const kHeaders[] = {"枠",     "馬",     "馬名",   "騎手",   "斤量", "前走",
                                               "前々走", "３走前", "４走前", "５走前", "総合"};
        header_cell(kHeaders[col], col, q);
        return;
    }
    const int i = row_id - 1;
    if (i < 0 || i >= r.runners())
        return;
    const Runner &u = r.runner(i);
    if (col < kFixed) {
        runner_cell(r, u, col, q);
        return;
    }
    std::string text;
    // The overall column comes last. A missing figure leaves the text empty in either mode:
    // negative for an index, kNoRise for a rise.
    if (col == 10) {
        if (mode == 0 && u.overall >= 0)
            text = format("%d", u.overall);
        else if (mode == 1 && u.rise != kNoRise)
            text = format("%d", u.rise);
    } else {
        // With three past races, mode 0 can fill columns 5, 6 and 7, but mode 1 only 5 and 6.
        const int k = col - kFixed;
        // A rise needs an older race: the oldest shown has none.
        if (mode == 0 && k < u.count && u.past[k].index >= 0)
            text = format("%d", u.past[k].index);
        else if (mode == 1 && k < u.count - 1 && u.past[k].rise != kNoRise)
            text = format("%d", u.past[k].rise);
    }
    q.SetCellData(text, "", kBlack, kWhite, 0, qv::dt::right, 0);
}

GridClick index_click(const ZbGridClickInfo &info)
{
    if (info.column < 0 || info.column >= kIndexColumns)
        return {};
    if (info.row_id != 0)
        return name_click(info);
    // The figure columns sort in mode 1, since their cells have no second text.
    return info.column < kFixed ? runner_sort(info.column) : sort_of(info.column, 1);
}

// The ids must match those that CQVIdxFrame handles, or an item would stay without effect.
std::vector<DenmaMenuItem> menu_items() { return {{32809, "成績(&R)"}, {32856, "再計算(&C)..."}}; }

} // namespace qv::desk::qvidx
