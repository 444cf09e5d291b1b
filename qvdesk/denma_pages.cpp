// The race pages as the race-card view's tab pages: each factory creates
// its page window on the view's tab control with the card and the main
// window as the target of its links, builds it at once, and hands it over
// wrapped as a DenmaTabPage.
#include "qvdesk/denma_pages.h"

#include "qvdesk/denma_view.h"
#include "qvdesk/race_pages.h"

#include <memory>
#include <string>
#include <vector>

namespace qv::desk {

namespace {

// A built page window; the tab control owns the window, the wrapper only
// borrows it.
template <class W> class RacePage : public DenmaTabPage {
public:
    RacePage(QWidget *parent, const DenmaPageContext &c) : w_(new W(parent)) { w_->m_pLinkTarget = c.link_target; }
    QWidget *widget() override { return w_; }
    void print_text(std::vector<std::string> &lines) const override { w_->GetPrintText(lines); }
    W &window() { return *w_; }

protected:
    W *w_;
};

class OddsPage : public RacePage<COddsPageWnd> {
public:
    OddsPage(QWidget *parent, const DenmaPageContext &c) : RacePage(parent, c)
    {
        w_->m_pDenma = c.card;
        set(c.odds_kind, c.odds_axis, c.odds_order);
    }
    void refresh_odds(int kind, int axis, int order) override { set(kind, axis, order); }

private:
    void set(int kind, int axis, int order)
    {
        w_->m_nKind = kind;
        w_->m_nAxis = axis;
        w_->m_nOrder = order;
        w_->MakePage();
    }
};

// The detail and training pages: the card, then the page.
template <class W> std::unique_ptr<DenmaTabPage> card_page(QWidget *parent, const DenmaPageContext &c)
{
    auto p = std::make_unique<RacePage<W>>(parent, c);
    p->window().m_pDenma = c.card;
    p->window().MakePage();
    return p;
}

// The jockeys' comments (mode 1) or the next-race memos (mode 0).
std::unique_ptr<DenmaTabPage> comment_page(QWidget *parent, const DenmaPageContext &c, int mode)
{
    auto p = std::make_unique<RacePage<CRaceCommentWnd>>(parent, c);
    p->window().SetDenma(c.card, mode);
    return p;
}

} // namespace

void register_denma_race_pages()
{
    register_denma_page(1003, [](QWidget *parent, const DenmaPageContext &c) -> std::unique_ptr<DenmaTabPage> {
        return std::make_unique<OddsPage>(parent, c);
    });
    register_denma_page(1004, card_page<CTrainingPageWnd>);
    register_denma_page(1005, [](QWidget *parent, const DenmaPageContext &c) {
        return comment_page(parent, c, CommentPage::kJockeyComments);
    });
    register_denma_page(
        1006, [](QWidget *parent, const DenmaPageContext &c) { return comment_page(parent, c, CommentPage::kMemos); });
    register_denma_page(1007, card_page<CDetailCardPageWnd>);
}

} // namespace qv::desk
