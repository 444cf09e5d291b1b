// CBetInputDlg, the bet entry dialog: its widgets and the cascade of its
// choices over the ticket book. ASCII only (Qt); the texts come from
// bet_input_model.
#include "qvdesk/bet_input_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/wait_wnd.h"
#include "qvmodel/objects/ZDayRace.h"
#include "qvmodel/objects/ZHorseDB.h"
#include "qvmodel/objects/ZRaceList.h"
#include "qvmodel/totals/ZBet.h"
#include "qvbase/qvbase.h"
#include "platform/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <new>
#include <string>

using qv::from_qstring;
using qv::to_qstring;
namespace bet = qv::desk::bet;

namespace {

// Runs the dialog in which tickets are entered, listed and deleted for one day at a time over a
// single ZBet book. The choices form a chain of year, day, place, race, type, style and number
// buttons: a handler refills the next control with its signals blocked and then calls the next
// handler itself, so one change runs down the chain once. buttons_ holds the marks and the push
// buttons merely mirror it. refill rebuilds the list and entries_ from the book, and m_pCurrent
// points into entries_. OK commits the book, closing any other way rolls it back.
constexpr int kFirstRow = 1091, kZorome = 1109, kSecondRow = 1111;

// Null while no application object exists; OnInitDialog then refuses to start the dialog.
ZHorseDB *database()
{
    qv::desk::CQvDeskApp *app = qv::desk::CQvDeskApp::instance();
    return app ? &app->m_db : nullptr;
}

QLabel *label(std::string_view text, QWidget *parent) { return new QLabel(to_qstring(text), parent); }

} // namespace

// Makes the widgets only. The book is created in OnInitDialog, so the dialog is to be started
// through DoModal; until then the handlers find m_pBet null.
CBetInputDlg::CBetInputDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(to_qstring(bet::caption()));
    build();
}

CBetInputDlg::~CBetInputDlg() = default;

