// CDenmaKaisaiDlg: the widgets of the race pick by meeting day over
// RacePick.
#include "qvdesk/race_pick_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZRaceList.h"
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

#include <functional>

namespace qv::desk {

namespace {

// A race list: receiving the focus chooses its selected race (the first
// when none is selected).
class RaceList : public QTreeWidget {
public:
    // The callback gets the index of a top-level item, which is the race's index within its
    // meeting because the lists are flat.
    RaceList(QWidget *parent, std::function<void(int)> choose) : QTreeWidget(parent), choose_(std::move(choose)) {}

protected:
    // The base class runs first, so it has handled the focus before the current item is looked up.
    void focusInEvent(QFocusEvent *event) override
    {
        QTreeWidget::focusInEvent(event);
        if (!currentItem() && topLevelItemCount() > 0)
            setCurrentItem(topLevelItem(0));
        // Moving back to a list whose current item is unchanged fires no currentItemChanged, so
        // the focus has to report the race itself. Without this the pick would keep the race
        // chosen in another of the three lists. An empty list reports nothing.
        if (QTreeWidgetItem *item = currentItem())
            choose_(indexOfTopLevelItem(item));
    }

private:
    std::function<void(int)> choose_;
};

} // namespace

// Only the message Race makes the pick search race results; every other value gives race cards.
// The application object must already exist, since its database is handed on without a check.
CDenmaKaisaiDlg::CDenmaKaisaiDlg(QWidget *parent, CMainFrame &main, OpenMessage message, int date)
    : QDialog(parent), main_(main), message_(message),
      pick_(std::make_unique<RacePick>(CQvDeskApp::instance()->m_db, message == OpenMessage::Race, date))
{
    setObjectName("race_pick");
}

CDenmaKaisaiDlg::~CDenmaKaisaiDlg() = default;

// Starts the pick before any widget is made, so a failure leaves the dialog empty. Call it once:
// it installs the dialog's layout and connects the signals.
bool CDenmaKaisaiDlg::Init()
{
    // The wait window goes over the parent because the dialog itself is not shown yet.
    CWaitWnd wait(parentWidget());
    if (!pick_->start())
        return false;
    setWindowTitle(to_qstring(RacePick::title(pick_->results())));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    years_ = new QComboBox(this);
    days_ = new QListWidget(this);
    days_->setFont(CQvDeskApp::instance()->font(0));
    years_->setFixedWidth(110);
    days_->setFixedWidth(110);
    left->addWidget(years_);
    left->addWidget(days_, 1);
    layout->addLayout(left);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        meetings_[i] = new QLabel(this);
        const int meeting = i;
        // Captures the list's number by value, since the callback runs long after the loop. While
        // the lists are being refilled the callback does nothing, so the widgets cannot change the
        // choice.
        races_[i] = new RaceList(this, [this, meeting](int race) {
            if (!filling_)
                pick_->choose_race(meeting, race);
        });
        races_[i]->setRootIsDecorated(false);
        races_[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        QStringList headers;
        for (const std::string &c : RacePick::columns())
            headers << to_qstring(c);
        races_[i]->setHeaderLabels(headers);
        races_[i]->setColumnWidth(0, 28);
        races_[i]->setMinimumWidth(250);
        races_[i]->setColumnWidth(1, 160);
        races_[i]->setColumnWidth(2, 48);
        races_[i]->headerItem()->setTextAlignment(0, Qt::AlignRight);
        grid->addWidget(meetings_[i], 0, i);
        grid->addWidget(races_[i], 1, i);
        // Follows selection by mouse or keyboard inside a list. Clearing a list reports a null
        // item, which names no race and is skipped.
        connect(races_[i], &QTreeWidget::currentItemChanged, this, [this, meeting](QTreeWidgetItem *item) {
            if (!filling_ && item)
                pick_->choose_race(meeting, races_[meeting]->indexOfTopLevelItem(item));
        });
        // The race is chosen again from the item clicked, so OnOK opens that row whatever was
        // chosen before.
        connect(races_[i], &QTreeWidget::itemDoubleClicked, this, [this, meeting](QTreeWidgetItem *item) {
            pick_->choose_race(meeting, races_[meeting]->indexOfTopLevelItem(item));
            OnOK();
        });
    }
    layout->addLayout(grid, 1);
    auto *buttons = new QVBoxLayout;
    show_ = new QPushButton(to_qstring(RacePick::show_text()), this);
    // As the default button it is pressed by Enter.
    show_->setDefault(true);
    auto *close = new QPushButton(to_qstring(RacePick::close_text()), this);
    check_ = new QCheckBox(to_qstring(RacePick::check_text()), this);
    // The check marks apply to race cards only, so the box is hidden for results but still exists.
    check_->setVisible(!pick_->results());
    buttons->addWidget(show_);
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(check_);
    layout->addLayout(buttons);
    connect(show_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // The pick builds its day again, so the rows on show are stale and must be filled anew. The
    // list of days is not affected.
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        CWaitWnd wait(this);
        pick_->set_check_marks(on);
        fill_meetings();
    });

