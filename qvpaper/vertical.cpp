// The vertical-writing layout on a landscape sheet: the race header as a strip
// at the right edge, the captions left of it, every runner a column (the first
// nearest the captions), names and marks written top to bottom.
#include "qvpaper/vertical.h"

#include "qvpaper/page_two.h"
#include "qvpaper/race_texts.h"

#include <algorithm>

namespace qv::paper {

namespace {

using rd = rec::racedrec;
using dh = rec::racedhrec;
using rh = rec::racerhrec;
using hr = rec::qvbumarec;

// Faces of this layout: 0 明朝, 1 ゴシック, 2 Ｐ明朝, 4 @明朝, 5 @ゴシック, 6 @Ｐ明朝.
constexpr int kMincho = 0, kGothic = 1, kVMincho = 4, kVGothic = 5, kVPMincho = 6;

// The first bytes of a text, cut at a character.
std::string head_bytes(std::string_view text, std::size_t n)
{
    // The result may be shorter than n bytes, since a two-byte character that would straddle the
    // limit is left out whole.
    return std::string(text.substr(0, cp932_prefix(text, n)));
}

// The class of a past run in its cell (line 3).
std::string run_class_text(ConstRecord run)
{
    // A missing class gives three full-width blanks, unlike the empty text at the end of the
    // function for a value it doesn't know.
    if (run.blank(rh::JYOKEN1))
        return "　　　";
    int v = run.number(rh::JYOKEN1);
    // Without a race name the class itself is worded. 93 and 94 are tested before the money
    // classes, which hold ten times the printed figure: 1600 becomes " 160万下" and 500 becomes
    // "50.0万下". Values up to 100 go to class_name.
    if (run.blank(rh::TOKU7)) {
        if (v == 93)
            return "調教試験";
        if (v == 94)
            return "能力試験";
        if (v > 1000)
            return format("%4d万下", v / 10);
        if (v > 100)
            return format("%4.1f万下", v / 10.0);
        return class_name(v, true);
    }
    // With a race name present, the money classes above 1000 still print their figure, and value 4
    // is worded by its grade byte. Other values fall through to the empty text, so the cell stays
    // blank beside the race name.
    if (v >= 1001)
        return format("%4d万下", v / 10);
    if (v == 4) {
        switch (run.byte(rh::GRADE)) {
        case ' ': return "オープン";
        case '0': return "Ｇ１";
        case '1': return "Ｇ２";
        case '2': return "Ｇ３";
        case '3': return "ＪＧ１";
        case '4': return "ＪＧ２";
        case '5': return "ＪＧ３";
        default: return {};
        }
    }
    return {};
}

} // namespace

std::unique_ptr<Layout> make_vertical_layout(int &page_number, const JobSettings &settings)
{
    return std::make_unique<VerticalLayout>(page_number, settings);
}

// The cuts are tenths relative to the frame's top, not device positions, so they go through y()
// before anything is drawn with them.
int VerticalLayout::c(int i) const { return table_column(un, i); }

// Fixes the frame from the right edge leftward and from the top down. The other methods take their
// positions from f_, so this has to run before them, and again when the device or the number of
// runners changes.
void VerticalLayout::geometry(const DeviceCaps &caps)
{
    // B and H are the same number here; B marks widths and H heights. Formulas that mix them, such
    // as the frame's left edge, hold as long as the two stay equal.
    const int u = un.u, B = un.B, H = un.B, t = un.t;
    f_ = {};
    f_.width = less_margin(caps.width, settings().bmargin, caps.dpi_x);
    f_.height = caps.height;
    f_.T = 10 * u;
    f_.R = f_.width;
    // The sum is the header strip (5B + 20), the caption strip (6B + 20) and n columns of 6B + 20,
    // in tenths. With B = 90 and 18 runners that is 1030 + 18 * 560 = 11110, so L lies 1111 u left
    // of R. The columns use the rounded-down g, so the last one can end a few device units right
    // of L.
    f_.L = f_.R - u * (11 * H + (6 * H + 20) * n() + 40) / 10;
    f_.bottom = 10 * u + u * (2 * t + 107 * B + 240) / 10;
    // On a sheet too short for the bands the whole frame moves up by the excess instead of
    // shrinking: if the bottom would be 900 and the height is 880, T drops by 20. Positions made
    // with y() follow, because they start from T.
    if (f_.height < f_.bottom) {
        f_.T = 10 * u + f_.height - f_.bottom;
        f_.bottom = f_.height;
    }
    f_.X1 = f_.R - u * (5 * B + 20) / 10;
    f_.X2 = f_.X1 - u * (6 * B + 20) / 10;
    // This is the same width as the caption strip, which lets the captions stand at the same
    // offsets as the runners' values.
    f_.g = (6 * B + 20) * u / 10;
    sheet().frame_width = f_.R - f_.L;
}

// ---- Captions (band 2 and the legend) ------------------------------------------------------

void VerticalLayout::captions()
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, x2 = f_.X2, line = H * u / 10;
    // Sets the cursor and writes one horizontal caption. A height of 0 stands for the normal H;
    // the racecourse captions pass a smaller one.
    auto at = [&](int px, int py, std::string_view text, int Wm = 0, int h = 0) {
        s.x = px;
        s.y = py;
        s.fitted(Wm, 0, B, h ? h : H, kMincho, kBlack, text);
    };
    const int centre = u * (5 * B / 2 + 10) / 10;
    const int quarter = u * (H / 4 + 10) / 10;
    at(x2 + centre, f_.T + quarter, "枠");
    at(x2 + centre, y(c(0)) + quarter, "馬");
    at(x2 + centre, y(c(1)) + u + line, "予");
    at(x2 + centre, y(c(1)) + u + 2 * line, "想");
    at(x2 + u, y(c(2)) - u - line, "オッズ　　　レイティング", 6 * B * u);
    // Listed left to right, in the order of horse_cell's columns: owner and breeder at 6B from the
    // right edge, then dam sire, dam, the name from 3B to B, and the sire at B. The blank entry
    // fills the first half of the two-wide name column, keeping the sire's caption in place.
    const char *const horse[] = {"馬主　生産者",
                                 "母の父",
                                 "母",
                                 "　",
                                 "馬　　　　　　　　　　　　　　名　毛色",
                                 "父　距離適性　　　　　　　　　　性年齢"};
    for (int i = 0; i < 6; ++i) {
        s.x = x2 + u + i * B * u / 10;
        s.y = y(c(2)) + u;
        s.vfitted(0, 0, B, H, kVMincho, kBlack, horse[i]);
    }
    // The horse band is 19H + 20 high, so an offset of 18H + 10 is its last line, level with the
    // prize money that horse_cell writes H + 10 above the bottom.
    at(x2 + u, y(c(2)) + u * (18 * H + 10) / 10, "賞金");
    // The empty third entry makes room for the tall values beside it: jockey and weight take 1.5
    // lines apiece, so the stable stands three lines down, which is the fourth caption's position.
    const char *const jockey[] = {"騎　手", "斤　量", "", "厩　舎"};
    for (int i = 0; i < 4; ++i)
        at(x2 + u * (3 * B / 2 + 10) / 10, y(c(3)) + u + i * line, jockey[i]);
    const char *const course[] = {"中央　芝右", "中央　芝左", "中央芝直線", "中央　ダ右", "中央　ダ左", "中央同距離"};
    for (int i = 0; i < 6; ++i) {
        s.x = x2 + u * (B / 2 + 10) / 10;
        s.y = y(c(4)) + u + i * line;
        s.cell(0, 0, B, H, kMincho, kBlack, course[i]);
    }
    s.x = x2 + u * (B / 2 + 10) / 10;
    s.y = y(c(4)) + u + 6 * line + u / 2;
    s.cell(0, 0, B, H, kMincho, kBlack, "連対時脚質");
    const int small = static_cast<int>(0.7 * H + 0.5);
    const char *const places[] = {"　京都成績", "　阪神成績", "　中京成績", "　小倉成績", "　東京成績",
                                  "　中山成績", "　福島成績", "　新潟成績", "　札幌成績", "　函館成績"};
    for (int i = 0; i < 10; ++i)
        at(x2 + u, y(c(5)) + u + i * small * u / 10, places[i], 0, small);
    const char *const legend[] = {
        "", "１行目＝開催回次 場所 日次(○良□稍重●重■不良) 月日／２行目＝レース名／３行目＝クラス　着順／４行目＝頭数 ",
        "５行目＝騎手　斤量　予想印／６行目＝距離　コース　タイム",
        "７行目＝通過順(○は不利)　４角回った位置　ペース／８行目＝オッズ　馬体重",
        "９行目＝出走ゲート　前３Ｆタイム／１０行目＝人気　後３Ｆタイム／１１行目＝１（２）着馬名　着差"};
    // X1 - (5B + 5) equals X2 + B + 15 in tenths, just right of the vertical rule at X2 + B + 10.
    // The five legend columns thus fill the strip beside the run captions; the first stays empty.
    for (int i = 0; i < 5; ++i) {
        s.x = f_.X1 - u * (5 * B + 5) / 10 + i * B * u / 10;
        s.y = y(c(6)) + u;
        s.vfitted(0, 0, B, H, kVMincho, kBlack, legend[i]);
    }
    // The oldest run is at the top and the latest at the bottom, matching the (4 - j) row that
    // past_run picks.
    const char *const runs[] = {"五走前", "四走前", "三走前", "前々走", "前走"};
    for (int i = 0; i < 5; ++i) {
        s.x = x2 + u / 2;
        s.y = y(c(6)) + i * run_row_height() + u;
        s.vfitted(0, 0, B, H, kVMincho, kBlack, runs[i]);
    }
}

