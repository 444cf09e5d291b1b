// CScratchDlg and CJockeySelectDlg: the widgets of the scratch and
// jockey-change dialog over ScratchEntries, and the jockey picker over
// get_jockey2cmd.
#include "qvdesk/scratch_dlg.h"

#include "qvdesk/denma_rules.h"
#include "qvdesk/desk_message.h"
#include "qvmodel/objects/ZDenma.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace qv::desk {

namespace {

using jr = qv::base::rec::jockeyrec;

// One picker for the whole program, held in a function-local static and returned by reference, so
// set_jockey_picker can assign into it. While it is empty, choose_jockey opens CJockeySelectDlg
// instead.
CScratchDlg::JockeyPicker &picker()
{
    static CScratchDlg::JockeyPicker p;
    return p;
}

// A flat table that selects one whole row, shared by both dialogs. The parent owns the list, and
// the header labels fix its number of columns.
QTreeWidget *report_list(QWidget *parent, const std::vector<std::string> &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList headers;
    for (const std::string &c : columns)
        headers << to_qstring(c);
    list->setHeaderLabels(headers);
    return list;
}

} // namespace

// Fills the list from the block get_jockey2cmd returns and keeps that block for OnOK. List row i
// is record i, so the rows must stay in this order.
CJockeySelectDlg::CJockeySelectDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("jockey_select");
    chosen_.fill(' ');
    setWindowTitle(to_qstring(DialogTexts::jockey_title()));
    auto *layout = new QVBoxLayout(this);
    list_ = report_list(this, DialogTexts::jockey_columns());
    layout->addWidget(list_);
    auto *buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    auto *cancel = new QPushButton(to_qstring(DialogTexts::cancel()), this);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });

    jockeys_.reset(get_jockey2cmd("N=&T=1"));
    // The jr fields are offsets into a record of jr::kSize bytes, so a block of another record
    // size counts as no jockeys at all.
    const int n = jockeys_ && jockeys_.record_size() == jr::kSize ? jockeys_.count() : 0;
    for (int i = 0; i < n; ++i) {
        qv::ConstRecord r(jockeys_.record(i));
        auto *item = new QTreeWidgetItem(list_);
        item->setText(0, to_qstring(r.text(jr::KISYU)));
        item->setText(1, to_qstring(r.text(jr::KANA)));
        item->setText(2, to_qstring(DialogTexts::region(r.byte(jr::TOUZAI))));
    }
    // With no rows the block is dropped too, which makes OnOK return early even when it is reached
    // without the button.
    if (n == 0) {
        jockeys_.reset();
        ok_->setEnabled(false);
    } else {
        // The first row starts out selected, so Enter on the default button already has a jockey
        // to take.
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    resize(380, 380);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 150);
}

CJockeySelectDlg::~CJockeySelectDlg() = default;

int CJockeySelectDlg::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

// Runs for the OK button and for a double click. Without a block, a current item or a selection it
// returns and the dialog stays open.
void CJockeySelectDlg::OnOK()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!jockeys_ || !item || !item->isSelected())
        return;
    const char *r = jockeys_.record(list_->indexOfTopLevelItem(item));
    if (!r)
        return;
    // The record is copied out of the block, so chosen() does not depend on the list's selection
    // afterwards.
    std::memcpy(chosen_.data(), r, chosen_.size());
    accept();
}

void CScratchDlg::set_jockey_picker(JockeyPicker p) { picker() = std::move(p); }

