// The main frame's own commands: the other programs of the suite, the
// options and their refreshes, memos and imports, the balance window, the
// betting terminal, the web pages, help and the bars. ASCII only (Qt).
#include "qvdesk/app.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/desk_texts.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/print_view.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/yosou_dlg.h"
#include "platform/qt_print_device.h"
#include "platform/qt_text.h"
#include "qvbase/qvbase.h"
#include "qvbet/pat.h"
#include "qvbet/qvbet.h"
#include "qvbet2/qvbet2.h"
#include "qvindex/qvindex.h"
#include "qvoption/qvoption.h"
#include "qvutil/qvutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

namespace qv::desk {

namespace {

// The cut keeps the separator, so "C:\PAT\pat.exe" gives "C:\PAT\". A bare file name or an empty
// path gives the empty string.
std::string folder_of(const std::string &path)
{
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each construction needs exactly one restore. Nested
    // objects, as in fetch_terminal_data, work for that reason; a copy would restore twice for one
    // push and is ruled out below.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The library is picked at each call, so a command follows the terminal choice in force when it
// runs. Both sides return the same PatLibrary type, which lets the callers use one function table
// for either terminal.
const PatLibrary &terminal_library() { return qv::pat_newer_terminal() ? qv::bet2::library() : qv::bet::library(); }

} // namespace

void CMainFrame::start_program(const char *name, const std::vector<std::string> &arguments)
{
    // Beside this program, else in the root's program folder; a missing
    // program starts nothing and says nothing.
    namespace fs = std::filesystem;
    fs::path here = fs::path(QCoreApplication::applicationDirPath().toStdString()) / name;
    if (!fs::exists(here))
        here = fs::path(qv::program_dir()) / name;
    if (!fs::exists(here))
        return;
    QStringList args;
    for (const std::string &a : arguments)
        args << QString::fromStdString(a);
    // Started detached, the program outlives this one. Its working directory is the folder it was
    // found in, which is the root's program folder when the second look-up succeeded.
    QProcess::startDetached(QString::fromStdString(here.string()), args,
                            QString::fromStdString(here.parent_path().string()));
}

void CMainFrame::open_page(const char *setting)
{
    char url[1024] = {};
    // A missing setting reads as the empty default and then opens nothing. The stored text is
    // CP932 while QString::fromStdString expects UTF-8, hence the conversion below.
    get_profile_string("WEB", setting, "", url, sizeof url, app_.profile().c_str());
    if (url[0])
        QDesktopServices::openUrl(QUrl(QString::fromStdString(qv::cp932_to_utf8(url))));
}

void CMainFrame::open_balance()
{
    // One balance window at a time: it is looked up by an empty key, and FindFrame also brings an
    // open one to the front.
    if (FindFrame(kKindBalance, ""))
        return;
    CQvFrame *frame = make_frame(kKindBalance);
    if (!frame)
        return;
    // The balance window loads its data itself; a failure leaves no window.
    if (frame->LoadFromCode("")) {
        // From here the MDI area owns the frame. Until then it belongs to this method, which is
        // why the failure path deletes it.
        CreateChild(frame);
        return;
    }
    delete frame;
}

void CMainFrame::edit_memo()
{
    // The memo is addressed by the window's kind and key. A provisional window is turned away, and
    // so is a kind for which memo_kind_of gives 0.
    CQvFrame *f = active_frame();
    if (!f || f->m_bProvisional)
        return;
    const char kind = memo_kind_of(f->m_nKind);
    if (!kind)
        return;
    ZsMemo(kind, f->m_strKey, f->m_strTitle).ViewInput(this);
}

void CMainFrame::run_options()
{
    COptionProperty options(this);
    // 1 is the accepting result. With any other, no window is refreshed and the terminal's folder
    // stays as it was.
    if (options.DoModal() != 1)
        return;
    for (CQvFrame *f : frames())
        f->refresh_after_options();
    for (CQvFrame *f : frames())
        if (f->m_nKind == kKindRace)
            f->apply_result_columns();
    // An empty path clears the terminal's folder.
    set_patpath(folder_of(options.m_PatPath).c_str());
}

void CMainFrame::start_terminal()
{
    // desk_state reports the same condition as pat_path. Testing it again here keeps the library
    // call below from getting an empty program path.
    COptionProperty o;
    if (o.m_PatPath.empty())
        return;
    int result;
    {
        // The inner scope restores the normal cursor before a message box can open.
        WaitCursor wait;
        const std::string folder = folder_of(o.m_PatPath);
        result = terminal_library().functions.PatExecutePatWin(o.m_PatPath.c_str(), folder.c_str(), o.m_PatUser.c_str(),
                                                               o.m_PatPass.c_str(), o.m_PatLogin, o.m_PatGetE, 0,
                                                               o.m_PatWait, o.m_PatOpWait);
    }
    if (result == 0)
        return;
    // 0 has already returned silently. 1 is reported as a failed start, any other value as a
    // failure to control the terminal.
    const std::string_view text = result == 1 ? DeskTexts::pat_start_failed() : DeskTexts::pat_control_failed();
    QMessageBox::information(this, to_qstring(DeskTexts::caption()), to_qstring(text));
}

void CMainFrame::fetch_terminal_data()
{
    const TerminalPicker *pick = app_.terminal_picker();
    if (!pick)
        return;
    WaitCursor wait;
    COptionProperty o;
    TerminalFetch request;
    // The picker fills request, and its result steers the rest: below 0 gives the no-races
    // message, 0 ends silently, above 0 goes on to the fetch.
    const int chosen = (*pick)(*this, request);
    // The acquisition's messages go through desk_message, which tests replace.
    if (chosen < 0) {
        desk_message(this, std::string(DeskTexts::pat_no_races()), std::string(DeskTexts::caption()));
        return;
    }
    // The fetch receives two arrays but one count, taken from rows. With a shorter info array that
    // count would reach past its end, so unequal sizes end the command.
    if (chosen == 0 || request.rows.size() != request.info.size())
        return;
    int ok;
    const PatFunctions &f = terminal_library().functions;
    {
        WaitCursor again;
        // A library without one of the three ends the command silently.
        if (!f.PatAutoGetInformationDatas || !f.PatGetLastError || !f.PatGetErrorMessageString)
            return;
        const std::string folder = folder_of(o.m_PatPath);
        // The library works on the vectors' own storage, so request must stay alive and keep its
        // size until the call returns. A result of 0 is a failure.
        ok = f.PatAutoGetInformationDatas(o.m_PatPath.c_str(), folder.c_str(), o.m_PatUser.c_str(), o.m_PatPass.c_str(),
                                          request.fetch, request.terminate, request.rows.data(), request.info.data(),
                                          static_cast<int>(request.rows.size()), o.m_PatWait, o.m_PatOpWait);
    }
    raise();
    activateWindow();
    if (!ok) {
        // The error is asked for before any other fetch could replace it, and a null text is shown
        // as an empty one. The library's reason comes first under its own caption, then the
        // general failure text.
        const char *reason = f.PatGetErrorMessageString(f.PatGetLastError());
        desk_message(this, reason ? reason : "", std::string(DeskTexts::pat_library()));
        desk_message(this, std::string(DeskTexts::pat_fetch_failed()), std::string(DeskTexts::caption()));
    } else {
        desk_message(this, std::string(DeskTexts::pat_fetched()), std::string(DeskTexts::caption()));
    }
}

// Fills the application's command table, which handled and run_command read. It runs inside the
// main window's constructor, so a handler meant to win must be registered before the window is
// built. Handlers receive the window as a parameter; those that capture this use it to reach app_.
// The result is true in every case.
bool CMainFrame::register_main_commands()
{
    // A window issue may register its own handler for a command first; the
    // main frame's own are added only where none is.
    auto own = [this](int id, CommandHandler handler) {
        if (!app_.command(id))
            app_.register_command(id, std::move(handler));
    };
    own(kCmdDataRegister, [](CMainFrame &m) { m.start_program("qvloader", {"1"}); });
    own(kCmdNewspaper, [](CMainFrame &m) { m.start_program("qvprint", {"1"}); });
    own(kCmdTheoryEditor, [](CMainFrame &m) { m.start_program("qvtheory", {}); });
    own(kCmdBatchPredict, [](CMainFrame &m) { m.start_program("qvpredict", {}); });
    own(kCmdIndex, [](CMainFrame &m) { EditQVIndex(&m); });
    own(kCmdImport, [](CMainFrame &m) { CExDataReg().exec(&m); });
    own(kCmdExit, [](CMainFrame &m) { m.close(); });
    own(kCmdMemoSearch, [](CMainFrame &m) { ZsMemo().Search(&m); });
    own(kCmdMemoEdit, [](CMainFrame &m) { m.edit_memo(); });
    own(kCmdBalance, [](CMainFrame &m) { m.open_balance(); });
    own(kCmdYosou, [](CMainFrame &m) {
        CYosouDlg dialog(&m);
        // open() finishes within this full expression, so the text pointer taken from key() is
        // valid for as long as the request is being handled.
        if (dialog.DoModal() == QDialog::Accepted)
            m.open(OpenChild::yosou(dialog.key().c_str()));
    });
    own(kCmdOptions, [](CMainFrame &m) { m.run_options(); });
    own(kCmdCareerColumns, [](CMainFrame &m) {
        if (COptionProperty(&m).DoModalSenrekiView() == 1)
            for (CQvFrame *f : m.frames())
                f->refresh_after_options();
    });
    // Race windows alone are updated here, while the career columns above refresh every feature
    // window.
    own(kCmdResultColumns, [](CMainFrame &m) {
        if (COptionProperty(&m).DoModalSeisekiView() == 1)
            for (CQvFrame *f : m.frames())
                if (f->m_nKind == kKindRace)
                    f->apply_result_columns();
    });
    own(kCmdCommandBox, [](CMainFrame &m) {
        // No box may have been set yet, so null is tolerated. The item's check mark follows
        // through the refresh at the end of run_command.
        if (QWidget *box = m.command_box())
            box->setVisible(!box->isVisible());
    });
    own(kCmdCloseAll, [](CMainFrame &m) { m.close_all(); });
    own(kCmdPrint, [this](CMainFrame &m) {
        CQvFrame *f = m.active_frame();
        if (!f || !app_.run_print_dialog(m))
            return;
        std::vector<std::string> lines;
        f->GetPrintText(lines);
        // Set after the dialog has closed, the cursor covers the printing and not the user's time
        // in the dialog.
        WaitCursor wait;
        print_view(app_.printer(), app_.print_target(), f->m_strTitle, lines, f->print_grid());
    });
    own(kCmdPrinterSetup, [this](CMainFrame &m) {
        app_.printer();
        // A temporary QPrinter carries the stored target into Qt's dialog. On acceptance the
        // orientation is copied back, 2 for landscape and 1 for portrait.
        QPrinter qt(QPrinter::HighResolution);
        qv::apply_print_target(app_.print_target(), qt);
        QPageSetupDialog dialog(&qt, &m);
        if (dialog.exec() == QDialog::Accepted)
            app_.print_target().orientation = qt.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    });
    own(kCmdStartTerminal, [](CMainFrame &m) { m.start_terminal(); });
    // Registered whether or not a picker is set; handled() keeps the command disabled until there
    // is one.
    own(kCmdTerminalFetch, [](CMainFrame &m) { m.fetch_terminal_data(); });
    own(kCmdHomePage, [](CMainFrame &m) { m.open_page("HOME"); });
    own(kCmdShop, [](CMainFrame &m) { m.open_page("SHOP"); });
    own(kCmdLogin, [](CMainFrame &m) {
        WaitCursor wait;
        m.open_page("LOGIN");
        m.start_program("qvlogin", {});
    });
    own(kCmdHelp, [this](CMainFrame &) { app_.WinHelp(); });
    own(kCmdAbout, [this](CMainFrame &m) { app_.ShowAbout(&m); });
    own(kCmdToolBar, [](CMainFrame &m) { m.tool_bar()->setVisible(!m.tool_bar()->isVisible()); });
    own(kCmdStatusBar, [](CMainFrame &m) { m.statusBar()->setVisible(!m.statusBar()->isVisible()); });
    own(kCmdNextPane, [](CMainFrame &m) { m.mdi()->activateNextSubWindow(); });
    own(kCmdPrevPane, [](CMainFrame &m) { m.mdi()->activatePreviousSubWindow(); });
    return true;
}

} // namespace qv::desk
