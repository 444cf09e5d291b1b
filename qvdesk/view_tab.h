// CViewTabCtrl, the tab control of the feature windows' forms (private to
// qvdesk): a QTabWidget whose display area the page windows of its tabs
// cover. It paints only its own border, the area outside the display area,
// in the button colour, so that the page window under it does not flicker.
// ASCII only (Qt).
#ifndef QVDESK_VIEW_TAB_H
#define QVDESK_VIEW_TAB_H

#include <QTabWidget>

class CViewTabCtrl : public QTabWidget {
public:
    explicit CViewTabCtrl(QWidget *parent = nullptr);

    // The display area in the control's coordinates: where the pages lie.
    QRect display_rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
