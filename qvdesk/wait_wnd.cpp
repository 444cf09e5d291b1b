// CWaitWnd: the wait cursor and the processing window for a scope. ASCII
// only (Qt).
#include "qvdesk/wait_wnd.h"

#include "qvbase/qvbase.h"

#include <QApplication>
#include <QCursor>

CWaitWnd::CWaitWnd(QWidget *parent)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    create_SCP_wnd(parent, 0);
}

CWaitWnd::~CWaitWnd()
{
    destroy_SCP_wnd();
    QApplication::restoreOverrideCursor();
}
