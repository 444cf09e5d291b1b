// The horizontal layout on a portrait sheet.
#include "qvpaper/horizontal.h"

#include "qvpaper/page_two.h"
#include "qvpaper/race_texts.h"

#include <algorithm>

namespace qv::paper {

namespace {

using rd = rec::racedrec;

} // namespace

std::unique_ptr<Layout> make_horizontal_layout(int &page_number, const JobSettings &settings)
{
    return std::make_unique<HorizontalLayout>(page_number, settings);
}

int HorizontalLayout::c(int i) const { return table_column(un, i); }

int HorizontalLayout::anchor(int i) const
{
    // Left edges of the header band's fields in tenths of a point: meeting and race number, title,
    // distance and course, prizes, race record, base time, estimated times. They scale with B, the
    // fixed gaps do not: anchor 1 is 440 at B 50 and 424 at B 48. i must be 0 to 6; it is not
    // checked.
    const int B = un.B;
    const int anchors[] = {4 * B + 20,   8 * B + 40,   58 * B + 80,  65 * B + 100,
                           72 * B + 120, 87 * B + 140, 102 * B + 160};
    return anchors[i];
}

// Places the page-one table on the device and starts the block marks afresh. The table keeps its
// size whatever the sheet: if it is too wide or too high it is moved, not scaled, so the left or
// top edge may end up outside the sheet.
void HorizontalLayout::geometry(const DeviceCaps &caps)
{
    marks_ = {};
    const int u = un.u, B = un.B, H = un.B, t = un.t;
    f_ = {};
    f_.W = caps.width;
    f_.P = less_margin(caps.height, settings().bmargin, caps.dpi_y);
    f_.L = 15 * u;
    f_.T = 10 * u;
    // At 600 dpi the table is 2 x 75 + 107 x 50 + 240 = 5740 tenths wide, which is 4592 pixels.
    f_.R = f_.L + u * (2 * t + 107 * B + 240) / 10;
    // The sum of the header band (5H + 20), the heading row (6H + 20) and n() rows of 6H + 20. For
    // 18 rows at H 50 that is 6350 tenths, or 5080 pixels at u 8.
    f_.bottom = f_.T + u * (11 * H + (6 * H + 20) * n() + 40) / 10;
    // Moves the table left by what sticks out. The left edge must be set first, since it needs the
    // old right edge.
    if (f_.W < f_.R) {
        f_.L = 15 * u + f_.W - f_.R;
        f_.R = f_.W;
    }
    if (f_.P < f_.bottom) {
        f_.T += f_.P - f_.bottom;
        f_.bottom = f_.P;
    }
    // Worked out only after the shift above, so that the inner edges move along with the top.
    f_.T1 = f_.T + u * (5 * H + 20) / 10;
    f_.T2 = f_.T1 + u * (6 * H + 20) / 10;
    f_.g = (6 * H + 20) * u / 10;
    // The width wrapped() falls back on when it is called with F 0.
    sheet().frame_width = f_.R - f_.L;
}

// ---- Captions ----------------------------------------------------------------------------

void HorizontalLayout::captions()
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B;
    const int y0 = f_.T1 + u;
    // The two helpers set the pen afresh for each caption, so the order of the captions does not
    // matter. fitted_at draws a text in one piece, cell_at on the byte grid.
    auto fitted_at = [&](int at_x, int at_y, std::string_view text, int Wm = 0) {
        s.x = at_x;
        s.y = at_y;
        s.fitted(Wm, 0, B, H, 0, kBlack, text);
    };
    auto cell_at = [&](int at_x, int at_y, int w, int h, std::string_view text) {
        s.x = at_x;
        s.y = at_y;
        s.cell(0, 0, w, h, 0, kBlack, text);
    };
    fitted_at(f_.L + u * (B / 2 + 10) / 10, f_.T + u * (H + 10) / 10, "発　走");
    // Read downwards, the left characters spell the caption beside the five place numbers.
    // prizes() writes its amounts on the same five lines.
    const char *const prizes[] = {"　①", "賞②", "　③", "金④", "　⑤"};
    for (int i = 0; i < 5; ++i)
        fitted_at(x(anchor(3)) + u, f_.T + u + i * H * u / 10, prizes[i]);
    fitted_at(x(anchor(6)) + u, f_.T + u, "推定タイム");
    // Centres one character in a column of width t: t is 1.5 B, so a quarter of B stays free on
    // each side, plus one point for the rule.
    const int quarter = B / 4 + 10;
    fitted_at(f_.L + u * quarter / 10, f_.T1 + u * (2 * H + 10) / 10, "枠");
    fitted_at(x(c(0)) + u * quarter / 10, f_.T1 + u * (2 * H + 10) / 10, "馬");
    // Wm holds these four captions to five characters. Each has 12 bytes, which at B 50 and u 8
    // need 2400 against 2000, so the width drops from 50 to 41.
    fitted_at(x(c(1)) + u, y0, "レイティング", 5 * B * u);
    fitted_at(x(c(1)) + u, f_.T1 + u * (2 * H + 10) / 10, "予        想", 5 * B * u);
    fitted_at(x(c(1)) + u, f_.T1 + u * (3 * H + 10) / 10, "ＤR1R2R3R4R5", 5 * B * u);
    fitted_at(x(c(1)) + u, f_.T1 + u * (5 * H + 10) / 10, "オ   ッ   ズ", 5 * B * u);
    // Entry j is line j of the row, so the blank entry keeps its place; the empty ones of the
    // jockey column do the same.
    const char *const horse[] = {"父  距離適性                    性年齢",
                                 "　馬　　　　　　　　　　　　　　名",
                                 "  ",
                                 "母                              　毛色",
                                 "母の父",
                                 "馬主　　　　　　　　　　　　　　生産者"};
    for (int j = 0; j < 6; ++j)
        cell_at(x(c(2)) + u, y0 + j * B * u / 10, B, H, horse[j]);
    const char *const jockey[] = {"騎　　手", "", "斤　　量", "", "厩　　舎", "賞　　金"};
    for (int j = 0; j < 6; ++j)
        fitted_at(x(c(3)) + u, y0 + j * B * u / 10, jockey[j]);
    const char *const course[] = {"中央芝右　成績", "中央芝左　成績", "中央芝直線成績",
                                  "中央ダ右　成績", "中央ダ左　成績", "中央同距離成績"};
    for (int j = 0; j < 6; ++j)
        cell_at(x(c(4)) + u, y0 + j * (H - 15) * u / 10, B, H - 15, course[j]);
    int style_y = y0 + 5 * B * u / 10 - 2 * u;
    cell_at(x(c(4)) + u, style_y, B, un.s(40), "中央連対時脚質");
    cell_at(x(c(4)) + u, style_y + un.s(40) * u / 10, B, un.s(30), "逃　先　差　追");
    const char *const places[] = {"京　都　成　績", "阪　神　成　績", "中　京　成　績", "小　倉　成　績",
                                  "東　京　成　績", "中　山　成　績", "福　島　成　績", "新　潟　成　績",
                                  "札　幌　成　績", "函　館　成　績"};
    // Ten lines of s(30) take the height of six base lines: 300 tenths at 600 dpi.
    for (int j = 0; j < 10; ++j) {
        s.x = x(c(5)) + u;
        s.y = y0 + j * un.s(30) * u / 10;
        s.fitted(0, 0, B, un.s(30), 0, kBlack, places[j]);
    }
    const char *const legend[] = {
        "１行目＝開催回次 場所 日次(○良□稍重●重■不良) 月日 レース名 条件 頭数 着順(○は降着前の入線順位)",
        "２行目＝距離 コース タイム 騎手 斤量(○はハンデ戦) B=ブリンカ着用 本紙予想 (降着時は確定着順)",
        "３行目＝ペース 前３Ｆ 後３Ｆ 通過順(○は不利) ４角回った位置",
        "４行目＝勝馬(または２着馬) タイム差 馬体重 発走ゲート 人気", "５行目＝追切時計 調教印"};
    for (int j = 0; j < 5; ++j)
        fitted_at(x(c(6)) + u, y0 + j * H * u / 10, legend[j]);
    const char *const runs[] = {"五走前", "四走前", "三走前", "前々走", "前走"};
    // The step of 13B + 20 is that of the column rules in rules_and_frame(); change both together.
    for (int j = 0; j < 5; ++j)
        fitted_at(x(c(6)) + j * u * (13 * B + 20) / 10 + u, y0 + 5 * H * u / 10 + u / 2, runs[j]);
}

