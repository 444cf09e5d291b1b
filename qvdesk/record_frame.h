// The record windows of the main program (private to qvdesk): the horse
// window CHorseFrame (kind 1) and the sire, jockey and stable windows
// CSireFrame, CJockeyFrame and CStableFrame (kinds 2 to 4). Each is a
// header page over a tabbed record view: the career grid CSenrekiGrid (the
// career tab) and the statistics pages CSensekiWnd (the four statistics tabs
// and the horse's pedigree) and, for a horse, its jockeys' comments and
// next-race memos. The logic is
// plain: senreki_cells.h, senseki_pages.h, record_header.h. ASCII only (Qt).
#ifndef QVDESK_RECORD_FRAME_H
#define QVDESK_RECORD_FRAME_H

#include "qvdesk/excmd_window.h"
#include "qvdesk/page_view.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/record_header.h"
#include "qvdesk/senreki_cells.h"
#include "ZbGrid/ZbGrid.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CViewTabCtrl;
class QSplitter;
class ZBlood;
class ZEntity;
class ZHorse;
class ZJockey;
class ZRaceTotal;
class ZSire;
class ZStable;

namespace qv::desk {

class CMainFrame;
class CQvDeskApp;
class CRaceCommentWnd;

// The career grid: owner data over the runs of a record's data object, row
// 1 the last run of its list.
class CSenrekiGrid : public CZbGrid, public qv::grid::GridOwner {
public:
    explicit CSenrekiGrid(QWidget *parent = nullptr);

    // Sets the grid up for a record kind (1, 2, 4, 8) over its data object.
    void SetSource(int kind, ZEntity *object);
    // The career-display option string again (after the options changed).
    void ApplyColumnOptions();
    // Rows: the runs + 1, the sort undone (1 without runs); home scrolls to
    // the first row.
    void RefreshRows(bool home);

    void OnGetCellData(qv::grid::GridModel &grid, ZbGridCellQuery &q) override;
    void OnGridClicked(qv::grid::GridModel &grid, const ZbGridClickInfo &info) override;

    const senreki::Layout &layout() const { return *layout_; }
    CMainFrame *m_pLinkTarget = nullptr;

private:
    std::optional<senreki::Layout> layout_;
    ZEntity *object_ = nullptr;
    senreki::TrendImages trends_{};
};

// A statistics page on a tab of a record view.
class CSensekiWnd : public CPageWnd {
public:
    using CPageWnd::CPageWnd;
    // tab 1 to 4 from the totals (3 with the jockey table when person is 1),
    // 5 the pedigree; the scroll bars follow.
    bool Build(int tab, const ZRaceTotal &total, int person, const ZBlood *pedigree);
};

// The record view: the tabs, the grid, the pages.
class CRecordView : public QWidget {
public:
    // grid_kind 1, 2, 4, 8; person the person table of the third statistics
    // page (1 jockeys, 0 stables); horse: the horse window's object (its
    // pedigree and comments).
    CRecordView(QWidget *parent, int grid_kind, ZEntity &object, int person, ZHorse *horse, CMainFrame *link_target);

    void RefreshCareerGrid(bool home);
    // After a period change: the grid and the four statistics pages again.
    void RefreshPeriod();

    int current_tab() const;
    // The current tab's heading and page lines.
    void print_lines(std::vector<std::string> &lines, const record::Period *period) const;
    qv::grid::GridModel *print_grid();

    CViewTabCtrl *tabs() const { return tabs_; }
    CSenrekiGrid *grid() const { return grid_; }
    // Page 1 to 5 (null when absent).
    CSensekiWnd *page(int tab) const;
    CRaceCommentWnd *comments() const { return comments_; }
    CRaceCommentWnd *memos() const { return memos_; }

private:
    ZEntity &object_;
    int person_;
    ZHorse *horse_;
    CViewTabCtrl *tabs_ = nullptr;
    CSenrekiGrid *grid_ = nullptr;
    CSensekiWnd *pages_[5] = {};
    CRaceCommentWnd *comments_ = nullptr;
    CRaceCommentWnd *memos_ = nullptr;
};

// What the four frames share: the loads, the splitter of header and view,
// the watch-list and period commands, printing and the command box.
class CRecordFrame : public CQvFrame, public ExCmdWindow {
public:
    ~CRecordFrame() override;

