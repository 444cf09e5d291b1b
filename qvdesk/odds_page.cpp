// The odds page: the win table, the combination grids and popularity lists
// on the page, and the print lines in fixed columns.
#include "qvdesk/odds_page.h"

#include "qvdesk/aligned_text.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZOdds.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvutil/qvutil.h"

#include <algorithm>

namespace qv::desk {
namespace {

// Lays out the win table of a race's runners and one table of combination odds, either as cells of
// a page slot or as text lines. On both paths race_of picks the card or the result, and win_row
// gives each runner its line and odds. The page path runs in Builder, whose steps share the slot
// and must keep build's order. The print path writes into a Scratch and copies its used lines out
// at the end. Order 0 goes by number, other values by popularity.
constexpr qv::ColorRef kBlack = qv::rgb(0, 0, 0);
constexpr qv::ColorRef kWhite = qv::rgb(255, 255, 255);
constexpr qv::ColorRef kHeadBack = qv::rgb(127, 127, 127);
constexpr int kFlat = 2;
constexpr int kLeft = 0, kCentre = 1, kRight = 2;

// Bracket colours of this page, by bracket 1 to 8 (0: none): back, text.
constexpr std::pair<qv::ColorRef, qv::ColorRef> kBrackets[9] = {
    {kWhite, kBlack},
    {kWhite, kBlack},
    {kBlack, kWhite},
    {qv::rgb(255, 0, 0), kBlack},
    {qv::rgb(0, 0, 255), kWhite},
    {qv::rgb(255, 252, 49), kBlack},
    {qv::rgb(0, 128, 0), kWhite},
    {qv::rgb(252, 121, 20), kWhite},
    {qv::rgb(254, 214, 249), kBlack},
};

// The race the page reads.
struct Race {
    ZOdds *odds = nullptr;
    int runners = 0;
    bool card = false;
    // Needs the same choice that race_of read, since card alone decides which of its pointers is
    // followed.
    ZRaceHorse *horse(const OddsChoice &c, int i) const { return card ? c.denma->horse(i) : c.seiseki->horse(i); }
};

Race race_of(const OddsChoice &c)
{
    Race r;
    // The card is tested first, so it wins when both objects are set; with neither, odds stays
    // null and runners 0.
    if (c.denma) {
        r.card = true;
        r.odds = c.denma->odds();
        r.runners = c.denma->gethorsecount();
    } else if (c.seiseki) {
        r.odds = c.seiseki->odds();
        r.runners = c.seiseki->gethorsecount();
    }
    return r;
}

std::string no_leading_blanks(std::string s)
{
    // For an all-blank text find_first_not_of returns npos, and the min turns that into the full
    // length, so the text becomes empty; "  12.5" becomes "12.5".
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    return s;
}

// The position of horse h in the win popularity list, -1 when absent.
int win_position(const ZOdds &odds, int h)
{
    for (int i = 0; i < odds.ninki_tancnt(); ++i)
        if (odds.ninki_tansho(i).num[0] == h)
            return i;
    return -1;
}

// A runner's row of the win table: its number, its odds texts and values.
struct WinRow {
    int line = -1;
    std::string win, place;
    int win_value = ZOdds::kNone, low = ZOdds::kNone, high = ZOdds::kNone;
};

WinRow win_row(const ZOdds &odds, const ZRaceHorse &h, int order)
{
    WinRow r;
    if (order == 0) {
        r.line = h.umaban;
        r.win = odds.tansho(h.umaban);
        odds.tansho(h.umaban, r.win_value);
        r.place = odds.fukusho(h.umaban);
        odds.fukusho(h.umaban, r.low, r.high);
        return r;
    }
    const int at = win_position(odds, h.umaban);
    if (at < 0)
        return r;
    r.line = at + 1;
    const ZOdds::Entry win = odds.ninki_tansho(at), place = odds.ninki_fukusho(at);
    r.win = win.text;
    r.win_value = win.odds;
    r.place = place.text;
    r.low = place.odds;
    r.high = place.high;
    return r;
}

// Holds references for a single build. Until build fills race it is empty, and the table methods
// follow race.odds without a test of their own.
struct Builder {
    PageSlot &slot;
    const OddsChoice &choice;
    const RacePageFonts &fonts;
    Race race;