// ---- The race header band -----------------------------------------------------------------

void HorizontalLayout::post_time_and_meeting()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B;
    s.x = f_.L + u * (B / 2 + 10) / 10;
    s.y = f_.T + u * (2 * H + 10) / 10;
    s.cell(3 * B * u, 0, un.s(70), un.s(70), 1, kBlack, card.bytes(rd::HASOU));
    s.x = x(anchor(0)) + u;
    s.y = f_.T + u;
    s.cell(4 * B * u, 0, B, H, 0, kBlack, meeting_text(card));
    s.x = x(anchor(0)) + u;
    s.y = f_.T + u * (B + 10) / 10;
    // number_text gives two bytes for one digit as for two, and two bytes at width 4B fill the
    // limit of 4B exactly, so the race number is not narrowed.
    s.cell(4 * B * u, 0, 4 * B, 4 * H, 1, kBlack, number_text(card.inner<RaceCode>(rd::RACECD).number(RaceCode::RACE)));
}

void HorizontalLayout::race_title()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B;
    // A count of 0 leaves the edition out, and the name then starts at the anchor.
    std::string edition =
        card.number(rd::JUKAIS) > 0 ? format("第%s回", number_text(card.number(rd::JUKAIS)).c_str()) : "";
    std::string grade = grade_text(card);
    if (!grade.empty())
        grade = " " + grade;
    // Edition, name and grade share this one x: each starts where the pen was left, and only y is
    // set anew. The y offsets of 2.5 and 3.5 points centre the 10 and 8 point texts on the 15
    // point name at B 50.
    s.x = x(anchor(1)) + u;
    if (!edition.empty()) {
        s.y = f_.T + u + 5 * u / 2;
        s.cell(0, 0, 2 * B, 2 * H, 1, kBlack, edition);
    }
    // The name takes the width the edition and the grade leave.
    int room = (50 * B + 20) * u - static_cast<int>(edition.size()) / 2 * 120 * u -
               static_cast<int>(grade.size()) / 2 * 100 * u;
    s.y = f_.T + u;
    // At least 1, because a Wm of 0 would mean no limit. cell_open leaves the pen right behind the
    // name; cell would jump to the end of the room and part the grade from a short name.
    s.cell_open(std::max(room, 1), 0, 3 * B, 3 * H, 1, kBlack, race_name(card));
    s.y = f_.T + u + 7 * u / 2;
    s.cell(0, 0, un.s(80), un.s(80), 0, kBlack, grade);
}

