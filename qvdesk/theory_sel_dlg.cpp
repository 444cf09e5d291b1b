// CTheorySelDlg: the theory choice's widgets over theory_sel.h.
#include "qvdesk/theory_sel_dlg.h"

#include "qvdesk/desk_message.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/theory/ZTheories.h"
#include "platform/qt_text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::desk {

// Builds a modal dialog with the theory list on the left, the chosen theory's items on the right,
// and run and close buttons. The caller sets m_pTheories and calls DoModal, which loads the
// theories before showing anything. A row change refills the right-hand list; the run button and a
// double click both go through OnOK, which stores the code in m_nTheory and accepts.
CTheorySelDlg::CTheorySelDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("theory_sel");
    setWindowTitle(to_qstring(theorysel::caption()));
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(to_qstring(theorysel::list_label()), this));
    list_ = new QListWidget(this);
    list_->setObjectName("c1037");
    left->addWidget(list_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(to_qstring(theorysel::content_label()), this));
    content_ = new QListWidget(this);
    content_->setObjectName("c1038");
    right->addWidget(content_);
    lists->addLayout(left);
    lists->addLayout(right);
    layout->addLayout(lists);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(to_qstring(theorysel::run_text()), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto *close = new QPushButton(to_qstring(theorysel::close_text()), this);
    close->setObjectName("cancel");
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { FillContentList(row); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    resize(560, 320);
}

bool CTheorySelDlg::OnInitDialog()
{
    if (!m_pTheories)
        return false;
    {
        // The inner scope destroys the wait window before the message below or the dialog itself
        // appears.
        CWaitWnd wait(this);
        m_pTheories->search();
        entries_ = theorysel::entries(*m_pTheories);
    }
    if (entries_.empty()) {
        desk_message(parentWidget(), theorysel::no_theory());
        return false;
    }
    // The items line up by bytes: a fixed-pitch face of the same height.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(content_->font().pointSizeF());
    content_->setFont(fixed);
    FillTheoryList(0);
    // Needed explicitly: FillTheoryList selects row 0 with the list's signals blocked, so the
    // row-change handler does not run.
    FillContentList(0);
    return true;
}

void CTheorySelDlg::FillTheoryList(int select)
{
    // Without the block, clearing and selecting would each refill the content list while the
    // entries are still being inserted.
    list_->blockSignals(true);
    list_->clear();
    for (const theorysel::Entry &e : entries_) {
        // Constructing the item with the list as parent appends it and makes the list its owner.
        auto *item = new QListWidgetItem(to_qstring(e.name), list_);
        item->setData(Qt::UserRole, e.code);
    }
    if (select >= 0)
        list_->setCurrentRow(select);
    list_->blockSignals(false);
}

void CTheorySelDlg::FillContentList(int index)
{
    // Cleared before the index check, so losing the selection (row -1) leaves the content empty
    // instead of showing the previous theory.
    content_->clear();
    if (!m_pTheories || index < 0)
        return;
    for (const std::string &line : theorysel::content_lines(*m_pTheories, index))
        content_->addItem(to_qstring(line));
}

void CTheorySelDlg::OnOK()
{
    const std::optional<int> code = theorysel::choose(entries_, list_->currentRow());
    if (!code) {
        desk_message(this, theorysel::choose_warning(), from_qstring(windowTitle()));
        // Returning without accept keeps the dialog open for another choice.
        return;
    }
    m_nTheory = *code;
    accept();
}

int CTheorySelDlg::DoModal()
{
    // A failed initialisation gives -1 before exec, so no dialog appears and m_nTheory keeps its
    // value.
    if (!OnInitDialog())
        return -1;
    return exec() == QDialog::Accepted ? 1 : 2;
}

} // namespace qv::desk
