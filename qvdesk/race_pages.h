// The race pages on the tabs of the race views (private to qvdesk): the odds
// page, the training pages of a race card and of a race result, the
// development page, the detailed race card and the comment and memo page.
// Each is a page window that its view creates on a tab, sets up and builds;
// the content is that of the plain builders (odds_page.h,
// training_pages.h, detail_card.h, comment_page.h). ASCII only (Qt).
#ifndef QVDESK_RACE_PAGES_H
#define QVDESK_RACE_PAGES_H

#include "qvdesk/comment_page.h"
#include "qvdesk/page_view.h"

#include <string>
#include <vector>

class ZDenma;
class ZHorse;
class ZSeiseki;

namespace qv::desk {

// The odds of the race: the view sets the race and the choices, then calls
// MakePage (after creating the window and after each change of kind, axis
// or order); 1 when the whole page was built (odds_page.h).
class COddsPageWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    int MakePage();
    int GetPrintText(std::vector<std::string> &lines);

    ZDenma *m_pDenma = nullptr;
    ZSeiseki *m_pSeiseki = nullptr;
    int m_nKind = 0;
    int m_nOrder = 0;
    int m_nAxis = 0;
};

// The race card's training lines and comments ("training" tab).
class CTrainingPageWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    int MakePage();
    int GetPrintText(std::vector<std::string> &lines);
    ZDenma *m_pDenma = nullptr;
};

// The race result's training line per runner.
class CRaceTrainingPageWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    int MakePage();
    int GetPrintText(std::vector<std::string> &lines);
    ZSeiseki *m_pSeiseki = nullptr;
};

// The race result's lap time, departure notes and passing orders.
class CTenkaiPageWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    int MakePage();
    int GetPrintText(std::vector<std::string> &lines);
    ZSeiseki *m_pSeiseki = nullptr;
};

// The detailed race card: the page of MakeDetailCardPage, owned from then
// on; its print text refers to newspaper printing.
class CDetailCardPageWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    int MakePage();
    int GetPrintText(std::vector<std::string> &lines);
    ZDenma *m_pDenma = nullptr;
};

// The jockeys' comments or the next-race memos, painted by the window
// itself in the 9-point fixed-pitch font; its scroll size is the content's.
// The owner creates the window, then sets one source.
class CRaceCommentWnd : public CPageWnd {
public:
    explicit CRaceCommentWnd(QWidget *parent = nullptr);
    void SetCareer(ZHorse *horse, int mode);
    void SetSeiseki(ZSeiseki *result, int mode);
    void SetDenma(ZDenma *card, int mode);
    int GetPrintText(std::vector<std::string> &lines) const { return m_page.GetPrintText(lines); }

    const CommentPage &content() const { return m_page; }
    int line_height() const { return m_nLineHeight; }
    int text_width() const { return m_nTextWidth; }

protected:
    qv::Size content_size() const override { return {m_nContentWidth, m_nContentHeight}; }
    bool draw(qv::Canvas &canvas, const QRect &rect) override;

private:
    void measure();
    void content_changed();

    CommentPage m_page;
    int m_nLineHeight = 0;
    int m_nTextWidth = 0;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
};

} // namespace qv::desk

#endif