void HorizontalLayout::conditions_and_course()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B, s70 = un.s(70);
    // Puts the bottom of the small line one point above the rule under the band, whatever s(70)
    // comes to.
    const int low = f_.T + u * (5 * B + 10) / 10 - s70 * u / 10;
    s.x = x(anchor(1)) + u;
    s.y = low;
    s.cell(43 * B * u, 0, s70, s70, 0, kBlack, conditions_text(card));
    s.x = x(anchor(2)) + u;
    s.y = f_.T + u;
    // A four-digit distance with its unit is 6 bytes and needs 3600 at B 50 and u 8; the limit of
    // 2800 narrows it from 150 to 116.
    s.cell(7 * B * u, 0, 3 * B, 3 * H, 1, kBlack, format("%d㍍", card.number(rd::KYORI)));
    s.x = x(anchor(2)) + u;
    s.y = low;
    s.cell(7 * B * u, 0, s70, s70, 0, kBlack, course_text(card));
}

void HorizontalLayout::prizes()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B;
    const Field prizes[] = {rd::SHOKIN1, rd::SHOKIN2, rd::SHOKIN3, rd::SHOKIN4, rd::SHOKIN5};
    for (int i = 0; i < 5; ++i) {
        // Clears the four-byte labels from captions(), which are 2B wide.
        s.x = x(anchor(3)) + u * (2 * B + 10) / 10;
        s.y = f_.T + u + i * B * u / 10;
        // Shown in units of ten thousand, the remainder dropped. The padding to five places keeps
        // the amounts right-aligned.
        s.cell(0, 0, B, H, 0, kBlack, format("%5d万円", card.number(prizes[i]) / 10000));
    }
}