    // Names only a column and a row, so it works on the table made last: a table's cells must be
    // set before the next MakeTable.
    int cell(int column, int row, const std::string &text, qv::ColorRef fore, qv::ColorRef back, int align,
             const qv::Font *font, int link = 0, const char *code = nullptr)
    {
        return slot.SetTableItem(font, fore, back, column, row, align, kFlat, text.c_str(), link, code);
    }
    void head(int column, const char *text, const qv::Font *font)
    {
        cell(column, 0, text, kWhite, kHeadBack, kCentre, font);
    }

    bool win_table()
    {
        // A race result has no place column, so just the first four widths and heads are used.
        const int columns = race.card ? 5 : 4;
        const int widths[5] = {2, 2, 20, 4, 7};
        const qv::Font *p = &fonts.pgothic9;
        if (!slot.MakeTable(p, race.runners + 1, columns, widths))
            return false;
        const char *heads[5] = {"枠", "馬", "馬名", "単勝", "複勝"};
        for (int c = 0; c < columns; ++c)
            head(c, heads[c], p);
        for (int i = 0; i < race.runners; ++i) {
            const ZRaceHorse *h = race.horse(choice, i);
            if (!h)
                continue;
            const WinRow r = win_row(*race.odds, *h, choice.order);
            // The table has rows 0 to runners. With 16 runners, a horse numbered 17 would fall
            // outside it and is passed over, as is one with line -1.
            if (r.line < 1 || r.line > race.runners)
                continue;
            // A bracket above 8 takes entry 0, black on white, which keeps the index within the
            // nine entries.
            const auto &[back, fore] = kBrackets[h->waku <= 8 ? h->waku : 0];
            cell(0, r.line, std::to_string(h->waku), fore, back, kCentre, p);
            cell(1, r.line, std::to_string(h->umaban), fore, back, kCentre, p);
            // Link 1 with the horse code is the pair that grid_link_request turns into a horse
            // request.
            cell(2, r.line, h->horsename, kBlack, kWhite, kLeft, p, 1, h->horsecode.c_str());
            cell(3, r.line, r.win, odds_colour(r.win_value), kWhite, kRight, &fonts.gothic9);
            if (race.card)
                cell(4, r.line, r.place, range_colour(r.low, r.high), kWhite, kRight, &fonts.gothic9);
        }
        slot.SetString(p, " ", page_text());
        return true;
    }

