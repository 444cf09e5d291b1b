// The windows of the main program, registered with the application by frame
// kind and command: each window issue adds its lines here (docs/qvdesk.md).
// A kind without a factory opens nothing; a command without a handler is
// disabled.
#include "qvdesk/app.h"
#include "qvdesk/bet_input_dlg.h"
#include "qvdesk/check_data_dlg.h"
#include "qvdesk/check_joken.h"
#include "qvdesk/commands.h"
#include "qvdesk/comment_frame.h"
#include "qvdesk/denma_frame.h"
#include "qvdesk/denma_pages.h"
#include "qvdesk/denma_person_dlg.h"
#include "qvdesk/denma_total_frame.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/kaishu_dlg.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/pat_get_dlg.h"
#include "qvdesk/qvidx_frame.h"
#include "qvdesk/race_frame.h"
#include "qvdesk/race_pick_dlg.h"
#include "qvdesk/race_total_frame.h"
#include "qvdesk/record_frame.h"
#include "qvdesk/result_total_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/spdenma_dlg.h"
#include "qvdesk/syuushi_frame.h"
#include "qvdesk/theory_sel_dlg.h"
#include "qvdesk/tokureg_dlg.h"
#include "qvdesk/yosou_frame.h"

namespace qv::desk {

void register_windows(CQvDeskApp &app)
{
    app.register_command(kCmdBetInput, [](CMainFrame &main) { CBetInputDlg(&main).DoModal(); });
    app.register_kind(kKindBalance, [] { return new CSyuushiFrame; });
    // The race-card windows and their pickers.
    app.register_kind(kKindDenma, [] { return new CDenmaFrame; });
    app.register_kind(kKindTokuReg, [] { return new CDenmaFrame; });
    add_denma_menu(app);
    register_denma_race_pages();
    app.register_command(kCmdDenmaByDay,
                         [](CMainFrame &main) { CDenmaKaisaiDlg(&main, main, OpenMessage::Denma, 0).DoModal(); });
    app.register_command(kCmdRaceByDay,
                         [](CMainFrame &main) { CDenmaKaisaiDlg(&main, main, OpenMessage::Race, 0).DoModal(); });
    app.register_command(kCmdTokuReg, [](CMainFrame &main) { CTokuRegDlg(&main, main).DoModal(); });
    // The race-result window and the race-card totals.
    app.register_kind(kKindRace, [] { return new CRaceFrame; });
    add_race_menu(app);
    app.register_kind(kKindDenmaTotal, [] { return new CDenmaTotalFrame; });
    add_denma_total_menu(app);
    register_search_commands(app);
    // The horse, sire, jockey and stable windows.
    app.register_kind(kKindHorse, [] { return new CHorseFrame; });
    app.register_kind(kKindSire, [] { return new CSireFrame; });
    app.register_kind(kKindJockey, [] { return new CJockeyFrame; });
    app.register_kind(kKindStable, [] { return new CStableFrame; });
    add_record_menus(app);
    app.set_terminal_picker(pick_terminal_races);
    // The prediction window.
    app.register_kind(kKindYosou, [] { return new CYosouFrame; });
    add_yosou_menu(app);
    app.set_theory_chooser([](CMainFrame &main, ZTheories &theories) -> std::optional<int> {
        CTheorySelDlg dialog(&main);
        dialog.m_pTheories = &theories;
        if (dialog.DoModal() != 1)
            return std::nullopt;
        return dialog.m_nTheory;
    });
    // The index window, from the race card (command 32853).
    app.register_kind(kKindIndex, [] { return new CQVIdxFrame; });
    add_qvidx_menu(app);
    app.register_command(kCmdDenmaPerson, [](CMainFrame &main) { CDenmaPersonDlg(&main, main).DoModal(); });
    app.register_command(kCmdSpDenmaList, [](CMainFrame &main) { CSpDenmaListDlg(&main, main).DoModal(); });
    // The search-result windows.
    register_find_windows(app);
    CFindFrame::set_result_command(kCmdRaceTotals, open_race_totals);
    CFindFrame::set_result_command(kCmdRecordTotals, [](CFindFrame &frame) { open_record_totals(frame); });
    register_result_total_window(app);
    // The recovery-rate run of a race-search result and its window.
    CFindFrame::set_result_command(kCmdRecovery, [](CFindFrame &frame) {
        if (CMainFrame *main = CQvDeskApp::instance()->main_frame())
            run_recovery(*main, frame, frame.objects().race(), frame.m_nResultCount);
    });
    app.register_command(kCmdCheckData, [](CMainFrame &main) { CCheckDataDlg(&main, main).DoModal(); });
    // The watch-list sheet, from the record windows and the check-data list.
    CRecordFrame::set_check_sheet([](CRecordFrame &frame, const void *entry) {
        CCheckJoken sheet(&frame);
        sheet.m_pEntry = static_cast<const char *>(entry);
        sheet.m_strName = frame.m_strTitle;
        sheet.DoModal();
    });
    CCheckDataDlg::set_sheet([](QWidget *parent, char *entry, const std::string &name, bool &conditions, bool &memo) {
        CCheckJoken sheet(parent);
        sheet.m_pEntry = entry;
        sheet.m_strName = name;
        if (sheet.DoModal() != 1)
            return false;
        conditions = sheet.m_bJoken;
        memo = sheet.m_bMemo;
        return true;
    });
    // The comment search and its window.
    register_comment_windows(app);
}

} // namespace qv::desk