void HorizontalLayout::record_blocks()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, s60 = un.s(60), s70 = un.s(70), B = un.B;
    auto block = [&](int left, const RecordLines &l, bool base) {
        // An empty record leaves its field blank; the other block does not move up.
        if (l.empty())
            return;
        const int lines[] = {f_.T + u, f_.T + 7 * u, f_.T + 14 * u, f_.T + 20 * u};
        std::string label = l.label;
        // Fills the label to 14 bytes with full-width blanks of two bytes, so the time starts at
        // the same distance in both blocks. Blanks move the pen without drawing.
        while (label.size() < 14)
            label += "　";
        s.x = left;
        s.y = lines[0];
        s.cell(0, 0, s60, s60, 0, kBlack, label);
        s.cell(0, 0, s60, s60, 1, kBlack, l.time);
        s.x = left;
        s.y = lines[1];
        s.cell(15 * B * u, 0, s70, s70, 1, kBlack, l.horse);
        s.x = left;
        s.y = lines[2];
        // The limit is one full character: a weight of two bytes just fits, and one of four bytes
        // is halved in width. The jockey then starts at a fixed place.
        s.cell(s60 * u, 0, s60, s60, 0, kBlack, l.weight);
        s.cell(0, 0, s60, s60, 0, kBlack, "　" + l.jockey);
        s.x = left;
        s.y = lines[3];
        // The base time shows two full-width blanks where the record has its place.
        s.cell(0, 0, s60, s60, 0, kBlack, (base ? std::string("　　") : l.place) + "　");
        s.cell(0, 0, s60, s60, 0, kBlack, l.date);
    };
    block(x(anchor(4)) + u, race_record(card), false);
    block(x(anchor(5)) + u, base_time(card), true);
}

void HorizontalLayout::estimated_times()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B;
    const char *const labels[] = {"良　", "重不"};
    const Field times[] = {rd::STIMER, rd::STIMEO};
    for (int i = 0; i < 2; ++i) {
        s.x = x(anchor(6)) + u;
        s.y = f_.T + u + (i + 1) * H * u / 10;
        s.cell(0, 0, B, H, 0, kBlack, labels[i]);
        s.cell(0, 0, B, H, 1, kBlack, time_text(card.bytes(times[i])));
    }
    // A blank code leaves out the whole line, while a code other than 0 to 2 still prints empty
    // brackets.
    char pace = card.byte(rd::PACE);
    if (pace == ' ')
        return;
    s.x = x(anchor(6)) + u;
    s.y = f_.T + u + 4 * H * u / 10;
    s.cell(0, 0, B, H, 0, kBlack, "予想ペース ");
    const char *mark = pace == '0' ? "Ｈ" : pace == '1' ? "Ｍ" : pace == '2' ? "Ｓ" : "";
    s.cell(0, 0, B, H, 1, kBlack, format("[%s]", mark));
}

// ---- Page one -----------------------------------------------------------------------------

void HorizontalLayout::page_one_blocks(const Bets &bets)
{
    Sheet &s = sheet();
    header_and_footer(f_.R, f_.L, f_.P - un.s(70) * un.u / 10);
    post_time_and_meeting();
    race_title();
    conditions_and_course();
    prizes();
    record_blocks();
    estimated_times();
    runner_rows(bets);
    // From here the pen carries the layout: the matrices start at its y and leave it below
    // themselves. One that does not fit leaves it untouched, so the bracket matrix can still take
    // the space the quinella matrix could not use.
    s.x = f_.L;
    s.y = f_.bottom;
    quinella_matrix(true);
    bracket_matrix();
    // bet_lines() is placed by the edges that bracket_matrix() stored, so it needs that matrix
    // drawn first.
    if (bets && marks_.bracket_placed && !marks_.bet_lines)
        bet_lines(bets);
}

void HorizontalLayout::rules_and_frame()
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, count = n();
    // Anchors 1 and 2 get no rule: the title, the conditions and the distance stand in one open
    // field.
    for (int i : {0, 3, 4, 5, 6})
        s.rule(x(anchor(i)), f_.T, x(anchor(i)), f_.T1);
    for (int i = 0; i < 7; ++i)
        s.rule(x(c(i)), f_.T1, x(c(i)), f_.bottom);
    for (int j = 1; j <= 4; ++j) {
        int p = x(c(6) + j * (13 * B + 20));
        // Starts at the height of the rule under the legend, 5H + 10 below the top of the heading
        // row, so that it parts the run headings and not the legend above them.
        s.rule(p, f_.T2 - u * (B + 10) / 10, p, f_.bottom);
    }
    s.rule(f_.L, f_.T1, f_.R, f_.T1);
    s.rule(f_.L, f_.T2, f_.R, f_.T2);
    for (int k = 0; k + 1 < count; ++k) {
        // Between two horses of one bracket the rule starts at the horse-number column, which
        // leaves the bracket cell open over its rows. There is none after the last row, where the
        // frame closes the table.
        bool same = qv::bracket_of(k + 1, count) == qv::bracket_of(k + 2, count);
        s.rule(same ? x(c(0)) : f_.L, row_top(k + 1), f_.R, row_top(k + 1));
    }
    int y = f_.T1 + u + 5 * H * u / 10;
    s.rule(x(c(6)), y, f_.R, y);
    y = f_.T1 + u + static_cast<int>(4.5 * H * u / 10);
    s.rule(x(c(4)), y, x(c(5)), y);
    for (int k = 0; k < count; ++k) {
        // In the runner rows this rule lies at 5H, half a line lower than the one in the heading
        // row.
        y = f_.T2 + u + 5 * H * u / 10 + k * f_.g;
        s.rule(x(c(4)), y, x(c(5)), y);
    }
    s.frame({f_.L, f_.T, f_.R, f_.bottom});
}

