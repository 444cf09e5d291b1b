// CSearchDlg, the search dialog (private to qvdesk): seven condition pages
// on a tab strip, the result-kind combo and the search button, over the plain pages
// (search_page.h) and the run (search_run.h). A page's widgets live only
// while its tab is shown and are made again from its values. Every control
// is named "c<id>" by the dialog's ids. ASCII only (Qt).
#ifndef QVDESK_SEARCH_DLG_H
#define QVDESK_SEARCH_DLG_H

#include "qvdesk/search_page.h"
#include "qvdesk/search_run.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QTabBar;
class QWidget;

namespace qv::desk {
class CMainFrame;
// The name picker of a name field's "..." button (the page's tab, the
// button id), modal over parent: true with the chosen name, false when
// cancelled (or for a button without a picker).
bool pick_search_name(QWidget *parent, int tab, int button, std::string &name);
class SearchPageWnd;
class CQvDeskApp;
// The menu commands 32772 to 32780 and 32800 (narrowing, which does nothing
// unless a search-result window is active).
void register_search_commands(CQvDeskApp &app);
} // namespace qv::desk

class CSearchDlg : public QDialog, private qv::desk::search::RunHost {
public:
    // first page 0 to 6, result kind 0 to 5, narrowing kind 0 or 13 to 18.
    CSearchDlg(QWidget *parent, int first_page, int result_kind, int narrow_kind);
    ~CSearchDlg() override;

    // -1 when the page cannot be shown; else the dialog's result.
    int DoModal();
    // Builds the dialog without running it (tests): false as DoModal's -1.
    bool Init();

    // The search button.
    void OnOK();
    // What a tab change does (the tab strip's selection too).
    void select_tab(int tab);

    // Narrowing: the result window's searches by kind, before DoModal.
    qv::desk::search::SearchObjects &sources() { return run_.m_pSource; }
    // What the list request takes (the result window, during the request).
    qv::desk::search::SearchTaken take();

    int m_nPage = 0;
    qv::desk::search::SearchRun &run() { return run_; }
    qv::desk::search::SearchPage &page(int tab) { return *pages_[static_cast<std::size_t>(tab)]; }
    QTabBar *tab_bar() const { return tabs_; }
    QComboBox *kind_combo() const { return kinds_; }
    qv::desk::SearchPageWnd *page_window() const { return shown_; }
    // The control of the shown page or the dialog by id ("c<id>").
    QWidget *control(int id) const;

private:
    int open(const qv::desk::OpenChild &request) override;
    void inform(const std::string &text) override;
    bool ask(const std::string &text, const std::string &caption) override;
    void refuse(const qv::desk::search::Refusal &refusal) override;
    std::unique_ptr<qv::desk::search::WaitMark> wait() override;
    bool show_page(int tab);

    qv::desk::search::SearchRun run_;
    std::array<std::unique_ptr<qv::desk::search::SearchPage>, 7> pages_;
    QTabBar *tabs_ = nullptr;
    QComboBox *kinds_ = nullptr;
    QWidget *area_ = nullptr;
    qv::desk::SearchPageWnd *shown_ = nullptr;
    bool built_ = false;
};

namespace qv::desk {

// One page's widgets over its plain page.
class SearchPageWnd : public QWidget {
public:
    SearchPageWnd(QWidget *parent, search::SearchPage &page);
    // Reads the controls into the page: false (a message, the focus moved)
    // for a numeric edit without an integer.
    bool exchange();
    QWidget *control(int id) const;
    search::SearchPage &page() { return page_; }

private:
    void build();
    void update_enabled();
    void fill_grade_names();

    search::SearchPage &page_;
};

} // namespace qv::desk

#endif