    // Reads the odds twice for each combination: once as text, once as a number that picks the
    // colour. False means the table could not be made; a kind outside 0 to 4 adds nothing and
    // counts as done.
    bool grid()
    {
        const qv::Font *g = &fonts.gothic9;
        const ZOdds &o = *race.odds;
        const int n = race.runners;
        int v = 0, low = 0, high = 0;
        switch (choice.kind) {
        case 0:
            if (!slot.MakeQuinellaOddsTable(g, n))
                return false;
            for (int a = 1; a <= n; ++a)
                for (int b = a + 1; b <= n; ++b) {
                    // v is shared by all passes, so a failed lookup must reset it, or the cell
                    // could take the colour of an earlier pair.
                    if (!o.umaren(a, b, v))
                        v = ZOdds::kNone;
                    slot.SetQuinellaOddsItem(g, n, a, b, no_leading_blanks(o.umaren(a, b)).c_str(), odds_colour(v),
                                             kWhite);
                }
            return true;
        case 1:
            if (!slot.MakeBQuinellaOddsTable(g, n))
                return false;
            // There are eight brackets whatever n is, and b starts at a because two horses of one
            // bracket also make a pair: 8 + 28 = 36 cells.
            for (int a = 1; a <= 8; ++a)
                for (int b = a; b <= 8; ++b) {
                    if (!o.wakuren(a, b, v))
                        v = ZOdds::kNone;
                    slot.SetBQuinellaOddsItem(g, n, a, b, o.wakuren(a, b).c_str(), odds_colour(v), kWhite);
                }
            return true;
        case 2:
            if (!slot.MakeWideOddsTable(g, n))
                return false;
            for (int a = 1; a <= n; ++a)
                for (int b = a + 1; b <= n; ++b) {
                    if (!o.wide(a, b, low, high))
                        low = high = ZOdds::kNone;
                    slot.SetQuinellaOddsItem(g, n, a, b, no_leading_blanks(o.wide(a, b)).c_str(),
                                             range_colour(low, high), kWhite);
                }
            return true;
        case 3:
            if (!slot.MakeUniQuinellaOddsTable(g, n))
                return false;
            // Order counts in this bet: 3 then 5 and 5 then 3 are separate cells, so b runs over
            // the full range.
            for (int a = 1; a <= n; ++a)
                for (int b = 1; b <= n; ++b) {
                    if (a == b) {
                        slot.SetUniQuinellaOddsItem(g, n, a, b, " ", kBlack, kWhite);
                        continue;
                    }
                    if (!o.umatan(a, b, v))
                        v = ZOdds::kNone;
                    slot.SetUniQuinellaOddsItem(g, n, a, b, no_leading_blanks(o.umatan(a, b)).c_str(), odds_colour(v),
                                                kWhite);
                }
            return true;
        case 4: {
            if (!slot.MakeQuinellaOddsTable(g, n))
                return false;
            // The axis is stored as a 0-based index, while horse numbers start at 1. Fixing this
            // horse reduces the trio to a grid of pairs.
            const int x = choice.axis + 1;
            for (int a = 1; a <= n; ++a)
                for (int b = a + 1; b <= n; ++b) {
                    // A pair that contains the axis horse is no trio, so its cell stays empty: 15
                    // of the 120 cells with 16 runners.
                    if (a == x || b == x) {
                        slot.SetQuinellaOddsItem(g, n, a, b, "", kBlack, kWhite);
                        continue;
                    }
                    // The lookup gets its numbers in ascending order: axis 5 with the pair 3 and 8
                    // gives 5, 3, 8, sorted to 3, 5, 8.
                    int t[3] = {x, a, b};
                    std::sort(t, t + 3);
                    if (!o.sanren(t[0], t[1], t[2], v))
                        v = ZOdds::kNone;
                    slot.SetQuinellaOddsItem(g, n, a, b, no_leading_blanks(o.sanren(t[0], t[1], t[2])).c_str(),
                                             odds_colour(v), kWhite);
                }
            return true;
        }
        default: return true;
        }
    }

    // The switch picks a list length and a pointer to the member function that reads that list, so
    // one loop serves all five kinds.
    bool list()
    {
        const qv::Font *g = &fonts.gothic9;
        const ZOdds &o = *race.odds;
        int length = 0;
        ZOdds::Entry (ZOdds::*entry)(int) const = nullptr;
        switch (choice.kind) {
        case 0: length = o.ninki_umacnt(), entry = &ZOdds::ninki_umaren; break;
        case 1: length = o.ninki_wakcnt(), entry = &ZOdds::ninki_wakuren; break;
        // Wide bets cover the same pairs as the quinella, so the quinella count is the length here
        // too.
        case 2: length = o.ninki_umacnt(), entry = &ZOdds::ninki_wide; break;
        case 3: length = o.ninki_utncnt(), entry = &ZOdds::ninki_umatan; break;
        case 4: length = o.ninki_srfcnt(), entry = &ZOdds::ninki_sanren; break;
        default: return true;
        }
        if (!slot.MakeOddsTable2(g, length, choice.kind == 2 ? 1 : 0))
            return false;
        for (int i = 0; i < length; ++i) {
            const ZOdds::Entry e = (o.*entry)(i);
            const qv::ColorRef colour = choice.kind == 2 ? range_colour(e.odds, e.high) : odds_colour(e.odds);
            slot.SetOddsItem2(g, i, e.num[0], e.num[1], e.num[2], choice.kind == 3 ? '>' : '-', e.text.c_str(), colour,
                              kWhite);
        }
        return true;
    }