// ---- Odds matrices and bet lines -------------------------------------------------------------

void HorizontalLayout::matrix_rules(int top, int bottom, int columns, int first_bytes, int column_bytes)
{
    const int u = un.u, s60 = un.s(60);
    for (int col = 1; col <= columns; ++col) {
        // A byte is s60 x u / 20 pixels wide, and the rule stands half a byte before the column.
        // At s60 60 and u 8 a byte is 24 pixels, so with 3 and 8 bytes the first two rules fall at
        // 60 and 252. The byte counts must match the texts of the matrix.
        int at = f_.L + (first_bytes + (col - 1) * column_bytes) * s60 * u / 20 - s60 * u / 40;
        sheet().rule(at, top, at, bottom);
    }
}

void HorizontalLayout::quinella_matrix(bool page_one)
{
    const int count = n();
    // With eight or fewer nothing is drawn and the matrix counts as done; the pen stays where it
    // is.
    if (count <= 8) {
        marks_.quinella_done = true;
        return;
    }
    Sheet &s = sheet();
    ConstRecord odds = data().odds();
    const int u = un.u, H = un.B, s60 = un.s(60), s70 = un.s(70), s80 = un.s(80);
    if (page_one) {
        // Title and gaps, then a line for the head and for each row. For 18 at 600 dpi: 160 + 19 x
        // 40 + 8 = 928 pixels, which must end above the footer line. On a miss no mark is set, so
        // page_two() draws the matrix.
        int need = (s80 * u + 2 * s60 * u) / 10 + (count + 1) * H * u / 10 + u;
        if (s.y + need > f_.P - s70 * u / 10)
            return; // page two
        marks_.quinella_on_one = true;
        s.y += 2 * s60 * u / 10;
    } else {
        s.y = f_.T;
    }
    s.x = f_.L;
    s.cell(0, 0, s70, s60, 1, kBlack, odds_title(odds, true));
    s.y += (s60 + 20) * u / 10;
    // Three bytes stand over the row numbers and eight over each column, the same counts that go
    // to matrix_rules() below.
    std::string head = "   ";
    for (int col = 1; col <= count; ++col)
        head += format("   %2d   ", col);
    const int top = s.y;
    s.x = f_.L;
    s.cell(0, 0, s60, H, 0, kBlack, head);
    s.y += (H + 10) * u / 10;
    s.rule(f_.L, s.y, f_.L + static_cast<int>(head.size()) * s60 * u / 20 - s60 * u / 40, s.y);
    s.y += u;
    for (int row = 1; row <= count; ++row) {
        s.x = f_.L;
        s.cell(0, 0, s60, H, 0, kBlack, format("%2d ", row));
        for (int col = 1; col <= count; ++col) {
            if (col == row) {
                s.cell(0, 0, s60, H, 0, kBlack, "        ");
                continue;
            }
            // The lower number goes first, so a pair shows the same odds on both sides of the
            // diagonal. The odds text and the blank after it must make eight bytes, or the columns
            // leave their rules.
            OddsCell cell = quinella_odds(pair_cell(odds, std::min(row, col), std::max(row, col)), s.color);
            s.cell(0, 0, s60, H, cell.face, cell.color, cell.text);
            s.cell(0, 0, s60, H, 0, kBlack, " ");
        }
        s.y += H * u / 10;
    }
    matrix_rules(top, s.y, count, 3, 8);
    marks_.quinella_done = true;
}

