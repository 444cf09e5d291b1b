// The race page windows: each builds its page with its plain builder and
// sets its scroll bars; the comment page measures its font and paints its
// blocks itself.
#include "qvdesk/race_pages.h"

#include "qvdesk/detail_card.h"
#include "qvdesk/odds_page.h"
#include "qvdesk/race_page_fonts.h"
#include "qvdesk/training_pages.h"
#include "platform/qt_canvas.h"

#include <QWidget>

#include <string>

namespace qv::desk {
namespace {

// Builds a page into the window: the bars back to 0 first, then the
// builder, then the bars from the page made (also when it failed part way).
template <class Build> int rebuild(CPageWnd &w, Build build)
{
    w.NewPageObject(page_face(), page_light(), page_shadow());
    // The window is passed as its PageSlot base, so a builder sees the slot and not the window's
    // other members.
    const int rc = build(static_cast<PageSlot &>(w));
    w.UpdateScrollBars();
    w.viewport()->update();
    return rc;
}

} // namespace

// The fields are copied into the choice at this moment, so a change to them shows after the next
// MakePage and not before. CRaceView sets m_pSeiseki and leaves m_pDenma null.
int COddsPageWnd::MakePage()
{
    const OddsChoice choice{m_pDenma, m_pSeiseki, m_nKind, m_nOrder, m_nAxis};
    return rebuild(*this, [&](PageSlot &slot) { return build_odds_page(slot, choice); });
}

// Works from the current fields and not from the page built, so it needs no earlier MakePage.
int COddsPageWnd::GetPrintText(std::vector<std::string> &lines)
{
    return odds_print_text(lines, {m_pDenma, m_pSeiseki, m_nKind, m_nOrder, m_nAxis});
}

int CTrainingPageWnd::MakePage()
{
    return rebuild(*this, [&](PageSlot &slot) { return build_card_training_page(slot, m_pDenma); });
}

int CTrainingPageWnd::GetPrintText(std::vector<std::string> &lines) { return card_training_print(lines, m_pDenma); }

int CRaceTrainingPageWnd::MakePage()
{
    return rebuild(*this, [&](PageSlot &slot) { return build_result_training_page(slot, m_pSeiseki); });
}

int CRaceTrainingPageWnd::GetPrintText(std::vector<std::string> &lines)
{
    return result_training_print(lines, m_pSeiseki);
}

int CTenkaiPageWnd::MakePage()
{
    return rebuild(*this, [&](PageSlot &slot) { return build_tenkai_page(slot, m_pSeiseki); });
}

int CTenkaiPageWnd::GetPrintText(std::vector<std::string> &lines) { return tenkai_print(lines, m_pSeiseki); }

int CDetailCardPageWnd::MakePage()
{
    const RacePageFonts &fonts = race_page_fonts();
    // Made before rebuild is entered, so a null page returns 0 and leaves the window's present
    // page and bars untouched. The page gets pointers to the shared fonts, which are static and
    // outlive it.
    PageObject *page = MakeDetailCardPage(m_pDenma, &fonts.gothic11, &fonts.gothic9);
    if (!page)
        return 0;
    return rebuild(*this, [&](PageSlot &slot) {
        // Handed over inside the builder because rebuild calls NewPageObject first; the page has
        // to be set after that call.
        slot.SetPageObject(page);
        return 1;
    });
}

int CDetailCardPageWnd::GetPrintText(std::vector<std::string> &lines) { return detail_print(lines); }

// ---- CRaceCommentWnd -------------------------------------------------------------

CRaceCommentWnd::CRaceCommentWnd(QWidget *parent) : CPageWnd(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The font is fixed, so measuring once is enough, but it must precede any Set call, which
    // needs the line height.
    measure();
}

void CRaceCommentWnd::measure()
{
    const qv::QtTextMeasurer measurer;
    const qv::Font *font = &race_page_fonts().gothic9;
    m_nLineHeight = measurer.font_metrics(font).height;
    // In a fixed-pitch font, a row of wrap() zeros is as wide as a full text line. The content is
    // 14 wider: a text width of 480 gives 494.
    m_nTextWidth = measurer.text_extent(font, std::string(static_cast<std::size_t>(m_page.wrap()), '0')).cx;
    m_nContentWidth = m_nTextWidth + 14;
}

void CRaceCommentWnd::content_changed()
{
    // Must come before UpdateScrollBars, since content_size() reports this height.
    m_nContentHeight = m_page.content_height(m_nLineHeight);
    UpdateScrollBars();
    viewport()->update();
}

void CRaceCommentWnd::SetCareer(ZHorse *horse, int mode)
{
    m_page.SetCareer(horse, mode);
    content_changed();
}

// Replaces the source, then recomputes the height, because another source or mode can give a
// different number of lines.
void CRaceCommentWnd::SetSeiseki(ZSeiseki *result, int mode)
{
    m_page.SetSeiseki(result, mode);
    content_changed();
}

void CRaceCommentWnd::SetDenma(ZDenma *card, int mode)
{
    m_page.SetDenma(card, mode);
    content_changed();
}

bool CRaceCommentWnd::draw(qv::Canvas &canvas, const QRect &rect)
{
    // QRect's right() and bottom() are the last pixels inside it, so 1 is added for an exclusive
    // edge: a rect from 0 with width 100 has right() 99 and gives 100.
    const qv::Rect update{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    m_page.paint(canvas, update, &race_page_fonts().gothic9, bar(false).pos, bar(true).pos, m_nLineHeight,
                 m_nTextWidth);
    return true;
}

} // namespace qv::desk
