// The comment search of the main program (private to qvdesk): the dialog
// CCommentSearchDlg (command 32854) and the window CCommentFrame (kind 21):
// the header page of the conditions above a tab with the hit page, one
// batch at a time; the next-search command (32855) fetches the next batch from the window's
// own cursor, closed when the window goes. The logic is comment_search.h.
// ASCII only (Qt).
#ifndef QVDESK_COMMENT_FRAME_H
#define QVDESK_COMMENT_FRAME_H

#include "qvdesk/comment_search.h"
#include "qvdesk/page_view.h"
#include "qvdesk/qv_frame.h"

#include <QDialog>

class CViewTabCtrl;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace qv::desk {

class CMainFrame;
class CQvDeskApp;

// Registers kind 21, the dialog's command and the window's menu 222.
void register_comment_windows(CQvDeskApp &app);

// The page of the hits (window id 1001); it borrows the frame's batch.
class CCommentPageWnd : public CPageWnd {
public:
    explicit CCommentPageWnd(QWidget *parent = nullptr) : CPageWnd(parent) {}
    // Rebuilds the page from the hits; false when the page cannot be made.
    bool SetComments(const void *block, int count);
    int GetPrintText(std::vector<std::string> &lines) const;

private:
    const void *block_ = nullptr;
    int count_ = 0;
};

class CCommentSearchDlg : public QDialog {
public:
    CCommentSearchDlg(QWidget *parent, CMainFrame &main);

    int DoModal();
    // The search button (also Enter).
    void OnOK();
    // 1060 text, 1045 count, 1185 and 1186 dates, 1046 type, 1 OK, 2 Cancel.
    QWidget *control(int id) const;
    comment::CommentSearchForm &form() { return form_; }

private:
    CMainFrame &main_;
    comment::CommentSearchForm form_;
    QLineEdit *text_ = nullptr;
    QComboBox *count_ = nullptr;
    QComboBox *type_ = nullptr;
    QDateEdit *from_ = nullptr;
    QDateEdit *to_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace qv::desk

class CCommentFrame : public CQvFrame {
public:
    CCommentFrame();
    ~CCommentFrame() override;

    // The conditions of the open request (a CommentSearchParams): true when
    // the first batch has hits; the window is built then.
    bool StartSearch(const void *conditions) override;
    // The next batch into the header and the hit page; false (and the
    // search's end message) when there is none.
    bool OnNextSearch();

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    void GetPrintText(std::vector<std::string> &lines) const override;

    const qv::desk::comment::CommentSearch &search() const { return search_; }
    qv::desk::CPageView *header() const { return m_pHeaderView; }
    qv::desk::CCommentPageWnd *hit_page() const { return m_pPage; }
    CViewTabCtrl *tabs() const { return m_pTabs; }

private:
    void create_client();
    bool MakeHeaderPage();

    qv::desk::comment::CommentSearch search_;
    QSplitter *splitter_ = nullptr;
    qv::desk::CPageView *m_pHeaderView = nullptr;
    CViewTabCtrl *m_pTabs = nullptr;
    qv::desk::CCommentPageWnd *m_pPage = nullptr;
};

#endif
