// CViewTabCtrl: the tab control that paints its border only.
#include "qvdesk/view_tab.h"

#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

CViewTabCtrl::CViewTabCtrl(QWidget *parent) : QTabWidget(parent) { setDocumentMode(false); }

QRect CViewTabCtrl::display_rect() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

void CViewTabCtrl::paintEvent(QPaintEvent *event)
{
    if (count() == 0) {
        QTabWidget::paintEvent(event);
        return;
    }
    // Everything but the display area, which the page window paints.
    const QRegion border = QRegion(rect()) - QRegion(display_rect());
    QPainter painter(this);
    painter.setClipRegion(border & event->region());
    painter.fillRect(rect(), palette().button());
}
