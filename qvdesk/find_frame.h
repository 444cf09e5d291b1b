// CFindFrame, the search-result windows of kinds 13 to 18 (private to
// qvdesk): the header page of the search's conditions over an owner-data
// grid of the result's rows. The window owns the search objects it takes
// from the search dialog and keeps no copy of a row; the cells come from
// find_cells.h. ASCII only (Qt).
#ifndef QVDESK_FIND_FRAME_H
#define QVDESK_FIND_FRAME_H

#include "ZbGrid/ZbGrid.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/search_objects.h"
#include "qvdesk/senreki_cells.h"

#include <string>
#include <vector>

class QSplitter;

namespace qv::desk {
class CPageView;
class CQvDeskApp;
// Registers kinds 13 to 18.
void register_find_windows(CQvDeskApp &app);
} // namespace qv::desk

// The base of the windows whose header is a condition page: the page kind,
// the hit count and the condition lines.
class CFindPageFrame : public CQvFrame {
public:
    // Builds the header page into the view (a new page object and the hit
    // count when with_count); page kinds outside 0 to 6 build nothing.
    bool MakeConditionPage(qv::desk::CPageView &view, bool with_count) const;
    // Appends the printed condition text; returns the array's size.
    int MakeConditionText(std::vector<std::string> &lines, bool with_title) const;

    int m_nPageKind = 0;
    std::vector<std::string> m_aConditionLines;
    int m_nResultCount = 0;
};

class CFindFrame : public CFindPageFrame, public qv::grid::GridOwner {
public:
    CFindFrame();
    ~CFindFrame() override;

    // Takes the dialog's result during its list request; always true.
    bool SetSearchResult(CSearchDlg *dialog) override;
    bool SetHorseNameResult(std::unique_ptr<ZSearchHorse> &search, int count,
                            const std::vector<std::string> &lines) override;

    // 32787, the record totals of a run result.
    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;

    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;
    // Kind 18: the career-display option string again.
    void ApplyColumnOptions();
    void refresh_after_options() override;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    // Narrowing: the search object of the window's kind lent to the dialog's
    // sources (the dialog releases it, the window keeps owning it).
    void lend(qv::desk::search::SearchObjects &sources);

    int result_kind() const { return m_nKind - 13; }
    qv::desk::search::SearchObjects &objects() { return m_pSearch; }
    CZbGrid *grid() const { return m_pGrid; }
    qv::desk::CPageView *header() const { return m_pHeaderView; }

private:
    void create_client();
    // Every row of a result of another kind than its page, once.
    void fetch_rows();

    qv::desk::search::SearchObjects m_pSearch;
    QSplitter *splitter_ = nullptr;
    qv::desk::CPageView *m_pHeaderView = nullptr;
    CZbGrid *m_pGrid = nullptr;
    qv::desk::senreki::TrendImages trends_{};
};

#endif