// ---- The header strip (band 1) --------------------------------------------------------------

void VerticalLayout::header_strip()
{
    Sheet &s = sheet();
    ConstRecord card = data().race();
    const int u = un.u, B = un.B, H = un.B, x1 = f_.X1, line = H * u / 10, s70 = un.s(70);
    // Post time.
    s.x = x1 + u;
    s.y = f_.T + u * (H / 2 + 10) / 10;
    s.fitted(0, 0, B, H, kMincho, kBlack, "   発走");
    s.x = x1 + u * (B + 10) / 10;
    s.y = f_.T + u * (3 * H / 2 + 10) / 10;
    // The cursor is in device units and so divides by 10, while the extent passed to a cell keeps
    // the factor ten: 3 * B * u here stands for a width of 3B, which is 3 * B * u / 10 on the
    // sheet.
    s.cell(3 * B * u, 0, 2 * B, H, kGothic, kBlack, card.bytes(rd::HASOU));
    // Meeting and race number.
    int top = y(3 * H + 40);
    s.x = x1 + u * (B / 2 + 10) / 10;
    s.y = top + u;
    s.cell(4 * B * u, 0, B, H, kMincho, kBlack, meeting_text(card));
    s.x = x1 + u * (B / 2 + 10) / 10;
    s.y = top + u * (H + 10) / 10;
    s.cell(4 * B * u, 0, 4 * B, 4 * H, kGothic, kBlack,
           number_text(card.inner<RaceCode>(rd::RACECD).number(RaceCode::RACE)));
    // Title and conditions.
    top = y(8 * H + 60);
    const int title_x = f_.R - u - 3 * B * u / 10;
    s.x = title_x;
    s.y = top + u;
    // A race without an edition number leaves this line empty; the name below keeps its place.
    if (card.number(rd::JUKAIS) > 0)
        s.cell(0, 0, B, H, kGothic, kBlack, format("第%s回", number_text(card.number(rd::JUKAIS)).c_str()));
    s.x = title_x;
    s.y = top + u + line;
    // The section holds 40 lines: one for the edition, 38 for the name and one for the grade,
    // hence 40H less 2H.
    s.vcell(40 * H * u - 2 * H * u, 0, 3 * B, 3 * H, kVGothic, kBlack, race_name(card), false);
    // Just x is set back. The grade uses the y that vcell leaves behind, so it follows directly
    // under the end of the race name, and a y set here would detach it.
    s.x = title_x;
    s.cell(0, 0, B, H, kMincho, kBlack, grade_text(card));
    s.x = x1 + u;
    s.y = top + u;
    s.vcell(40 * H * u, 0, s70, s70, kVMincho, kBlack, conditions_text(card), true);
    // Distance and course.
    top = y(48 * H + 80);
    s.x = x1 + u;
    s.y = top + u;
    s.cell(5 * B * u, 0, 2 * B, 2 * H, kGothic, kBlack, format("%d㍍", card.number(rd::KYORI)));
    s.x = x1 + u;
    // Bottom-aligned: the section is 4H + 20 high, so 4H + 10 less the character height rests the
    // course text on the lower margin, under the double-height distance.
    s.y = top + u * (4 * H + 10) / 10 - s70 * u / 10;
    s.cell(5 * B * u, 0, s70, s70, kMincho, kBlack, course_text(card));
    // Prize money.
    top = y(52 * H + 100);
    const char *const captions[] = {"賞金(万円)", " ①", " ②", " ③", " ④", " ⑤"};
    for (int i = 0; i < 6; ++i) {
        s.x = x1 + u;
        s.y = top + u + i * line;
        s.fitted(0, 0, B, H, kMincho, kBlack, captions[i]);
    }
    const Field prizes[] = {rd::SHOKIN1, rd::SHOKIN2, rd::SHOKIN3, rd::SHOKIN4, rd::SHOKIN5};
    for (int i = 0; i < 5; ++i) {
        s.x = x1 + static_cast<int>((1.5 * B + 10) * u / 10);
        s.y = top + u + (i + 1) * line;
        // Prizes are printed in units of 10000 and the remainder is dropped, so 15000000 shows as
        // 1500. The i + 1 skips the caption line.
        s.cell(0, 0, B, H, kMincho, kBlack, format("%6d", card.number(prizes[i]) / 10000));
    }
    record_cell(y(58 * H + 120), race_record(card), false);
    record_cell(y(76 * H + 140), base_time(card), true);
    // Estimated times and pace.
    top = y(94 * H + 160);
    const std::pair<int, const char *> labels[] = {{0, "推定タイム"}, {1, "良"}, {4, "重不"}, {9, "予想ペース"}};
    for (const auto &[at, text] : labels) {
        s.x = x1 + u;
        s.y = top + u + at * line;
        s.fitted(0, 0, B, H, kMincho, kBlack, text);
    }
    const std::pair<int, Field> times[] = {{2, rd::STIMER}, {5, rd::STIMEO}};
    for (const auto &[at, field] : times) {
        s.x = x1 + u;
        s.y = top + u + at * line;
        s.cell(0, 0, B, H, kGothic, kBlack, time_text(card.bytes(field)));
    }
    char pace = card.byte(rd::PACE);
    // A blank pace prints nothing. A byte other than the three known ones still prints the
    // brackets, with nothing between them.
    if (pace != ' ') {
        s.x = x1 + u;
        s.y = top + u + 10 * line;
        const char *mark = pace == '0' ? "Ｈ" : pace == '1' ? "Ｍ" : pace == '2' ? "Ｓ" : "";
        s.cell(0, 0, B, H, kGothic, kBlack, format(" [%s]", mark));
    }
}

