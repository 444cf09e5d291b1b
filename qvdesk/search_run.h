// SearchRun, the run of the search dialog's 検索 without widgets (private to
// qvdesk): the page's check, its prepared search, the search of the chosen
// result kind (the page's own, another kind over the page's condition, or the
// narrowing of a result window's search), and what goes to the main frame: a
// record request for one hit, the list request (WM_OPEN_FIND) otherwise.
// The dialog is its host: it shows the messages, asks the question, marks
// the wait and sends the requests. Tests put in recording searches through
// the makers. CP932; no Qt.
#ifndef QVDESK_SEARCH_RUN_H
#define QVDESK_SEARCH_RUN_H

#include "qvdesk/open_request.h"
#include "qvdesk/search_page.h"
#include "qvmodel/search/ZSearchDown.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSearchDlg;

namespace qv::desk::search {

// Lives while a database step runs (the dialog's CWaitWnd).
class WaitMark {
public:
    virtual ~WaitMark() = default;
};

class RunHost {
public:
    virtual ~RunHost() = default;
    // The main frame's answer to a request.
    virtual int open(const OpenChild &request) = 0;
    virtual void inform(const std::string &text) = 0;
    // Yes (true) or No, No the default.
    virtual bool ask(const std::string &text, const std::string &caption) = 0;
    // A refused check: its message, then the focus on its control.
    virtual void refuse(const Refusal &refusal) = 0;
    virtual std::unique_ptr<WaitMark> wait() { return nullptr; }
};

// How a run ended: stopped (a message, or nothing found), a record opened
// (the dialog stays), listed (the dialog stays), or the dialog closes
// (narrowing done).
enum class RunEnd { Stopped, Opened, Listed, Close };

// What the list request takes from the dialog: the lines, the kinds, the
// count and the objects, which leave the dialog and its page.
struct SearchTaken {
    int tab = 0;
    int page_kind = 0;
    int result_kind = 0;
    int count = 0;
    std::vector<std::string> lines;
    SearchObjects objects; // the page's object in its slot, the result's in its own
};

class SearchRun {
public:
    // result kind 0 to 5; narrowing kind 0, or 13 to 18.
    SearchRun(ZHorseDB *db, int result_kind, int narrow_kind);
    // Releases the borrowed sources, deletes the own searches.
    ~SearchRun();
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    int m_nResultKind;
    int m_nNarrowKind;
    int m_nCount = 0;
    SearchObjects m_pResult; // the dialog's own searches
    SearchObjects m_pSource; // narrowing: the result window's search (borrowed in spirit: released, not deleted)
    CSearchDlg *dialog = nullptr;

    // The makers of the dialog's searches and of the narrowing object.
    SearchMaker maker;
    std::function<std::unique_ptr<ZSearchDown>(ZHorseDB *)> down_maker;

    bool narrowing() const { return m_nNarrowKind != 0; }
    // 検索 on a page.
    RunEnd run(SearchPage &page, RunHost &host);
    // What WM_OPEN_FIND takes, with P the page's kind and R the result kind.
    SearchTaken take(SearchPage &page);

    // Steps of the run, public for tests.
    int SearchOtherKind(_tagSCMD *condition, int tab, RunHost &host);
    int SearchNarrow(SearchPage &page, RunHost &host);
    // The record request of one hit of a kind 0 to 4: the first row's code
    // and the row; false without a row.
    static bool open_first(SearchObjects &objects, int kind, RunHost &host);

private:
    RunEnd list(RunHost &host);

    ZHorseDB *db_;
};

// The text of a failed prepare: the search's error, else a plain refusal.
std::string prepare_failure(ZHorseDB *db);

} // namespace qv::desk::search

#endif
