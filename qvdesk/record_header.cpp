// The record windows' header pages, print texts, periods and tabs.
#include "qvdesk/record_header.h"

#include "qvdesk/aligned_text.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/string_columns.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZJockey.h"
#include "qvmodel/objects/ZSire.h"
#include "qvmodel/objects/ZStable.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <initializer_list>

namespace qv::desk::record {

namespace {

// Turns a horse, jockey, sire or stable record into two parallel outputs: a Header, whose steps
// are laid out in vector order, and print lines appended to the caller's vector. Table widths are
// measured in columns of a font, while print widths are counted in bytes, so the two paths use
// separate width helpers. Cells that lead to another record carry a link number and the code to
// open. The rest translates menu commands to periods and back and names tabs and menu items. The
// only thing kept between calls is one measuring font.
constexpr int kStableLink = 10, kSireLink = 3, kHorseByNameLink = 12;

int columns(const std::string &t) { return GetStringColumns(&race_page_fonts().pgothic9, t.c_str()); }

// The name's width in the 23-point bold face of the sire and stable headers.
int big_columns(const std::string &t)
{
    // Static, so the font is built on the first call and shared by all later ones.
    static const qv::Font big{"IPAPGothic", -31, 0, 0, 700};
    return GetStringColumns(&big, t.c_str());
}

// The result is never below least, so empty texts leave the column at its minimum: with least 16,
// texts of 9 and 21 columns give 21. The texts come as pointers to avoid copies, which is why
// callers first put joined texts into named variables.
int widest(int least, std::initializer_list<const std::string *> texts)
{
    int w = least;
    for (const std::string *t : texts)
        w = std::max(w, columns(*t));
    return w;
}

// Counts bytes, not characters. In CP932 a full-width character is two bytes and fills two print
// positions, so the byte count serves as the width in a fixed-pitch print.
std::size_t longest(std::size_t least, std::initializer_list<const std::string *> texts)
{
    std::size_t w = least;
    for (const std::string *t : texts)
        w = std::max(w, t->size());
    return w;
}

// The kind stays at its default, table, and the cells must already carry their own row and column
// numbers.
HeaderStep table(int rows, std::vector<int> widths, std::vector<HeaderCell> cells)
{
    HeaderStep s;
    s.cells.rows = rows;
    s.cells.widths = std::move(widths);
    s.cells.cells = std::move(cells);
    return s;
}

HeaderStep spacing(const char *t, bool table_font = false)
{
    HeaderStep s;
    s.kind = HeaderStep::text;
    s.spacing = t;
    s.in_table_font = table_font;
    return s;
}

HeaderStep new_line()
{
    HeaderStep s;
    s.kind = HeaderStep::new_line;
    return s;
}

// The column is given twice because a cell names its first and last column; equal values keep it
// within one column. The closing true marks it as a label, which value() leaves false.
HeaderCell label(int row, int column, std::string t) { return {row, column, column, std::move(t), true}; }
HeaderCell value(int row, int column, std::string t, int align = 0)
{
    return {row, column, column, std::move(t), false, align};
}

// A labels-and-values table of n rows and two columns.
HeaderStep pairs(std::vector<int> widths, std::initializer_list<std::pair<const char *, std::string>> rows,
                 int align = 0, bool fixed = false)
{
    // Row r puts its label at index 2r and its value at 2r + 1. horse_header relies on this when
    // it sets links through cells[1] and cells[3], so a further cell per row would move the links.
    std::vector<HeaderCell> cells;
    int r = 0;
    for (const auto &[l, v] : rows) {
        cells.push_back(label(r, 0, l));
        HeaderCell c = value(r, 1, v, align);
        // Only the value gets the fixed flag; the label keeps its default.
        c.fixed = fixed;
        cells.push_back(std::move(c));
        ++r;
    }
    return table(r, std::move(widths), std::move(cells));
}

// Tables 2 to 5 of the jockey and stable headers, side by side.
void person_figures(Header &h, const ZPerson &p)
{
    // Takes the base class ZPerson, so jockeys and stables share these four tables. They follow
    // each other without a spacing step, and the new line comes only after the last.
    h.push_back(pairs({15, 15},
                      {{" 本年度平地本賞金", p.prize},
                       {" 本年度平地付加賞", p.addedprize},
                       {" 本年度障害本賞金", p.jumpprize},
                       {" 本年度障害付加賞", p.jumpaddedprize}},
                      2));
    h.push_back(pairs({18, 26},
                      {{" 本年度平地通算着度数", p.yearflat},
                       {" 本年度障害通算着度数", p.yearjumps},
                       {" 累計平地通算着度数", p.careerflat},
                       {" 累計障害通算着度数", p.careerjumps}},
                      2, true));
    h.push_back(pairs({10, 7},
                      {{"本年度勝率", p.yearwin}, {"本年度連対率", p.yearrentai}, {"本年度複勝率", p.yearfukusho}}, 0,
                      true));
    h.push_back(pairs({10, 7},
                      {{"累計勝率", p.careerwin}, {"累計連対率", p.careerrentai}, {"累計複勝率", p.careerfukusho}}, 0,
                      true));
    h.push_back(new_line());
}

// Prints the figures of person_figures turned sideways: each line joins the same row of the four
// tables. It always adds five lines, the last a single blank.
void person_print_figures(const ZPerson &p, std::vector<std::string> &lines)
{
    // The widths in the format are minimums counted in bytes. A longer value is not cut but pushes
    // the rest of its line to the right.
    lines.push_back(qv::format("  本年度平地本賞金:%16s  本年度平地通算着度数:%30s  本年度勝率  :%8s  累計勝率  :%8s",
                               p.prize.c_str(), p.yearflat.c_str(), p.yearwin.c_str(), p.careerwin.c_str()));
    lines.push_back(qv::format("  本年度平地付加賞:%16s  本年度障害通算着度数:%30s  本年度連対率:%8s  累計連対率:%8s",
                               p.addedprize.c_str(), p.yearjumps.c_str(), p.yearrentai.c_str(),
                               p.careerrentai.c_str()));
    lines.push_back(qv::format("  本年度障害本賞金:%16s  累計平地通算着度数  :%30s  本年度複勝率:%8s  累計複勝率:%8s",
                               p.jumpprize.c_str(), p.careerflat.c_str(), p.yearfukusho.c_str(),
                               p.careerfukusho.c_str()));
    // The rate tables have three rows against four for money and placings, so this line ends after
    // two figures.
    lines.push_back(qv::format("  本年度障害付加賞:%16s  累計障害通算着度数  :%30s", p.jumpaddedprize.c_str(),
                               p.careerjumps.c_str()));
    lines.emplace_back(" ");
}

} // namespace

std::string horse_name(const ZHorse &h) { return h.mark.empty() ? h.name : h.mark + " " + h.name; }
std::string horse_affiliation(const ZHorse &h) { return h.affiliation + h.stablename; }
std::string horse_sire(const ZHorse &h) { return h.sirename + h.aptitude; }

std::string jockey_affiliation(const ZJockey &j)
{
    // The code is compared as text: only exactly five zeros add shozoku1, and an empty code does
    // not.
    std::string t = j.stableplace + j.stablename;
    if (j.stablecode == "00000")
        t += j.shozoku1;
    return t;
}

std::string first_licence(const std::string &year) { return year.empty() ? std::string() : "初免許年 " + year; }

Header horse_header(const ZHorse &h)
{
    Header out;
    const std::string name = horse_name(h);
    // The name column follows the measured name plus one spare column; the other three have
    // constant widths whatever their text.
    out.push_back(
        table(1, {columns(name) + 1, 6, 16, 4},
              {value(0, 0, name), value(0, 1, h.sex + h.age), value(0, 2, h.birthday), value(0, 3, h.color)}));
    out.push_back(spacing(" "));
    out.push_back(
        table(1, {6, 2, 6, 2, 6, 2, 6, 2},
              {label(0, 0, "平地重"), value(0, 1, h.skill_ho, 1), label(0, 2, "平地ダ"), value(0, 3, h.skill_hd, 1),
               label(0, 4, "障害重"), value(0, 5, h.skill_so, 1), label(0, 6, "障害ダ"), value(0, 7, h.skill_sd, 1)}));
    out.push_back(new_line());
    // A spacing text between two new lines makes a separate line of its own, which sets the tables
    // below apart from the first row.
    out.push_back(spacing(" "));
    out.push_back(new_line());
    // Both joined texts are kept in variables because widest() needs their addresses and the
    // tables below use the same texts again.
    const std::string affiliation = horse_affiliation(h), sire = horse_sire(h);
    HeaderStep c =
        pairs({8, widest(16, {&affiliation, &h.owner, &h.breedingplace, &h.breeder})},
              {{"所属", affiliation}, {"馬主", h.owner}, {"生産地", h.breedingplace}, {"生産者", h.breeder}});
    // Index 1 is the value of row 0, the affiliation. The cell shows the joined text, but the link
    // carries the stable code.
    c.cells.cells[1].link = kStableLink;
    c.cells.cells[1].code = h.stablecode;
    out.push_back(std::move(c));
    out.push_back(spacing(" ", true));
    HeaderStep d = pairs({8, widest(16, {&sire, &h.dam, &h.damsire, &h.damdam})},
                         {{"父馬", sire}, {"母馬", h.dam}, {"母父馬", h.damsire}, {"母母馬", h.damdam}});
    d.cells.cells[1].link = kSireLink;
    d.cells.cells[1].code = h.sirecode;
    // Index 3 is the value of row 1, the dam. Her link carries the displayed name instead of a
    // code, unlike the sire's link just above.
    d.cells.cells[3].link = kHorseByNameLink;
    d.cells.cells[3].code = h.dam;
    out.push_back(std::move(d));
    out.push_back(spacing(" "));
    out.push_back(pairs({10, 16},
                        {{"本賞金", h.prize},
                         {"獲得賞金", h.earned},
                         {"障害本賞金", h.jumpprize},
                         {"障害獲得賞金", h.jumpearned},
                         {"付加賞", h.addedprize}},
                        2));
    HeaderStep f = pairs(
        {10, 15}, {{"着度数", h.record}, {"勝率", h.winrate}, {"連対率", h.rentairate}, {"複勝率", h.fukushorate}}, 2);
    // Set by hand because the fixed argument of pairs() would mark all four values, and only the
    // placings record is meant here.
    f.cells.cells[1].fixed = true;
    out.push_back(std::move(f));
    out.push_back(new_line());
    return out;
}

Header jockey_header(const ZJockey &j)
{
    Header out;
    const std::string affiliation = jockey_affiliation(j), first = first_licence(j.firstyear);
    // Gives the variable texts a minimum of 8 columns, so an empty kana or minarai still leaves a
    // cell of normal size.
    auto at_least_8 = [](const std::string &t) { return std::max(8, columns(t)); };
    out.push_back(
        table(1, {at_least_8(j.name), at_least_8(j.kana), 4, 14, at_least_8(affiliation), 8, 13, at_least_8(j.minarai)},
              {value(0, 0, j.name), value(0, 1, j.kana), value(0, 2, j.age), value(0, 3, j.birthday),
               value(0, 4, affiliation), value(0, 5, j.qualify), value(0, 6, first), value(0, 7, j.minarai)}));
    out.push_back(new_line());
    person_figures(out, j);
    return out;
}

Header sire_header(const ZSire &s)
{
    Header out;
    // The name is measured in the large face; measuring it with columns() would size the cell for
    // a different font. One spare column is added.
    out.push_back(table(1, {big_columns(s.name) + 1, 4, 4, 9},
                        {value(0, 0, s.name), value(0, 1, s.age), value(0, 2, s.color), value(0, 3, s.birthyear)}));
    out.push_back(new_line());
    out.push_back(pairs({9, widest(15, {&s.father, &s.mother, &s.breedingplace})},
                        {{"父", s.father}, {"母", s.mother}, {"産地", s.breedingplace}}));
    out.push_back(pairs({9, 8}, {{"距離適性", s.distance}, {"ダート巧拙", s.dirt}, {"重馬場巧拙", s.heavy}}));
    out.push_back(new_line());
    return out;
}

Header stable_header(const ZStable &s)
{
    Header out;
    // Only the name is measured in the large face, the kana in the table font. Both have a minimum
    // of 8 columns.
    out.push_back(table(1, {std::max(8, big_columns(s.name)), std::max(8, columns(s.kana)), 4, 14, 8, 13},
                        {value(0, 0, s.name), value(0, 1, s.kana), value(0, 2, s.age), value(0, 3, s.birthday),
                         value(0, 4, s.place), value(0, 5, first_licence(s.firstyear))}));
    out.push_back(new_line());
    person_figures(out, s);
    return out;
}

// Returns the size of the whole vector, so lines already there are counted too; it equals 15 only
// when the vector came in empty.
int horse_print_text(const ZHorse &h, std::vector<std::string> &lines)
{
    lines.emplace_back("競走馬");
    lines.emplace_back(" ");
    lines.push_back(qv::format("  %s %s%s %s %s", horse_name(h).c_str(), h.sex.c_str(), h.age.c_str(), h.color.c_str(),
                               h.birthday.c_str()));
    lines.emplace_back(" ");
    const std::string affiliation = horse_affiliation(h), sire = horse_sire(h);
    // Each width covers all four texts of its column, so no value exceeds its padding and the next
    // label starts at the same byte on every row.
    const int w1 = static_cast<int>(longest(20, {&affiliation, &h.owner, &h.breedingplace, &h.breeder}));
    const int w2 = static_cast<int>(longest(20, {&sire, &h.dam, &h.damsire, &h.damdam}));
    // The members are references to the two local strings and to fields of h, so a Line must not
    // outlive this call.
    struct Line {
        const char *a, *b, *c;
        const std::string &x, &y, &z;
    };
    const Line rows[4] = {{"  所属  : ", "  父馬  : ", "  平地重: ", affiliation, sire, h.skill_ho},
                          {"  馬主  : ", "  母馬  : ", "  平地ダ: ", h.owner, h.dam, h.skill_hd},
                          {"  生産地: ", "  母父馬: ", "  障害重: ", h.breedingplace, h.damsire, h.skill_so},
                          {"  生産者: ", "  母母馬: ", "  障害ダ: ", h.breeder, h.damdam, h.skill_sd}};
    for (const Line &r : rows)
        lines.push_back(r.a + PadText(r.x, w1, 0) + r.b + PadText(r.y, w2, 0) + r.c + r.z);
    lines.emplace_back(" ");
    // One width for all five amounts, at least 14 bytes, keeps the second column of labels in
    // line.
    const int w = static_cast<int>(longest(14, {&h.prize, &h.earned, &h.jumpprize, &h.jumpearned, &h.addedprize}));
    lines.push_back("  本賞金      : " + PadText(h.prize, w, 2) + "  着度数: " + h.record);
    lines.push_back("  獲得賞金    : " + PadText(h.earned, w, 2) + "  勝率  : " + PadText(h.winrate, 7, 2));
    lines.push_back("  障害本賞金  : " + PadText(h.jumpprize, w, 2) + "  連対率: " + PadText(h.rentairate, 7, 2));
    lines.push_back("  障害獲得賞金: " + PadText(h.jumpearned, w, 2) + "  複勝率: " + PadText(h.fukushorate, 7, 2));
    lines.push_back("  付加賞      : " + PadText(h.addedprize, w, 2));
    lines.emplace_back(" ");
    return static_cast<int>(lines.size());
}

int jockey_print_text(const ZJockey &j, std::vector<std::string> &lines)
{
    lines.emplace_back("騎手");
    lines.emplace_back(" ");
    // Empty fields keep their separating blanks, so a missing licence year leaves two blanks in a
    // row.
    lines.push_back(qv::format("  %s（%s）%s %s %s %s %s %s", j.name.c_str(), j.kana.c_str(), j.age.c_str(),
                               j.birthday.c_str(), jockey_affiliation(j).c_str(), j.qualify.c_str(),
                               first_licence(j.firstyear).c_str(), j.minarai.c_str()));
    lines.emplace_back(" ");
    person_print_figures(j, lines);
    return static_cast<int>(lines.size());
}

int sire_print_text(const ZSire &s, std::vector<std::string> &lines)
{
    lines.emplace_back("種牡馬");
    lines.emplace_back(" ");
    lines.push_back(qv::format("  %s %s %s %s", s.name.c_str(), s.age.c_str(), s.color.c_str(), s.birthyear.c_str()));
    lines.emplace_back(" ");
    // The three pedigree texts share one width, which lines up the aptitude labels behind them.
    const int w = static_cast<int>(longest(20, {&s.father, &s.mother, &s.breedingplace}));
    lines.push_back("  父  : " + PadText(s.father, w, 0) + "  距離適性  : " + s.distance);
    lines.push_back("  母  : " + PadText(s.mother, w, 0) + "  ダート巧拙: " + s.dirt);
    lines.push_back("  産地: " + PadText(s.breedingplace, w, 0) + "  重馬場巧拙: " + s.heavy);
    lines.emplace_back(" ");
    return static_cast<int>(lines.size());
}

int stable_print_text(const ZStable &s, std::vector<std::string> &lines)
{
    lines.emplace_back("厩舎");
    lines.emplace_back(" ");
    lines.push_back(qv::format("  %s（%s）%s %s %s %s", s.name.c_str(), s.kana.c_str(), s.age.c_str(),
                               s.birthday.c_str(), s.place.c_str(), first_licence(s.firstyear).c_str()));
    lines.emplace_back(" ");
    person_print_figures(s, lines);
    return static_cast<int>(lines.size());
}

// Ids 32857 to 32860 pick 1, 3, 6 or 12 months. The 22 ids from 32861 count years downwards: with
// last_year 2005, id 32863 gives {2, 2003}.
Period period_of_command(int id, int last_year)
{
    static constexpr int kMonths[4] = {1, 3, 6, 12};
    if (id >= 32857 && id <= 32860)
        return {1, kMonths[id - 32857]};
    if (id >= 32861 && id <= 32882)
        return {2, last_year - (id - 32861)};
    return {0, 0};
}

int command_of_period(const Period &p, int last_year)
{
    // Inverts period_of_command by trying each id, so the two cannot drift apart. last_year must
    // be the one the menu was built with: {1, 6} always gives 32859, but a year moves with it. A
    // year more than 21 before last_year finds no id.
    for (int id = 32857; id <= 32882; ++id)
        if (period_of_command(id, last_year) == p)
            return id;
    return 0;
}

// Every kind other than 2 is worded as months. One-digit months are padded, so 3 gives "過去 3ヶ月".
std::string period_text(const Period &p)
{
    if (p.kind == 2)
        return qv::format("  %d年", p.value);
    return p.value == 12 ? std::string("過去１年") : qv::format("過去%2dヶ月", p.value);
}

// The first six positions are constant, as tab_heading expects. Position 6 is the jockey comment
// or, without one, the memo, so later code cannot tell these two by index alone.
std::vector<std::string> horse_tabs(bool comment, bool memo)
{
    std::vector<std::string> t = person_tabs();
    t.emplace_back("血統図");
    if (comment)
        t.emplace_back("騎手コメント");
    if (memo)
        t.emplace_back("次走へのメモ");
    return t;
}

std::vector<std::string> person_tabs() { return {"戦歴", "戦績１", "戦績２", "戦績３", "戦績４"}; }

std::string tab_heading(int tab, const Period *period)
{
    static const char *const kNames[6] = {"戦歴", "戦績１", "戦績２", "戦績３", "戦績４", "血統図"};
    // Only positions with a constant meaning have a heading; the optional tabs from 6 on give an
    // empty text.
    if (tab < 0 || tab > 5)
        return {};
    std::string t = qv::format("  [%s]", kNames[tab]);
    // A year text brings two blanks of its own, so the result reads "  [戦歴]   2003年" with three
    // blanks.
    if (period)
        t += " " + period_text(*period);
    return t;
}

// Kinds 1 horse, 2 sire, 3 jockey, 4 stable.
int check_command(int k) { return k >= 1 && k <= 4 ? 32804 + k : 0; }
int edit_command(int k)
{
    // Sire and jockey change places here: kind 2 gives 32930 and kind 3 gives 32929. Within 1 to 4
    // the id equals 32927 + watch_kind(k), so both tables must change together.
    static constexpr int kEdit[5] = {0, 32928, 32930, 32929, 32931};
    return k >= 1 && k <= 4 ? kEdit[k] : 0;
}
int watch_kind(int k)
{
    static constexpr int kWatch[5] = {0, 1, 3, 2, 4};
    return k >= 1 && k <= 4 ? kWatch[k] : 0;
}

std::vector<RecordMenuItem> record_menu_items(int k)
{
    // A kind outside 1 to 4 still yields both items, each with id 0.
    return {{check_command(k), "チェック(&C)"}, {edit_command(k), "チェックの編集(&E)..."}};
}

} // namespace qv::desk::record