    // The first filling comes before the year and day signals are connected. The pick chose a year
    // and a day in start(), and a signal here would run those searches a second time.
    for (int y : pick_->years())
        years_->addItem(to_qstring(RacePick::year_text(y)), y);
    years_->setCurrentIndex(pick_->year_index());
    fill_days();
    // Choosing a year also chooses a day in the pick, so both the days and the meetings are
    // refreshed through fill_days.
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
        fill_meetings();
    });
    resize(1000, 420);
    return true;
}

// The -1 stands apart from the results of exec(), which are 0 for rejected and 1 for accepted.
int CDenmaKaisaiDlg::DoModal()
{
    if (!Init())
        return -1;
    return exec();
}

void CDenmaKaisaiDlg::fill_days()
{
    // Clearing and selecting below emit currentRowChanged, at times with row -1. The flag stops
    // the handler from passing these to choose_day.
    filling_ = true;
    days_->clear();
    for (const RacePick::Day &d : pick_->days())
        days_->addItem(to_qstring(d.text));
    // An index of -1 leaves no row selected.
    days_->setCurrentRow(pick_->day_index());
    show_->setEnabled(!pick_->days().empty());
    filling_ = false;
    // Called after the flag is lowered because fill_meetings raises and lowers the same plain flag
    // itself; it does not nest.
    fill_meetings();
}

// Copies the pick's meetings into the three fixed lists. With two meetings, lists 0 and 1 are
// filled, and list 2 is cleared, disabled and left with a blank label.
void CDenmaKaisaiDlg::fill_meetings()
{
    filling_ = true;
    const auto &meetings = pick_->meetings();
    for (int i = 0; i < 3; ++i) {
        races_[i]->clear();
        const bool on = i < static_cast<int>(meetings.size());
        races_[i]->setEnabled(on);
        meetings_[i]->setText(on ? to_qstring(meetings[static_cast<std::size_t>(i)].text) : QString());
        if (!on)
            continue;
        for (const RacePick::Race &r : meetings[static_cast<std::size_t>(i)].races) {
            // Giving the list as parent appends the item, so its position equals the race's index
            // in the meeting. The choose_race calls rely on that, so the lists must keep this
            // order.
            auto *item = new QTreeWidgetItem(races_[i]);
            item->setText(0, to_qstring(r.number));
            item->setTextAlignment(0, Qt::AlignRight);
            item->setText(1, to_qstring(r.name));
            item->setText(2, to_qstring(r.distance));
        }
    }
    filling_ = false;
}

// Does nothing until a race is chosen. It never calls accept(), so further races can be opened
// from the same dialog.
void CDenmaKaisaiDlg::OnOK()
{
    ZRaceList *row = pick_->chosen();
    if (!row)
        return;
    CWaitWnd wait(this);
    // Kept in a local string so that the pointer from c_str() stays valid throughout the open
    // call.
    const std::string code = row->getcode();
    if (message_ == OpenMessage::Race)
        main_.open(OpenChild::race(code.c_str(), row));
    else
        main_.open(OpenChild::denma(code.c_str(), row));
}

} // namespace qv::desk