// The record or the base time: its label, the time, the horse's name in
// two parts of 8 bytes, the jockey with the weight, the racecourse (the
// record only) and the date.
void VerticalLayout::record_cell(int top, const RecordLines &l, bool base)
{
    // Without a record the section stays blank, label included.
    if (l.empty())
        return;
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, line = H * u / 10, s60 = un.s(60), step = s60 * u / 10;
    const int left = f_.X1 + u;
    s.x = left;
    s.y = top + u;
    if (base) {
        s.cell(0, 0, B, H, kMincho, kBlack, l.label);
    } else {
        // The label is cut to its first 6 bytes, three two-byte characters, before the comparison,
        // so whatever follows them doesn't matter. A shorter label is simply unequal and takes the
        // other wording.
        s.cell(0, 0, B, H, kMincho, kBlack, l.label.substr(0, 6) == "レース" ? "レース" : "ＪＲＡ");
        s.x = left;
        s.y += line;
        s.cell(0, 0, B, H, kMincho, kBlack, "レコード");
    }
    s.x = left;
    // Counted from the top again, because the record has written two label lines and the base time
    // one.
    s.y = top + u + 2 * line;
    s.cell(5 * B * u, 2 * H * u, 5 * B, 2 * H, kGothic, kBlack, l.time);
    // The second part starts where the first really ended, not at byte 8, so a character held back
    // from the first line opens the second. Together they show at most 16 bytes, or eight
    // full-width characters.
    std::string first8 = head_bytes(l.horse, 8), rest = head_bytes(std::string_view(l.horse).substr(first8.size()), 8);
    s.x = left;
    s.y += 2 * line;
    s.cell(5 * B * u, 0, s60, s60, kGothic, kBlack, first8);
    // A short name takes no second line, and the jockey, place and date move up by one step.
    if (!rest.empty()) {
        s.x = left;
        s.y += step;
        s.cell(5 * B * u, 0, s60, s60, kGothic, kBlack, rest);
    }
    s.x = left;
    s.y += step;
    s.cell(0, 0, s60, s60, kMincho, kBlack, l.jockey + l.weight);
    s.x = left;
    s.y += step;
    // The step above is taken in both cases, so the base time leaves this line empty and its date
    // stays in the record's row.
    if (!base)
        s.cell(0, 0, s60, s60, kMincho, kBlack, l.place);
    s.x = left;
    s.y += step;
    s.cell(0, 0, s60, s60, kMincho, kBlack, l.date);
}

// ---- Runner columns --------------------------------------------------------------------------------

