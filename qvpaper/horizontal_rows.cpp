// The runner rows of page one of the horizontal layout: bracket and number
// columns, the runner marks, the horse, the jockey, the statistics and the
// five past-run cells of each runner.
#include "qvpaper/horizontal.h"

#include "qvpaper/race_texts.h"

#include <algorithm>

namespace qv::paper {

namespace {

using rd = rec::racedrec;
using dh = rec::racedhrec;
using rh = rec::racerhrec;
using hr = rec::qvbumarec;

} // namespace

// Draws the whole page-one table: the bracket column first, as one block per bracket, then row by
// row, where k counts from 0 and the data calls take k + 1. Each cell method fills its own
// background before it writes, so its text is not painted over.
void HorizontalLayout::runner_rows(const Bets &bets)
{
    bracket_column();
    const int count = n();
    for (int k = 0; k < count; ++k) {
        number_and_marks(k, bets);
        horse_cell(k);
        jockey_cell(k);
        course_record(k);
        place_record(k);
        Records<const rh> runs = data().last_runs(k + 1);
        // The gap before a run is measured to the next newer one, so the first run is compared
        // with the race day itself and each later one with the run drawn just before it. This
        // needs last_runs to give the newest run first.
        int newer = data().race_date();
        for (int j = 0; j < runs.size() && j < kLastRuns; ++j) {
            past_run(k, j, runs[j], newer);
            newer = runs[j].inner<RaceCode>(rh::RACECD).number(RaceCode::DATE);
        }
    }
}

// Merges the rows of a bracket into one coloured block with a single number. The variable row adds
// up the rows used so far, so brackets of 1, 1 and 2 runners start at rows 0, 1 and 2.
void HorizontalLayout::bracket_column()
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, count = n(), s100 = un.s(100);
    const int width = static_cast<int>((1.5 * B + 20) * u) / 10;
    int row = 0;
    for (int b = 1; b <= qv::brackets_in_use(count); ++b) {
        int rows = qv::horses_in_bracket(b, count);
        int top = row_top(row);
        s.fill({f_.L, top, f_.L + width, top + rows * f_.g}, bracket_color(b));
        s.x = f_.L + u / 2;
        // Centres the number over the rows of the bracket, counting a row as 6 * H + 20 tenths of
        // a point. Dividing by 20 turns tenths into pixels and halves the free space: with 2 rows,
        // H 50, u 10 and s100 100, (6400 - 1000) / 20 puts it 270 pixels down.
        s.y = top + (rows * (6 * H + 20) * u - s100 * u) / 20;
        s.fitted(un.s(75) * u, 0, s100, s100, 1, kBlack, number_text(b));
        row += rows;
    }
}

