// CTokuRegDlg: the widgets of the special-registration list over
// get_tok2all and tokureg_rows.
#include "qvdesk/tokureg_dlg.h"

#include "qvdesk/denma_rules.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/open_request.h"
#include "qvdesk/tokureg_rows.h"
#include "qvdesk/wait_wnd.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::desk {

// Loads the special-registration records while the dialog is being constructed and shows one row
// for each. The record block stays in records_ for the dialog's lifetime, because OnOK uses the
// selected row's position to fetch the record behind it. Showing a race asks the main frame to
// open its window and leaves this dialog running, so several races can be opened in turn.
CTokuRegDlg::CTokuRegDlg(QWidget *parent, CMainFrame &main) : QDialog(parent), main_(main)
{
    setObjectName("tokureg");
    setWindowTitle(to_qstring(DialogTexts::tokureg_title()));
    auto *layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList headers;
    for (const std::string &c : DialogTexts::tokureg_columns())
        headers << to_qstring(c);
    list_->setHeaderLabels(headers);
    const int widths[] = {60, 40, 30, 0, 46};
    // The 0 for column 3 means the loop skips it; the race name gets its 280 pixels separately
    // below.
    for (int c = 0; c < 5; ++c)
        if (widths[c] > 0)
            list_->setColumnWidth(c, widths[c]);
    list_->setColumnWidth(3, 280);
    layout->addWidget(list_);
    auto *buttons = new QHBoxLayout;
    show_ = new QPushButton(to_qstring(DialogTexts::show()), this);
    show_->setDefault(true);
    auto *cancel = new QPushButton(to_qstring(DialogTexts::cancel()), this);
    buttons->addStretch(1);
    buttons->addWidget(show_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(show_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    records_.reset(get_tok2all());
    // The record size must match the layout that tokureg_rows reads by field offsets; a block of
    // another size would give wrong cells, so it is treated like an empty one.
    const bool usable = records_ && records_.count() > 0 && records_.record_size() == qv::base::rec::racedrec::kSize;
    if (usable) {
        // Rows are added in block order, and OnOK depends on it: row 3 of the list must stay
        // record 3 of the block. Sorting or filtering the list would need a stored record index.
        for (const TokuRegRow &row : tokureg_rows(records_.get())) {
            auto *item = new QTreeWidgetItem(list_);
            for (int c = 0; c < 5; ++c) {
                item->setText(c, to_qstring(row[static_cast<std::size_t>(c)]));
                if (c == 2 || c == 4)
                    item->setTextAlignment(c, Qt::AlignRight);
            }
        }
        // Selects the first race, so the default button works at once.
        list_->setCurrentItem(list_->topLevelItem(0));
    } else {
        // An unusable block is dropped as well as the button disabled, since a double click also
        // reaches OnOK, which tests records_.
        records_.reset();
        show_->setEnabled(false);
    }
    QApplication::restoreOverrideCursor();
    resize(520, 420);
}

CTokuRegDlg::~CTokuRegDlg() = default;

// OnOK does not accept, so opening a race never ends this loop; the cancel button rejects and
// gives 2.
int CTokuRegDlg::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

void CTokuRegDlg::OnOK()
{
    if (!records_ || list_->topLevelItemCount() <= 0)
        return;
    QTreeWidgetItem *item = list_->currentItem();
    // The current item can be unselected, for example after a Ctrl+click on it, so both states are
    // checked.
    if (!item || !item->isSelected())
        return;
    const char *record = records_.record(list_->indexOfTopLevelItem(item));
    if (!record)
        return;
    // Lives until the method returns, covering the whole opening of the race window.
    CWaitWnd wait(this);
    main_.open(OpenChild::tokureg(record));
}

} // namespace qv::desk
