// CKaishuDlg and CKaishuProgressDlg: the recovery-rate run over a race
// search's races, and command 32788 that opens its window.
#include "qvdesk/kaishu_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/kaishu_frame.h"
#include "qvdesk/kaishu_model.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/wait_wnd.h"
#include "qvbase/qt/qt_services.h"
#include "qvmodel/search/ZSearchDetailRace.h"
#include "qvmodel/theory/ZOutcomeKaishu.h"
#include "qvmodel/theory/ZTheories.h"
#include "qvoption/qvoption.h"
#include "platform/qt_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>
#include <vector>

namespace qv::desk {

namespace {

CQvDeskApp &desk() { return *CQvDeskApp::instance(); }

// The run state the callback reads: one per process, since the callback is
// a plain function.
struct RunState {
    QElapsedTimer start;
    QPointer<CKaishuProgressDlg> dialog;
    bool cancel = false;
    int race = 0;
    qint64 painted = -1; // ms since the start of the last paint
};
// Painting every race cost more than half of a run's time, and 20 times a
// second still 7 %: the texts follow four times a second, and at the first
// and last race.
constexpr qint64 kPaintEvery = 250;
RunState &state()
{
    static RunState s;
    return s;
}

int progress_callback(int a, int b, const char *text)
{
    RunState &s = state();
    s.race = a;
    if (s.dialog) {
        const qint64 now = s.start.elapsed();
        if (a <= 1 || a >= b || s.painted < 0 || now - s.painted >= kPaintEvery) {
            s.painted = now;
            const int e = static_cast<int>(now / 1000);
            s.dialog->show_progress(kaishu::progress_text(e, a, b), kaishu::progress_percent(a, b), text);
        }
        // What is pending now, the cancel among it; the run goes on after.
        if (!s.cancel)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return s.cancel ? 0 : 1;
}

} // namespace

// ---- CKaishuProgressDlg ---------------------------------------------------------

CKaishuProgressDlg::CKaishuProgressDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("kaishu_progress");
    setWindowTitle(to_qstring(kaishu::progress_caption()));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(to_qstring(kaishu::progress_label()), this);
    label->setObjectName("c1501");
    layout->addWidget(label);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("c1502");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(bar_);
    text_ = new QLabel(this);
    text_->setObjectName("c1504");
    layout->addWidget(text_);
    time_ = new QLabel(this);
    time_->setObjectName("c1503");
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(time_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(to_qstring(kaishu::cancel_text()), this);
    cancel_->setObjectName("c1");
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // A new text must not lay the dialog out again: the labels take the
    // width they are given.
    for (QLabel *l : {text_, time_})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedSize(QSize(420, 150).expandedTo(sizeHint()));
}

void CKaishuProgressDlg::show_progress(const std::string &time_and_count, int percent, const char *text)
{
    time_->setText(to_qstring(time_and_count));
    bar_->setValue(percent);
    text_->setText(to_qstring(text ? text : ""));
    repaint();
}

void CKaishuProgressDlg::reject() { state().cancel = true; }

void CKaishuProgressDlg::closeEvent(QCloseEvent *event)
{
    state().cancel = true;
    event->ignore();
}

// ---- CKaishuDlg -----------------------------------------------------------------

CKaishuDlg::CKaishuDlg(QWidget *parent) : CTheorySelDlg(parent) { setObjectName("kaishu_dlg"); }

CKaishuDlg::~CKaishuDlg() = default;

std::unique_ptr<ZOutcomeKaishu> CKaishuDlg::TakeKaishu() { return std::move(m_pKaishu); }

int CKaishuDlg::last_race() const { return state().race; }

bool CKaishuDlg::OnInitDialog()
{
    if (!CTheorySelDlg::OnInitDialog())
        return false;
    setWindowTitle(to_qstring(kaishu::dialog_caption()));
    return true;
}

void CKaishuDlg::OnOK()
{
    const std::optional<int> code = theorysel::choose(entries_, list_->currentRow());
    if (!code) {
        CTheorySelDlg::OnOK(); // its warning
        return;
    }
    m_nTheory = *code;
    if (!m_pKaishu) {
        m_pKaishu.reset(new (std::nothrow) ZOutcomeKaishu(&desk().m_db));
        if (!m_pKaishu)
            return;
    }
    // Cancelled or failed: the dialog stays, for another theory or to close.
    if (Run(m_nTheory) == 0)
        accept();
}

void CKaishuDlg::reject()
{
    if (!progress_)
        CTheorySelDlg::reject();
}

void CKaishuDlg::closeEvent(QCloseEvent *event)
{
    if (progress_)
        event->ignore();
    else
        CTheorySelDlg::closeEvent(event);
}

int CKaishuDlg::Run(int theory)
{
    std::string codes;
    {
        CWaitWnd wait(this);
        if (m_pRaceSource)
            codes = kaishu::race_codes(*m_pRaceSource, m_nRaceCount);
    }
    // The dialog's own controls go off for the run; disabling the dialog
    // itself would disable the progress dialog, its child, with them.
    std::vector<QPointer<QWidget>> disabled;
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isEnabled()) {
            w->setEnabled(false);
            disabled.emplace_back(w);
        }
    ZTheory *t = m_pTheories ? m_pTheories->gettheorybycode(theory) : nullptr;
    const int rc = t ? RunWithProgress(this, *m_pKaishu, t, codes, progress_) : -1;
    if (ZKaishu *k = m_pKaishu->getkaishu())
        k->setcondstring(m_pRaceSource, t);
    for (QPointer<QWidget> &w : disabled)
        if (w)
            w->setEnabled(true);
    last_result_ = rc;
    return rc;
}

int RunWithProgress(QWidget *parent, ZOutcomeKaishu &run, ZTheory *theory, const std::string &codes,
                    CKaishuProgressDlg *&current)
{
    const COptionProperty options;
    ZTheoryOption patterns[5];
    for (int i = 0; i < 5; ++i)
        patterns[i] = options.m_KaimeNewt[i];
    std::unique_ptr<CKaishuProgressDlg> dialog;
    {
        CWaitWnd wait(parent);
        dialog = std::make_unique<CKaishuProgressDlg>(parent);
        dialog->show();
        dialog->raise();
    }
    QtServices *services = desk().services();
    if (services)
        services->allow_input(dialog.get());
    current = dialog.get();
    RunState &s = state();
    s.start.start();
    s.dialog = dialog.get();
    s.cancel = false;
    s.race = 0;
    s.painted = -1;

    run.setcallback(progress_callback);
    const int rc = run.exec(theory, options.m_BuyB, patterns, static_cast<int>(codes.size() / 12), codes.data());
    run.setcallback(nullptr);

    s.dialog = nullptr;
    current = nullptr;
    if (services)
        services->disallow_input(dialog.get());
    return rc;
}

// ---- Command 32788 --------------------------------------------------------------

void run_recovery(CMainFrame &main, CFindPageFrame &from, ZSearchDetailRace *search, int count)
{
    if (!search || count <= 0)
        return;
    ZTheories theories(&desk().m_db);
    CKaishuDlg dialog(&main);
    dialog.m_pTheories = &theories;
    dialog.m_pRaceSource = search;
    dialog.m_nRaceCount = count;
    if (dialog.DoModal() != 1)
        return;
    std::unique_ptr<ZOutcomeKaishu> run = dialog.TakeKaishu();
    if (!run)
        return;
    CWaitWnd wait(&dialog);
    auto *frame = new (std::nothrow) CKaishuFrame(std::move(run));
    if (!frame)
        return;
    if (!frame->SetSearchResult(from)) {
        delete frame;
        return;
    }
    main.CreateChild(frame);
}

} // namespace qv::desk
