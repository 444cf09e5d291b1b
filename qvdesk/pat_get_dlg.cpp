// CPatGetDlg: the widgets of the acquisition dialog over PatGet.
#include "qvdesk/pat_get_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/denma_person_dlg.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/wait_wnd.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::desk {

namespace {

// Shows PatGet's races and choices as a Qt dialog and hands an accepted choice to the caller. The
// control ids tie each check box to its model field through this function, which gives null for an
// unknown id. pick_terminal_races runs Prepare, then DoModal, which builds the widgets, fills the
// list and waits. OnOK copies the boxes and selection into the model, whose answer decides whether
// the dialog closes.
int *member(PatGet &m, int id)
{
    switch (id) {
    case 1095: return &m.m_bLogin;
    case 1091: return &m.m_bGetE;
    case 1092: return &m.m_bTerm;
    case 1093: return &m.m_bOdds;
    case 1094: return &m.m_bWeight;
    default: return nullptr;
    }
}

} // namespace

CPatGetDlg::CPatGetDlg(QWidget *parent)
    : QDialog(parent), model_(CQvDeskApp::instance()->m_db, CQvDeskApp::instance()->profile())
{
    setObjectName("pat_get");
}

CPatGetDlg::~CPatGetDlg() = default;

int CPatGetDlg::Prepare()
{
    CWaitWnd wait(parentWidget());
    return model_.Prepare();
}

// Gives null for the list, buttons and boxes until OnInitDialog has created them.
QWidget *CPatGetDlg::control(int id) const
{
    if (id == 1038)
        return list_;
    if (id == 1)
        return ok_;
    if (id == 2)
        return cancel_;
    auto it = checks_.find(id);
    return it == checks_.end() ? nullptr : it->second;
}

bool CPatGetDlg::OnInitDialog()
{
    // The wait window lasts until this function returns, so it is gone before DoModal enters exec.
    CWaitWnd wait(parentWidget());
    setWindowTitle(to_qstring(PatGet::title()));
    auto *layout = new QVBoxLayout(this);
    list_ = race_report_list(this, race_columns(), 380);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_, 1);
    auto *boxes = new QHBoxLayout;
    // Each id here needs a case in member, because the result is dereferenced unchecked.
    for (int id : {1095, 1091, 1092, 1093, 1094}) {
        auto *c = new QCheckBox(to_qstring(PatGet::check_text(id)), this);
        c->setChecked(*member(model_, id) != 0);
        checks_[id] = c;
        boxes->addWidget(c);
    }
    layout->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(to_qstring(PatGet::cancel()), this);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Goes through OnOK rather than straight to accept, so that a refused choice keeps the dialog
    // open.
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

    model_.fill();
    // Items are added in the order of rows(), because OnOK passes their list positions back as row
    // indexes.
    for (const PatGet::Row &r : model_.rows()) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(0, to_qstring(r.item.date));
        item->setText(1, to_qstring(r.item.meeting));
        item->setText(2, to_qstring(r.item.name));
        item->setText(3, to_qstring(r.item.distance));
    }
    resize(420, 420);
    return true;
}

int CPatGetDlg::DoModal()
{
    if (!OnInitDialog())
        return 2;
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CPatGetDlg::OnOK()
{
    for (auto &[id, box] : checks_)
        *member(model_, id) = box->isChecked() ? 1 : 0;
    std::vector<int> chosen;
    // Scanning from the top gives ascending indexes whatever order the races were clicked in.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            chosen.push_back(i);
    const std::string refused = model_.accept(chosen);
    if (!refused.empty()) {
        desk_message(this, refused);
        return;
    }
    accept();
}

int pick_terminal_races(CMainFrame &main, TerminalFetch &request)
{
    CPatGetDlg dlg(&main);
    // Below 1 covers both a search that could not be made and one without days.
    if (dlg.Prepare() < 1)
        return -1;
    if (dlg.DoModal() != 1)
        return 0;
    // The request is filled only after acceptance, and its vectors are copies because the dialog
    // ends with this call.
    request.fetch = dlg.model().m_bGetE;
    request.terminate = dlg.model().m_bTerm;
    request.rows = dlg.model().race_rows();
    request.info = dlg.model().info();
    return 1;
}

} // namespace qv::desk