void VerticalLayout::runner_column(int k, const Bets &bets)
{
    Sheet &s = sheet();
    ConstRecord runner = *data().runner(k + 1);
    const int u = un.u, B = un.B, H = un.B, count = n();
    const int xr = column_right(k), xl = xr - f_.g;
    const ColorRef band = bracket_color(qv::bracket_of(k + 1, count));

    // Horse number.
    int top = y(c(0));
    // The bracket's colour goes down before the text, as a later fill would cover it. The number,
    // mark, horse and jockey bands are tinted this way; the records below them are not.
    s.fill({xl, top, xr, top + static_cast<int>((1.5 * H + 20) * u) / 10}, band);
    // Centres a box of width s(80) in the column: half the box is s(80) * u / 20 and half the
    // column g / 2, joined here over the common divisor 20.
    s.x = xr - (un.s(80) * u + f_.g * 10) / 20;
    s.y = top + static_cast<int>(0.5 * H * u / 10);
    s.fitted(0, 0, un.s(80), H, kGothic, kBlack, number_text(k + 1));

    // Runner marks.
    top = y(c(1));
    const int bottom = top + (5 * H + 20) * u / 10;
    s.fill({xl, top, xr, bottom}, band);
    int place = data().race().inner<RaceCode>(rd::RACECD).number(RaceCode::PLACE);
    s.x = xl + u;
    s.y = top + u;
    s.fitted(B * u, 0, B, H, kMincho, kBlack, region_mark(place, runner));
    if (runner.byte(dh::BLINK) == '1') {
        s.x = xr - u - B * u / 10;
        s.fitted(0, 0, B, H, kMincho, kBlack, "Ｂ");
    }
    s.x = xl + u;
    s.y = bottom - u - H * u / 10;
    s.fitted(0, 0, B, H, kMincho, kBlack, win_odds_text(data().odds(), k + 1));
    // The rating is stored in tenths, so 1105 prints as 110.5; zero or less leaves the corner
    // empty. It shares the bottom line with the win odds, which keep to the left edge.
    int rating = runner.number(dh::RATING);
    if (rating > 0) {
        s.x = xr - u - 2 * B * u / 10;
        s.fitted(0, 0, B, H, kGothic, kBlack, format("%4.1f", rating / 10.0));
    }
    s.x = xl + 2 * u + static_cast<int>(2.5 * B * u / 10);
    s.y = top + u;
    std::string_view mark = prediction_mark(runner);
    s.vfitted(0, 0, 40, H, kVGothic, kBlack, mark == "－" ? "・" : mark);
    // Five marks from the bet record follow the printed prediction downward. vfitted moves y past
    // the character and 4u is the gap. An empty mark becomes a dot, so the later ones keep their
    // slots.
    for (int line = 0; line < 5; ++line) {
        s.y += 4 * u;
        std::string m = bets.mark(k + 1, line);
        s.vfitted(0, 0, 40, H, kVGothic, kBlack, m.empty() ? std::string("・") : m);
    }

    horse_cell(k);

    // Jockey.
    top = y(c(3));
    s.fill({xl, top, xr, top + (4 * B + 20) * u / 10}, band);
    const int jx = xl + u * (B + 10) / 10, s100 = un.s(100), tall = static_cast<int>(1.5 * H);
    s.x = jx;
    s.y = top + u;
    // A raised KAWARIF flag shows as a change of face to Gothic, which also comes through on a
    // print without colour.
    s.cell(4 * B * u, 0, s100, tall, runner.byte(dh::KAWARIF) == '1' ? kGothic : kMincho, kBlack,
           runner.text(dh::BKISYU));
    s.x = jx;
    s.y += tall * u / 10;
    s.cell(4 * B * u, 0, s100, tall, kGothic, kBlack, format("%4.1f", runner.number(dh::KINRYO) / 10.0));
    s.x = jx;
    s.y += tall * u / 10;
    // The stable takes 3B and its centre the remaining B of the 4B block. Two tall lines above put
    // it three lines down, level with its caption.
    s.cell(3 * B * u, 0, B, H, kMincho, kBlack, runner.text(dh::BKYUSYA));
    s.x = jx + 3 * B * u / 10;
    s.cell(B * u, 0, B, H, kMincho, kBlack, stable_centre(runner));

    // Course and racecourse records.
    const int w = 6 * B / 7;
    for (int i = 0; i < kCategories; ++i) {
        s.x = xl + u;
        s.y = y(c(4)) + u + i * H * u / 10;
        CountLine line = course_line(data(), k + 1, i);
        ColorRef color = s.color && line.mine ? kHighlight : kBlack;
        // The two parts form one line: the second starts at the x where the first stopped, so
        // nothing may move the cursor between them.
        s.cell(0, 0, w, H, kGothic, color, line.first);
        s.cell(0, 0, w, H, kMincho, color, line.rest);
    }
    s.x = xl + u;
    s.y = y(c(4)) + u + 6 * H * u / 10;
    s.cell(0, 0, w, H, kMincho, kBlack, style_line(data(), k + 1));
    const int small = 7 * H / 10;
    for (int i = 0; i < kPlaces; ++i) {
        s.x = xl + u;
        s.y = y(c(5)) + u + i * small * u / 10;
        CountLine line = place_line(data(), k + 1, i);
        ColorRef color = s.color && line.mine ? kHighlight : kBlack;
        s.cell(0, 0, w, small, kGothic, color, line.first);
        // The runner's own line is highlighted when colour is on; here its counts also change to
        // Gothic, so the line still stands out in black.
        s.cell(0, 0, w, small, line.mine ? kGothic : kMincho, color, line.rest);
    }

    Records<const rh> runs = data().last_runs(k + 1);
    // The runs come newest first. The comparison date starts at today's race and then moves to the
    // run just drawn, so past_run measures the gap between neighbouring starts. Skipping a run
    // without updating it would lengthen the next gap.
    int newer = data().race_date();
    for (int j = 0; j < runs.size() && j < kLastRuns; ++j) {
        past_run(k, j, runs[j], newer);
        newer = runs[j].inner<RaceCode>(rh::RACECD).number(RaceCode::DATE);
    }
}

