// CWaitWnd, the mark of a long database operation (private to qvdesk): for
// as long as it lives the wait cursor shows and the processing window of
// qvbase stands over the parent (create_SCP_wnd, destroy_SCP_wnd). A stack
// object of a handler. ASCII only (Qt).
#ifndef QVDESK_WAIT_WND_H
#define QVDESK_WAIT_WND_H

class QWidget;

class CWaitWnd {
public:
    explicit CWaitWnd(QWidget *parent = nullptr);
    ~CWaitWnd();
    CWaitWnd(const CWaitWnd &) = delete;
    CWaitWnd &operator=(const CWaitWnd &) = delete;
};

#endif
