// The comment and memo page (private to qvdesk): the jockeys' comments or
// the user's next-race memos of a race's runners, or of a horse's runs
// newest first under a head line each, wrapped at a fixed byte width,
// painted in one fixed-pitch font and turned into print lines. Plain, over
// a canvas and the borrowed race objects.
#ifndef QVDESK_COMMENT_PAGE_H
#define QVDESK_COMMENT_PAGE_H

#include "platform/canvas.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ZDenma;
class ZHorse;
class ZRaceHorse;
class ZSeiseki;

namespace qv::desk {

// The text cut into lines of at most width bytes, never splitting a CP932
// character (a double-byte one that would pass the width starts the next
// line); none for an empty text. A lead byte at the very end is a
// character of its own.
std::vector<std::string> wrap_comment(std::string_view text, std::size_t width);

// One block: the head line of a run (career mode; empty otherwise) and the
// wrapped text.
struct CommentBlock {
    std::string head;
    std::vector<std::string> lines;
};

class CommentPage {
public:
    static constexpr int kJockeyComments = 1;
    static constexpr int kMemos = 0;

    // The source (borrowed; the owner keeps it alive) and the mode (1 jockey
    // comments, 0 next-race memos). With several set, the result is used
    // first, then the card, then the horse.
    void SetCareer(ZHorse *horse, int mode) { set(m_pHorse, horse, mode); }
    void SetSeiseki(ZSeiseki *result, int mode) { set(m_pSeiseki, result, mode); }
    void SetDenma(ZDenma *card, int mode) { set(m_pDenma, card, mode); }

    bool career() const { return !m_pSeiseki && !m_pDenma && m_pHorse; }
    int mode() const { return m_nMode; }
    // The wrap width in bytes: at most 1024.
    void set_wrap(int bytes) { m_nWrap = bytes < 1 ? 1 : bytes > 1024 ? 1024 : bytes; }
    int wrap() const { return m_nWrap; }

    // The blocks, read from the source now (the source caches its texts);
    // a runner or run without a text makes none.
    std::vector<CommentBlock> blocks() const;
    // The content height for a line height: the blocks' heights, the gaps
    // between them and the margins (8 when there is no block).
    int content_height(int line_height) const;
    // Paints the update area (page coordinates less the scroll position) on
    // the canvas: the button face, each block on the window colour, its
    // head line above it in career mode. text_width: the width of wrap()
    // "0" characters in the font.
    void paint(qv::Canvas &canvas, const qv::Rect &update, const qv::Font *font, int sx, int sy, int line_height,
               int text_width) const;
    // Appends the page as print lines; returns the new number of lines.
    int GetPrintText(std::vector<std::string> &lines) const;

private:
    template <class T> void set(T *&member, T *value, int mode)
    {
        member = value;
        m_nMode = mode;
    }
    std::string text_of(ZRaceHorse &run) const;

    ZHorse *m_pHorse = nullptr;
    ZSeiseki *m_pSeiseki = nullptr;
    ZDenma *m_pDenma = nullptr;
    int m_nMode = 0;
    int m_nWrap = 120;
};

} // namespace qv::desk

#endif