// Fills the band from right to left in vertical columns. The runner must exist, but the horse's
// own record may be missing; sire, dam, breeder, coat and prize money are then left blank while
// name, sex, age and owner still print.
void VerticalLayout::horse_cell(int k)
{
    Sheet &s = sheet();
    ConstRecord runner = *data().runner(k + 1);
    std::optional<ConstRecord> horse = data().horse(k + 1);
    auto horse_text = [&](Field f) { return horse ? horse->text(f) : std::string(); };
    const int u = un.u, B = un.B, H = un.B, line = H * u / 10;
    const int xr = column_right(k), xl = xr - f_.g;
    const int top = y(c(2)), bottom = top + (19 * H + 20) * u / 10;
    s.fill({xl, top, xr, bottom}, bracket_color(qv::bracket_of(k + 1, n())));
    const int mark_code = runner.number(dh::UMAKICD);

    // Sire, aptitude, sex and age.
    s.x = xr - u * (B + 10) / 10;
    s.y = top + u;
    // The circled mark takes the first line and the sire's name starts one line lower. framed
    // moves x, which is why it is saved and put back.
    if (sire_mark(mark_code)) {
        int at = s.x;
        s.framed(0, 0, B, H, kMincho, kBlack, "父", "○");
        s.x = at;
        s.y += line;
    }
    s.vcell(0, 0, B, H, kVMincho, kBlack, horse_text(hr::FNAME), false);
    std::string_view aptitude = horse ? aptitude_text(horse->byte(hr::TKYO)) : "";
    // Placed without a new position: it relies on vcell having left the cursor under the sire's
    // name.
    if (!aptitude.empty())
        s.framed(0, 0, B, H, kMincho, kBlack, aptitude, "○");
    s.x = xr - u * (B + 10) / 10;
    // Two lines are kept at the foot of the column, the sex in the first and the age directly
    // below, at the y that vcell leaves.
    s.y = bottom - u * (2 * H + 10) / 10;
    s.vcell(B * u, 0, B, H, kVMincho, kBlack, sex_text(runner.byte(dh::SEIBET)), true);
    s.cell(0, 0, B, H, kMincho, kBlack, number_text(runner.number(dh::NENREI)));

    // Horse mark, name and coat.
    const int name_x = xr - u * (3 * B + 10) / 10;
    s.x = name_x + B * u / 20;
    s.y = top + u;
    HorseMark mark = horse_mark(mark_code);
    if (!mark.text.empty()) {
        s.framed(0, 0, B, H, kMincho, kBlack, mark.text, mark.frame);
        s.y += line;
    }
    s.x = name_x;
    const int s100 = un.s(100);
    // The name may use 17 lines, or 16 when the horse mark has taken the first, so its end stays
    // clear of the coat at the foot.
    s.vcell(17 * B * u - (mark.text.empty() ? 0 : B * u), 0, s100, s100, kVGothic, kBlack, runner.text(dh::KBAMEI),
            false);
    s.x = name_x + B * u / 20;
    s.y = bottom - u * (H + 10) / 10;
    s.vcell(B * u, 0, B, H, kVMincho, kBlack, horse ? code_name(2, horse->bytes(hr::KEIROCD)) : "", true);

    // Dam, dam sire, owner and breeder.
    s.x = xr - u * (4 * B + 10) / 10;
    s.y = top + u;
    s.vfitted(0, 0, B, H, kVMincho, kBlack, horse_text(hr::MNAME));
    s.x = xr - u * (5 * B + 10) / 10;
    std::string dam_sire = horse_text(hr::MFNAME);
    // A name opening with a two-byte character is set in the fixed-width vertical face, one
    // opening with a single byte in the proportional one. The test for empty comes first so that
    // char_len isn't asked about a character that isn't there.
    s.vfitted(0, 0, B, H, !dam_sire.empty() && char_len(dam_sire, 0) == 2 ? kVMincho : kVPMincho, kBlack, dam_sire);
    s.x = xr - u * (6 * B + 10) / 10;
    std::string owner = runner.text(dh::BBANUSI);
    // The blank between owner and breeder is added just when there is an owner, so a lone breeder
    // starts at the top of the column.
    std::string people = owner + (owner.empty() ? "" : "　") + horse_text(hr::BSEISAN);
    s.vcell(17 * B * u, 0, B, H, kVMincho, kBlack, people, false);

    // Prize money.
    long long prize = horse ? prize_money(*horse) : 0;
    // Tested after the division, so sums below 10000 print nothing instead of a zero; 123450000
    // prints as 12345万.
    if (prize / 10000 > 0) {
        s.x = xl + u;
        s.y = bottom - u * (H + 10) / 10;
        s.cell(3 * B * u, 0, B, H, kMincho, kBlack, format("%6lld万", prize / 10000));
    }
}

