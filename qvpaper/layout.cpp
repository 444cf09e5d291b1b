// What both newspaper layouts share: the bet record as the pages read it, the
// odds cells of the matrices, the job's settings and page counter, and the
// layout interface the print job drives (geometry per race, page one in three
// steps, page two, the error page).
#include "qvpaper/layout.h"

#include "qvpaper/race_texts.h"

#include <algorithm>
#include <cstring>

namespace qv::paper {

namespace {

using od = rec::oddsrec;

// A NUL-terminated text within a field of size bytes, cut at a character.
std::string field_text_z(const char *field, std::size_t size)
{
    // The field may fill its bytes without a NUL, so the search stops at size. The cut then falls
    // back to a whole character, so a two-byte one is not split.
    std::string_view text(field, strnlen(field, size));
    return std::string(text.substr(0, cp932_prefix(text, text.size())));
}

} // namespace

// ---- Bets ----------------------------------------------------------------------------

int Bets::lines() const { return p_ ? std::min<int>(p_->lines, 5) : 0; }

// Takes a row counted from 1 and a line counted from 0. No bet record, a position out of range and
// a blank mark all give an empty string, so callers need one test only.
std::string Bets::mark(int row, int line) const
{
    if (!p_ || row < 1 || row > kMaxRows || line < 0 || line >= lines())
        return {};
    const char *m = p_->marks[row - 1][line];
    std::string text = field_text_z(m, 2);
    // A blank mark comes in two forms, two single-byte spaces or one full-width space, both
    // filling the two bytes.
    if (text == "  " || text == "　")
        return {};
    return text;
}

std::string Bets::label(int line) const
{
    // The limit is the five slots of the record, not lines(), so a label can be read for a line
    // beyond the count in use. The last byte of the field is left out of the text.
    return p_ && line >= 0 && line < 5 ? field_text_z(p_->labels[line], sizeof p_->labels[line] - 1) : "";
}

std::string Bets::bet_type(int line) const
{
    return p_ && line >= 0 && line < 5 ? field_text_z(p_->bet_types[line], sizeof p_->bet_types[line] - 1) : "";
}

std::string Bets::text(int line) const
{
    return p_ && line >= 0 && line < 5 ? field_text_z(p_->bets[line], sizeof p_->bets[line] - 1) : "";
}

// ---- Odds cells -------------------------------------------------------------------------

std::string_view pair_cell(ConstRecord odds, int i, int j)
{
    // The result is a view and owns nothing, so the odds data must outlive its use.
    return odds.inner<od::pairtext>(od::PAIRS, pair_index(i, j)).bytes(od::pairtext::TEXT);
}

std::string_view bracket_cell(ConstRecord odds, int a, int b)
{
    return odds.inner<od::shorttext>(od::WAKU, bracket_pair_index(a, b)).bytes(od::shorttext::TEXT);
}

namespace {

// A cell of width digits: a mark, no odds, scratched, or a number in tenths
// printed by fmt, in face 1 below face_below and coloured in colour mode.
OddsCell odds_cell(std::string_view cell, bool color, const char *mark, const char *none, const char *scratched,
                   const char *fmt, int pad, int face_below, int red_below, int blue_below)
{
    // An empty cell is treated as a blank one and gives the no-odds text. The marks have to be
    // tested before the rest is read as a number.
    char c = cell.empty() ? ' ' : cell[0];
    if (c == '*')
        return {mark};
    if (c == '-' || c == ' ')
        return {none};
    if (c == '/')
        return {scratched};
    std::string digits(cell);
    // The copy in digits supplies the terminating NUL that a view lacks. The value is in tenths:
    // 001234 becomes 1234 and prints as 123.4.
    int value = mui(digits.c_str(), static_cast<int>(digits.size()));
    std::string text = format(fmt, value / 10.0);
    if (static_cast<int>(text.size()) < pad)
        text.resize(static_cast<std::size_t>(pad), ' ');
    return {text, value < face_below ? 1 : 0, color ? odds_color(value, red_below, blue_below) : kBlack};
}

} // namespace

OddsCell quinella_odds(std::string_view cell, bool color)
{
    // The limits are in tenths too, so 99 prints as 9.9 in face 1 and 100 as 10.0 in face 0.
    return odds_cell(cell, color, "   ※  ", "   －  ", "   取消", "%#7.1f", 7, 100, 100, 1000);
}

OddsCell bracket_odds(std::string_view cell, bool color)
{
    return odds_cell(cell, color, "  ※ ", "  － ", " 取消", "%#5.1f", 5, 99, 99, 999);
}

OddsCell vertical_quinella_odds(std::string_view cell, bool color)
{
    // The cell holds six characters. 99999 still fits as 9999.9, but 100000 would need seven, so
    // from there on the mark is printed. The first character is checked so that marks and blanks
    // go on to odds_cell.
    std::string digits(cell);
    if (!cell.empty() && cell[0] >= '0' && cell[0] <= '9' &&
        mui(digits.c_str(), static_cast<int>(digits.size())) >= 100000)
        return {"  ※  "};
    return odds_cell(cell, color, "  ※  ", "  －  ", "  取消", "%#6.1f", 6, 100, 100, 1000);
}

std::string odds_title(ConstRecord odds, bool quinella)
{
    const char *kind = quinella ? "馬連" : "枠連";
    // Forecast odds have no time of issue, so MTIME is read only for the other kind, where 9 and 5
    // print as 9:05.
    if (odds.bytes(od::YMFLG) == "0")
        return format("■%s予想オッズ", kind);
    ConstRecord time = odds.inner<rec::clocktime>(od::MTIME);
    return format("■%s前売りオッズ(%2d:%02d発表)", kind, time.number(rec::clocktime::HOUR),
                  time.number(rec::clocktime::MINUTE));
}

int table_column(const Units &un, int i)
{
    const int t = un.t, B = un.B;
    // Each column adds 20 tenths, two points, to its text width, which leaves a point of margin on
    // either side: column 2 runs from 5 * B + 60 to 24 * B + 80 and so holds 19 * B of text. An
    // index outside 0 to 6 gives 0.
    const int columns[] = {t + 20,
                           2 * t + 40,
                           2 * t + 5 * B + 60,
                           2 * t + 24 * B + 80,
                           2 * t + 28 * B + 100,
                           2 * t + 35 * B + 120,
                           2 * t + 42 * B + 140};
    return i >= 0 && i < 7 ? columns[i] : 0;
}

std::string footer_text() { return format("%s %s", "蹄音スコープ", "競馬新聞"); }

std::string error_page_text(std::string_view race_code, int page)
{
    std::string code(race_code.substr(0, 12));
    return format("出馬表コード<%s>の検索に失敗しました。(%s頁)", code.c_str(), number_text(page).c_str());
}

// ---- Layout --------------------------------------------------------------------------------

void Layout::make_sheet(const DeviceCaps &caps)
{
    un = units_for(caps.dpi_x, caps.dpi_y);
    // The font cache is built once and kept for later races, so the device resolution must stay
    // the same for the life of the layout. The sheet is made anew each time and refers to the
    // cache, which therefore has to exist first.
    if (!fonts_)
        fonts_ = std::make_unique<FontCache>(faces_, un.u);
    sheet_.emplace(*fonts_, un, settings_.color);
}

// Keeps only a pointer, so the race data must live until its pages are drawn. The units are set
// before geometry runs because it measures with them.
void Layout::start_race(const DeviceCaps &caps, const RaceData &data)
{
    data_ = &data;
    make_sheet(caps);
    geometry(caps);
}

void Layout::begin_page(Canvas &dc)
{
    dc_ = &dc;
    // Before the first race there is no sheet; the canvas is still remembered so that error_page
    // can build one from it. After start_race this must be called again, since the new sheet has
    // not been given a canvas.
    if (sheet_)
        sheet_->begin_page(dc);
}

// Works even when no race was ever started, taking the units from the canvas. Without a canvas it
// returns before the page is counted.
void Layout::error_page(std::string_view race_code)
{
    if (!dc_)
        return;
    if (!sheet_)
        make_sheet(dc_->device_caps());
    sheet_->begin_page(*dc_);
    ++page_number_;
    sheet_->text_at(0, 0, 2, 0, 70, kBlack, error_page_text(race_code, page_number_));
}

// Advances the page counter, so it must run exactly once for each page.
void Layout::header_and_footer(int right, int footer_x, int footer_y)
{
    ++page_number_;
    Sheet &s = sheet();
    std::string header = header_text(data().race(), page_number_);
    int size = un.s(70);
    // Estimates the header's width at half a character per byte plus half a character to spare, to
    // align it on the right. With 40 bytes, size 70 and u 10 that is 41 * 70 / 2 = 1435 pixels.
    int width = (static_cast<int>(header.size()) + 1) * (size * un.u / 10) / 2;
    s.text_at(right - width, 0, 1, 0, size, kBlack, header);
    s.text_at(footer_x, footer_y, 2, 0, size, kBlack, footer_text());
}

} // namespace qv::paper