    bool LoadFromList(const void *row) override;
    bool LoadFromCode(const char *code) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    bool command_checked(int id) const;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;
    void refresh_after_options() override;

    bool excmd_checked() const override;
    void excmd_set_checked(bool checked) override;
    PersonValues excmd_person() const override;
    // Loads the runs of the period under the processing window, keeps it and
    // refreshes the view.
    void SetPeriod(int type, int value) override;

    ZEntity *entity() const { return entity_.get(); }
    CPageView *header() const { return m_pHeaderView; }
    CRecordView *view() const { return m_pView; }
    const record::Period &period() const { return m_period; }
    // The header page built from its steps (false at the first failure).
    bool MakeHeaderPage();

    // Where 32928 to 32931 open the watch-list sheet with the record's
    // entry (a 25-byte record); none set: nothing opens.
    using CheckSheet = std::function<void(CRecordFrame &, const void *entry)>;
    static void set_check_sheet(CheckSheet sheet);

    CPageView *m_pHeaderView = nullptr;
    CRecordView *m_pView = nullptr;
    record::Period m_period;

protected:
    // kind: the frame kind 1 to 4.
    explicit CRecordFrame(int kind);

    // The data object of a row or a code (null when none can be made).
    virtual std::unique_ptr<ZEntity> make(const void *row, const char *code) = 0;
    // The object's code and name texts.
    virtual const std::string &code_text() const = 0;
    virtual const std::string &name_text() const = 0;
    // Loads the runs of the current period (the horse: its career).
    virtual void load_runs() = 0;
    virtual record::Header header_steps() const = 0;
    virtual void profile_print_text(std::vector<std::string> &lines) const = 0;
    // The horse window's object, for its pedigree and comment pages.
    virtual ZHorse *horse() const { return nullptr; }

    int check_command() const;
    int edit_command() const;
    bool has_period() const { return m_nKind != 1; }

private:
    bool finish_load(std::unique_ptr<ZEntity> object);
    void create_client();
    void toggle_check();
    void edit_check();
    void rebind_box();
    int last_year() const;

    std::unique_ptr<ZEntity> entity_;
    QSplitter *splitter_ = nullptr;
};

class CHorseFrame : public CRecordFrame {
public:
    CHorseFrame();
    ZHorse *horse_object() const;

protected:
    std::unique_ptr<ZEntity> make(const void *row, const char *code) override;
    const std::string &code_text() const override;
    const std::string &name_text() const override;
    void load_runs() override;
    record::Header header_steps() const override;
    void profile_print_text(std::vector<std::string> &lines) const override;
    ZHorse *horse() const override { return horse_object(); }
};

class CSireFrame : public CRecordFrame {
public:
    CSireFrame();
    ZSire *sire() const;

protected:
    std::unique_ptr<ZEntity> make(const void *row, const char *code) override;
    const std::string &code_text() const override;
    const std::string &name_text() const override;
    void load_runs() override;
    record::Header header_steps() const override;
    void profile_print_text(std::vector<std::string> &lines) const override;
};

class CJockeyFrame : public CRecordFrame {
public:
    CJockeyFrame();
    ZJockey *jockey() const;

protected:
    std::unique_ptr<ZEntity> make(const void *row, const char *code) override;
    const std::string &code_text() const override;
    const std::string &name_text() const override;
    void load_runs() override;
    record::Header header_steps() const override;
    void profile_print_text(std::vector<std::string> &lines) const override;
};

class CStableFrame : public CRecordFrame {
public:
    CStableFrame();
    ZStable *stable() const;

protected:
    std::unique_ptr<ZEntity> make(const void *row, const char *code) override;
    const std::string &code_text() const override;
    const std::string &name_text() const override;
    void load_runs() override;
    record::Header header_steps() const override;
    void profile_print_text(std::vector<std::string> &lines) const override;
};

// The items of the record windows' menus (130 to 133): the watch-list
// commands, and the check marks of the period items.
void add_record_menus(CQvDeskApp &app);

} // namespace qv::desk

#endif