// The card is held by reference and must outlive the dialog. The entries are built from it before
// the widgets, since their count decides the number of rows.
CScratchDlg::CScratchDlg(QWidget *parent, ZDenma &card) : QDialog(parent), card_(card), entries_(card)
{
    setObjectName("scratch");
    setWindowTitle(to_qstring(DialogTexts::scratch_title()));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(to_qstring(DialogTexts::runners()), this));
    list_ = report_list(this, DialogTexts::runner_columns());
    list_->setColumnHidden(0, true);
    list_->setColumnWidth(1, 24);
    // List row c, working entry c and runner c are the same index; load_row and on_set pass the
    // list index straight to the entries. A missing runner keeps its row with an empty name, so
    // the later ones do not shift.
    for (int c = 0; c < entries_.rows(); ++c) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(1, QString::number(c + 1));
        item->setTextAlignment(1, Qt::AlignRight);
        const ZRaceHorse *h = card.horse(c);
        item->setText(2, to_qstring(h ? h->horsename : std::string()));
    }
    layout->addWidget(list_, 1);

    auto *group = new QGroupBox(to_qstring(DialogTexts::changes()), this);
    auto *g = new QHBoxLayout(group);
    scratch_ = new QCheckBox(to_qstring(DialogTexts::scratch()), group);
    change_ = new QCheckBox(to_qstring(DialogTexts::change()), group);
    jockey_ = new QPushButton(to_qstring(DialogTexts::jockey()), group);
    edit_ = new QLineEdit(group);
    edit_->setReadOnly(true);
    set_ = new QPushButton(to_qstring(DialogTexts::set()), group);
    for (QWidget *w : std::initializer_list<QWidget *>{scratch_, change_, jockey_, edit_, set_})
        g->addWidget(w);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    auto *cancel = new QPushButton(to_qstring(DialogTexts::cancel()), this);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Connected only after the boxes and the edit exist, because load_row ends in show_ticks,
    // which uses them all.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { load_row(); });
    // Listens to clicked and not toggled: show_ticks sets the boxes itself, and setChecked does
    // not emit clicked, so the handler does not call itself. With both boxes ticked, tick keeps
    // the scratch and clears the change.
    auto ticked = [this] { show_ticks(entries_.tick(scratch_->isChecked(), change_->isChecked())); };
    connect(scratch_, &QCheckBox::clicked, this, ticked);
    connect(change_, &QCheckBox::clicked, this, ticked);
    connect(jockey_, &QPushButton::clicked, this, [this] { choose_jockey(); });
    connect(set_, &QPushButton::clicked, this, [this] { on_set(); });
    connect(ok_, &QPushButton::clicked, this, [this] { on_ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
        list_->setFocus();
    }
    load_row();
    resize(420, 420);
}

CScratchDlg::~CScratchDlg() = default;

int CScratchDlg::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

// Loading overwrites the edited entry with the row's working entry, so a jockey chosen but not yet
// taken by on_set is dropped when the row changes.
void CScratchDlg::load_row()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    show_ticks(entries_.load(list_->indexOfTopLevelItem(item)));
}

void CScratchDlg::show_ticks(const ScratchTicks &t)
{
    scratch_->setChecked(t.scratch);
    change_->setChecked(t.change);
    edit_->setText(to_qstring(t.jockey));
    jockey_->setEnabled(t.jockey_enabled);
    edit_->setEnabled(t.jockey_enabled);
}

// Writes the picked jockey into the edited entry only; on_set carries it on to the row's working
// entry. A cancelled pick changes neither the entry nor the edit.
void CScratchDlg::choose_jockey()
{
    std::array<char, 257> chosen;
    chosen.fill(' ');
    bool ok;
    if (picker()) {
        ok = picker()(this, chosen);
    } else {
        CJockeySelectDlg dialog(this);
        ok = dialog.DoModal() == 1;
        // Copied after a cancel as well, when it still holds blanks; ok alone decides whether it
        // is used.
        chosen = dialog.chosen();
    }
    if (!ok)
        return;
    entries_.choose_jockey(chosen.data());
    edit_->setText(to_qstring(qv::field_text(chosen.data() + jr::KISYU.off, jr::KISYU.width)));
}

// Takes the boxes and the edited entry into the current row's working entry. Nothing is stored
// until on_ok.
void CScratchDlg::on_set()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    entries_.set(list_->indexOfTopLevelItem(item), scratch_->isChecked(), change_->isChecked());
}

// Stores the working entries, so ticks or a jockey not taken with the set button are not part of
// it.
void CScratchDlg::on_ok()
{
    // A refused store keeps the dialog and every entry for another try.
    if (entries_.store() != 0) {
        desk_message(this, DialogTexts::store_failed());
        return;
    }
    accept();
}

} // namespace qv::desk