// Fills columns c0 and c1 in the bracket colour, then sets s.x and s.y anew for each item, so a
// missing rating, region or blinker mark moves nothing but the blinker label. The runner record is
// read without a test, so k must be below n().
void HorizontalLayout::number_and_marks(int k, const Bets &bets)
{
    Sheet &s = sheet();
    ConstRecord runner = *data().runner(k + 1);
    const int u = un.u, B = un.B, H = un.B, count = n(), top = row_top(k);
    const ColorRef band = bracket_color(qv::bracket_of(k + 1, count));
    const int width = static_cast<int>((1.5 * B + 20) * u) / 10;
    s.fill({x(c(0)), top, x(c(0)) + width, top + f_.g}, band);
    s.x = x(c(0)) + u;
    s.y = top + ((6 * H + 20) * u - un.s(80) * u) / 20;
    s.fitted(un.s(75) * u, 0, un.s(80), un.s(80), 1, kBlack, number_text(k + 1));

    s.fill({x(c(1)), top, x(c(2)), top + f_.g}, band);
    const int left = x(c(1)) + u;
    int place = data().race().inner<RaceCode>(rd::RACECD).number(RaceCode::PLACE);
    std::string region = region_mark(place, runner);
    s.x = left;
    s.y = top + u;
    s.fitted(2 * B * u, 0, B, H, 0, kBlack, region);
    // The rating is held in tenths, so 1055 prints as 105.5; zero means none and leaves the place
    // empty.
    int rating = runner.number(dh::RATING);
    if (rating > 0) {
        s.x = left;
        s.cell_right(5 * B * u, 0, B, H, 1, kBlack, format("%4.1f", rating / 10.0));
    }
    if (runner.byte(dh::BLINK) == '1') {
        s.x = left;
        // The blinker label takes the top line when there is no region mark and otherwise moves
        // down one line of height H, so the two do not overlap.
        s.y = top + u + (region.empty() ? 0 : H * u / 10);
        s.fitted(static_cast<int>(2.5 * B * u), 0, B, H, 0, kBlack, "ブリンカ");
    }
    const int s42 = un.s(42), s75 = un.s(75);
    s.x = left;
    s.y = top + u + static_cast<int>(2.5 * H * u / 10);
    s.fitted(0, 0, s42, s75, 1, kBlack, prediction_mark(runner));
    // The five bet marks are fitted as one string, so a dash has to stand in for each blank or
    // unused line to keep the others in position. Two lines holding ◎ and a blank give ◎－－－－.
    std::string marks;
    for (int line = 0; line < 5; ++line) {
        std::string m = line < bets.lines() ? bets.mark(k + 1, line) : "";
        marks += m.empty() ? "－" : m;
    }
    s.x = left + s42 * u / 10;
    s.fitted((5 * B - s42) * u, 0, s42, s75, 0, kBlack, marks);
    s.x = left;
    s.y = top + u + 5 * H * u / 10;
    s.fitted(5 * B * u, 0, B, H, 0, kBlack, win_odds_text(data().odds(), k + 1));
}

// Writes five lines of text in a width of 19 * B, with u pixels of margin on the left. The horse
// record may be absent; its fields then come out as empty strings, while those of the runner
// record are still drawn.
void HorizontalLayout::horse_cell(int k)
{
    Sheet &s = sheet();
    ConstRecord runner = *data().runner(k + 1);
    std::optional<ConstRecord> horse = data().horse(k + 1);
    const int u = un.u, B = un.B, H = un.B, top = row_top(k);
    auto horse_text = [&](Field f) { return horse ? horse->text(f) : std::string(); };
    s.fill({x(c(2)), top, x(c(3)), top + f_.g}, bracket_color(qv::bracket_of(k + 1, n())));
    const int left = x(c(2)) + u;
    const int mark_code = runner.number(dh::UMAKICD);

    s.x = left;
    s.y = top + u;
    if (sire_mark(mark_code))
        s.framed(0, 0, B, H, 0, kBlack, "父", "○");
    s.cell(0, 0, B, H, 0, kBlack, horse_text(hr::FNAME));
    std::string_view aptitude = horse ? aptitude_text(horse->byte(hr::TKYO)) : "";
    if (!aptitude.empty())
        s.framed(0, 0, B, H, 0, kBlack, aptitude, "○");
    // Sex and age sit at a fixed 17 * B from the left, whatever length the text before them has,
    // and so fill the last two character widths of the line.
    s.x = left + 19 * B * u / 10 - 2 * B * u / 10;
    s.cell(B * u, 0, B, H, 0, kBlack, sex_text(runner.byte(dh::SEIBET)));
    s.cell(0, 0, B, H, 0, kBlack, number_text(runner.number(dh::NENREI)));

    s.x = left;
    // The mark is smaller than the name beside it, so it is drawn half an H lower and s.y is then
    // taken back up for the name.
    s.y = top + u * (H + 10) / 10 + H * u / 20;
    HorseMark mark = horse_mark(mark_code);
    if (!mark.text.empty())
        s.framed(0, 0, B, H, 0, kBlack, mark.text, mark.frame);
    s.y -= H * u / 20;
    const int s100 = un.s(100);
    // The name starts where the mark left s.x, so its width gives up one B when a mark was drawn.
    // Without a mark it has the full 19 * B.
    s.cell(19 * B * u - (mark.text.empty() ? 0 : B * u), 0, s100, s100, 1, kBlack, runner.text(dh::KBAMEI));

    s.x = left;
    s.y = top + u * (3 * H + 10) / 10;
    s.cell(0, 0, B, H, 0, kBlack, horse_text(hr::MNAME));
    s.x = left + 19 * B * u / 10 - B * u / 10;
    s.cell(B * u, 0, B, H, 0, kBlack, horse ? code_name(2, horse->bytes(hr::KEIROCD)) : "");

    s.x = left;
    s.y = top + u * (4 * H + 10) / 10;
    std::string dam_sire = horse_text(hr::MFNAME);
    // A name whose first character takes two bytes is set in face 0; one that starts with a
    // single-byte character, or is empty, goes through fitted in face 2.
    if (!dam_sire.empty() && char_len(dam_sire, 0) == 2)
        s.cell(0, 0, B, H, 0, kBlack, dam_sire);
    else
        s.fitted(0, 0, B, H, 2, kBlack, dam_sire);

    s.x = left;
    s.y = top + u * (5 * H + 10) / 10;
    std::string owner = runner.text(dh::BBANUSI);
    s.cell(0, 0, B, H, 0, kBlack, owner);
    s.x += B * u / 20;
    // The owner's width is estimated at half a B per byte, and another half B is kept as a gap.
    // Ten bytes leave 19 - 5 - 0.5 = 13.5 B for the right-aligned text; a very long owner would
    // make the rest negative, so it is held at 1 or more.
    int rest = 19 * B * u - B * u * static_cast<int>(owner.size()) / 2 - B * u / 2;
    s.cell_right(std::max(rest, 1), 0, B, H, 0, kBlack, horse_text(hr::BSEISAN));
}

