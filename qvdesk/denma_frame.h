// CDenmaFrame, the race-card window (private to qvdesk): kinds 5 (a
// registered or assumed race card) and 22 (a special-registration race);
// the race's header page over the race-card view, the window's display
// state (going, short form, head-to-head filter, odds display) that the
// view and the extended command box read, and the commands of its
// extended menu. ASCII only (Qt).
#ifndef QVDESK_DENMA_FRAME_H
#define QVDESK_DENMA_FRAME_H

#include "qvdesk/excmd_window.h"
#include "qvdesk/qv_frame.h"

#include <memory>
#include <string>
#include <vector>

class QSplitter;
class ZDenma;
struct _tagSPDENMA;

namespace qv::desk {

class CDenmaView;
class CPageView;
class CQvDeskApp;

class CDenmaFrame : public CQvFrame, public ExCmdWindow {
public:
    CDenmaFrame();
    ~CDenmaFrame() override;

    bool LoadFromList(const void *row) override;
    bool LoadFromCode(const char *code) override;
    bool LoadFromSpDenma(const _tagSPDENMA &card) override;
    bool LoadFromTokuReg(const char *record) override;

    bool handles_command(int id) const override;
    bool command_enabled(int id) const override;
    void on_command(int id) override;
    // The check mark of a command of the extended menu.
    bool command_checked(int id) const;

    void GetPrintText(std::vector<std::string> &lines) const override;
    qv::grid::GridModel *print_grid() override;

    DenmaValues excmd_denma() const override;
    ZOdds *excmd_odds() override;
    void excmd_set(int control, int value) override;

    // The print header lines of the race; their new count.
    int GetPrintHeader(std::vector<std::string> &lines) const;

    ZDenma *m_pDenma = nullptr;
    std::unique_ptr<_tagSPDENMA> m_pSpDenma;
    int m_nBaba = 0;
    int m_nTab = 0;
    int m_nLast5Mode = 0;
    int m_nVsKind = 0;
    int m_bVsHideAlone = 0;
    int m_nOddsKind = 0;
    int m_nOddsAxis = 0;
    int m_nOddsOrder = 0;
    int m_bHasUmaren = 0;
    int m_bTokuReg = 0;

    CPageView *m_pHeaderView = nullptr;
    CDenmaView *m_pDenmaView = nullptr;

    // Builds the header page into the header view (false at the first
    // failing page or table).
    bool MakeHeaderPage();

private:
    bool finish_load(std::unique_ptr<ZDenma> card, bool odds_state);
    void create_client();
    void odds_state();
    bool kind_is(int k) const;
    bool has_odds() const;
    void refresh_box();
    void set_odds(int kind, int axis, int order);
    void scratch();
    void predict();
    void show_index();
    void adjacent(int step);

    std::unique_ptr<ZDenma> card_;
    QSplitter *splitter_ = nullptr;
};

// The extended menu of the race-card kinds (menu 134) with its items; its
// enable and check states follow the active window when it opens.
void add_denma_menu(CQvDeskApp &app);

} // namespace qv::desk

#endif
