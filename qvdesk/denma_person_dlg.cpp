// CDenmaPersonDlg: the widgets of the race-card search by jockey and stable
// over DenmaPersons.
#include "qvdesk/denma_person_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZRaceList.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::desk {

// Connects list widgets to the person search so that each choice refills what depends on it: a
// year fills the days, a day or kind fills the persons, a person fills the races. The model in
// persons_ holds the choices and the widgets pass it row indexes, so both must keep the same
// order. While code fills a widget, filling_ is true and the change handlers ignore the signals
// this raises; the next step is then called directly. OnInitDialog has to succeed before the other
// methods touch the widgets.
QTreeWidget *race_report_list(QWidget *parent, const std::vector<RaceColumn> &columns, int width)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setFixedWidth(width);
    QStringList headers;
    // Room for the scroll bar is set aside whether or not it shows. At width 360 the race columns
    // take 42 + 68 + 48 = 158, which leaves the name 202 less the frame and the scroll bar.
    int rest = width - 2 * list->frameWidth() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const RaceColumn &c : columns) {
        headers << to_qstring(c.title);
        rest -= c.width;
    }
    list->setHeaderLabels(headers);
    // A column of width 0 gets the rest, but at least 40, so it stays visible even when the fixed
    // columns use up the list.
    for (std::size_t i = 0; i < columns.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), columns[i].width ? columns[i].width : std::max(rest, 40));
    return list;
}

CDenmaPersonDlg::CDenmaPersonDlg(QWidget *parent, CMainFrame &main)
    : QDialog(parent), main_(main), persons_(std::make_unique<DenmaPersons>(CQvDeskApp::instance()->m_db))
{
    setObjectName("denma_person");
}

CDenmaPersonDlg::~CDenmaPersonDlg() = default;

// Gives null for an unknown id, and for the known ones until OnInitDialog has built the widgets.
QWidget *CDenmaPersonDlg::control(int id) const
{
    switch (id) {
    case 1045: return years_;
    case 1037: return days_;
    case 1038: return kind_;
    case 1039: return people_;
    case 1040: return races_;
    case 1: return show_;
    case 2: return close_;
    default: return nullptr;
    }
}

bool CDenmaPersonDlg::OnInitDialog()
{
    CWaitWnd wait(parentWidget());
    // The search starts before any widget is made, so a false return leaves the dialog empty and
    // it must not be run.
    if (!persons_->start())
        return false;
    setWindowTitle(to_qstring(DenmaPersons::title()));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    years_ = new QComboBox(this);
    days_ = new QListWidget(this);
    days_->setFont(CQvDeskApp::instance()->font(0));
    years_->setFixedWidth(110);
    days_->setFixedWidth(110);
    kind_ = new QListWidget(this);
    kind_->setFixedSize(110, 44);
    for (const std::string &k : DenmaPersons::kinds())
        kind_->addItem(to_qstring(k));
    left->addWidget(years_);
    left->addWidget(days_, 1);
    left->addWidget(kind_);
    layout->addLayout(left);
    people_ = race_report_list(this, DenmaPersons::person_columns(), 200);
    people_->headerItem()->setTextAlignment(1, Qt::AlignRight);
    races_ = race_report_list(this, race_columns(), 360);
    layout->addWidget(people_);
    layout->addWidget(races_);
    auto *buttons = new QVBoxLayout;
    show_ = new QPushButton(to_qstring(RacePick::show_text()), this);
    show_->setDefault(true);
    close_ = new QPushButton(to_qstring(RacePick::close_text()), this);
    buttons->addWidget(show_);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(show_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        CWaitWnd wait(this);
        persons_->pick().choose_year(index);
        fill_days();
    });
    connect(days_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0)
            return;
        CWaitWnd wait(this);
        persons_->pick().choose_day(row);
        day_changed();
    });
    connect(kind_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0)
            day_changed();
    });
    connect(people_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!filling_ && item)
            person_chosen(people_->indexOfTopLevelItem(item));
    });
    connect(races_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!filling_ && item)
            persons_->choose_race(races_->indexOfTopLevelItem(item));
    });
    // Sets the race itself, because no change signal comes for a row that is already current.
    connect(races_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        persons_->choose_race(races_->indexOfTopLevelItem(item));
        OnOK();
    });

    // The handlers are off because adding the first year makes it current, which would call
    // choose_year(0) and replace the model's year before year_index is read. The kind gets its row
    // here because day_changed, reached through fill_days, reads it.
    filling_ = true;
    kind_->setCurrentRow(0);
    for (int y : persons_->pick().years())
        years_->addItem(to_qstring(RacePick::year_text(y)), y);
    years_->setCurrentIndex(persons_->pick().year_index());
    filling_ = false;
    fill_days();
    resize(860, 420);
    return true;
}

// OnOK does not accept the dialog and the close button rejects it, so closing gives 2; -1 means it
// was never shown.
int CDenmaPersonDlg::DoModal()
{
    if (!OnInitDialog())
        return -1;
    return exec() == QDialog::Accepted ? 1 : 2;
}

// The model already holds its day, so the row is set with the handler off. day_changed then runs
// once, also without days, when it leaves the persons list empty.
void CDenmaPersonDlg::fill_days()
{
    filling_ = true;
    days_->clear();
    for (const RacePick::Day &d : persons_->pick().days())
        days_->addItem(to_qstring(d.text));
    days_->setCurrentRow(persons_->pick().day_index());
    filling_ = false;
    show_->setEnabled(!persons_->pick().days().empty());
    day_changed();
}

void CDenmaPersonDlg::day_changed()
{
    filling_ = true;
    people_->clear();
    // No current kind row counts as kind 0, the jockeys.
    persons_->choose_day(kind_->currentRow() < 0 ? 0 : kind_->currentRow());
    for (const DenmaPersons::Person &p : persons_->persons()) {
        auto *item = new QTreeWidgetItem(people_);
        item->setText(0, to_qstring(p.name));
        item->setText(1, QString::number(p.races));
        item->setTextAlignment(1, Qt::AlignRight);
    }
    filling_ = false;
}

// choose_person makes the first race the chosen one, so the show button can open it before a row
// of the list is current.
void CDenmaPersonDlg::person_chosen(int index)
{
    CWaitWnd wait(this);
    filling_ = true;
    races_->clear();
    for (const RaceItem &r : persons_->choose_person(index)) {
        auto *item = new QTreeWidgetItem(races_);
        item->setText(0, to_qstring(r.date));
        item->setText(1, to_qstring(r.meeting));
        item->setText(2, to_qstring(r.name));
        item->setText(3, to_qstring(r.distance));
    }
    filling_ = false;
}

void CDenmaPersonDlg::OnOK()
{
    std::unique_ptr<ZRaceList> row = persons_->open_row();
    // Nothing happens, and no message appears, when no race is chosen or its header cannot be
    // read.
    if (!row)
        return;
    CWaitWnd wait(this);
    // The code is held in a local string and row lives to the end of the method, so both pointers
    // stay valid during the open call.
    const std::string code = row->getcode();
    main_.open(OpenChild::denma(code.c_str(), row.get()));
}

} // namespace qv::desk