// Stacks jockey, carried weight, stable and prize money. From the stable line on, s.y is advanced
// from the line above, so a change to one line's height shifts those below it.
void HorizontalLayout::jockey_cell(int k)
{
    Sheet &s = sheet();
    ConstRecord runner = *data().runner(k + 1);
    std::optional<ConstRecord> horse = data().horse(k + 1);
    const int u = un.u, B = un.B, H = un.B, top = row_top(k);
    const int s70 = un.s(70), s80 = un.s(80), s100 = un.s(100);
    s.fill({x(c(3)), top, x(c(4)), top + f_.g}, bracket_color(qv::bracket_of(k + 1, n())));
    const int left = x(c(3)) + u;
    s.x = left;
    s.y = top + u;
    s.cell(4 * B * u, 0, s100, s80, runner.byte(dh::KAWARIF) == '1' ? 1 : 0, kBlack, runner.text(dh::BKISYU));
    s.x = left;
    s.y = top + u * (s80 + 10) / 10;
    // The weight is held in tenths: 550 prints as 55.0.
    s.cell(4 * B * u, 0, s100, s100, 1, kBlack, format("%4.1f", runner.number(dh::KINRYO) / 10.0));
    s.x = left;
    s.y += s100 * u / 10;
    s.cell(3 * B * u, 0, B, s70, 0, kBlack, runner.text(dh::BKYUSYA));
    s.x = x(c(3)) + u * (3 * B + 10) / 10;
    s.cell(B * u, 0, B, s70, 0, kBlack, stable_centre(runner));
    long long prize = horse ? prize_money(*horse) : 0;
    // Prize money is shown in whole units of 10,000 with the remainder dropped, so 123,456,789
    // prints as 12345万. Below one unit, or without a horse record, the line is left out.
    if (prize / 10000 > 0) {
        s.x = left;
        s.y += s70 * u / 10;
        s.cell(4 * B * u, 0, B, H, 0, kBlack, format("%6lld万", prize / 10000));
    }
}

