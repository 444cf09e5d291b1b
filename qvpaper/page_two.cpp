// The blocks of page two that both layouts print: the latest training of every
// runner and each runner's comment and memo on its previous run.
#include "qvpaper/page_two.h"

#include "qvpaper/race_texts.h"

namespace qv::paper {

namespace {

using dh = rec::racedhrec;
using rh = rec::racerhrec;
using cm = rec::commentrec;

} // namespace

// Draws the two text blocks of page two by moving the sheet's pen (s.x, s.y) and placing cells at
// it. The training block gives each runner a tinted name band and then only the training lines
// that hold something, so its height depends on the data. The comment block joins the label, the
// previous race and the texts into one flowing paragraph per runner. Both blocks set the pen
// themselves, so neither relies on where it stood before.
void training_block(Sheet &s, const RaceData &data, int left, int title_y)
{
    const int u = s.un.u, H = s.un.B, s60 = s.un.s(60), line = s60 * u / 10;
    s.x = left;
    s.y = title_y;
    s.cell(0, 0, s.un.s(70), s60, 1, kBlack, "■調教情報");
    s.y += u;
    for (int r = 1; r <= data.rows(); ++r) {
        ConstRecord runner = *data.runner(r);
        s.x = left;
        s.y += line;
        s.fill({left, s.y, left + 48 * s.un.B * u / 10, s.y + H * u / 10}, kTrainingBand);
        s.cell(0, 0, s60, H, 1, kBlack, runner.text(dh::KBAMEI));
        for (int g = 0; g < 3; ++g) {
            const TrainingFields &t = kRunnerTraining[g];
            std::string text = card_training_line(runner, t);
            // A line that is empty or starts with a blank is left out without moving down, so no
            // gap remains.
            if (!text.empty() && text[0] != ' ') {
                s.x = left;
                s.y += line;
                s.cell(0, 0, s60, H, 0, kBlack, text);
                char arrow = runner.byte(t.arrow);
                if (arrow != ' ') {
                    // A quarter of the line height, which is s60 * u / 10, sets the arrow apart
                    // from the text.
                    s.x += s60 * u / 40;
                    s.arrow(arrow - '0', kBlack);
                }
            }
            // TKAF tells where TKA goes: '2' puts it after the second pass (g is 1), '3' after the
            // third, other values print nothing. The test stands outside the text check, so TKA
            // appears even when that training line was left out.
            char after = runner.byte(dh::TKAF);
            if ((g == 1 && after == '2') || (g == 2 && after == '3')) {
                s.x = left;
                s.y += line;
                s.cell(0, 0, s60, H, 0, kBlack, runner.text(dh::TKA));
            }
        }
    }
}

std::string runner_label(ConstRecord runner)
{
    return " ［" + number_text(runner.number(dh::WAKBAN)) + "枠" + number_text(runner.number(dh::UMABAN)) + "番］";
}

std::string previous_race(const RaceData &data, int row)
{
    Records<const rh> runs = data.last_runs(row);
    if (runs.empty())
        return {};
    ConstRecord run = runs[0];
    return number_text(run.number(rh::KAI)) + place_name(run.inner<RaceCode>(rh::RACECD)) +
           circled_text(run.number(rh::KAISAI)) + run_race_name(run, false);
}

std::size_t find_char(std::string_view text, std::string_view unit)
{
    // Stepping by char_len keeps the search on character boundaries. In CP932 the second byte of
    // one character can equal the first byte of another, so a plain byte search could match across
    // two characters.
    for (std::size_t i = 0; i < text.size(); i += char_len(text, i))
        if (text.substr(i, unit.size()) == unit && char_len(text, i) == unit.size())
            return i;
    return std::string_view::npos;
}

std::string comment_heading(std::string_view heading, std::string_view previous)
{
    std::string text(heading);
    std::size_t bracket = find_char(text, "（");
    // The bracket takes two bytes in CP932, hence bracket + 2: "ab（c" has it at offset 2, and with
    // previous "X" becomes "ab（X c".
    if (bracket != std::string::npos)
        text.insert(bracket + 2, std::string(previous) + " ");
    return text;
}

void comment_block(Sheet &s, const RaceData &data, int M, int F, int title_y, int step)
{
    int texts = 0;
    for (int r = 1; r <= data.rows(); ++r)
        texts += (data.comment(r, 0) ? 1 : 0) + (data.comment(r, 1) ? 1 : 0);
    if (texts == 0)
        return;
    const int u = s.un.u, H = s.un.B, s60 = s.un.s(60);
    s.x = M;
    s.y = title_y;
    s.cell(0, 0, s.un.s(70), s60, 1, kBlack, "■出走各馬の前走時コメント＆メモ");
    s.y += u;
    s.y += s60 * u / 10;
    s.x = M; // the first runner starts at the margin like the others
    for (int r = 1; r <= data.rows(); ++r) {
        ConstRecord runner = *data.runner(r);
        std::string label = runner_label(runner);
        std::string previous = previous_race(data, r);
        std::optional<ConstRecord> c = data.comment(r, 0), m = data.comment(r, 1);
        std::string comment = c ? c->text(cm::TEXT) : "", memo = m ? m->text(cm::TEXT) : "";
        bool printed = false;
        auto wrap = [&](std::string_view text) { s.wrapped(0, 0, s60, H, 0, kBlack, text, false, F, M); };
        if (!comment.empty()) {
            s.cell(0, 0, s60, H, 0, kBlack, label);
            // The first full-width blank parts the heading from the body; the body keeps it as the
            // space between them.
            std::size_t blank = find_char(comment, "　");
            if (blank != std::string::npos) {
                s.cell(0, 0, s60, H, 1, s.color ? kCommentHeading : kBlack,
                       comment_heading(std::string_view(comment).substr(0, blank), previous));
                wrap(std::string_view(comment).substr(blank));
            } else {
                wrap(comment);
            }
            printed = true;
        }
        if (!memo.empty()) {
            // A memo is split at its first "…". After a printed comment, "A…B" adds "メモ" and "…B";
            // alone it prints the label, "A（previous race）" and "…B".
            std::size_t dots = find_char(memo, "…");
            if (printed) {
                if (dots != std::string::npos) {
                    s.wrapped(0, 0, s60, H, 1, s.color ? kMemoLabel : kBlack, "メモ", true, F, M);
                    wrap(std::string_view(memo).substr(dots));
                } else {
                    wrap(memo);
                }
            } else {
                s.cell(0, 0, s60, H, 0, kBlack, label);
                if (dots != std::string::npos) {
                    std::string heading = memo.substr(0, dots);
                    if (!previous.empty())
                        heading = format("%s（%s）", heading.c_str(), previous.c_str());
                    s.cell(0, 0, s60, H, 1, kBlack, heading);
                    wrap(std::string_view(memo).substr(dots));
                } else {
                    wrap(memo);
                }
            }
            printed = true;
        }
        // The pen stands where the wrapped text ended, so step is added to that height; a runner
        // without text takes no space.
        if (printed) {
            s.x = M;
            s.y += step;
        }
    }
}

} // namespace qv::paper
