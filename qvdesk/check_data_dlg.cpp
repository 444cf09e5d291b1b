// CCheckDataDlg: the widgets of the check-data list over CheckDataList.
#include "qvdesk/check_data_dlg.h"

#include "qvdesk/commands.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/resources.h"
#include "platform/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::desk {

namespace {

// Shows the watch-list copy held by CheckDataList as a tree of kind icon, name and two marks, and
// turns clicks into calls on that copy. OnInitDialog builds the widgets, loads the list and fills
// the tree. From then on a tree index is used directly as a row number of list_, so every change
// to one must be matched in the other. Deletions stay in the copy until OnOK commits them. The
// editing sheet is a callback shared by all instances and has to be set before a dialog is built.
CCheckDataDlg::Sheet &sheet()
{
    // Created on first use and empty until set_sheet() runs; an empty function tests false, which
    // is what keeps Edit disabled.
    static CCheckDataDlg::Sheet s;
    return s;
}

// The record window's icon stands for its kind ('1' to '4').
QIcon kind_icon(char kind)
{
    switch (kind) {
    case '1': return frame_icon(kKindHorse);
    case '2': return frame_icon(kKindJockey);
    case '3': return frame_icon(kKindSire);
    // Kind '4' lands here, and so does any byte outside '1' to '3'.
    default: return frame_icon(kKindStable);
    }
}

} // namespace

void CCheckDataDlg::set_sheet(Sheet s) { sheet() = std::move(s); }

CCheckDataDlg::CCheckDataDlg(QWidget *parent, CMainFrame &main) : QDialog(parent), main_(main)
{
    setObjectName("check_data");
}

CCheckDataDlg::~CCheckDataDlg() = default;

QWidget *CCheckDataDlg::control(int id) const
{
    switch (id) {
    case 1000: return tab_;
    case 1037: return items_;
    case 1076: return show_;
    case 1078: return edit_;
    case 1077: return delete_;
    case 1: return ok_;
    case 2: return cancel_;
    default: return nullptr;
    }
}

bool CCheckDataDlg::OnInitDialog()
{
    setWindowTitle(to_qstring(CheckDataList::title()));
    auto *layout = new QHBoxLayout(this);
    tab_ = new QTabWidget(this);
    items_ = new QTreeWidget;
    items_->setRootIsDecorated(false);
    items_->setSelectionMode(QAbstractItemView::SingleSelection);
    items_->setSelectionBehavior(QAbstractItemView::SelectRows);
    items_->setIconSize(QSize(16, 16));
    tab_->addTab(items_, to_qstring(CheckDataList::tab()));
    layout->addWidget(tab_, 1);
    auto *buttons = new QVBoxLayout;
    auto button = [&](int id) {
        auto *b = new QPushButton(to_qstring(CheckDataList::button(id)), this);
        buttons->addWidget(b);
        return b;
    };
    show_ = button(1076);
    edit_ = button(1078);
    delete_ = button(1077);
    buttons->addSpacing(12);
    ok_ = button(1);
    cancel_ = button(2);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(show_, &QPushButton::clicked, this, [this] { OnShow(); });
    connect(edit_, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    // Leaves without commit(), so the deletions marked in the copy are dropped.
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

    const int width = 360;
    items_->setMinimumWidth(width);
    QStringList headers;
    const std::vector<CheckDataList::Column> columns = CheckDataList::columns();
    // The column with width 0 gets what is left of 360 after the scroll bar and the fixed columns,
    // but at least 60. With a 16-pixel bar and 150 pixels of fixed columns it would get 194.
    int rest = width - items_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const CheckDataList::Column &c : columns) {
        headers << to_qstring(c.title);
        rest -= c.width;
    }
    items_->setHeaderLabels(headers);
    for (std::size_t i = 0; i < columns.size(); ++i)
        items_->setColumnWidth(static_cast<int>(i), columns[i].width ? columns[i].width : std::max(rest, 60));
    items_->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    items_->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    items_->header()->setStretchLastSection(false);
    items_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    items_->header()->setSectionsClickable(true);
    connect(items_->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    resize(500, 360);

    // Runs after the widgets exist because a failed load has to disable them; Cancel is the one
    // button left working.
    if (!list_.load()) {
        show_->setEnabled(false);
        edit_->setEnabled(false);
        delete_->setEnabled(false);
        ok_->setEnabled(false);
        return false;
    }
    edit_->setEnabled(static_cast<bool>(sheet()));
    FillList();
    return true;
}

int CCheckDataDlg::DoModal()
{
    // The result is ignored on purpose of the flow: with nothing to list, the dialog still runs
    // and can only be cancelled.
    OnInitDialog();
    return exec() == QDialog::Accepted ? 1 : 2;
}

// Adds the items in the order of rows(), which is what lets selected() hand a tree index to list_.
// Clearing the tree also drops the selection.
void CCheckDataDlg::FillList()
{
    items_->clear();
    for (int r = 0; r < static_cast<int>(list_.rows().size()); ++r) {
        const CheckDataList::Row &row = list_.rows()[static_cast<std::size_t>(r)];
        const CheckDataList::Item &item = list_.item_of(r);
        auto *w = new QTreeWidgetItem(items_);
        w->setIcon(0, kind_icon(item.kind()));
        w->setText(1, to_qstring(item.name()));
        w->setText(2, to_qstring(CheckDataList::mark(row.conditions)));
        w->setText(3, to_qstring(CheckDataList::mark(row.memo)));
        w->setTextAlignment(2, Qt::AlignCenter);
        w->setTextAlignment(3, Qt::AlignCenter);
    }
}

int CCheckDataDlg::selected() const
{
    // The current item can be unselected, so both are checked; items_ is null until OnInitDialog
    // has run.
    QTreeWidgetItem *current = items_ ? items_->currentItem() : nullptr;
    return current && current->isSelected() ? items_->indexOfTopLevelItem(current) : -1;
}

void CCheckDataDlg::OnShow()
{
    const int row = selected();
    if (row < 0)
        return;
    std::string code;
    const OpenChild request = list_.open_request(row, code);
    main_.open(request);
}

void CCheckDataDlg::OnDelete()
{
    const int row = selected();
    if (row < 0)
        return;
    // The copy goes first, then the same row leaves the tree. The returned row counts in the
    // shortened list, so it may be used on the tree only after the item is taken out.
    const int next = list_.remove(row);
    delete items_->takeTopLevelItem(row);
    if (next < 0) {
        show_->setEnabled(false);
        delete_->setEnabled(false);
        return;
    }
    items_->setCurrentItem(items_->topLevelItem(next));
}

void CCheckDataDlg::OnEdit()
{
    const int row = selected();
    if (row < 0 || !sheet())
        return;
    CheckDataList::Item &item = list_.item_of(row);
    bool conditions = false;
    bool memo = false;
    if (!sheet()(this, item.entry(), std::string(item.name()), conditions, memo))
        return;
    // Stored in the row as well as shown, so that the marks survive the next FillList after a
    // sort.
    list_.set_marks(row, conditions, memo);
    QTreeWidgetItem *w = items_->topLevelItem(row);
    w->setText(2, to_qstring(CheckDataList::mark(conditions)));
    w->setText(3, to_qstring(CheckDataList::mark(memo)));
}

void CCheckDataDlg::OnOK()
{
    list_.commit();
    accept();
}

void CCheckDataDlg::OnColumnClick(int column)
{
    if (!list_.sort(column))
        return;
    // The rows have a new order now; without a refill the tree indexes would point at other
    // entries.
    FillList();
}

} // namespace qv::desk