// Writes one count line per category, its first part in face 1 and the rest in face 0 directly
// after it, then the running style below.
void HorizontalLayout::course_record(int k)
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, top = row_top(k), s40 = un.s(40);
    for (int i = 0; i < kCategories; ++i) {
        s.x = x(c(4)) + u;
        s.y = top + u * (s40 * i + 10) / 10;
        CountLine line = course_line(data(), k + 1, i);
        ColorRef color = s.color && line.mine ? kHighlight : kBlack;
        s.cell(0, 0, B, s40, 1, color, line.first);
        s.cell(0, 0, B, s40, 0, color, line.rest);
    }
    s.x = x(c(4)) + u;
    // The offset allows for five count lines plus one H of space and does not follow kCategories,
    // so a change to that constant has to be carried over here.
    s.y = top + u * (s40 * 5 + 10) / 10 + H * u / 10;
    s.cell(0, 0, B, H, 0, kBlack, style_line(data(), k + 1));
}

void HorizontalLayout::place_record(int k)
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, top = row_top(k), s30 = un.s(30);
    for (int i = 0; i < kPlaces; ++i) {
        s.x = x(c(5)) + u;
        s.y = top + u + i * s30 * u / 10;
        CountLine line = place_line(data(), k + 1, i);
        ColorRef color = s.color && line.mine ? kHighlight : kBlack;
        s.cell(0, 0, B, s30, 1, color, line.first);
        // A line flagged mine also has its second part in face 1, which keeps it visible when the
        // sheet is not in colour and the text stays black.
        s.cell(0, 0, B, s30, line.mine ? 1 : 0, color, line.rest);
    }
}

