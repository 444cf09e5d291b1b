// The race-totals window's totals, payout table, race list, statistics
// cells, clicks and print text.
#include "qvdesk/race_total_model.h"

#include "qvbase/records.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/totals/ZRaceTotalEx.h"
#include "qvutil/qvutil.h"

namespace qv::desk::racetotal {

namespace {

// The red part is in the lowest byte and the blue part in the highest, so 0x0000FF is red and
// 0xFF0000 is blue.
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

constexpr const char *kTabTexts[kTabs] = {"対象レース一覧", "枠番別成績", "馬番別成績", "人気別成績"};
// The order must match the first index of haito: entry k names the payouts in haito[k].
constexpr const char *kBetTypes[7] = {"単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "３連複"};
constexpr const char *kPayoutRows[3] = {"最低配当", "最高配当", "平均配当"};
// The first title is empty because stat_cell takes it from kStatFirst, which differs by tab.
constexpr const char *kStatTitles[kStatColumns] = {"",     "１着",   "２着",   "３着",   "着外",
                                                   "勝率", "連対率", "複勝率", "２着率", "３着率"};
constexpr const char *kStatFirst[3] = {"枠", "馬", "人気"};

// The first kListFrozen columns are also the ones whose data cells open a race, so their order
// matters to list_click.
constexpr ListColumn kList[kListColumns] = {
    {"日付", 70, 0}, {"開催", 52, 0}, {"Ｒ", 20, 1}, {"レース名", 180, 0}, {"条件", 40, 0}, {"距離", 48, 0},
};

// The 9-int row of a statistics grid's data row, null outside.
const int *stat_row(const ZRaceTotalEx &t, int tab, int a)
{
    // Row ids start at 1 because row 0 is the header, while the arrays start at 0. On tab 1, id 8
    // gives waku[7] and id 9 gives null.
    switch (tab) {
    case 1: return a >= 1 && a <= 8 ? t.waku[a - 1] : nullptr;
    case 2: return a >= 1 && a <= 18 ? t.umaban[a - 1] : nullptr;
    case 3: return a >= 1 && a <= 18 ? t.ninki[a - 1] : nullptr;
    default: return nullptr;
    }
}

// Each JG grade shares the colour of the G grade with the same number; any other class text is
// black.
std::uint32_t grade_color(const std::string &c)
{
    if (c == "G1" || c == "JG1")
        return kRed;
    if (c == "G2" || c == "JG2")
        return kBlue;
    if (c == "G3" || c == "JG3")
        return kGreen;
    return kBlack;
}

// Slot 0 tells whether the type has payouts at all. Slots 1 to 3 hold the figures in the order of
// kPayoutRows.
bool has_payouts(const ZRaceTotalEx &t, int kind) { return t.haito[kind][0] > 0; }

} // namespace

std::string_view caption() { return "レース集計"; }

std::string_view too_many_races() { return "レース数が多すぎます。\n検索条件を変更してレース数を減らしてください。"; }

std::string_view tab_text(int tab) { return tab >= 0 && tab < kTabs ? kTabTexts[tab] : ""; }

std::string print_heading(int tab)
{
    return tab >= 0 && tab < kTabs ? qv::format("  [%s]", kTabTexts[tab]) : std::string();
}

// The limit is tested before the records are fetched, so an oversized search never reaches exec.
Take take_result(ZRaceTotalEx &totals, ZSearchDetailRace &search)
{
    if (search.getracecount() > ZRaceTotalEx::kMaxRaces)
        return Take::TooMany;
    _tagRACERMREC *races = search.getorgdata(0);
    _tagSCMD *condition = search.getparam();
    // The tests run from left to right, so exec is called only with both pointers set. A negative
    // result from it counts as failure.
    if (!races || !condition || totals.exec(races, condition) < 0)
        return Take::Failed;
    return Take::Done;
}

// Column 0 holds the row labels and row 0 the bet types, so type k stands in column k + 1 and
// figure r in row r + 1. The corner cell is left out.
HeaderTable payout_table(const ZRaceTotalEx &t)
{
    HeaderTable table;
    table.slot = 0;
    table.new_line = true;
    table.rows = 4;
    table.widths.assign(8, 10);
    for (int k = 0; k < 7; ++k)
        table.cells.push_back(
            {.row = 0, .first = k + 1, .last = k + 1, .text = kBetTypes[k], .label = true, .align = 2, .border = 1});
    for (int r = 0; r < 3; ++r) {
        table.cells.push_back(
            {.row = r + 1, .first = 0, .last = 0, .text = kPayoutRows[r], .label = true, .align = 2, .border = 0});
        for (int k = 0; k < 7; ++k) {
            // For example r = 2 and k = 0 read haito[0][3], the average for 単勝.
            const std::string value = has_payouts(t, k) ? qv::format("%d円", t.haito[k][r + 1]) : " ";
            table.cells.push_back({.row = r + 1, .first = k + 1, .last = k + 1, .text = value, .align = 2});
        }
    }
    return table;
}

// Unlike the table on the header page, the columns here are lined up by character count alone, so
// each figure must take the same width as the titles above it.
void payout_lines(const ZRaceTotalEx &t, std::vector<std::string> &out)
{
    out.emplace_back("              単勝      複勝      枠連      馬連     ワイド    馬単      ３連複  ");
    static const char *const kHeads[3] = {"  最低配当:", "  最高配当:", "  平均配当:"};
    for (int r = 0; r < 3; ++r) {
        std::string line = kHeads[r];
        // The whole test, k < 3 or payouts present, selects between figure and blanks. A figure is
        // eight digits wide plus 円, two bytes in CP932, which makes ten columns; 350 becomes five
        // blanks, 350 and 円. The ten blanks keep the later types in place.
        for (int k = 0; k < 7; ++k)
            line += k < 3 || has_payouts(t, k) ? qv::format("%8d円", t.haito[k][r + 1]) : std::string(10, ' ');
        out.push_back(std::move(line));
    }
    out.emplace_back(" ");
}

std::span<const ListColumn> list_columns() { return kList; }

void list_title(int column, ZbGridCellQuery &q)
{
    if (column < 0 || column >= kListColumns)
        return;
    q.SetCellData(kList[column].title, "", kBlack, kWhite, 0, qv::dt::center, column < kListFrozen ? 1 : 0);
}

// Fills a visible text and a second text for each cell. In columns 0 to 3 the second text is the
// race code, which list_click reads back to open the race.
bool list_cell(const ZRaceList &race, int column, ZbGridCellQuery &q)
{
    const std::string code = race.getcode();
    const int d = race.getdate();
    switch (column) {
    case 0:
        // The date is a yyyymmdd number taken apart by division: 20240305 gives 2024, 3 and 5,
        // shown as "2024/ 3/ 5".
        q.SetCellData(qv::format("%4d/%2d/%2d", d / 10000, d / 100 % 100, d % 100), code, kBlack, kWhite, 1,
                      qv::dt::center, 0);
        return true;
    case 1: q.SetCellData(race.getlongkaisai(), code, kBlack, kWhite, 1, qv::dt::center, 0); return true;
    case 2: q.SetCellData(qv::format("%d", race.getno()), code, kBlack, kWhite, 1, qv::dt::right, 0); return true;
    case 3: q.SetCellData(race.getlongracename(), code, kBlack, kWhite, 1, qv::dt::left, 0); return true;
    case 4: {
        const std::string c = race.getlongraceclass();
        // The second text is the class number padded to five digits, so 703 becomes 00703; the
        // colour comes from the visible class text.
        q.SetCellData(c, qv::format("%05d", race.getclassnum()), grade_color(c), kWhite, 0, qv::dt::center, 0);
        return true;
    }
    case 5: {
        const std::string distance = race.getdistance();
        q.SetCellData(distance, distance, kBlack, kWhite, 0, qv::dt::center, 0);
        return true;
    }
    default: return false;
    }
}

// A null block gives no rows, so the list then shows only its titles.
std::vector<ListRow> list_rows(ZHorseDB *db, const _tagRACERMREC *races)
{
    std::vector<ListRow> rows;
    if (!races)
        return rows;
    qv::Records<const qv::base::rec::racermrec> list(races);
    rows.reserve(list.size());
    for (qv::ConstRecord r : list) {
        // The race object lives for one pass of the loop. Its cells are complete when it goes, so
        // the block can be released once the rows are returned.
        const ZRaceList race(db, reinterpret_cast<const _tagRACERMREC *>(r.data()), true);
        ListRow &row = rows.emplace_back();
        for (int c = 0; c < kListColumns; ++c)
            list_cell(race, c, row[static_cast<std::size_t>(c)]);
    }
    return rows;
}

// The counts are the header plus 8 or 18 data rows and must agree with the bounds in stat_row. Any
// other tab has no rows.
int stat_rows(int tab) { return tab == 1 ? 9 : tab == 2 || tab == 3 ? 19 : 0; }

// The last digit is the decimal: 333 gives "33.3%" and 1000 gives "100.0%".
std::string rate_text(int rate) { return qv::format("%d.%d%%", rate / 10, rate % 10); }

// Zero padding makes text order equal number order for rates of 0 or more. As shown, "9.5%" would
// sort after "33.3%"; as keys, 0000000095 comes before 0000000333.
std::string rate_key(int rate) { return qv::format("%010d", rate); }

// The nine numbers of a data row fill columns 1 to 9: row[0] to row[3] are the counts and row[4]
// to row[8] the rates. On false the query is left untouched.
bool stat_cell(const ZRaceTotalEx &t, int tab, int row_id, int column, ZbGridCellQuery &q)
{
    if (tab < 1 || tab > 3 || column < 0 || column >= kStatColumns)
        return false;
    // The header is answered before stat_row is asked, because stat_row gives null for id 0.
    if (row_id == 0) {
        q.SetCellData(column == 0 ? kStatFirst[tab - 1] : kStatTitles[column], "", kBlack, kWhite, 0, qv::dt::center,
                      0);
        return true;
    }
    const int *row = stat_row(t, tab, row_id);
    if (!row)
        return false;
    if (column == 0) {
        const std::string a = qv::format("%2d", row_id);
        q.SetCellData(a, a, kBlack, kWhite, 0, qv::dt::center, 0);
    } else if (column <= 4) {
        const std::string n = qv::format("%d", row[column - 1]);
        q.SetCellData(n, n, kBlack, kWhite, 0, qv::dt::right, 0);
    } else {
        // Column 5, the first rate, reads row[4]. The visible text is the percentage, while the
        // second text carries the padded key.
        const int r = row[column - 1];
        q.SetCellData(rate_text(r), rate_key(r), kBlack, kWhite, 0, qv::dt::right, 0);
    }
    return true;
}

// A header click gives a sort and a data click at most a race, never both. The second text must
// have exactly 12 characters to count as a race code, so a missing or shorter one leaves the click
// without effect.
Click list_click(const ZbGridClickInfo &info)
{
    Click c;
    if (info.column < 0 || info.column >= kListColumns)
        return c;
    if (info.row_id == 0) {
        c.sort_column = info.column;
        c.sort_mode = kList[info.column].sort_mode;
    } else if (info.column < kListFrozen && info.text2 && std::string_view(info.text2).size() == 12) {
        c.race = info.text2;
    }
    return c;
}

// Only header clicks do anything here, as the data cells hold no race code.
Click stat_click(const ZbGridClickInfo &info)
{
    Click c;
    if (info.row_id != 0 || info.column < 0 || info.column >= kStatColumns)
        return c;
    c.sort_column = info.column;
    // Mode 0 is for the row numbers, 1 for the four counts and 2 for the rates, whose cells carry
    // the padded keys.
    c.sort_mode = info.column == 0 ? 0 : info.column <= 4 ? 1 : 2;
    return c;
}

} // namespace qv::desk::racetotal