// Draws one earlier start as a small grid of lines, with j = 0 for the newest. The cell is shaded
// first, then ruled, then written, and the steps in y are cumulative, so a changed line height
// shifts what comes after it.
void VerticalLayout::past_run(int k, int j, ConstRecord run, int newer_date)
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, line = H * u / 10, one_half = static_cast<int>(1.5 * H) * u / 10;
    const int xr = column_right(k), xl = xr - f_.g;
    // The newest run takes row 4 at the bottom and j = 4 row 0 at the top. A j above 4 would land
    // above the band.
    const int top = y(c(6)) + (4 - j) * run_row_height(), cell_bottom = top + run_row_height();
    const int order = run.number(rh::CYAKJUN), incident = run.number(rh::CYAKFUK);
    if (order >= 1 && order <= 3)
        s.fill({xl, top, xr, cell_bottom}, order_shade(order));
    ConstRecord code = run.inner<RaceCode>(rh::RACECD);
    // The gap is taken from the next newer start, or from today's race for the newest run. A gap
    // equal to the setting counts. Since newer runs stand below, the thick line marks the lower
    // edge; with a width of 8 it runs 4 units above that edge and 4 in from the sides.
    if (ut2jd(newer_date) - ut2jd(code.number(RaceCode::DATE)) >= settings().interval) {
        int wd = std::max(2, static_cast<int>(0.8 * u));
        int at = cell_bottom - wd / 2;
        s.thick_rule(xl + wd / 2, at, xr - wd / 2, at, wd);
    }
    const int left = xl + u;

    // 1: meeting, racecourse, day, month and day.
    s.x = left;
    s.y = top + u;
    const int place = code.number(RaceCode::PLACE), kai = run.number(rh::KAI), day = run.number(rh::KAISAI);
    // Outside the listed ranges two blanks are written, so the racecourse name keeps its column.
    s.cell(0, 0, B, H, kMincho, kBlack, place <= 9 && kai >= 1 && kai <= 9 ? number_text(kai) : "  ");
    s.cell(B * u, 0, B, H, kMincho, kBlack, run_place(run));
    if (day >= 1 && day <= 9) {
        int start = s.x;
        s.going(B * u, 0, B, H, kGothic, number_text(day), run.byte(rh::BABA));
        // x is set from the saved start, not from where going left it, so the date begins one
        // width further on, as it does after the blank.
        s.x = start + B * u / 10;
    } else {
        s.cell(B * u, 0, B, H, kMincho, kBlack, "  ");
    }
    s.x += static_cast<int>(0.5 * B * u / 10);
    s.cell(0, 0, B, H, kMincho, kBlack,
           number_text(code.number(RaceCode::MONTH)) + "." + number_text(code.number(RaceCode::DAY)));

    // A start without a finishing order ends here, except for incident 32, whose finish is still
    // shown. Codes 34 and 35 are named on the last line (the row is 13H + 20 high, the offset
    // 12H); other codes leave that line empty. Shading, interval line and date are already drawn.
    if (order == 0 && incident != 32) {
        s.x = left;
        s.y = top + u + 12 * H * u / 10;
        s.cell(0, 0, B, H, kMincho, kBlack, incident == 34 ? "出走取消" : incident == 35 ? "発走除外" : "");
        return;
    }
    // 2: the short race name.
    bool special = run.byte(rh::IPNTOK) != '0' && run.byte(rh::CYUTI) == '0';
    s.x = left;
    s.y += line;
    // A nameless race leaves the line empty, but the step of one and a half lines is still taken,
    // so the class stays in its row.
    if (!run.blank(rh::TOKU7))
        s.cell(6 * B * u, 0, 2 * B, static_cast<int>(1.5 * H), special ? kGothic : kMincho, kBlack,
               run.text(rh::TOKU7));
    // 3: class and finishing place.
    s.x = left;
    s.y += one_half;
    s.fitted(4 * B * u, 0, B, H, kMincho, kBlack, run_class_text(run));
    s.x = left + 4 * B * u / 10;
    // Incident 32 shows the NYUCYAK place in a circle, 36 the official order in a circle, and the
    // rest the plain order. The figure is two lines high and stands right of both the class and
    // the field size.
    std::string placing = incident == 32   ? circled_text(run.number(rh::NYUCYAK))
                          : incident == 36 ? circled_text(order)
                                           : number_text(order);
    s.cell(2 * B * u, 0, 2 * B, 2 * H, kGothic, kBlack, placing);
    // 4: field size.
    s.x = left;
    s.y += line;
    s.cell(4 * B * u, 0, B, H, kMincho, kBlack, number_text(run.number(rh::TOSU)) + "頭");
    // 5: jockey, weight, mark.
    const int wide = static_cast<int>(1.5 * B), tall = static_cast<int>(1.5 * H);
    s.x = left;
    s.y += line;
    // The widths add up to the column: 3.5B for the jockey, 1.5B for the weight and B for the mark
    // make 6B. The weight gets a circle when BEBAHNCD is 2.
    s.cell(static_cast<int>(3.5 * B) * u, 0, wide, tall, kMincho, kBlack, jockey_spread(run.text(rh::BKISYU)));
    s.x = left + static_cast<int>(3.5 * B * u / 10);
    std::string weight = run_weight(run.number(rh::KINRYO));
    if (run.number(rh::BEBAHNCD) == 2)
        s.framed(wide * u, 0, wide, tall, kMincho, kBlack, weight, "○");
    else
        s.cell(wide * u, 0, wide, tall, kMincho, kBlack, weight);
    s.cell(B * u, 0, wide, tall, kMincho, kBlack, run_mark(run.byte(rh::YOSO)));
    // 6: distance, course, time.
    s.x = left;
    s.y += one_half;
    int distance = run.number(rh::KYORI);
    s.cell(static_cast<int>(1.5 * B * u), 0, B, H, kMincho, kBlack,
           distance % 100 != 0 ? format("%3d", distance / 10) : format("%2d", distance / 100));
    s.cell(static_cast<int>(1.5 * B * u), 0, B, H, kMincho, kBlack, run_course_text(run));
    int time = run.number(rh::KTIME);
    // A recorded time wins over the incident texts. The variable hides the time_text function used
    // in the header strip, so that function can't be called by its plain name below this point.
    std::string time_text = time > 0         ? format("%4d", time)
                            : incident == 31 ? "落馬"
                            : incident == 32 ? "失格"
                            : incident == 33 ? "中止"
                                             : "";
    s.cell(3 * B * u, 0, B, H, kGothic, kBlack, time_text);
    // 7: corners, lane, pace.
    s.x = left;
    s.y += one_half;
    // The four corners, the lane and the pace take one width each, filling 6B. A boxed corner gets
    // a frame, a circled one the Gothic face.
    for (Field f : {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4}) {
        Corner cr = corner(run.number(f));
        if (cr.kind == CornerKind::boxed)
            s.framed(B * u, 0, B, H, kGothic, kBlack, cr.text, "□");
        else
            s.cell(B * u, 0, B, H, cr.kind == CornerKind::circled ? kGothic : kMincho, kBlack, cr.text);
    }
    s.cell(B * u, 0, B, H, kMincho, kBlack, lane_text(run.byte(rh::ITID4)));
    char pace = run.byte(rh::PACE);
    s.cell(B * u, 0, B, H, kMincho, kBlack, pace == '0' ? "H " : pace == '1' ? "M " : pace == '2' ? "S " : "* ");
    // 8: odds, body weight, first three furlongs.
    auto furlongs = [&](Field f) {
        // Zero means no time was recorded and prints a dash; 345 prints as 34.5.
        int v = run.number(f);
        return v == 0 ? std::string("──") : format("%4.1f", v / 10.0);
    };
    s.x = left;
    s.y += one_half;
    int odds = run.number(rh::ODDS);
    s.cell(2 * B * u, 0, B, H, kMincho, kBlack, odds ? format("%.1f", odds / 10.0) : " ");
    int body = run.number(rh::BATAI);
    s.cell(2 * B * u, 0, B, H, kGothic, kBlack, body ? format("%d", body) : "---");
    s.cell(2 * B * u, 0, B, tall, kGothic, kBlack, furlongs(rh::UZENH3));
    // 9: gate and last three furlongs.
    s.x = left;
    s.y += line;
    int gate = run.number(rh::GATE);
    s.cell(0, 0, B, H, kMincho, kBlack, gate ? number_text(gate) + "ゲート" : "        ");
    int row9 = s.y;
    s.x = left + 4 * B * u / 10;
    s.y += line / 2;
    s.cell(2 * B * u, 0, B, tall, kGothic, kBlack, furlongs(rh::UKOUH3));
    // 10: popularity.
    s.x = left;
    s.y = row9 + line / 2;
    int popularity = run.number(rh::NINKI);
    if (popularity)
        s.cell(0, 0, B, H, kMincho, kBlack, number_text(popularity) + "人気");
    // 11: opponent and time difference.
    s.x = left;
    s.y += line;
    std::string opponent = head_bytes(run.text(rh::BM1OR2), 14), difference = time_difference(run);
    // The order of the two parts depends on who won: a horse that was first, officially or by
    // NYUCYAK, has the difference before the opponent, the others after it. Either way they take B
    // and 5B. The opponent's name is cut to 14 bytes.
    if (order == 1 || run.number(rh::NYUCYAK) == 1) {
        s.cell(B * u, 0, B, H, kMincho, kBlack, difference);
        s.cell(5 * B * u, 0, B, H, kMincho, kBlack, opponent);
    } else {
        s.cell(5 * B * u, 0, B, H, kMincho, kBlack, opponent);
        s.cell(B * u, 0, B, H, kMincho, kBlack, difference);
    }
}