    // Stops with 0 at the first step that fails and leaves in the slot what was laid out so far,
    // so 0 does not mean an empty page.
    int build()
    {
        const qv::Font *g = &fonts.gothic9;
        if (!slot.NewPageObject(page_face(), page_light(), page_shadow()))
            return 0;
        slot.NewLine();
        slot.SetString(g, " ", page_text());
        slot.NewLine();
        slot.SetString(g, " ", page_text());
        // Read after the new page is begun, so a race without odds or runners still replaces the
        // page, with blank lines only.
        race = race_of(choice);
        if (!race.odds || race.runners <= 0)
            return 0;
        if (race.card) {
            const int width[1] = {20};
            if (!slot.MakeTable(&fonts.pgothic9, 1, 1, width))
                return 0;
            cell(0, 0, " " + race.odds->desc(), kBlack, kWhite, kLeft, &fonts.pgothic9);
            if (choice.kind == 4) {
                slot.SetString(g, std::string(21, ' ').c_str(), page_text());
                const int widths[2] = {7, 7};
                if (!slot.MakeTable(g, 1, 2, widths))
                    return 0;
                cell(0, 0, "軸", kWhite, kHeadBack, kCentre, g);
                cell(1, 0, std::to_string(choice.axis + 1), kBlack, kWhite, kCentre, g);
            }
            slot.NewLine();
        }
        if (!win_table())
            return 0;
        if (!race.card && choice.kind >= 2)
            return 0;
        if (!(choice.order == 0 ? grid() : list()))
            return 0;
        slot.SetString(&fonts.pgothic9, " ", page_text());
        slot.NewLine();
        return 1;
    }
};

// ---- Print lines -------------------------------------------------------------

constexpr int kScratchLines = 100;
constexpr int kScratchWidth = 1023;

// The scratch the print lines are laid out in: texts placed never past a
// line's end nor below its last line.
struct Scratch {
    // Lines start out fully blank, so texts can be put in any order; the trailing blanks are cut
    // when the lines are copied out.
    std::vector<std::string> lines = std::vector<std::string>(kScratchLines, std::string(kScratchWidth, ' '));
    int used = 0;
    void put(int line, int column, int width, int align, const std::string &text)
    {
        if (line < 0 || line >= kScratchLines)
            return;
        PutAlignedText(lines[static_cast<std::size_t>(line)], column, width, align, text);
    }
    // Only ever raises the mark, because the runners and the combinations stand side by side and
    // the longer part decides. put does not move it, so each writer must call this too. The cap
    // keeps the final copy loop inside lines.
    void use(int n) { used = std::max(used, std::min(n, kScratchLines)); }
};

// The lines a column of a list holds (with its head line), by kind.
int list_lines(int kind, int entries)
{
    if (kind <= 2)
        return 21;
    const int columns = kind == 3 ? 16 : 13;
    const int per = kind == 3 ? 15 : 12;
    // Columns hold 20 entries until that would take too many columns; then they grow longer. For
    // 816 trios, 835 / 20 = 41 is not below 13, so 8160 / 12 = 680, 689 / 10 = 68 entries, and 69
    // lines with the head.
    return (entries + 19) / 20 < columns ? 21 : (10 * entries / per + 9) / 10 + 1;
}

// Writes the combinations from column b on, in one of three layouts: popularity columns, trio
// columns by number, or a square grid. Each layout raises the used mark itself.
void print_combinations(Scratch &s, const ZOdds &o, const OddsChoice &c, int n, int b)
{
    if (c.order != 0) {
        static const char *const kHeads[5] = {" No.  ｵｯｽﾞ ", " No.  ｵｯｽﾞ ", " No.     ｵｯｽﾞ  ", " No.  ｵｯｽﾞ ",
                                              "   No.   ｵｯｽﾞ "};
        // Each width is the length of the entry formatted below, for example 2 + 1 + 2 + 1 + 4 + 1
        // = 11 for a quinella. Formats, heads and widths have to change together.
        static const int kWidths[5] = {11, 11, 16, 11, 14};
        int length = 0;
        ZOdds::Entry (ZOdds::*entry)(int) const = nullptr;
        switch (c.kind) {
        case 0: length = o.ninki_umacnt(), entry = &ZOdds::ninki_umaren; break;
        case 1: length = o.ninki_wakcnt(), entry = &ZOdds::ninki_wakuren; break;
        case 2: length = o.ninki_umacnt(), entry = &ZOdds::ninki_wide; break;
        case 3: length = o.ninki_utncnt(), entry = &ZOdds::ninki_umatan; break;
        case 4: length = o.ninki_srfcnt(), entry = &ZOdds::ninki_sanren; break;
        default: return;
        }
        const int width = kWidths[c.kind], step = width + 1;
        const int lines = list_lines(c.kind, length);
        // list_lines returns at least 21, so per is at least 20 and never a zero divisor.
        const int per = lines - 1;
        for (int i = 0; i < length; ++i) {
            const int column = b + step * (i / per);
            const int line = i % per + 1;
            if (i % per == 0)
                s.put(0, column, width, kLeft, kHeads[c.kind]);
            const ZOdds::Entry e = (o.*entry)(i);
            std::string t;
            if (c.kind == 4)
                t = qv::format("%2d-%2d-%2d %4s ", e.num[0], e.num[1], e.num[2], e.text.c_str());
            else if (c.kind == 2)
                t = qv::format("%2d-%2d %9s ", e.num[0], e.num[1], e.text.c_str());
            else
                t = qv::format(c.kind == 3 ? "%2d>%2d %4s " : "%2d-%2d %4s ", e.num[0], e.num[1], e.text.c_str());
            s.put(line, column, width, kRight, t);
        }
        s.use(c.kind <= 2 ? 22 : lines + 1);
        return;
    }
    if (c.kind == 4) {
        const int combos = n * (n - 1) * (n - 2) / 6;
        // The same split as in list_lines, without a head line. 16 runners make 560 trios: 579 /
        // 20 = 28 is above 12, so 5600 / 12 = 466 and 475 / 10 = 47 rows, which fills twelve
        // columns.
        const int rows = (combos + 19) / 20 > 12 ? (10 * combos / 12 + 9) / 10 : 20;
        int index = 0;
        for (int j = 1; j <= n; ++j)
            for (int k = j + 1; k <= n; ++k)
                for (int l = k + 1; l <= n; ++l, ++index)
                    s.put(index % rows, b + 15 * (index / rows), 14, kRight,
                          qv::format("%2d-%2d-%2d %4s ", j, k, l, o.sanren(j, k, l).c_str()));
        s.use(rows + 1);
        return;
    }
    const int count = c.kind == 1 ? 8 : n;
    const int pitch = c.kind == 2 ? 10 : 5, width = c.kind == 2 ? 9 : 4;
    for (int i = 1; i <= count; ++i) {
        // Three places are kept for the row numbers. With b 52 and pitch 5, the column of horse 3
        // begins at 52 + 3 + 10 = 65.
        const int column = b + 3 + pitch * (i - 1);
        s.put(i, b, 2, kRight, qv::format("%d ", i));
        s.put(0, column, width, kCentre, std::to_string(i));
        for (int j = 1; j <= count; ++j) {
            if (i == j && c.kind != 1)
                continue;
            // i is the column and j the row. Unordered pairs are sorted and so appear twice:
            // column 5, row 2 and column 2, row 5 both read 2, 5. The exacta takes the column as
            // first horse and the row as second.
            const int lo = std::min(i, j), hi = std::max(i, j);
            const std::string t = c.kind == 0   ? o.umaren(lo, hi)
                                  : c.kind == 1 ? o.wakuren(lo, hi)
                                  : c.kind == 2 ? o.wide(lo, hi)
                                                : o.umatan(i, j);
            s.put(j, column, width, kRight, t);
        }
    }
    s.use(19);
}

} // namespace

qv::ColorRef odds_colour(int tenths)
{
    // kNone is the largest int, so it has to be caught before the limits below, or missing odds
    // would turn green.
    if (tenths == ZOdds::kNone || tenths == 0)
        return kBlack;
    if (tenths < 100)
        return qv::rgb(255, 0, 0);
    if (tenths < 1000)
        return qv::rgb(0, 0, 255);
    return qv::rgb(0, 128, 0);
}

// A range from 8.5 to 12.0 is 85 and 120 in tenths, and 120 makes it blue.
qv::ColorRef range_colour(int low, int high) { return low == ZOdds::kNone || low == 0 ? kBlack : odds_colour(high); }

int build_odds_page(PageSlot &slot, const OddsChoice &choice, const RacePageFonts &fonts)
{
    Builder b{slot, choice, fonts, {}};
    return b.build();
}

int odds_print_text(std::vector<std::string> &lines, const OddsChoice &choice)
{
    const Race race = race_of(choice);
    if (!race.odds)
        return static_cast<int>(lines.size());
    static const char *const kTitles[2][5] = {
        {"  [馬連オッズ(馬番順)]", "  [枠連オッズ(枠番順)]", "  [ワイドオッズ(馬番順)]", "  [馬単オッズ(馬番順)]",
         "  [３連複オッズ(馬番順)]"},
        {"  [馬連オッズ(人気順)]", "  [枠連オッズ(人気順)]", "  [ワイドオッズ(人気順)]", "  [馬単オッズ(人気順)]",
         "  [３連複オッズ(人気順)]"}};
    // The kind indexes the titles, so one outside 0 to 4 gets no title line.
    if (choice.kind >= 0 && choice.kind <= 4)
        lines.emplace_back(kTitles[choice.order == 0 ? 0 : 1][choice.kind]);
    if (race.card)
        lines.push_back("    " + race.odds->desc());

    Scratch s;
    s.put(0, 4, 2, kCentre, "枠");
    s.put(0, 7, 2, kCentre, "馬");
    s.put(0, 10, 20, kCentre, "馬名");
    s.put(0, 31, 8, kCentre, "単勝");
    if (race.card)
        s.put(0, 40, 8, kCentre, "複勝");
    const char *form = choice.order == 0 ? "%s" : "%s|";
    for (int i = 0; i < race.runners; ++i) {
        const ZRaceHorse *h = race.horse(choice, i);
        if (!h)
            continue;
        const WinRow r = win_row(*race.odds, *h, choice.order);
        if (r.line < 1)
            continue;
        std::string name = qv::cp932_cut(h->horsename, 18);
        // Relies on the cut leaving at most 18 bytes: the subtraction is unsigned and would wrap
        // round to a huge count.
        name.append(18 - name.size(), ' ');
        s.put(r.line, 4, 1, kLeft, std::to_string(h->waku));
        s.put(r.line, 7, 2, kRight, std::to_string(h->umaban));
        s.put(r.line, 10, 20, kLeft, name);
        s.put(r.line, 31, 4, kRight, qv::format(form, r.win.c_str()));
        if (race.card)
            s.put(r.line, 36, 10, kRight, qv::format(form, r.place.c_str()));
        s.use(r.line + 1);
    }
    // A result prints combinations for kinds 0 and 1 only. They can start at column 40 there, as
    // the place odds that fill columns 36 to 45 on a card are absent.
    if (race.card || choice.kind <= 1)
        print_combinations(s, *race.odds, choice, race.runners, race.card ? 52 : 40);
    for (int i = 0; i < s.used; ++i) {
        std::string &line = s.lines[static_cast<std::size_t>(i)];
        // On a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
        // erased and then left out of the output.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty())
            lines.push_back(line);
    }
    return static_cast<int>(lines.size());
}

} // namespace qv::desk
