// CYosouDlg: the widgets of the prediction dialog over YosouPick.
#include "qvdesk/yosou_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/wait_wnd.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::desk {

// Shows the choices held by a YosouPick as widgets and passes the user's selections back to it by
// row index. A change runs downwards: a year refills the days, the days refill the courses and the
// courses refill the races, while filling_ keeps these refills from coming back as user choices.
// Init has to succeed before the fill methods or OnOK are of use, and OnOK copies the finished key
// into key_ for the caller.
CYosouDlg::CYosouDlg(QWidget *parent)
    : QDialog(parent), pick_(std::make_unique<YosouPick>(CQvDeskApp::instance()->m_db))
{
    setObjectName("yosou_dlg");
}

CYosouDlg::~CYosouDlg() = default;

// When pick_->start() gives 0 or less, that value is returned with no widget made, so the widget
// accessors still give null. Run it once per dialog, since it creates the layout and widgets anew;
// DoModal calls it itself.
int CYosouDlg::Init()
{
    // The dialog is not on screen yet, so the wait window stands over the parent. It goes when
    // Init returns, before DoModal shows its message or runs the dialog.
    CWaitWnd wait(parentWidget());
    const int started = pick_->start();
    if (started <= 0)
        return started;
    setWindowTitle(to_qstring(YosouPick::title()));
    auto *layout = new QGridLayout(this);
    auto label = [this](const std::string &text, QWidget *buddy) {
        auto *l = new QLabel(to_qstring(text), this);
        l->setBuddy(buddy);
        return l;
    };
    theories_ = new QComboBox(this);
    years_ = new QComboBox(this);
    days_ = new QListWidget(this);
    days_->setFont(CQvDeskApp::instance()->font(0));
    courses_ = new QListWidget(this);
    meeting_ = new QLabel(this);
    races_ = new QTreeWidget(this);
    races_->setRootIsDecorated(false);
    races_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList headers;
    for (const std::string &c : YosouPick::columns())
        headers << to_qstring(c);
    races_->setHeaderLabels(headers);
    races_->setColumnWidth(0, 28);
    races_->setColumnWidth(1, 200);
    races_->setColumnWidth(2, 28);
    races_->setColumnWidth(3, 56);
    races_->setMinimumWidth(330);
    check_ = new QCheckBox(to_qstring(RacePick::check_text()), this);
    ok_ = new QPushButton(to_qstring(YosouPick::run_text()), this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto *cancel = new QPushButton(to_qstring(YosouPick::cancel_text()), this);
    cancel->setObjectName("cancel");

    layout->addWidget(label(YosouPick::theory_label(), theories_), 0, 0);
    layout->addWidget(theories_, 0, 1, 1, 3);
    layout->addWidget(label(YosouPick::year_label(), years_), 1, 0);
    layout->addWidget(years_, 2, 0);
    layout->addWidget(label(YosouPick::day_label(), days_), 3, 0);
    layout->addWidget(days_, 4, 0);
    layout->addWidget(label(YosouPick::course_label(), courses_), 1, 1);
    layout->addWidget(courses_, 2, 1, 3, 1);
    layout->addWidget(meeting_, 1, 2);
    layout->addWidget(races_, 2, 2, 3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 3, 4, 1);
    layout->addWidget(check_, 5, 2);
    days_->setFixedWidth(110);
    years_->setFixedWidth(110);
    courses_->setFixedWidth(110);
    // Spare height goes to row 4, which holds the days; the courses and the races start at row 2
    // and span three rows (2 to 4), so they grow with it.
    layout->setRowStretch(4, 1);

    // The rows must keep the order of pick_->theories(), because the handler below passes the row
    // index, not the stored code.
    for (const theorysel::Entry &t : pick_->theories())
        theories_->addItem(to_qstring(t.name), t.code);
    theories_->setCurrentIndex(pick_->theory_index());
    for (int y : pick_->days().years())
        years_->addItem(to_qstring(RacePick::year_text(y)), y);
    years_->setCurrentIndex(pick_->days().year_index());
    // The first fill comes before the signals are connected, so the initial indexes do not call
    // back into pick_.
    fill_days();

    connect(theories_, &QComboBox::currentIndexChanged, this, [this](int index) { pick_->choose_theory(index); });
    connect(years_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        CWaitWnd wait(this);
        pick_->choose_year(index);
        fill_days();
    });
    connect(days_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_)
            return;
        CWaitWnd wait(this);
        pick_->choose_day(row);
        fill_courses();
    });
    connect(courses_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_)
            return;
        pick_->choose_course(row);
        fill_races();
    });
    connect(races_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Clearing the tree can report a null item, which has no row to pass on.
        if (!filling_ && item)
            pick_->choose_race(races_->indexOfTopLevelItem(item));
    });
    connect(races_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Chosen again from the item itself, so that OnOK asks for the key of the row that was
        // double-clicked.
        pick_->choose_race(races_->indexOfTopLevelItem(item));
        OnOK();
    });
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        CWaitWnd wait(this);
        pick_->set_check_marks(on);
        fill_races();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(720, 420);
    return 1;
}

// Only 0 from Init brings the message; a negative value returns silently. exec() also gives 0 on
// cancel, so 0 alone does not tell the caller whether the dialog was shown.
int CYosouDlg::DoModal()
{
    const int started = Init();
    if (started == 0)
        desk_message(parentWidget(), YosouPick::no_theory());
    if (started <= 0)
        return started;
    return exec();
}

void CYosouDlg::fill_days()
{
    // clear() and setCurrentRow() emit currentRowChanged; without the flag, passing rows such as
    // -1 would reach pick_ and start the lower refills a second time.
    filling_ = true;
    days_->clear();
    for (const RacePick::Day &d : pick_->days().days())
        days_->addItem(to_qstring(d.text));
    days_->setCurrentRow(pick_->days().day_index());
    ok_->setEnabled(!pick_->days().days().empty());
    // A plain flag, not a counter: it is cleared before fill_courses, which sets and clears it for
    // itself.
    filling_ = false;
    fill_courses();
}

void CYosouDlg::fill_courses()
{
    filling_ = true;
    courses_->clear();
    for (const std::string &c : pick_->courses())
        courses_->addItem(to_qstring(c));
    courses_->setCurrentRow(pick_->course_index());
    filling_ = false;
    fill_races();
}

void CYosouDlg::fill_races()
{
    filling_ = true;
    races_->clear();
    meeting_->setText(to_qstring(pick_->meeting_text()));
    for (const RacePick::Race &r : pick_->races()) {
        auto *item = new QTreeWidgetItem(races_);
        item->setText(0, to_qstring(r.number));
        item->setText(1, to_qstring(r.name));
        item->setText(2, to_qstring(r.heads));
        item->setText(3, to_qstring(r.distance));
        item->setTextAlignment(0, Qt::AlignHCenter);
        item->setTextAlignment(2, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignHCenter);
    }
    filling_ = false;
}

// Without a key the dialog stays open. key_ is set before accept(), so it is ready when exec()
// returns.
void CYosouDlg::OnOK()
{
    std::optional<std::string> key = pick_->key();
    if (!key)
        return;
    key_ = *key;
    accept();
}

} // namespace qv::desk