// ---- Matrices and bet lines --------------------------------------------------------------------------

int VerticalLayout::matrices_and_bets(const Bets &bets)
{
    Sheet &s = sheet();
    ConstRecord odds = data().odds();
    const int u = un.u, B = un.B, H = un.B, s60 = un.s(60), line = H * u / 10;
    const int count = n();
    auto rules = [&](int top, int bottom, int columns, int first_bytes, int column_bytes) {
        for (int col = 1; col <= columns; ++col) {
            // Positions are in bytes of B * u / 20, less half a byte so that the rule falls in the
            // gap before the column. In the bracket table (2, then 6 per column) the second rule
            // stands at 2 + 6 - 0.5 = 7.5 bytes.
            int at = (first_bytes + (col - 1) * column_bytes) * B * u / 20 - B * u / 40;
            s.rule(at, top, at, bottom);
        }
    };
    auto header = [&](const std::string &head) {
        int top = s.y;
        s.x = 0;
        s.cell(0, 0, B, H, kMincho, kBlack, head);
        s.y += (H + 10) * u / 10;
        s.rule(0, s.y, static_cast<int>(head.size()) * B * u / 20 - B * u / 40, s.y);
        s.y += u;
        // Hands back the y of the heading, not of the first row, so that the vertical rules can
        // run through heading and body.
        return top;
    };

    // The bracket matrix.
    const int brackets = qv::brackets_in_use(count);
    s.x = 0;
    s.y = 10 * u;
    s.cell(0, 0, s60, s60, kGothic, kBlack, odds_title(odds, false));
    s.y += (s60 + 20) * u / 10;
    std::string head = "  ";
    for (int col = 1; col <= brackets; ++col)
        head += format("   %d  ", col);
    int top = header(head);
    for (int row = 1; row <= brackets; ++row) {
        s.x = 0;
        s.cell(0, 0, B, H, kMincho, kBlack, format("%d ", row));
        for (int col = 1; col <= brackets; ++col) {
            // The odds are held for the smaller number first, so both halves of the square read
            // the same cell. The diagonal is printed too, for two horses of one bracket.
            OddsCell cell = bracket_odds(bracket_cell(odds, std::min(row, col), std::max(row, col)), s.color);
            s.cell(0, 0, B, H, cell.face, cell.color, cell.text);
            s.cell(0, 0, B, H, kMincho, kBlack, " ");
        }
        s.y += line;
    }
    rules(top, s.y, brackets, 2, 6);

    // The quinella matrix in two tables: horses 1 to 9, then 10 to n.
    if (count > 8) {
        s.x = 0;
        s.y += 2 * s60 * u / 10;
        s.cell(0, 0, s60, s60, kGothic, kBlack, odds_title(odds, true));
        s.y += (s60 + 20) * u / 10;
        // Nine columns per table, with every horse as a row in both: 16 runners give columns 1 to
        // 9 and 10 to 16, and 9 runners give a single table.
        for (int from = 1; from <= count; from += 9) {
            int to = std::min(count, from + 8);
            if (from > 1)
                s.y += (H + 20) * u / 10;
            head = "   ";
            for (int col = from; col <= to; ++col)
                head += format("   %2d  ", col);
            top = header(head);
            for (int row = 1; row <= count; ++row) {
                s.x = 0;
                s.cell(0, 0, B, H, kMincho, kBlack, format("%2d ", row));
                for (int col = from; col <= to; ++col) {
                    if (col == row) {
                        // Seven blanks are a full column, matching the seven bytes of the heading,
                        // so the cells after the diagonal stay aligned.
                        s.cell(0, 0, B, H, kMincho, kBlack, "       ");
                        continue;
                    }
                    OddsCell cell =
                        vertical_quinella_odds(pair_cell(odds, std::min(row, col), std::max(row, col)), s.color);
                    s.cell(0, 0, B, H, cell.face, cell.color, cell.text);
                    s.cell(0, 0, B, H, kMincho, kBlack, " ");
                }
                s.y += line;
            }
            rules(top, s.y, to - from + 1, 3, 7);
        }
    }

    // The bet lines.
    if (!bets)
        return s.y;
    s.x = 0;
    s.y += 2 * line;
    s.cell(0, 0, s60, s60, kGothic, kBlack, "■買い目情報");
    s.y += (s60 + 20) * u / 10;
    for (int k = 0; k < bets.lines(); ++k) {
        s.x = 0;
        s.cell(0, 0, B, H, kGothic, kBlack, format("R%d%s", k + 1, bets.label(k).c_str()));
        s.y += line;
        s.x = 0;
        std::string type = bets.bet_type(k);
        std::string lead = format("　%s：", type.c_str());
        s.cell(0, 0, B, H, kMincho, kBlack, lead);
        const bool trio = type == "３連複";
        // The text is a run of fixed-size parts without separators: 9 bytes for the trio and 6
        // otherwise. Five or eight to a line gives 45 or 48 bytes, and 12 trio parts break as 5, 5
        // and 2.
        const std::size_t part = trio ? 9 : 6;
        const int per_line = trio ? 5 : 8;
        // Two bytes make one full width, so a lead of 10 bytes indents by 5B and continuation
        // lines start under the first part.
        const int indent = B * (static_cast<int>(lead.size()) / 2) * u / 10;
        // Kept in a named string because rest is a view into it and must not outlive its
        // characters.
        const std::string text = bets.text(k);
        std::string_view rest = text;
        for (int parts = 0; !rest.empty(); ++parts) {
            if (parts > 0 && parts % per_line == 0) {
                s.y += line;
                s.x = indent;
            }
            std::size_t n = cp932_prefix(rest, part);
            // Takes one character when no whole one fits the part, so the rest shrinks on each
            // pass and the loop ends.
            if (n == 0)
                n = char_len(rest, 0);
            s.cell(0, 0, B, H, kMincho, kBlack, rest.substr(0, n));
            rest.remove_prefix(n);
        }
        s.y += line;
    }
    return s.y;
}

