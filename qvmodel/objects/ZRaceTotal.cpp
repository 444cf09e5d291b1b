// ZRaceTotal: the finishing places of a list of runs counted by seventeen
// categories of the run.
#include "qvmodel/objects/ZRaceTotal.h"

#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZUtil.h"
#include "qvmodel/objects/internal.h"

#include <cstring>
#include <iterator>

namespace {

// Racecourse rows are the bits of a place mask (qv::bit_of_place): 京都 is row
// 7, 札幌 row 0.

int place_number(const std::string &code)
{
    // A position past the end of the code counts as digit 0, so a short or empty code is read
    // without leaving the string. "08" gives 8. A character that is no digit can push the result
    // outside 0 to 9, which calctotal sends to row 10.
    auto digit = [&](std::size_t i) { return i < code.size() ? static_cast<signed char>(code[i]) - '0' : 0; };
    return 10 * digit(0) + digit(1);
}

// Bands are closed at their upper end: 410 gives 9 / 10 + 1 = 1 and 411 gives 10 / 10 + 1 = 2, up
// to 600, which gives row 20.
int body_weight_row(int w)
{
    if (w <= 400)
        return 0;
    if (w > 600)
        return 21;
    return (w - 401) / 10 + 1;
}

// The weight is in tenths of a kilogram and the bands are closed at their lower end: 545 gives 45
// / 10 + 1 = 5, the row of 54.0-54.9.
int weight_carried_row(int k)
{
    if (k < 500)
        return 0;
    if (k >= 600)
        return 11;
    return (k - 500) / 10 + 1;
}

int weight_change_row(int d)
{
    // The mark for "not announced" has to be tested first, since 999 would also pass the test for
    // +10 and more.
    if (d == 999)
        return 7;
    if (d >= 10)
        return 0;
    if (d >= 5)
        return 1;
    if (d >= 1)
        return 2;
    if (d == 0)
        return 3;
    if (d >= -4)
        return 4;
    if (d >= -9)
        return 5;
    return 6;
}

// -1 for odds below 1.0 (none given).
int odds_row(int o)
{
    // Lower bounds in tenths, ascending. The search runs from the top so that the first bound
    // reached is the right one: 45 (4.5) fails 50, passes 30 and gets row 3.
    static constexpr int kFrom[11] = {10, 15, 20, 30, 50, 70, 100, 200, 400, 600, 1000};
    for (int r = 10; r >= 0; --r)
        if (o >= kFrom[r])
            return r;
    return -1;
}

int pace_row(const std::string &pace)
{
    if (pace == "Ｈ")
        return 0;
    if (pace == "Ｍ")
        return 1;
    if (pace == "Ｓ")
        return 2;
    return 3;
}

// The distance band 0 to 7, -1 below 1000 m.
int distance_band(int d)
{
    if (d < 1000)
        return -1;
    if (d == 1000)
        return 0;
    // Bands are closed at their upper end: 1600 gives 599 / 200 = 2 and 1601 gives 3. The cap at 7
    // keeps long distances out of row 8, which holds the block's total.
    int band = (d - 1001) / 200;
    return band > 7 ? 7 : band;
}

int direction_block(const std::string &lr)
{
    if (lr == "右")
        return 0;
    if (lr == "左")
        return 1;
    if (lr == "直")
        return 2;
    // The run then counts only in the block of all directions.
    return -1;
}

} // namespace

// The tables have no initializers, so this call gives them their first values. Inside a
// constructor the virtual call reaches this class's own clear, not an override.
ZRaceTotal::ZRaceTotal() { clear(); }

ZRaceTotal::~ZRaceTotal() = default;

void ZRaceTotal::print(std::ostream &) {}

void ZRaceTotal::clear()
{
    std::memset(kyakushitsu, 0, sizeof kyakushitsu);
    std::memset(basyo, 0, sizeof basyo);
    std::memset(month, 0, sizeof month);
    std::memset(ninki, 0, sizeof ninki);
    std::memset(bataiju, 0, sizeof bataiju);
    std::memset(siba, 0, sizeof siba);
    std::memset(dirt, 0, sizeof dirt);
    std::memset(syogai, 0, sizeof syogai);
    std::memset(kinryo, 0, sizeof kinryo);
    std::memset(raceclass, 0, sizeof raceclass);
    std::memset(baba, 0, sizeof baba);
    std::memset(zogen, 0, sizeof zogen);
    std::memset(waku, 0, sizeof waku);
    std::memset(umaban, 0, sizeof umaban);
    std::memset(odds, 0, sizeof odds);
    std::memset(pace, 0, sizeof pace);
    // These rows hold a name and a code beside their counts, so each is emptied by its own clear
    // instead of by memset.
    for (ZJSTotal &row : jockey)
        row.clear();
    for (ZJSTotal &row : stable)
        row.clear();
    jockeycnt = stablecnt = 0;
}

int ZRaceTotal::calc_ren(const int *row) { return qv::model::rate_num(row[0] + row[1], qv::model::row_runs(row)); }
int ZRaceTotal::calc_2chakt(const int *row) { return qv::model::rate_num(row[1], qv::model::row_runs(row)); }
int ZRaceTotal::calc_3chakt(const int *row) { return qv::model::rate_num(row[2], qv::model::row_runs(row)); }
int ZRaceTotal::calc_win(const int *row) { return qv::model::rate_num(row[0], qv::model::row_runs(row)); }
int ZRaceTotal::calc_3chak(const int *row)
{
    return qv::model::rate_num(row[0] + row[1] + row[2], qv::model::row_runs(row));
}