// Draws one past run in five lines. The shade and the interval rule come first so that the text
// lies on top of them; newer_date is the date of the next newer run, or of the race itself for j =
// 0.
void HorizontalLayout::past_run(int k, int j, ConstRecord run, int newer_date)
{
    Sheet &s = sheet();
    const int u = un.u, B = un.B, H = un.B, top = row_top(k);
    const int s30 = un.s(30), s60 = un.s(60), s70 = un.s(70);
    // The newest run, j = 0, takes the rightmost of five cells and older ones go leftwards. With B
    // 60 a cell is 800 tenths, or 80 points, so j = 0 starts 320 points right of c6 and j = 4 at
    // c6 itself.
    const int cell_left = x(c(6)) + (4 - j) * u * (13 * B + 20) / 10;
    const int cell_right = cell_left + u * (13 * B + 20) / 10;
    const int order = run.number(rh::CYAKJUN);
    const int incident = run.number(rh::CYAKFUK);
    if (order >= 1 && order <= 3)
        s.fill({cell_left, top, cell_right, top + f_.g}, order_shade(order));
    ConstRecord code = run.inner<RaceCode>(rh::RACECD);
    const int run_date = code.number(RaceCode::DATE);
    // A heavy rule on the right edge marks a long break between this run and the newer one beside
    // it. With an interval of 90, a gap of 90 days or more draws it and 89 does not. The rule is
    // at least 2 pixels wide and is moved in by half its width to stay within the cell.
    if (ut2jd(newer_date) - ut2jd(run_date) >= settings().interval) {
        int wd = std::max(2, static_cast<int>(0.8 * u));
        int at = cell_right - wd / 2;
        s.thick_rule(at, top + wd / 2, at, top + f_.g - wd / 2, wd);
    }
    const int left = cell_left + u;
    // Reads s.x at the time of the call, so it must be called just as the last item of a line is
    // drawn. Widths are passed in tenths of a pixel: 12 pixels left give 120.
    auto rest_of_line = [&]() { return std::max(0, (cell_right - u - s.x) * 10); };

    // Line 1: meeting, racecourse, day, date, race, field size, place.
    s.x = left;
    s.y = top + u;
    const int place = code.number(RaceCode::PLACE);
    const int kai = run.number(rh::KAI);
    // Blanks are written instead of nothing so that the racecourse name keeps its column.
    s.cell(B * u, 0, s70, s70, 0, kBlack, place <= 9 && kai >= 1 && kai <= 9 ? number_text(kai) : "  ");
    s.cell(B * u, 0, s70, s70, 0, kBlack, run_place(run));
    const int day = run.number(rh::KAISAI);
    if (day >= 1 && day <= 9) {
        int start = s.x;
        s.going(B * u, 0, s70, s70, 0, number_text(day), run.byte(rh::BABA));
        // Sets s.x to exactly one column past the start, so the date begins at the same place
        // whatever position the going mark leaves behind.
        s.x = start + B * u / 10;
    } else {
        s.cell(B * u, 0, s70, s70, 0, kBlack, "  ");
    }
    s.cell(static_cast<int>(1.5 * B * u), 0, s70, s70, 0, kBlack,
           number_text(code.number(RaceCode::MONTH)) + "." + number_text(code.number(RaceCode::DAY)));
    bool special = run.byte(rh::IPNTOK) != '0' && run.byte(rh::CYUTI) == '0';
    s.cell(static_cast<int>(5.5 * B * u), 0, s70, s70, special ? 1 : 0, kBlack, run_race_name(run, true));
    s.cell(B * u, 0, s70, s70, 0, kBlack, number_text(run.number(rh::TOSU)) + "ト");
    std::string placing = incident == 32 || incident == 36 ? circled_text(run.number(rh::NYUCYAK)) : number_text(order);
    s.cell(rest_of_line(), 0, s70, s70, 1, kBlack, placing);

    const int y2 = top + u + s70 * u / 10, y3 = y2 + s70 * u / 10, y4 = y3 + s60 * u / 10, y5 = y4 + H * u / 10;
    if (order == 0 && (incident == 34 || incident == 35)) {
        char reason = run.byte(rh::TKESIF);
        const char *text = reason == '1'   ? "出走取消"
                           : reason == '2' ? "出走除外"
                           : reason == '3' ? "競走除外"
                           : reason == '6' ? "発走除外"
                                           : "";
        s.x = left;
        s.y = y4;
        s.cell(0, 0, B, H, 0, kBlack, text);
    } else {
        // Line 2: distance, course, time, jockey, weight, blinkers, mark.
        const double f = incident == 36 ? 0.8 : incident == 32 ? 0.9 : 1.0;
        auto scaled = [&](double v) { return static_cast<int>(v * f); };
        s.x = left;
        s.y = y2;
        int distance = run.number(rh::KYORI);
        s.cell(scaled(s70 * u), 0, s70, s70, 0, kBlack,
               distance % 100 != 0 ? format("%3d", distance / 10) : format("%2d", distance / 100));
        s.cell(scaled(1.5 * B * u), 0, s70, s70, 0, kBlack, run_course_text(run));
        if (incident == 32)
            s.cell(scaled(1.5 * B * u), 0, s70, s70, 0, kBlack, "失格");
        int time = run.number(rh::KTIME);
        s.cell(f == 1.0 ? 0 : scaled(2.0 * s70 * u), 0, s70, s70, 1, kBlack, time < 1 ? "中止" : format("%4d", time));
        s.cell(scaled(3.0 * s70 * u), 0, s70, s70, 0, kBlack, jockey_spread(run.text(rh::BKISYU)));
        std::string weight = run_weight(run.number(rh::KINRYO));
        if (run.number(rh::BEBAHNCD) == 2) {
            int start = s.x;
            s.framed(scaled(s70 * u), 0, s70, s70, 0, kBlack, weight, "○");
            // The circle may end short of the column, so s.x is moved on to at least the column's
            // width, converted from tenths to pixels.
            s.x = std::max(s.x, start + scaled(s70 * u) / 10);
        } else {
            s.cell(scaled(s70 * u), 0, s70, s70, 0, kBlack, weight);
        }
        s.cell(scaled(s30 * u), 0, s70, s70, 0, kBlack, run.byte(rh::BLINK) == '1' ? "B" : " ");
        // Only a disqualified run ends its line here and may use all the space left. The exact
        // comparison holds because f is set from the same literal.
        s.cell(f == 0.9 ? rest_of_line() : B * u, 0, s70, s70, 0, kBlack, run_mark(run.byte(rh::YOSO)));
        if (incident == 36) {
            s.cell(B * u, 0, s70, s70, 0, kBlack, "降着");
            s.cell(rest_of_line(), 0, s70, s70, 1, kBlack, number_text(order));
        }

        // Line 3: pace, first and last three furlongs, corners, lane.
        s.x = left;
        s.y = y3;
        char pace = run.byte(rh::PACE);
        s.cell(0, 0, s60, s60, 0, kBlack, pace == '0' ? "H " : pace == '1' ? "M " : pace == '2' ? "S " : "* ");
        // Times for three furlongs are held in tenths, 345 printing as 34.5, and a zero is shown
        // as a dash rather than 0.0.
        auto furlongs = [&](const char *label, Field f3) {
            s.cell(0, 0, s60, s60, 0, kBlack, label);
            int v = run.number(f3);
            s.cell(0, 0, s60, s60, 1, kBlack, v == 0 ? std::string("──") : format("%4.1f", v / 10.0));
        };
        furlongs("前", rh::UZENH3);
        furlongs("後", rh::UKOUH3);
        // Each corner takes one B, drawn or blank, so the lane text after them does not shift.
        for (Field f4 : {rh::TUKA1, rh::TUKA2, rh::TUKA3, rh::TUKA4}) {
            Corner cr = corner(run.number(f4));
            if (cr.kind == CornerKind::boxed)
                s.framed(B * u, 0, s60, s60, 1, kBlack, cr.text, "□");
            else
                s.cell(B * u, 0, s60, s60, cr.kind == CornerKind::circled ? 1 : 0, kBlack, cr.text);
        }
        s.cell(0, 0, s60, s60, 0, kBlack, lane_text(run.byte(rh::ITID4)));

        // Line 4: margin and opponent, body weight, gate, popularity.
        s.x = left;
        s.y = y4;
        std::string difference = time_difference(run);
        std::string opponent = run.text(rh::BM1OR2);
        // A winner, by official order or by NYUCYAK, has the margin before the opponent and other
        // runs have it after. Both orders use 7 * B in total, so the body weight starts at the
        // same place.
        if (order == 1 || run.number(rh::NYUCYAK) == 1) {
            s.cell(B * u, 0, B, H, 0, kBlack, difference);
            s.cell(6 * B * u, 0, B, H, 0, kBlack, opponent);
        } else {
            s.cell(6 * B * u, 0, B, H, 0, kBlack, opponent);
            s.cell(B * u, 0, B, H, 0, kBlack, difference);
        }
        s.x += u;
        int weight_kg = run.number(rh::BATAI);
        // From here on the cells have no set width, so an unknown value is replaced by blanks to
        // hold the place of what follows; the full-width blanks match the characters of ゲート and 人気
        // one for one.
        s.cell(0, 0, B, H, 1, kBlack, weight_kg ? format("%d", weight_kg) : "   ");
        s.x += u;
        int gate = run.number(rh::GATE);
        s.cell(0, 0, B, H, 0, kBlack, gate ? number_text(gate) + "ゲート" : "  　　　");
        int popularity = run.number(rh::NINKI);
        s.cell(0, 0, B, H, 0, kBlack, popularity ? number_text(popularity) + "人気" : "  　　");
    }

    // Line 5: the training of the run and its arrow.
    s.x = left;
    // The training line is drawn for non-starters as well, at the same height as for the others.
    s.y = y5;
    s.cell(0, 0, B, H, 0, kBlack, run_training_line(run));
    char arrow = run.byte(kRunTraining.arrow);
    // The arrow code is a digit character turned into its number, so '3' gives 3; a blank means no
    // arrow.
    if (arrow != ' ')
        s.arrow(arrow - '0', kBlack);
}

} // namespace qv::paper