void CBetInputDlg::build()
{
    QFont font;
    if (qv::desk::CQvDeskApp *app = qv::desk::CQvDeskApp::instance())
        font = app->font(0);
    // The name "c" plus the id is what control() searches for, so 1060 becomes "c1060".
    auto named = [](QWidget *w, int id) {
        w->setObjectName(QString("c%1").arg(id));
        return w;
    };
    auto *top = new QVBoxLayout(this);

    auto *choices = new QHBoxLayout;
    year_ = new QComboBox(this);
    day_ = new QComboBox(this);
    place_ = new QComboBox(this);
    race_ = new QComboBox(this);
    int id = 1045;
    // The ids follow the order of this list: year 1045, day 1046, place 1047, race 1048. The
    // labels are fetched by the same ids.
    for (QComboBox *c : {year_, day_, place_, race_}) {
        named(c, id);
        c->setFont(font);
        choices->addWidget(label(bet::label(id), this));
        choices->addWidget(c, 1);
        ++id;
    }
    top->addLayout(choices);

    auto *middle = new QHBoxLayout;
    type_ = new QListWidget(this);
    style_ = new QListWidget(this);
    named(type_, 1041);
    named(style_, 1038);
    type_->setFixedWidth(90);
    style_->setFixedWidth(120);
    type_->setFixedHeight(130);
    style_->setFixedHeight(130);
    middle->addWidget(type_);
    middle->addWidget(style_);

    auto *grid = new QGridLayout;
    first_label_ = label("", this);
    second_label_ = label("", this);
    named(first_label_, 1190);
    named(second_label_, 1191);
    grid->addWidget(first_label_, 0, 0);
    grid->addWidget(second_label_, 2, 0);
    for (int i = 0; i < bet::kMaxButtons; ++i) {
        first_[i] = new QPushButton(QString::number(i + 1), this);
        second_[i] = new QPushButton(QString::number(i + 1), this);
        // First-row ids start at 1091 and kZorome is 1109, so up to 18 buttons fit before the ids
        // would collide.
        named(first_[i], kFirstRow + i);
        named(second_[i], kSecondRow + i);
        for (QPushButton *b : {first_[i], second_[i]}) {
            b->setCheckable(true);
            b->setFixedSize(28, 24);
        }
        grid->addWidget(first_[i], 0 + i / 9, 1 + i % 9);
        grid->addWidget(second_[i], 2 + i / 9, 1 + i % 9);
        // clicked is sent for a user's click but not for setChecked, so mirror_buttons can set the
        // marks without coming back here.
        connect(first_[i], &QPushButton::clicked, this, [this, i] { OnFirst(i); });
        connect(second_[i], &QPushButton::clicked, this, [this, i] { OnSecond(i); });
    }
    // The extra button sits in the slot after the numbers, and OnFirst recognises it by that
    // index, kMaxButtons.
    first_[bet::kMaxButtons] = new QPushButton(to_qstring(bet::zorome_text()), this);
    named(first_[bet::kMaxButtons], kZorome);
    first_[bet::kMaxButtons]->setCheckable(true);
    grid->addWidget(first_[bet::kMaxButtons], 1, 10);
    connect(first_[bet::kMaxButtons], &QPushButton::clicked, this, [this] { OnFirst(bet::kMaxButtons); });
    middle->addLayout(grid, 1);
    top->addLayout(middle);

    auto *stake_row = new QHBoxLayout;
    stake_ = new QLineEdit(this);
    named(stake_, 1060);
    stake_->setMaxLength(4);
    stake_->setFixedWidth(60);
    stake_->setAlignment(Qt::AlignRight);
    stake_->setText(QString::number(m_nStake));
    stake_row->addStretch(1);
    stake_row->addWidget(stake_);
    stake_row->addWidget(label(bet::label(1060), this));
    auto *add = new QPushButton(to_qstring(bet::label(1076)), this);
    named(add, 1076);
    stake_row->addWidget(add);
    top->addLayout(stake_row);

    list_ = new QTreeWidget(this);
    named(list_, 1037);
    list_->setFont(font);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(6);
    QStringList titles;
    const int widths[] = {42, 42, 54, 70, 54, 84};
    for (int c = 0; c < 6; ++c)
        titles << to_qstring(bet::column_title(c));
    list_->setHeaderLabels(titles);
    for (int c = 0; c < 6; ++c)
        list_->setColumnWidth(c, widths[c] + 14);
    top->addWidget(list_, 1);

    auto *bottom = new QHBoxLayout;
    delete_ = new QPushButton(to_qstring(bet::label(1077)), this);
    delete_all_ = new QPushButton(to_qstring(bet::label(1078)), this);
    named(delete_, 1077);
    named(delete_all_, 1078);
    total_ = label("", this);
    named(total_, 1018);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *ok = new QPushButton(to_qstring(bet::label(1)), this);
    auto *close = new QPushButton(to_qstring(bet::label(2)), this);
    named(ok, 1);
    named(close, 2);
    bottom->addWidget(delete_);
    bottom->addWidget(delete_all_);
    bottom->addWidget(total_, 1);
    bottom->addWidget(ok);
    bottom->addWidget(close);
    top->addLayout(bottom);
    resize(640, 560);

    // Connected once all widgets exist, because one handler reaches through the whole chain down
    // to the buttons and the list.
    connect(year_, &QComboBox::currentIndexChanged, this, [this] { OnYear(); });
    connect(day_, &QComboBox::currentIndexChanged, this, [this] { OnDay(); });
    connect(place_, &QComboBox::currentIndexChanged, this, [this] { OnPlace(); });
    connect(race_, &QComboBox::currentIndexChanged, this, [this] { OnRace(); });
    connect(type_, &QListWidget::currentRowChanged, this, [this] { OnType(); });
    connect(style_, &QListWidget::currentRowChanged, this, [this] { OnStyle(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelect(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(delete_all_, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    // With add as the default button, Return in the stake field adds the tickets instead of
    // closing the dialog.
    ok->setAutoDefault(false);
    add->setDefault(true);
}

QWidget *CBetInputDlg::control(int id) const { return findChild<QWidget *>(QString("c%1").arg(id)); }

// Shows a message through message_ if one is set, else in a box. For add_failed a negative ticket
// count means the list itself is missing, and the store's reason goes on a second line.
void CBetInputDlg::say(bet::Message m)
{
    std::string text(bet::message_text(m));
    if (m == bet::Message::add_failed && get_buy_ticket_count() < 0) {
        // No list: the ticket file could not be read whole, and the store
        // says why.
        const char *reason = get_userfile_error();
        if (reason && reason[0])
            text += std::string("\n") + reason;
    }
    if (message_)
        message_(text);
    else
        QMessageBox::information(this, windowTitle(), to_qstring(text));
}

// Returns -1 when the dialog cannot start, otherwise the result of exec: 1 after OnOK, 0 after
// OnCancel.
int CBetInputDlg::DoModal()
{
    if (!OnInitDialog())
        return -1;
    return exec();
}

bool CBetInputDlg::OnInitDialog()
{
    CWaitWnd wait;
    ZHorseDB *db = database();
    if (!db)
        return false;
    // Reset here because OnOK and OnCancel leave it set, and reject would then ignore Escape when
    // the same object is shown again.
    m_bClosing = false;
    // Replaces the book of an earlier run. The nothrow form gives null instead of an exception,
    // which the next test turns into a refused start.
    m_pBet.reset(new (std::nothrow) ZBet(db));
    if (!m_pBet)
        return false;
    int card_first = 0, card_last = 0, result_first = 0, result_last = 0;
    db->getyear_denma(card_first, card_last);
    db->getyear(result_first, result_last);
    const int last = std::max(card_last, result_last);
    int first = std::min(card_first, result_first);
    // A side without data may report 0 and would win the minimum. With cards 2003 to 2004 and
    // results 0 to 0, first becomes max(2003, 0) = 2003 and the list offers 2004 and 2003; with
    // both sides at 0 it stays empty.
    if (first <= 0)
        first = std::max(card_first, result_first);
    {
        QSignalBlocker block(year_);
        year_->clear();
        for (int y = last; y >= first && y > 0; --y)
            year_->addItem(to_qstring(bet::year_text(y)), y);
    }
    total_->clear();
    // The first addItem already made row 0 current while signals were blocked, so this line sends
    // no signal and OnYear has to be called directly.
    year_->setCurrentIndex(year_->count() ? 0 : -1);
    OnYear();
    return true;
}

void CBetInputDlg::OnYear()
{
    if (!m_pBet)
        return;
    // An empty combo box has no data, which reads as year 0.
    const int year = year_->currentData().toInt();
    m_pBet->searchrace_year(year);
    {
        QSignalBlocker block(day_);
        day_->clear();
        // The day's position in the combo box is its index in the book; OnDay and refill pass it
        // on as d.
        for (int i = 0; i < m_pBet->getdatecount(); ++i)
            day_->addItem(to_qstring(bet::day_text(m_pBet->getdate(i))));
        day_->setCurrentIndex(day_->count() ? 0 : -1);
    }
    OnDay();
}

void CBetInputDlg::OnDay()
{
    if (!m_pBet)
        return;
    // Both belong to the list of the day being left: m_nSelect is one of its rows and m_pCurrent
    // points into entries_.
    m_nSelect = -1;
    m_pCurrent = nullptr;
    const int d = day_->currentIndex();
    m_pDay = d >= 0 ? m_pBet->getdayrace(d) : nullptr;
    {
        QSignalBlocker block(place_);
        place_->clear();
        if (m_pDay)
            for (int k = 0; k < m_pBet->getplacecnt(d); ++k)
                place_->addItem(to_qstring(m_pBet->getplace(d, k)));
        place_->setCurrentIndex(place_->count() ? 0 : -1);
    }
    // The chain below the day is settled first, then the list, which depends on the day alone and
    // not on the chosen place or race.
    OnPlace();
    refill();
}

void CBetInputDlg::OnPlace()
{
    const int k = place_->currentIndex();
    {
        QSignalBlocker block(race_);
        race_->clear();
        // The item carries the number of runners as its data; OnRace and OnStyle read it from
        // there.
        if (m_pDay && k >= 0)
            for (int r = 0; r < m_pDay->getracecount(k); ++r)
                if (ZRaceList *race = m_pDay->list(k, r))
                    race_->addItem(to_qstring(bet::race_combo_text(race->getno())), race->gethorsecount());
        race_->setCurrentIndex(race_->count() ? 0 : -1);
    }
    OnRace();
}

// Null as long as day, place or race is missing. It reads the combo boxes afresh, so OnAdd does
// not depend on m_pRace, which OnSelect may have moved to another race.
ZRaceList *CBetInputDlg::chosen_race() const
{
    const int k = place_->currentIndex(), r = race_->currentIndex();
    return m_pDay && k >= 0 && r >= 0 ? m_pDay->list(k, r) : nullptr;
}

void CBetInputDlg::OnRace()
{
    m_pRace = chosen_race();
    // No race means 0 runners, which leaves the type list empty and in turn empties the styles and
    // the buttons.
    const int runners = race_->currentIndex() >= 0 ? race_->currentData().toInt() : 0;
    {
        QSignalBlocker block(type_);
        type_->clear();
        if (m_pRace && runners > 0)
            for (int t : bet::offered_types(runners)) {
                auto *item = new QListWidgetItem(to_qstring(bet::type_name(t)), type_);
                // The types on offer vary with the number of runners, so the row does not tell the
                // type and its number is stored with the item.
                item->setData(Qt::UserRole, t);
            }
        type_->setCurrentRow(type_->count() ? 0 : -1);
    }
    OnType();
}

int CBetInputDlg::current_type() const
{
    QListWidgetItem *item = type_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Unlike the type, the style is simply its row in the order style_names gives; -1 when the list is
// empty.
int CBetInputDlg::current_style() const { return style_->currentRow(); }

void CBetInputDlg::OnType()
{
    {
        QSignalBlocker block(style_);
        style_->clear();
        // Without a selected type this asks for the names of type -1.
        for (std::string_view s : bet::style_names(current_type()))
            style_->addItem(to_qstring(s));
        style_->setCurrentRow(style_->count() ? 0 : -1);
    }
    OnStyle();
}

void CBetInputDlg::OnStyle()
{
    const int runners = m_pRace && race_->currentIndex() >= 0 ? race_->currentData().toInt() : 0;
    const int type = current_type();
    // Without a type, style and runners are passed as 0; a style row of -1 is raised to 0.
    buttons_.setup(type, type < 0 ? 0 : std::max(current_style(), 0), type < 0 ? 0 : runners);
    mirror_buttons();
}

// Copies one way, from buttons_ to the widgets. Marks must be changed in buttons_ first, or the
// next call here overwrites them.
void CBetInputDlg::mirror_buttons()
{
    for (int i = 0; i < bet::kMaxButtons; ++i) {
        first_[i]->setChecked(buttons_.first_checked(i));
        first_[i]->setVisible(buttons_.first_shown(i));
        second_[i]->setChecked(buttons_.second_checked(i));
        second_[i]->setVisible(buttons_.second_shown(i));
    }
    first_[bet::kMaxButtons]->setChecked(buttons_.zorome_checked());
    first_[bet::kMaxButtons]->setVisible(buttons_.zorome_shown());
    first_label_->setText(to_qstring(buttons_.first_label()));
    second_label_->setText(to_qstring(buttons_.second_label()));
    first_label_->setVisible(buttons_.labels_shown());
    second_label_->setVisible(buttons_.labels_shown());
}

void CBetInputDlg::OnFirst(int index)
{
    const bet::Message m = index == bet::kMaxButtons ? buttons_.click_zorome() : buttons_.click_first(index);
    // Done even when the click is refused: a checkable button has already toggled itself, and this
    // sets it back to what buttons_ holds.
    mirror_buttons();
    if (m != bet::Message::none)
        say(m);
}

void CBetInputDlg::OnSecond(int index)
{
    buttons_.click_second(index);
    mirror_buttons();
}

void CBetInputDlg::OnAdd()
{
    // The stake is checked before the race and the marks. A negative result means it was not
    // accepted; the field is then selected for retyping and nothing else changes.
    const int stake = bet::parse_stake(from_qstring(stake_->text()));
    if (stake < 0) {
        say(bet::Message::stake_range);
        stake_->setFocus();
        stake_->selectAll();
        return;
    }
    m_nStake = stake;
    m_nSelect = -1;
    ZRaceList *race = chosen_race();
    if (!race || !m_pBet)
        return;
    // Type and style come from buttons_, not from the lists, so they match the marks they were set
    // up with.
    const int type = buttons_.type(), style = buttons_.style();
    std::vector<ZBetRec> tickets;
    // Turns the marks into single tickets before the book is touched, so marks that cannot be
    // expanded store nothing.
    bet::Message m = bet::expand(type, style, buttons_.first(), buttons_.second(), buttons_.zorome_checked(),
                                 buttons_.runners(), tickets);
    if (m != bet::Message::none) {
        say(m);
        return;
    }
    int added = 0;
    m = bet::add_tickets(*m_pBet, *race, tickets, stake, added);
    // After a full success the list shows the new tickets and OnStyle sets the buttons up again
    // for the next entry.
    if (m == bet::Message::none) {
        refill();
        OnStyle();
        return;
    }
    say(m);
    // Tickets stored before the refusal stay in the book: the list shows
    // them. The buttons are set up again after a run of the styles with partners for all or some.
    const bool single = type == bet::kTansho || type == bet::kFukusho || style == 0;
    // With tansho, fukusho or style 0, a failure that stored nothing leaves the list as it is;
    // with the other styles a failed add refills it even when added is 0.
    if (added > 0 || (m == bet::Message::add_failed && !single))
        refill();
    // Style 1 keeps its buttons as they are: a failed add there refills the list only, while style
    // 2 goes through both steps.
    if (m == bet::Message::add_failed && !single && style != 1)
        OnStyle();
}

void CBetInputDlg::refill()
{
    list_->clear();
    entries_.clear();
    // Must go together with entries_, since it points at one of its elements.
    m_pCurrent = nullptr;
    long long sum = 0;
    const int d = day_->currentIndex();
    // Without a day the sum stays 0, the list stays empty and both delete buttons are disabled
    // below.
    if (m_pBet && m_pDay && d >= 0)
        bet::collect_day(*m_pBet, *m_pDay, d, entries_, sum);
    total_->setText(to_qstring(bet::total_text(sum)));
    {
        QSignalBlocker block(list_);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto texts = bet::entry_texts(entries_[i]);
            auto *item = new QTreeWidgetItem(list_);
            for (int c = 0; c < 6; ++c) {
                item->setText(c, to_qstring(texts[static_cast<std::size_t>(c)]));
                item->setTextAlignment(c, c == 0 || c == 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : c == 2         ? Qt::AlignHCenter | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
            }
            // The index into entries_, by which OnSelect finds the ticket of a row.
            item->setData(0, Qt::UserRole, static_cast<int>(i));
        }
    }
    const int rows = static_cast<int>(entries_.size());
    // The blocker has ended by now, so setting the current item runs OnSelect, which sets
    // m_pCurrent and m_nSelect again. After a deletion a ticket can therefore be ready for the
    // next one without a click.
    const int select = bet::selection_after_refill(m_nSelect, rows);
    delete_->setEnabled(rows > 0);
    delete_all_->setEnabled(rows > 0);
    if (select >= 0)
        list_->setCurrentItem(list_->topLevelItem(select));
    else
        m_nSelect = -1;
}

void CBetInputDlg::OnSelect()
{
    QList<QTreeWidgetItem *> items = list_->selectedItems();
    // Clearing the list can bring an empty selection here; m_pCurrent is left to refill.
    if (items.isEmpty())
        return;
    const int i = items.front()->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= static_cast<int>(entries_.size()) || !m_pDay)
        return;
    CWaitWnd wait;
    const bet::BetEntry &e = entries_[static_cast<std::size_t>(i)];
    // Moves m_pRace to the ticket's race but leaves the combo boxes alone, so new tickets still go
    // to the race chosen there.
    m_pRace = m_pDay->list(e.place, e.race);
    m_pCurrent = &e;
    m_nSelect = list_->indexOfTopLevelItem(items.front());
}

void CBetInputDlg::OnDelete()
{
    if (!m_pCurrent || !m_pDay || !m_pBet)
        return;
    // A copy, because delete_record takes a pointer it could write through and the entry should
    // stay as listed.
    ZBetRec ticket = m_pCurrent->bet;
    ZRaceList *race = m_pDay->list(m_pCurrent->place, m_pCurrent->race);
    if (!race || m_pBet->delete_record(race, &ticket) < 0) {
        say(bet::Message::delete_failed);
        return;
    }
    // m_nSelect still holds the deleted row, from which refill works out the next selection.
    refill();
}

void CBetInputDlg::OnDeleteAll()
{
    if (!m_pDay || !m_pBet)
        return;
    CWaitWnd wait;
    // Runs from the last ticket to the first over the chosen day's entries. entries_ is not
    // changed inside the loop, so the references hold; the first failure ends it, and the refill
    // shows the tickets that remain.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const bet::BetEntry &e = entries_[i];
        ZRaceList *race = m_pDay->list(e.place, e.race);
        ZBetRec ticket = e.bet;
        // The race is looked up in the book before its ticket is deleted; a missing race or a
        // failed search skips the deletion.
        if (!race || m_pBet->search_record(race) < 0 || m_pBet->delete_record(race, &ticket) < 0) {
            say(bet::Message::delete_failed);
            break;
        }
    }
    refill();
}

void CBetInputDlg::OnOK()
{
    // A failed commit is reported, but the dialog closes as accepted all the same.
    if (m_pBet && m_pBet->commit() < 0)
        say(bet::Message::add_failed);
    m_bClosing = true;
    accept();
}

void CBetInputDlg::OnCancel()
{
    if (m_pBet && m_pBet->rollback() < 0)
        say(bet::Message::rollback_failed);
    m_bClosing = true;
    // Calls the base class directly: the override below does nothing once m_bClosing is set, so
    // going through it would leave the dialog open.
    QDialog::reject();
}

// Qt calls this for Escape and the close box. The flag keeps a dialog that is already closing from
// rolling the book back again.
void CBetInputDlg::reject()
{
    // Escape and the close box close as the close button does.
    if (!m_bClosing)
        OnCancel();
}