// Reads only the counts in 0 to 3 and writes only 4 to 8, so the order of the five calls does not
// matter and a repeated call gives the same rates. The row must have nine elements.
void ZRaceTotal::set_rates(int *row)
{
    row[4] = calc_ren(row);
    row[5] = calc_win(row);
    row[6] = calc_3chak(row);
    row[7] = calc_2chakt(row);
    row[8] = calc_3chakt(row);
}

void ZRaceTotal::count_person(ZJSTotal (&table)[21], int &count, const std::string &code, const std::string &name,
                              int place)
{
    if (code.empty())
        return;
    // Once the shared last row is in use count is 21; the limit of 20 keeps that row out of the
    // search by code.
    int shown = count < 20 ? count : 20;
    for (int i = 0; i < shown; ++i) {
        if (table[i].code == code) {
            ++table[i].row[place];
            return;
        }
    }
    if (count < 20) {
        // The name comes from the first run met with this code; later runs are matched by code
        // alone.
        table[count].name = name;
        table[count].code = code;
        ++table[count++].row[place];
        return;
    }
    // Reached when 20 people have rows and this one is not among them. Setting the count to 21
    // makes the rate loop in calctotal include the shared row.
    table[20].name = "その他";
    ++table[20].row[place];
    count = 21;
}

// Works in two passes: every run adds one to a single place column of each category it fits, then
// the rates are made from the finished counts. A value outside a category's range leaves out that
// category only, so the tables may add up to different numbers of runs.
void ZRaceTotal::calctotal(std::vector<ZRaceHorse *> &runs)
{
    clear();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (!*it)
            continue;
        const ZRaceHorse &h = **it;
        int place = qv::model::finish_index(h.chakujun, h.chakutext);
        if (place < 0)
            continue;

        int style = ZUtil::getkyakushitsu(h.tosu, h.tuka[0], h.tuka[1], h.tuka[2], h.tuka[3]);
        if (style >= 1 && style <= 4)
            ++kyakushitsu[style - 1][place];
        int n = place_number(h.racecode);
        ++basyo[n >= 0 && n <= 9 ? qv::bit_of_place(n) : 10][place];
        // 20010408 / 100 = 200104, and 200104 % 100 = 4, which is row 3.
        int m = h.racedate / 100 % 100;
        if (m >= 1 && m <= 12)
            ++month[m - 1][place];
        if (h.ninki > 0)
            ++ninki[h.ninki <= 10 ? h.ninki - 1 : 10][place];
        count_person(jockey, jockeycnt, h.jockeycode, h.jockeyshort, place);
        count_person(stable, stablecnt, h.stablecode, h.stableshort, place);
        // Without this test 0 would count as the lightest band and 999 as the heaviest.
        if (h.batai != 0 && h.batai != 999)
            ++bataiju[body_weight_row(h.batai)][place];
        ++kinryo[weight_carried_row(h.kinryo)][place];
        if (h.raceclass >= 0 && h.raceclass <= 7)
            ++raceclass[h.raceclass][place];
        // With any other surface text the run stays out of the going table and of all the distance
        // tables.
        int surface = h.sibada == "芝" ? 0 : h.sibada == "ダ" ? 1 : h.sibada == "障" ? 2 : -1;
        // Four rows for each surface: going 2 on dirt is row 4 * 1 + 2 = 6.
        if (h.baba >= 0 && h.baba <= 3 && surface >= 0)
            ++baba[4 * surface + h.baba][place];
        ++zogen[weight_change_row(h.zougen)][place];
        if (h.waku >= 1 && h.waku <= 8)
            ++waku[h.waku - 1][place];
        if (h.umaban >= 1 && h.umaban <= 28)
            ++umaban[h.umaban - 1][place];
        if (int o = odds_row(h.odds); o >= 0)
            ++odds[o][place];
        ++pace[pace_row(h.pace)][place];

        if (surface == 2) {
            ++syogai[place];
        } else if (surface >= 0) {
            int band = distance_band(h.distance);
            // A flat run below 1000 m is left out of the block totals too, so row 8 stays the sum
            // of rows 0 to 7.
            if (band >= 0) {
                auto &blocks = surface == 0 ? siba : dirt;
                if (int d = direction_block(h.lr); d >= 0) {
                    // A right-handed turf run over 1600 m adds to siba[0][2], siba[0][8],
                    // siba[3][2] and siba[3][8]. Block 3 can exceed the sum of blocks 0 to 2
                    // because it also takes runs whose direction is unknown.
                    ++blocks[d][band][place];
                    ++blocks[d][8][place];
                }
                ++blocks[3][band][place];
                ++blocks[3][8][place];
            }
        }
    }

    for (auto &row : kyakushitsu)
        set_rates(row);
    for (auto &row : basyo)
        set_rates(row);
    for (auto &row : month)
        set_rates(row);
    // Rows beyond the counter are still empty from clear and need no rates.
    for (int i = 0; i < jockeycnt; ++i)
        set_rates(jockey[i].row);
    for (int i = 0; i < stablecnt; ++i)
        set_rates(stable[i].row);
    for (auto &row : ninki)
        set_rates(row);
    for (auto &row : bataiju)
        set_rates(row);
    for (auto &block : siba)
        for (auto &row : block)
            set_rates(row);
    for (auto &block : dirt)
        for (auto &row : block)
            set_rates(row);
    set_rates(syogai);
    for (auto &row : kinryo)
        set_rates(row);
    for (auto &row : raceclass)
        set_rates(row);
    for (auto &row : baba)
        set_rates(row);
    for (auto &row : zogen)
        set_rates(row);
    for (auto &row : waku)
        set_rates(row);
    for (auto &row : umaban)
        set_rates(row);
    for (auto &row : odds)
        set_rates(row);
    for (auto &row : pace)
        set_rates(row);
}