// ---- Pages -------------------------------------------------------------------------------------------

void VerticalLayout::page_one_blocks(const Bets &bets)
{
    header_and_footer(f_.R, 0, 0);
    header_strip();
    const int count = n(), u = un.u, B = un.B;
    // Bracket blocks over the columns of their horses.
    Sheet &s = sheet();
    int column = 0;
    for (int b = 1; b <= qv::brackets_in_use(count); ++b) {
        int columns = qv::horses_in_bracket(b, count);
        // Brackets are laid out from right to left like the runners. column counts the horses
        // already covered, so after brackets of one and two horses the next block starts at X2 -
        // 3g.
        int right = column_right(column);
        s.fill({right - columns * f_.g, f_.T, right, f_.T + static_cast<int>((1.5 * B + 20) * u) / 10},
               bracket_color(b));
        s.x = right - (un.s(100) * u + columns * f_.g * 10) / 20;
        s.y = f_.T + static_cast<int>(0.5 * un.B * u / 10);
        s.fitted(0, 0, un.s(100), un.B, kGothic, kBlack, number_text(b));
        column += columns;
    }
    for (int k = 0; k < count; ++k)
        runner_column(k, bets);
    matrices_and_bets(bets);
}

void VerticalLayout::rules_and_frame()
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, count = n();
    const int x1 = f_.X1, x2 = f_.X2;
    // These offsets are the section tops of header_strip and have to change with them. The tops at
    // 8H + 60 and 48H + 80 get no rule, so title and distance run on from the section above.
    for (int v : {3 * H + 40, 52 * H + 100, 58 * H + 120, 76 * H + 140, 94 * H + 160})
        s.rule(x1, y(v), f_.R, y(v));
    for (int i = 0; i < 7; ++i)
        s.rule(f_.L, y(c(i)), x2, y(c(i)));
    for (int i = 0; i < 7; ++i)
        s.rule(x2, y(c(i)), x1, y(c(i)));
    // The rules between the five runs extend across the run captions and stop here, leaving the
    // vertical legend beside them uncut.
    const int run_rules_right = x2 + u * (B + 10) / 10;
    for (int j = 1; j <= 4; ++j) {
        int at = y(c(6)) + j * run_row_height();
        s.rule(f_.L, at, run_rules_right, at);
    }
    s.rule(x1, f_.T, x1, f_.bottom);
    s.rule(x2, f_.T, x2, f_.bottom);
    for (int k = 0; k + 1 < count; ++k) {
        // Between horses of one bracket the rule starts below the bracket block, so the block
        // stays whole; between brackets it runs from the frame's top. The last column needs none,
        // as the frame closes it.
        bool same = qv::bracket_of(k + 1, count) == qv::bracket_of(k + 2, count);
        int at = x2 - (k + 1) * f_.g;
        s.rule(at, same ? y(c(0)) : f_.T, at, f_.bottom);
    }
    s.rule(run_rules_right, y(c(6)), run_rules_right, y(2 * un.t + 107 * H + 240));
    // One line above the racecourse records, this sets the running-style line apart from the
    // course counts.
    int style = y(c(5)) - u - H * u / 10;
    s.rule(x2, style, x1, style);
    s.rule(f_.L, style, x2, style);
    s.frame({f_.L, f_.T, f_.R, f_.bottom});
}

void VerticalLayout::page_two(const Bets &)
{
    Sheet &s = sheet();
    header_and_footer(f_.R, 0, 0);
    // line is the s(60) character size in device units; the comment block's measures are multiples
    // of it, so they scale with the type.
    const int u = un.u, line = un.s(60) * u / 10;
    training_block(s, data(), 0, 10 * u);
    comment_block(s, data(), 44 * line, 90 * line, 10 * u, 2 * line);
}

} // namespace qv::paper