void HorizontalLayout::bracket_matrix()
{
    Sheet &s = sheet();
    ConstRecord odds = data().odds();
    const int u = un.u, H = un.B, s60 = un.s(60), s70 = un.s(70), s80 = un.s(80);
    const int brackets = qv::brackets_in_use(n());
    // Eight brackets at 600 dpi need 160 + 9 x 40 + 8 = 528 pixels. The test applies on page two
    // as well.
    int need = (s80 * u + 2 * s60 * u) / 10 + (brackets + 1) * H * u / 10 + u;
    if (s.y + need > f_.P - s70 * u / 10)
        return; // the next chance
    marks_.bracket_placed = true;
    // The extra gap parts it from a quinella matrix above. When that one is still to come, this
    // matrix starts right at the pen.
    if (marks_.quinella_done)
        s.y += s70 * u / 10;
    // Top, right and bottom edge are kept for bet_lines(), which writes beside the matrix.
    bracket_top_ = s.y;
    s.x = f_.L;
    s.cell(0, 0, s70, s60, 1, kBlack, odds_title(odds, false));
    s.y += (s60 + 20) * u / 10;
    std::string head = "  ";
    for (int col = 1; col <= brackets; ++col)
        head += format("   %d  ", col);
    const int top = s.y;
    s.x = f_.L;
    s.cell(0, 0, s60, H, 0, kBlack, head);
    s.y += (H + 10) * u / 10;
    bracket_right_ = f_.L + static_cast<int>(head.size()) * s60 * u / 20 - s60 * u / 40;
    s.rule(f_.L, s.y, bracket_right_, s.y);
    s.y += u;
    for (int row = 1; row <= brackets; ++row) {
        s.x = f_.L;
        s.cell(0, 0, s60, H, 0, kBlack, format("%d ", row));
        for (int col = 1; col <= brackets; ++col) {
            // The diagonal is filled here, unlike in the quinella matrix, because a bracket can
            // pair with itself.
            OddsCell cell = bracket_odds(bracket_cell(odds, std::min(row, col), std::max(row, col)), s.color);
            s.cell(0, 0, s60, H, cell.face, cell.color, cell.text);
            s.cell(0, 0, s60, H, 0, kBlack, " ");
        }
        s.y += H * u / 10;
    }
    matrix_rules(top, s.y, brackets, 2, 6);
    bracket_bottom_ = s.y;
}

void HorizontalLayout::bet_lines(const Bets &bets)
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, s60 = un.s(60), s70 = un.s(70);
    // Beside the bracket matrix, five base characters from its right edge, and level with its
    // title.
    const int left = bracket_right_ + 5 * B * u / 10;
    s.x = left;
    s.y = bracket_top_;
    s.cell(0, 0, s70, s60, 1, kBlack, "■買い目情報");
    s.y += (s60 + 20) * u / 10;
    // Each bet takes two lines, the label and below it the type with the text. The number of lines
    // is not checked against the sheet.
    for (int k = 0; k < bets.lines(); ++k) {
        s.x = left;
        s.cell(0, 0, s60, H, 1, kBlack, format("R%d%s", k + 1, bets.label(k).c_str()));
        s.y += H * u / 10;
        s.x = left;
        s.cell(0, 0, s60, H, 1, kBlack, format("　%s：", bets.bet_type(k).c_str()));
        s.cell(0, 0, s60, H, 0, kBlack, bets.text(k));
        s.y += H * u / 10;
    }
    s.x = left;
    // Leaves the pen under the lower of the two blocks, so that what follows on page two clears
    // both.
    s.y = std::max(s.y, bracket_bottom_);
    marks_.bet_lines = true;
}

// ---- Page two -----------------------------------------------------------------------------------

void HorizontalLayout::page_two(const Bets &bets)
{
    Sheet &s = sheet();
    header_and_footer(f_.R, f_.L, f_.P - un.s(70) * un.u / 10);
    s.x = f_.L;
    s.y = f_.T;
    // Goes by the marks left by page one, so it must run after page_one_blocks() for the same race
    // and before geometry() clears them.
    if (!marks_.quinella_on_one)
        quinella_matrix(false);
    if (!marks_.bracket_placed)
        bracket_matrix();
    if (bets && marks_.bracket_placed && !marks_.bet_lines)
        bet_lines(bets);
    const int u = un.u, s60 = un.s(60), line = s60 * u / 10;
    s.x = f_.L;
    s.y += un.s(70) * u / 10;
    // Kept before the blocks are drawn because training_block() gets the sheet and with it the
    // pen. Both blocks start at this height, the comments 42 characters of s(60) to the right and
    // 53 wide; at 600 dpi a character is 48 pixels, so that is 2016 pixels.
    const int top = s.y;
    training_block(s, data(), f_.L, top);
    comment_block(s, data(), f_.L + 42 * line, 53 * line, top, line);
}

} // namespace qv::paper
