// The comment and memo page: the blocks of a source, their wrapping, the
// content height, the painting and the print lines.
#include "qvdesk/comment_page.h"

#include "qvmodel/objects/ZDenma.h"
#include "qvmodel/objects/ZHorse.h"
#include "qvmodel/objects/ZRaceHorse.h"
#include "qvmodel/objects/ZSeiseki.h"
#include "qvutil/qvutil.h"

namespace qv::desk {

// Takes the longest run of whole characters that fits, again and again. At width 5, three
// double-byte characters give one line of 4 bytes and one of 2.
std::vector<std::string> wrap_comment(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    // Below 2 bytes no double-byte character would fit; set_wrap lets 1 through, so the floor is
    // needed here.
    if (width < 2)
        width = 2;
    while (!text.empty()) {
        std::size_t n = qv::cp932_prefix(text, width);
        // Taking at least one byte keeps the loop moving; with nothing taken, text would not
        // shrink and empty lines would pile up without end.
        if (n == 0)
            n = 1;
        lines.emplace_back(text.substr(0, n));
        text.remove_prefix(n);
    }
    return lines;
}

std::string CommentPage::text_of(ZRaceHorse &run) const
{
    std::string text = m_nMode == kJockeyComments ? run.get_rcomment() : run.get_rmemo();
    // The runs of a career page all belong to one horse, so its name is dropped from the front of
    // each text. An empty name returns here, or a memo that merely starts with the dots would lose
    // them.
    if (!career() || m_pHorse->name.empty())
        return text;
    const std::string prefix = m_pHorse->name + (m_nMode == kJockeyComments ? "" : "……");
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    return text;
}

std::vector<CommentBlock> CommentPage::blocks() const
{
    std::vector<CommentBlock> out;
    // Wraps first, so an empty text leaves no block and no lone head line.
    auto add = [&](ZRaceHorse *run, std::string text, bool head) {
        std::vector<std::string> lines = wrap_comment(text, static_cast<std::size_t>(m_nWrap));
        if (lines.empty())
            return;
        CommentBlock b;
        b.lines = std::move(lines);
        if (head) {
            const int d = run->racedate;
            // A race number above 29 is left out of the head line; 11 gives " 11R" after the
            // meeting.
            const std::string number = run->raceno > 29 ? "" : qv::format(" %dR", run->raceno);
            b.head = qv::format("%4d/%02d/%02d %s%s %s", d / 10000, d / 100 % 100, d % 100, run->kaisai.c_str(),
                                number.c_str(), run->racename.c_str());
        }
        out.push_back(std::move(b));
    };
    const bool comments = m_nMode == kJockeyComments;
    if (m_pSeiseki) {
        for (int i = 0; i < m_pSeiseki->gethorsecount(); ++i)
            if (ZRaceHorse *h = m_pSeiseki->horse(i))
                add(h, text_of(*h), false);
    } else if (m_pDenma) {
        // The card hands out the texts by runner index, so the runner itself serves just as a test
        // that the slot is filled.
        for (int i = 0; i < m_pDenma->gethorsecount(); ++i)
            if (ZRaceHorse *h = m_pDenma->horse(i))
                add(h, comments ? m_pDenma->get_rcomment(i) : m_pDenma->get_rmemo(i), false);
    } else if (m_pHorse) {
        // Walks from the last run down to the first; a null run ends the list here, where the two
        // loops above skip it.
        for (int n = m_pHorse->getracecount() - 1; n >= 0; --n) {
            ZRaceHorse *run = m_pHorse->race(n);
            if (!run)
                break;
            add(run, text_of(*run), true);
        }
    }
    return out;
}

// Must add up to what paint uses, margins of 4 above and below included. Two blocks of 1 and 2
// lines at line height 12 give 8 + 30 + 42 + 2 = 82 in career mode, and 8 + 17 + 29 + 1 = 55
// otherwise.
int CommentPage::content_height(int line_height) const
{
    const std::vector<CommentBlock> all = blocks();
    const bool head = career();
    int height = 8;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int lines = static_cast<int>(all[i].lines.size());
        height += head ? (lines + 1) * line_height + 6 : lines * line_height + 5;
        if (i > 0)
            height += head ? 2 : 1;
    }
    return height;
}

void CommentPage::paint(qv::Canvas &canvas, const qv::Rect &update, const qv::Font *font, int sx, int sy,
                        int line_height, int text_width) const
{
    canvas.fill_rect(update, qv::sys_color(qv::sys_btn_face));
    canvas.select_font(font);
    canvas.set_bk_mode(qv::BkMode::transparent);
    const bool head = career();
    int y = 4;
    bool first = true;
    // y runs in page coordinates and the scroll position is taken off in each drawing call. A
    // change to a gap or a box height here needs the same change in content_height.
    for (const CommentBlock &b : blocks()) {
        if (!first)
            y += head ? 2 : 1;
        first = false;
        if (head) {
            canvas.set_text_color(qv::sys_color(qv::sys_btn_text));
            canvas.text_out(5 - sx, y - sy, b.head);
            y += line_height + 1;
        }
        const int lines = static_cast<int>(b.lines.size());
        const int height = lines * line_height + 5;
        // The text starts at x 8, which leaves 4 pixels to its left and 2 to its right in the box,
        // with 3 above the first line and 2 below the last.
        canvas.fill_rect({4 - sx, y - sy, text_width + 10 - sx, y - sy + height}, qv::sys_color(qv::sys_window));
        canvas.set_text_color(qv::sys_color(qv::sys_window_text));
        for (int i = 0; i < lines; ++i)
            canvas.text_out(8 - sx, y + 3 + i * line_height - sy, b.lines[static_cast<std::size_t>(i)]);
        y += height;
    }
}

int CommentPage::GetPrintText(std::vector<std::string> &lines) const
{
    lines.emplace_back(m_nMode == kJockeyComments ? "  [騎手コメント]" : "  [次走へのメモ]");
    lines.emplace_back();
    bool first = true;
    for (const CommentBlock &b : blocks()) {
        // The title already has an empty line after it, so the separator starts with the second
        // block.
        if (!first)
            lines.emplace_back();
        first = false;
        if (career())
            lines.push_back("   " + b.head);
        for (const std::string &l : b.lines)
            lines.push_back("   " + l);
    }
    return static_cast<int>(lines.size());
}

} // namespace qv::desk
