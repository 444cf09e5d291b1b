// The statistics pages and their print lines.
#include "qvdesk/senseki_pages.h"

#include "qvdesk/aligned_text.h"
#include "qvdesk/race_page_fonts.h"
#include "qvmodel/objects/ZBlood.h"
#include "qvmodel/objects/ZRaceTotal.h"
#include "qvutil/qvutil.h"

#include <array>

namespace qv::desk::senseki {

namespace {

// Turns the totals of a ZRaceTotal and the ancestors of a ZBlood into tables, as cells on a
// PageSlot and as lines of text for print. Most tables are first made as a Table whose rows point
// into the total; build sends it to the page and Block::table sets it into a character grid, so
// both outputs share labels and row order. The distance tables and the pedigree are placed
// directly. value_texts formats the nine values for page and print alike. A page is opened before
// its tables are added in reading order, while a print function fills a Block and appends it to
// the caller's lines.
constexpr qv::ColorRef kGrey = 0x7F7F7F, kWhite = 0xFFFFFF, kBlack = 0;
// Length of a print line before trimming. The rightmost field in use is the last group title of
// GetCoursePrintText, at column 179 and 55 wide, so it ends at 234; a wider layout has to stay
// within 256.
constexpr int kLine = 256;

const char *const kHeadings[9] = {"１", "２", "３", "着外", "勝率", "連対率", "複勝率", "２着率", "３着率"};
// One width per heading: four counts, then five rates. The column counts given to MakeTable depend
// on it, 1 + 9 = 10 in build and 1 + 4 * 9 = 37 in surface_table.
constexpr int kValueWidths[9] = {4, 4, 4, 4, 5, 5, 5, 5, 5};

const qv::Font &table_font() { return race_page_fonts().pgothic9; }
const qv::Font &title_font()
{
    // Static because the function returns a reference and label_cell passes its address on.
    static const qv::Font bold{"IPAPGothic", -12, 0, 0, 700};
    return bold;
}
const qv::Font &spacing_font() { return race_page_fonts().gothic9; }

// One category row of a table: its label and values (null: an empty row),
// or a second title row with the headings.
struct Row {
    // The tables fill a Row by position, so a new field belongs at the end; one put in between
    // would shift the longer initializers.
    std::string label = {};
    int align = 1;
    // Borrowed from the ZRaceTotal, not copied: a Table is valid no longer than the total it was
    // made from.
    const int *values = nullptr;
    bool heading = false;
    // Has an effect only together with a code; build passes 0 when the code is empty.
    int link = 0;
    std::string code = {};
    // Shows zeros instead of blanks for a row without runs; person_table sets it, so a listed name
    // keeps its figures even when all are zero.
    bool always = false;
};

struct Table {
    std::string title = {};
    int first_width = 7;
    int title_align = 1;
    std::vector<Row> rows = {};
};

bool text(PageSlot &p, const char *t) { return p.SetString(&spacing_font(), t, page_text()) != 0; }

bool label_cell(PageSlot &p, int column, int row, int align, const std::string &t, bool bold = false, int link = 0,
                const std::string &code = {})
{
    return p.SetTableItem(bold ? &title_font() : &table_font(), kWhite, kGrey, column, row, align, 2, t.c_str(), link,
                          link ? code.c_str() : nullptr) != 0;
}

bool headings(PageSlot &p, int first_column, int row)
{
    for (int i = 0; i < 9; ++i)
        if (!label_cell(p, first_column + i, row, 1, kHeadings[i]))
            return false;
    return true;
}

// A row without runs still gets its nine cells set, with a blank as text, so they take the same
// font and colours as the filled ones.
bool values(PageSlot &p, int first_column, int row, const int *v, bool always)
{
    const std::vector<std::string> t = value_texts(v, always);
    for (int i = 0; i < 9; ++i)
        if (!p.SetTableItem(&table_font(), kBlack, kWhite, first_column + i, row, 2, 2, t[i].c_str()))
            return false;
    return true;
}

// Row 0 takes the title and headings and the Table's rows follow from 1, hence the extra row: the
// 12 months ask MakeTable for 13.
bool build(PageSlot &p, const Table &t)
{
    std::vector<int> widths{t.first_width};
    widths.insert(widths.end(), std::begin(kValueWidths), std::end(kValueWidths));
    if (!p.MakeTable(&table_font(), static_cast<int>(t.rows.size()) + 1, 10, widths.data()))
        return false;
    if (!label_cell(p, 0, 0, t.title_align, t.title, true) || !headings(p, 1, 0))
        return false;
    int r = 1;
    for (const Row &row : t.rows) {
        // Tested before the values, since a title row has null values too and would otherwise pass
        // for an empty row.
        if (row.heading) {
            if (!label_cell(p, 0, r, 1, row.label, true) || !headings(p, 1, r))
                return false;
        } else if (!row.values) {
            // An empty row between two parts of a table.
        } else if (!label_cell(p, 0, r, row.align, row.label, false, row.code.empty() ? 0 : row.link, row.code) ||
                   !values(p, 1, r, row.values, row.always)) {
            return false;
        }
        // Empty rows count as well, or the rows below a gap would move up. In pace_table the gap
        // is row 5 and the second title row 6.
        ++r;
    }
    return true;
}

// Opens the page and sets the spacing before the first table, so it has to come before the table
// calls. BuildPedigreePage does these steps itself because it uses other colours.
bool start(PageSlot &p)
{
    if (!p.NewPageObject(page_face(), kWhite, kGrey))
        return false;
    p.NewLine();
    if (!text(p, " "))
        return false;
    p.NewLine();
    return text(p, "  ");
}

// ---- The tables --------------------------------------------------------------

Table month_table(const ZRaceTotal &t)
{
    Table out{"月別", 7};
    for (int m = 0; m < 12; ++m)
        out.rows.push_back({qv::format("%2d月", m + 1), 1, t.month[m]});
    return out;
}

Table going_table(const ZRaceTotal &t)
{
    // The order follows the index of baba. The leading full-width blank indents the labels on the
    // page; Block::table can cut it off for print.
    static const char *const kLabels[12] = {"　芝良", "　芝稍重", "　芝重", "　芝不良", "　ダ良", "　ダ稍重",
                                            "　ダ重", "　ダ不良", "　障良", "　障稍重", "　障重", "　障不良"};
    Table out{"馬場", 7};
    for (int i = 0; i < 12; ++i)
        out.rows.push_back({kLabels[i], 0, t.baba[i]});
    return out;
}

Table class_table(const ZRaceTotal &t)
{
    static const char *const kLabels[8] = {"新馬.未勝.未出", "～500万下",      "～1000万下",     "～1600万下",
                                           "オープン",       "Ｇ３（ＪＧ３）", "Ｇ２（ＪＧ２）", "Ｇ１（ＪＧ１）"};
    Table out{"クラス", 11};
    for (int i = 0; i < 8; ++i)
        out.rows.push_back({kLabels[i], 1, t.raceclass[i]});
    return out;
}

Table course_table(const ZRaceTotal &t)
{
    static const char *const kLabels[11] = {"札　幌", "函　館", "福　島", "新　潟", "東　京", "中　山",
                                            "中　京", "京　都", "阪　神", "小　倉", "その他"};
    Table out{"競馬場", 7};
    for (int i = 0; i < 11; ++i)
        out.rows.push_back({kLabels[i], 1, t.basyo[i]});
    return out;
}

Table pace_table(const ZRaceTotal &t)
{
    static const char *const kPace[4] = {"Ｈ", "Ｍ", "Ｓ", "不明"};
    static const char *const kStyle[4] = {"逃　げ", "先　行", "差　し", "追　込"};
    Table out{"ペース", 7};
    for (int i = 0; i < 4; ++i)
        out.rows.push_back({kPace[i], 1, t.pace[i]});
    out.rows.push_back({});
    out.rows.push_back({"脚　質", 1, nullptr, true});
    for (int i = 0; i < 4; ++i)
        out.rows.push_back({kStyle[i], 1, t.kyakushitsu[i]});
    return out;
}

Table body_table(const ZRaceTotal &t)
{
    Table out{"馬体重", 9};
    out.rows.push_back({"400Kg以下", 1, t.bataiju[0]});
    // The limits come from the index: i = 1 gives 401～410 and i = 2 gives 411～420. With the open
    // bands at 0 and 21 the table has 22 rows.
    for (int i = 1; i <= 20; ++i)
        out.rows.push_back({qv::format("%d～%d", 391 + 10 * i, 400 + 10 * i), 1, t.bataiju[i]});
    out.rows.push_back({"600Kg以上", 1, t.bataiju[21]});
    return out;
}

Table weight_table(const ZRaceTotal &t)
{
    static const char *const kChange[8] = {"+10Kg以上", "+5～9Kg", "+1～4Kg",   "±0Kg",
                                           "-1～4Kg",   "-5～9Kg", "-10Kg以上", "不明"};
    Table out{"体重増減", 8};
    for (int i = 0; i < 8; ++i)
        out.rows.push_back({kChange[i], 1, t.zogen[i]});
    out.rows.push_back({});
    out.rows.push_back({"斤量", 1, nullptr, true});
    out.rows.push_back({" 50Kg未満", 0, t.kinryo[0]});
    // i = 1 gives 50Kg台 and i = 10 gives 59Kg台. These rows have align 0 and the change rows above
    // have 1, which is why the print passes -1 to keep each row's own alignment.
    for (int i = 1; i <= 10; ++i)
        out.rows.push_back({qv::format(" %dKg台", 49 + i), 0, t.kinryo[i]});
    out.rows.push_back({" 60Kg以上", 0, t.kinryo[11]});
    return out;
}

Table person_table(const ZRaceTotal &t, int person)
{
    Table out{person ? "騎手" : "厩舎", 8};
    const int count = person ? t.jockeycnt : t.stablecnt;
    const ZJSTotal *rows = person ? t.jockey : t.stable;
    // Stops at 21 rows even when the count is higher; a count of 0 leaves the title row alone.
    for (int i = 0; i < count && i < 21; ++i)
        out.rows.push_back({rows[i].name, 1, rows[i].row, false, person ? 2 : 10, rows[i].code, true});
    return out;
}

Table gate_table(const ZRaceTotal &t)
{
    Table out{"枠番", 7};
    for (int i = 0; i < 8; ++i)
        out.rows.push_back({std::to_string(i + 1), 1, t.waku[i]});
    out.rows.push_back({});
    out.rows.push_back({"馬番", 1, nullptr, true});
    for (int i = 0; i < 18; ++i)
        out.rows.push_back({std::to_string(i + 1), 1, t.umaban[i]});
    return out;
}

// Each text is nine bytes in CP932, where the full-width signs take two, so the limits line up. A
// band begins above the limit of the row before it.
const char *const kOddsBands[11] = {"1.0～ 1.4", "　 ～ 1.9", "　 ～ 2.9", "　 ～ 4.9", "　 ～ 6.9", "　 ～ 9.9",
                                    "　 ～19.9", "　 ～39.9", "　 ～59.9", "　 ～99.9", "100.0以上"};

Table popularity_table(const ZRaceTotal &t)
{
    Table out{"人気", 7};
    for (int i = 0; i < 10; ++i)
        out.rows.push_back({std::to_string(i + 1), 1, t.ninki[i]});
    out.rows.push_back({"11以下", 1, t.ninki[10]});
    out.rows.push_back({});
    out.rows.push_back({"オッズ", 1, nullptr, true});
    for (int i = 0; i < 11; ++i)
        out.rows.push_back({kOddsBands[i], 1, t.odds[i]});
    return out;
}

// After the first label a band shows just its upper limit; the lower one follows from the row
// before. These are bands 0 to 7, and band 8 is the total, labelled where the rows are written.
const char *const kBands[8] = {"1000～1200 ", "    ～1400 ", "    ～1600 ", "    ～1800 ",
                               "    ～2000 ", "    ～2200 ", "    ～2400 ", "2500以上 "};

// blocks is indexed by group, distance band and value. Group g owns the columns 1 + 9g to 9 + 9g,
// so the first has 1 to 9 and the last 28 to 36. Group titles, headings and nine bands make the 11
// rows.
bool surface_table(PageSlot &p, const int (&blocks)[4][9][9], const char *const (&groups)[4])
{
    std::vector<int> widths{9};
    for (int g = 0; g < 4; ++g)
        widths.insert(widths.end(), std::begin(kValueWidths), std::end(kValueWidths));
    if (!p.MakeTable(&table_font(), 11, 37, widths.data()))
        return false;
    if (!label_cell(p, 0, 0, 1, " "))
        return false;
    for (int g = 0; g < 4; ++g)
        if (!p.SetTableItemEx(&table_font(), kWhite, kGrey, 1 + 9 * g, 9 + 9 * g, 0, 1, 2, groups[g]))
            return false;
    if (!label_cell(p, 0, 1, 1, "距　離", true))
        return false;
    for (int g = 0; g < 4; ++g)
        if (!headings(p, 1 + 9 * g, 1))
            return false;
    for (int band = 0; band < 9; ++band) {
        if (!label_cell(p, 0, band + 2, band < 8 ? 2 : 1, band < 8 ? kBands[band] : "全"))
            return false;
        for (int g = 0; g < 4; ++g)
            if (!values(p, 1 + 9 * g, band + 2, blocks[g][band], false))
                return false;
    }
    return true;
}

// ---- Print -------------------------------------------------------------------

struct Block {
    std::vector<std::string> lines;
    explicit Block(int n) : lines(static_cast<std::size_t>(n), std::string(kLine, ' ')) {}
    // A line outside the block is dropped silently, so a Block made too short loses the last rows
    // of a table. The sizes in the print functions must cover their longest table.
    void put(int line, int column, int width, int align, std::string_view t)
    {
        if (line >= 0 && line < static_cast<int>(lines.size()))
            PutAlignedText(lines[static_cast<std::size_t>(line)], column, width, align, t);
    }
    void headings(int line, int b)
    {
        for (int i = 0; i < 9; ++i)
            put(line, field(b, i), i < 4 ? 4 : 6, 1, kHeadings[i]);
    }
    void values(int line, int b, const int *v, bool always = false)
    {
        const std::vector<std::string> t = value_texts(v, always);
        for (int i = 0; i < 9; ++i)
            if (t[static_cast<std::size_t>(i)] != " ")
                put(line, field(b, i), i < 4 ? 4 : 6, 2, t[static_cast<std::size_t>(i)]);
    }
    // Start column of value i: counts stand 5 apart in fields of 4, rates 7 apart in fields of 6,
    // which hold "100.0%". With b = 10 the fields start at 10, 15, 20, 25, 30, 37, 44, 51 and 58,
    // and the last ends at 64.
    static int field(int b, int i) { return i < 4 ? b + 5 * i : b + 20 + 7 * (i - 4); }
    // A table: title and headings on the first line, its rows below.
    void table(int first, const Table &t, int column, int title_width, int title_align, int label_width,
               int label_align, int b, bool strip_blank = false)
    {
        put(first, column, title_width, title_align, t.title);
        headings(first, b);
        int line = first + 1;
        for (const Row &r : t.rows) {
            if (r.heading) {
                put(line, column, title_width, title_align, r.label);
                headings(line, b);
            } else if (r.values) {
                std::string_view label = r.label;
                // The full-width blank is two bytes in CP932, hence the 2 removed below.
                if (strip_blank && label.starts_with("　"))
                    label.remove_prefix(2);
                put(line, column, label_width, label_align < 0 ? r.align : label_align, label);
                values(line, b, r.values, r.always);
            }
            ++line;
        }
    }
    // Moves the lines out and leaves the block empty, so it can be appended once. For a line of
    // blanks find_last_not_of gives npos, npos + 1 wraps to 0, and the line becomes empty but
    // still counts.
    int append(std::vector<std::string> &out)
    {
        for (std::string &l : lines) {
            l.erase(l.find_last_not_of(' ') + 1);
            out.push_back(std::move(l));
        }
        lines.clear();
        return static_cast<int>(out.size());
    }
};

} // namespace

// Whether a row has runs is judged by its four counts, not by its rates. A null row gives blanks
// even with always set.
std::vector<std::string> value_texts(const int *row, bool always)
{
    std::vector<std::string> out(9, " ");
    if (!row || (!always && row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0))
        return out;
    // Maps the rate headings to the row: the first two are stored the other way round, so 勝率 reads
    // row[5] and 連対率 row[4].
    static constexpr int kRate[5] = {5, 4, 6, 7, 8};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = std::to_string(row[i]);
    for (int i = 0; i < 5; ++i) {
        const int r = row[kRate[i]];
        // Rates are whole tenths of a percent: 1000 becomes "100.0%" and 5 becomes "0.5%".
        out[static_cast<std::size_t>(4 + i)] = qv::format("%d.%d%%", r / 10, r % 10);
    }
    return out;
}

bool BuildMonthPage(PageSlot &p, const ZRaceTotal &t)
{
    if (!start(p) || !build(p, month_table(t)) || !text(p, " ") || !build(p, going_table(t)) || !text(p, " ") ||
        !build(p, class_table(t)) || !text(p, " "))
        return false;
    p.NewLine();
    if (!text(p, "  "))
        return false;
    p.NewLine();
    if (!text(p, "  ") || !build(p, course_table(t)) || !text(p, "  ") || !build(p, pace_table(t)) || !text(p, " "))
        return false;
    p.NewLine();
    return true;
}

bool BuildCoursePage(PageSlot &p, const ZRaceTotal &t)
{
    static const char *const kTurf[4] = {"芝　右", "芝　左", "芝　直", "芝"};
    static const char *const kDirt[4] = {"ダート右", "ダート左", "ダート直", "ダート"};
    if (!start(p) || !surface_table(p, t.siba, kTurf) || !text(p, " "))
        return false;
    p.NewLine();
    if (!text(p, "  ") || !surface_table(p, t.dirt, kDirt))
        return false;
    p.NewLine();
    if (!text(p, "  "))
        return false;
    // The jump table is a single row without headings. It repeats the widths of the label column
    // and first group of surface_table, so its figures match those columns.
    std::vector<int> widths{9};
    widths.insert(widths.end(), std::begin(kValueWidths), std::end(kValueWidths));
    if (!p.MakeTable(&table_font(), 1, 10, widths.data()) || !label_cell(p, 0, 0, 1, "障害") ||
        !values(p, 1, 0, t.syogai, false) || !text(p, "  "))
        return false;
    p.NewLine();
    return true;
}

bool BuildPersonPage(PageSlot &p, const ZRaceTotal &t, int person)
{
    if (!start(p) || !build(p, body_table(t)) || !text(p, " ") || !build(p, weight_table(t)) || !text(p, " ") ||
        !build(p, person_table(t, person)) || !text(p, " "))
        return false;
    p.NewLine();
    return true;
}

bool BuildGatePage(PageSlot &p, const ZRaceTotal &t)
{
    if (!start(p) || !build(p, gate_table(t)) || !text(p, " ") || !build(p, popularity_table(t)) || !text(p, " "))
        return false;
    p.NewLine();
    return true;
}

bool BuildPedigreePage(PageSlot &p, const ZBlood *b)
{
    if (!b)
        return true;
    if (!p.NewPageObject(page_face(), page_light(), page_shadow()))
        return false;
    p.NewLine();
    if (!text(p, " "))
        return false;
    p.NewLine();
    if (!text(p, "  ") || !p.MakePedigreeTable(&table_font()))
        return false;
    auto parent = [](const std::string(&s)[4]) {
        return qv::format("%s\n%s\n%s %s", s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str());
    };
    if (!p.SetPedigreeTableItem(&table_font(), page_text(), 0, parent(b->sire).c_str()) ||
        !p.SetPedigreeTableItem(&table_font(), page_text(), 1, parent(b->dam).c_str()))
        return false;
    // Cells 0 and 1 are the parents, so the twelve ancestors fill cells 2 to 13.
    for (int i = 0; i < 12; ++i)
        if (!p.SetPedigreeTableItem(&table_font(), page_text(), i + 2, b->ancestor[i].c_str()))
            return false;
    p.NewLine();
    return true;
}

int GetMonthPrintText(std::vector<std::string> &lines, const ZRaceTotal &t)
{
    // Twelve months and the title line. The values of a table take 54 columns, so the first ends
    // at 64 and the second at 73 + 54 = 127, ahead of the next starts at 66 and 129.
    Block a(13);
    a.table(0, month_table(t), 4, 6, 1, 6, 1, 10);
    a.table(0, going_table(t), 66, 7, 0, 7, 0, 73, true);
    a.table(0, class_table(t), 129, 15, 1, 14, 1, 144);
    a.append(lines);
    lines.emplace_back();
    Block b(12);
    b.table(0, course_table(t), 4, 6, 1, 6, 1, 10);
    b.table(0, pace_table(t), 66, 7, 0, 7, 0, 73);
    return b.append(lines);
}

int GetCoursePrintText(std::vector<std::string> &lines, const ZRaceTotal &t)
{
    static const char *const kTurf[4] = {"芝　右", "芝　左", "芝　直", "芝"};
    static const char *const kDirt[4] = {"ダート右", "ダート左", "ダート直", "ダート"};
    // The groups are 55 apart, one more than nine values take, which leaves a blank between them.
    static constexpr int kGroup[4] = {14, 69, 124, 179};
    auto surface = [&](const int(&blocks)[4][9][9], const char *const(&groups)[4]) {
        Block s(11);
        s.put(1, 4, 10, 1, "距　離");
        for (int g = 0; g < 4; ++g) {
            s.put(0, kGroup[g], 55, 1, groups[g]);
            s.headings(1, kGroup[g]);
        }
        for (int band = 0; band < 9; ++band) {
            s.put(band + 2, 4, 10, band < 8 ? 2 : 1, band < 8 ? kBands[band] : "全");
            for (int g = 0; g < 4; ++g)
                s.values(band + 2, kGroup[g], blocks[g][band]);
        }
        s.append(lines);
    };
    surface(t.siba, kTurf);
    lines.emplace_back();
    surface(t.dirt, kDirt);
    lines.emplace_back();
    Block j(1);
    j.put(0, 4, 10, 1, "障害");
    j.values(0, 14, t.syogai);
    return j.append(lines);
}

int GetPersonPrintText(std::vector<std::string> &lines, const ZRaceTotal &t, int person)
{
    const Table people = person_table(t, person);
    // The weight tables have 22 rows each and need 23 lines with the title; a longer people table
    // would raise the size.
    Block b(std::max(23, static_cast<int>(people.rows.size()) + 1));
    b.table(0, body_table(t), 4, 9, 1, 10, 0, 14);
    b.table(0, weight_table(t), 70, 10, 1, 10, -1, 80);
    b.table(0, people, 136, 8, 0, 8, 0, 144);
    return b.append(lines);
}

int GetGatePrintText(std::vector<std::string> &lines, const ZRaceTotal &t)
{
    Table gates = gate_table(t);
    // Pads the numbers to two places, "1" to " 1". Rows without values are passed over, since atoi
    // would turn the second title into 0.
    for (Row &r : gates.rows)
        if (r.values && !r.heading)
            r.label = qv::format("%2d", std::atoi(r.label.c_str()));
    Table popularity = popularity_table(t);
    // The four blanks make these labels six bytes, as long as the CP932 label of the eleventh row,
    // so the numbers stand in line with its 11.
    for (int i = 0; i < 10; ++i)
        popularity.rows[static_cast<std::size_t>(i)].label = qv::format("%2d    ", i + 1);
    // The gate table has 8 + 1 + 1 + 18 = 28 rows, plus the title line.
    Block b(29);
    b.table(0, gates, 4, 4, 1, 4, 1, 8);
    b.table(0, popularity, 64, 10, 1, 10, 2, 74);
    return b.append(lines);
}

int GetPedigreePrintText(std::vector<std::string> &lines, const ZBlood *p)
{
    if (!p)
        return static_cast<int>(lines.size());
    Block b(13);
    for (int line : {0, 6, 12})
        b.put(line, 4, 120, 0, std::string(120, '-'));
    for (int line : {3, 9})
        b.put(line, 44, 80, 0, std::string(80, '-'));
    auto parent = [&](int first, const std::string(&s)[4]) {
        b.put(first, 4, 40, 0, s[0]);
        b.put(first + 1, 4, 40, 0, s[1]);
        b.put(first + 2, 4, 40, 0, s[2] + " " + s[3]);
    };
    parent(1, p->sire);
    parent(7, p->dam);
    static constexpr int kGrand[4] = {1, 4, 7, 10};
    static constexpr int kGreat[8] = {1, 2, 4, 5, 7, 8, 10, 11};
    for (int i = 0; i < 4; ++i)
        b.put(kGrand[i], 44, 40, 0, p->ancestor[i]);
    for (int i = 0; i < 8; ++i)
        b.put(kGreat[i], 84, 40, 0, p->ancestor[4 + i]);
    return b.append(lines);
}

} // namespace qv::desk::senseki
