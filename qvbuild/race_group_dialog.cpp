// The race-group selection on Qt: condition dialogs, pages, result list.
#include "qvbuild/race_group_dialog.h"

#include "qvbuild/build_texts.h"
#include "platform/qt_text.h"
#include "qvmodel/objects/ZHorseDB.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::build {

namespace {

// Text from BuildTexts and race names from the search are CP932 bytes, so they pass through here
// before Qt shows them; a plain QString constructor would read them as UTF-8.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

// The framework's validation boxes carry the program's title.
void validation_message(QWidget *parent, std::string_view text)
{
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), q(text));
}

// Builds a run of consecutive control ids in rising order: ids(1098, 3) gives 1098, 1099, 1100.
// The order matters because bits_of turns positions into bit numbers.
std::vector<int> ids(int first, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(first + i);
    return out;
}

// Bit i stands for the position in items, not for the control id, so reordering a group's ids
// would change the meaning of saved profiles. With items 1102 to 1107 and only 1102 and 1104
// ticked the result is 1 | 4 = 5. Only the tick counts, so boxes that are disabled still
// contribute. Each id must already be in controls, since at() throws for an absent one.
int bits_of(const std::map<int, QWidget *> &controls, const std::vector<int> &items)
{
    int bits = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto *b = qobject_cast<QCheckBox *>(controls.at(items[i]));
        if (b && b->isChecked())
            bits |= 1 << i;
    }
    return bits;
}

// The condition boxes of a page, their detail buttons and the search button.
constexpr int kConditionBoxes[4] = {1116, 1117, 1118, 1119};
// Runs parallel to kConditionBoxes: entry i of both belongs to condition i, the same number that
// ConditionDialog takes as its kind.
constexpr int kDetailButtons[4] = {1014, 1015, 1016, 1017};
constexpr int kSearchButton = 1009;

// Each item carries its year as integer data, which select_data searches and the pages' save()
// reads back. Without a database the start values 0 and -1 keep the loop from running, and the
// combo stays empty; its current data then converts to year 0.
QComboBox *year_combo(ZHorseDB *db, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    int first = 0, last = -1;
    if (db)
        db->getyear(first, last);
    // The y > 0 test ends the loop at once when the first year is 0, so no year 0 gets into the
    // list.
    for (int y = first; y <= last && y > 0; ++y)
        c->addItem(QString::number(y), y);
    return c;
}

// A value that is not in the list falls back to one end of it. That is how a stored year part of 0
// becomes the first year for a start date and the last year for an end date.
void select_data(QComboBox *c, int value, bool else_last)
{
    const int at = c->findData(value);
    if (at >= 0)
        c->setCurrentIndex(at);
    else if (c->count() > 0)
        c->setCurrentIndex(else_last ? c->count() - 1 : 0);
}

// Pulls a stored index into the list's range, so a stale profile value still selects something.
// The count test has to come first, because std::clamp with an upper bound of -1 below the lower
// bound 0 is undefined.
void select_index(QComboBox *c, int index)
{
    if (c->count() > 0)
        c->setCurrentIndex(std::clamp(index, 0, c->count() - 1));
}

} // namespace

// ---- ConditionDialog ----

ConditionDialog::ConditionDialog(int kind, std::string profile, QWidget *parent)
    : QDialog(parent), kind_(kind), profile_(std::move(profile))
{
    setWindowTitle(q(BuildTexts::condition(kind)));
    // The position of a group here is its bit in the saved check value, and the position of an
    // item is its bit in that group's value. Groups with an empty item list have no tick boxes
    // under their head; their range controls are added while the rows are laid out.
    switch (kind) {
    case 0: groups_ = {{1096, {}}, {1097, ids(1098, 3)}, {1101, ids(1102, 6)}}; break;
    case 1: groups_ = {{1096, ids(1097, 4)}, {1101, ids(1102, 9)}}; break;
    case 2:
        for (int t = 0; t < 7; ++t)
            groups_.push_back({1096 + t, {}});
        break;
    default: groups_ = {{1096, ids(1097, 3)}, {1100, ids(1101, 6)}, {1107, ids(1108, 4)}}; break;
    }

    // The saved values.
    int check = 0, bits[3] = {};
    // These two live outside the switch because the layout loop below reads their ranges again
    // when it fills the distance combos and the yen edits.
    DistValues dist;
    BetValues bet;
    switch (kind) {
    case 0:
        dist = DistValues::load(profile_);
        check = dist.check;
        // The index into bits is the group's number. Distance is group 0 and has no item boxes, so
        // bits[0] stays 0 here and surface starts at 1.
        bits[1] = dist.baba;
        bits[2] = dist.course;
        break;
    case 1: {
        AgeValues a = AgeValues::load(profile_);
        check = a.check;
        bits[0] = a.age;
        bits[1] = a.classes;
        break;
    }
    case 2:
        bet = BetValues::load(profile_);
        check = bet.check;
        break;
    default: {
        PaceValues p = PaceValues::load(profile_);
        check = p.check;
        bits[0] = p.pace;
        bits[1] = p.weather;
        bits[2] = p.cond;
        break;
    }
    }

    auto *col = new QVBoxLayout(this);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group &group = groups_[g];
        auto *row = new QHBoxLayout;
        auto *head = new QCheckBox(q(BuildTexts::condition_control(kind, group.box)), this);
        head->setObjectName(QString("c%1").arg(group.box));
        // Bit g of check belongs to group g: a check of 5 ticks the heads of groups 0 and 2 and
        // leaves group 1 unticked.
        head->setChecked(check & (1 << g));
        controls_[group.box] = head;
        row->addWidget(head);
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            auto *b = new QCheckBox(q(BuildTexts::condition_control(kind, group.items[i])), this);
            b->setObjectName(QString("c%1").arg(group.items[i]));
            b->setChecked(bits[g] & (1 << i));
            controls_[group.items[i]] = b;
            row->addWidget(b);
        }
        // The distance range uses combos 1181 (from) and 1182 (to), whose item data is the
        // distance in metres.
        if (kind == 0 && g == 0) {
            for (int k = 0; k < 2; ++k) {
                auto *c = new QComboBox(this);
                c->setObjectName(QString("d%1").arg(1181 + k));
                for (int m = 1000; m <= 5000; m += 100)
                    c->addItem(q(BuildTexts::distance_item(m)), m);
                // The list runs from 1000 in steps of 100, so 1600 becomes (1600 - 1000) / 100 =
                // index 6. A stored distance between two steps is rounded down by the division,
                // and one outside the list is clamped to an end.
                select_index(c, ((k == 0 ? dist.distfrom : dist.distto) - 1000) / 100);
                controls_[1181 + k] = c;
                row->addWidget(c);
                row->addWidget(new QLabel(q(k == 0 ? BuildTexts::metres_to() : BuildTexts::metres()), this));
            }
        }
        if (kind == 2) {
            for (int k = 0; k < 2; ++k) {
                // Each payout type owns two neighbouring ids, lower amount first: type 3 gets 1188
                // + 6 = 1194 and 1195. follow() and accept() repeat this formula, so the three
                // places must change together.
                const int id = 1188 + 2 * static_cast<int>(g) + k;
                auto *e = new QLineEdit(QString::number(bet.pay[g][k]), this);
                e->setObjectName(QString("e%1").arg(id));
                // The validator limits typing to at most eight digits and lets the edit be empty.
                // It does not enforce the amounts' range: 10000000 can be typed although it is
                // above the largest limit, which is why accept() tests the number itself.
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), e));
                e->setMaximumWidth(90);
                controls_[id] = e;
                row->addWidget(e);
                row->addWidget(new QLabel(q(k == 0 ? BuildTexts::yen_to() : BuildTexts::yen()), this));
            }
        }
        row->addStretch();
        col->addLayout(row);
        // The connection comes after setChecked so that restoring the saved ticks does not fire
        // it. follow() looks up the controls of all groups without a null test, and at this point
        // the later rows do not exist yet.
        connect(head, &QCheckBox::toggled, this, [this] { follow(); });
    }
    auto *box = new QDialogButtonBox(this);
    QPushButton *ok = box->addButton(q(BuildTexts::ok()), QDialogButtonBox::AcceptRole);
    ok->setObjectName("b1");
    ok->setDefault(true);
    box->addButton(q(BuildTexts::cancel_half()), QDialogButtonBox::RejectRole)->setObjectName("b2");
    // accept is virtual, so this connection reaches ConditionDialog::accept, where the input is
    // checked and saved before the dialog may close.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    col->addWidget(box);
    // Sets the initial enabled state once, now that the controls of all groups are registered.
    follow();
}

// An id that was not created for this kind of dialog gives null. Callers in this class dereference
// the result directly, so they must ask only for ids of their own kind.
QWidget *ConditionDialog::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QCheckBox *ConditionDialog::box(int id) const { return qobject_cast<QCheckBox *>(control(id)); }

// Enables the details of a group only while its head box is ticked. The ticks and amounts
// themselves are left alone, so unticking a head and ticking it again brings back the earlier
// choice.
void ConditionDialog::follow()
{
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const bool on = box(groups_[g].box)->isChecked();
        for (int id : groups_[g].items)
            control(id)->setEnabled(on);
        if (kind_ == 0 && g == 0)
            for (int id : {1181, 1182})
                control(id)->setEnabled(on);
        if (kind_ == 2)
            for (int k = 0; k < 2; ++k)
                control(1188 + 2 * static_cast<int>(g) + k)->setEnabled(on);
    }
}

// Judges the values in the profile, not the controls on screen, so after an edit the answer is
// current only once accept() has saved. RacePage::detail relies on that order.
bool ConditionDialog::active() const
{
    switch (kind_) {
    case 0: return DistValues::load(profile_).record().has_value();
    case 1: return AgeValues::load(profile_).record().has_value();
    case 2: return BetValues::load(profile_).record().has_value();
    default: return PaceValues::load(profile_).record().has_value();
    }
}

void ConditionDialog::accept()
{
    int check = 0, bits[3] = {};
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const bool on = box(groups_[g].box)->isChecked();
        if (on)
            check |= 1 << g;
        bits[g] = bits_of(controls_, groups_[g].items);
        // A ticked head with none of its items ticked would be a condition without content, so the
        // dialog stays open and focus goes to that head. Groups without item boxes are exempt, and
        // an unticked head may have no items.
        if (on && !groups_[g].items.empty() && bits[g] == 0) {
            validation_message(this, BuildTexts::condition_missing(kind_, static_cast<int>(g)));
            box(groups_[g].box)->setFocus();
            return;
        }
    }
    switch (kind_) {
    case 0: {
        DistValues v;
        v.check = check;
        // The item data is stored, that is the distance in metres; the constructor turns it back
        // into an index.
        v.distfrom = qobject_cast<QComboBox *>(control(1181))->currentData().toInt();
        v.distto = qobject_cast<QComboBox *>(control(1182))->currentData().toInt();
        v.baba = bits[1];
        v.course = bits[2];
        v.save(profile_);
        break;
    }
    case 1: {
        AgeValues v;
        v.check = check;
        v.age = bits[0];
        v.classes = bits[1];
        v.save(profile_);
        break;
    }
    case 2: {
        BetValues v;
        v.check = check;
        for (int t = 0; t < 7; ++t)
            for (int k = 0; k < 2; ++k) {
                auto *e = qobject_cast<QLineEdit *>(control(1188 + 2 * t + k));
                bool ok = false;
                const long long n = e->text().trimmed().toLongLong(&ok);
                // The ok flag catches an empty edit, which does not convert to a number. The upper
                // limit depends on the type: 1000000 is refused for type 0, whose top is 999999,
                // and accepted for type 3, whose top is 9999999.
                if (!ok || n < 100 || n > BetValues::top(t)) {
                    QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                                         q(BuildTexts::range_message(100, BetValues::top(t))));
                    e->setFocus();
                    e->selectAll();
                    return;
                }
                v.pay[t][k] = static_cast<int>(n);
            }
        // Saving waits until the loops have accepted all the amounts, so a refused one leaves the
        // stored ranges as they were.
        v.save(profile_);
        break;
    }
    default: {
        PaceValues v;
        v.check = check;
        v.pace = bits[0];
        v.weather = bits[1];
        v.cond = bits[2];
        v.save(profile_);
        break;
    }
    }
    // Closes the dialog with the Accepted result, which RacePage::detail needs before it updates
    // the page's condition box.
    QDialog::accept();
}

// ---- RacePage ----

RacePage::RacePage(int kind, ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found, QWidget *parent)
    : QWidget(parent), kind_(kind), db_(db), search_(search), profile_(std::move(profile)), found_(std::move(found))
{}

// Ids are unique only within one page: 1181 is a year on the date and meeting pages but the list
// of names on the grade page. An unknown id gives null.
QWidget *RacePage::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QCheckBox *RacePage::box(int id) const { return qobject_cast<QCheckBox *>(control(id)); }

// The four values follow the field order of PageChecks, which is also the order of
// kConditionBoxes. The boxes are made by finish(), so this must not run before it.
PageChecks RacePage::checks() const
{
    return {box(1116)->isChecked() ? 1 : 0, box(1117)->isChecked() ? 1 : 0, box(1118)->isChecked() ? 1 : 0,
            box(1119)->isChecked() ? 1 : 0};
}

// Needs the boxes that finish() creates, so the page constructors call finish() first and this
// afterwards.
void RacePage::set_checks(const PageChecks &c)
{
    box(1116)->setChecked(c.dist);
    box(1117)->setChecked(c.age);
    box(1118)->setChecked(c.bet);
    box(1119)->setChecked(c.pace);
}

// The second half of a page's construction. The derived constructor builds its own controls into a
// layout and passes it in; this places it above the shared condition boxes and the search button.
// It installs the page's top layout, so it is to be called once per page.
void RacePage::finish(QLayout *own)
{
    auto *col = new QVBoxLayout(this);
    col->addLayout(own);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QCheckBox(q(BuildTexts::condition(i)), this);
        b->setObjectName(QString("c%1").arg(kConditionBoxes[i]));
        controls_[kConditionBoxes[i]] = b;
        auto *d = new QPushButton(q(BuildTexts::detail()), this);
        d->setObjectName(QString("b%1").arg(kDetailButtons[i]));
        // Push buttons inside a dialog are auto-default in Qt, so Enter could trigger a focused
        // one. Turning that off leaves Enter to the dialog's default button.
        d->setAutoDefault(false);
        controls_[kDetailButtons[i]] = d;
        connect(d, &QPushButton::clicked, this, [this, i] { detail(i); });
        // Two conditions share a grid row, each taking a column for its box and one for its
        // button: condition 3 lands in row 1, columns 2 and 3.
        grid->addWidget(b, i / 2, (i % 2) * 2);
        grid->addWidget(d, i / 2, (i % 2) * 2 + 1);
    }
    col->addLayout(grid);
    auto *s = new QPushButton(q(BuildTexts::search()), this);
    s->setObjectName(QString("b%1").arg(kSearchButton));
    s->setAutoDefault(false);
    controls_[kSearchButton] = s;
    connect(s, &QPushButton::clicked, this, [this] { search(); });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(s);
    col->addLayout(row);
    col->addStretch();
}

// The index serves both as the dialog's kind and as the position in kConditionBoxes. After OK the
// box is ticked exactly when the saved values yield a record, so confirming with nothing chosen
// unticks it. Cancel leaves the box as it was.
void RacePage::detail(int index)
{
    ConditionDialog d(index, profile_, this);
    if (d.exec() == QDialog::Accepted)
        box(kConditionBoxes[index])->setChecked(d.active());
}

// The order is save, info, search, report. save() comes first because it can refuse the input, and
// then no search runs. The condition details are not passed along from the dialogs; search_page
// reads them from the profile, where ConditionDialog::accept put them.
void RacePage::search()
{
    if (!save())
        return;
    std::vector<RaceGroupRows::Row> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The record stays in a local for the whole search. On the grade page it depends on a name
    // that info() keeps in a member of the page.
    const _tagZDetailRaceInfo i = info();
    const int found = search_page(search_, kind_, i, checks(), profile_, rows);
    // The cursor goes back before the result is tested, so the refused path below restores it too.
    QApplication::restoreOverrideCursor();
    // Only a negative result ends here. Zero races found is still reported, so that the dialog can
    // refresh its count label and buttons.
    if (found < 0)
        return;
    found_(rows, found);
}

// ---- DatePageWidget ----

DatePageWidget::DatePageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found,
                               QWidget *parent)
    : RacePage(0, db, search, std::move(profile), std::move(found), parent)
{
    // The profile parameter was moved into the base class above, so the member has to be read
    // here; the parameter no longer holds the name.
    values_ = DatePage::load(profile_);
    auto *own = new QVBoxLayout;
    auto *dates = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        const int date = k == 0 ? values_.datefrom : values_.dateto;
        QComboBox *year = year_combo(db_, this);
        // For 20240315 the year is 20240315 / 10000 = 2024, the month index 202403 % 100 - 1 = 2
        // and the day index 15 - 1 = 14. The default start 101 has year part 0 and selects the
        // first year, while the default end 1231 selects the last one.
        select_data(year, date / 10000, k == 1);
        auto *month = new QComboBox(this);
        for (int m = 1; m <= 12; ++m)
            month->addItem(q(BuildTexts::combo_number(m)));
        select_index(month, date / 100 % 100 - 1);
        auto *day = new QComboBox(this);
        for (int d = 1; d <= 31; ++d)
            day->addItem(q(BuildTexts::combo_number(d)));
        select_index(day, date % 100 - 1);
        QComboBox *combos[3] = {year, month, day};
        for (int i = 0; i < 3; ++i) {
            // The start date takes ids 1181 to 1183 and the end date 1184 to 1186, each in the
            // order year, month, day. save() counts on this spacing of three.
            const int id = 1181 + 3 * k + i;
            combos[i]->setObjectName(QString("d%1").arg(id));
            controls_[id] = combos[i];
            dates->addWidget(combos[i]);
            dates->addWidget(new QLabel(q(BuildTexts::date_text(3 * k + i)), this));
        }
    }
    dates->addStretch();
    own->addLayout(dates);
    auto *courses = new QGridLayout;
    // Box 1096 + i stands for bit i of the place value, which makes 1106 the box for all courses.
    // Six boxes fit in a grid row, so that one sits in row 1, column 4.
    for (int i = 0; i <= 10; ++i) {
        auto *b = new QCheckBox(q(BuildTexts::course(i)), this);
        b->setObjectName(QString("c%1").arg(1096 + i));
        b->setChecked(values_.place & (1 << i));
        controls_[1096 + i] = b;
        courses->addWidget(b, i / 6, i % 6);
    }
    connect(box(1106), &QCheckBox::toggled, this, [this] { follow_all(); });
    own->addLayout(courses);
    auto *race = new QComboBox(this);
    race->setObjectName("d1187");
    for (int i = 0; i <= 12; ++i)
        race->addItem(q(BuildTexts::race_item(i)));
    select_index(race, values_.race);
    controls_[1187] = race;
    auto *race_row = new QHBoxLayout;
    race_row->addWidget(race);
    race_row->addStretch();
    own->addLayout(race_row);
    finish(own);
    set_checks(values_.checks);
    // The toggled signal was connected after the saved ticks were set, so the enabled state has to
    // be brought in line once by hand.
    follow_all();
}

QComboBox *DatePageWidget::combo(int id) const { return qobject_cast<QComboBox *>(control(id)); }

// Greys out the ten single courses while the box for all courses is ticked. Their ticks are kept,
// and save() still stores them: all courses plus course 0 gives 1024 + 1 = 1025.
void DatePageWidget::follow_all()
{
    const bool all = box(1106)->isChecked();
    for (int id = 1096; id <= 1105; ++id)
        control(id)->setEnabled(!all);
}

// Collects everything into locals first. When no course is ticked it returns before values_ or the
// profile is touched, and search() stops.
bool DatePageWidget::save()
{
    int dates[2] = {};
    // The reverse of the constructor's split: year 2024, month index 2 and day index 14 give
    // 20240000 + 300 + 15 = 20240315. With an empty year list the year part is 0.
    for (int k = 0; k < 2; ++k)
        dates[k] = combo(1181 + 3 * k)->currentData().toInt() * 10000 +
                   (combo(1182 + 3 * k)->currentIndex() + 1) * 100 + combo(1183 + 3 * k)->currentIndex() + 1;
    int place = 0;
    for (int i = 0; i <= 10; ++i)
        if (box(1096 + i)->isChecked())
            place |= 1 << i;
    if (place == 0) {
        validation_message(this, BuildTexts::no_course());
        box(1106)->setFocus();
        return false;
    }
    values_.datefrom = dates[0];
    values_.dateto = dates[1];
    values_.place = place;
    values_.race = combo(1187)->currentIndex();
    values_.checks = checks();
    values_.save(profile_);
    return true;
}

// ---- KaisaiPageWidget ----

KaisaiPageWidget::KaisaiPageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found,
                                   QWidget *parent)
    : RacePage(1, db, search, std::move(profile), std::move(found), parent)
{
    values_ = KaisaiPage::load(profile_);
    auto *own = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    QComboBox *year = year_combo(db_, this);
    // A year that is not in the list, such as the default 0, selects the latest one.
    select_data(year, values_.year, true);
    auto *course = new QComboBox(this);
    // Only the ten single courses are offered, and the combo index is the course's bit number.
    // Unlike the date page there is no entry for all courses.
    for (int i = 0; i < 10; ++i)
        course->addItem(q(BuildTexts::course(i)));
    select_index(course, values_.place);
    // Number n sits at index n - 1, and the stored values are these indexes: the default kaito of
    // 8 shows the ninth meeting and nichito 7 the eighth day.
    auto numbers = [this](int top, int index) {
        auto *c = new QComboBox(this);
        for (int n = 1; n <= top; ++n)
            c->addItem(q(BuildTexts::wide_number(n)));
        select_index(c, index);
        return c;
    };
    // The position in this array decides the control id, 1181 + i, and save() reads the combos
    // back by those ids, so the order here must match it.
    QComboBox *combos[6] = {year,
                            course,
                            numbers(9, values_.kaifrom),
                            numbers(8, values_.nichifrom),
                            numbers(9, values_.kaito),
                            numbers(8, values_.nichito)};
    for (int i = 0; i < 6; ++i) {
        combos[i]->setObjectName(QString("d%1").arg(1181 + i));
        controls_[1181 + i] = combos[i];
        row->addWidget(combos[i]);
        if (i != 1)
            row->addWidget(new QLabel(q(BuildTexts::kaisai_text(i == 0 ? 0 : i - 1)), this));
        if (i == 3)
            row->addWidget(new QLabel(q(BuildTexts::kaisai_text(3)), this));
    }
    row->addStretch();
    own->addLayout(row);
    auto *race = new QComboBox(this);
    race->setObjectName("d1187");
    for (int i = 0; i <= 12; ++i)
        race->addItem(q(BuildTexts::race_item(i)));
    select_index(race, values_.race);
    controls_[1187] = race;
    auto *race_row = new QHBoxLayout;
    race_row->addWidget(race);
    race_row->addStretch();
    own->addLayout(race_row);
    finish(own);
    set_checks(values_.checks);
}

QComboBox *KaisaiPageWidget::combo(int id) const { return qobject_cast<QComboBox *>(control(id)); }

// The year is stored as a value, the other fields as combo indexes. Start and end are saved as
// chosen, even when they run backwards; KaisaiPage::info puts the span in order for the search.
// There is no input to refuse, so the result is true in all cases.
bool KaisaiPageWidget::save()
{
    values_.year = combo(1181)->currentData().toInt();
    values_.place = combo(1182)->currentIndex();
    values_.kaifrom = combo(1183)->currentIndex();
    values_.nichifrom = combo(1184)->currentIndex();
    values_.kaito = combo(1185)->currentIndex();
    values_.nichito = combo(1186)->currentIndex();
    values_.race = combo(1187)->currentIndex();
    values_.checks = checks();
    values_.save(profile_);
    return true;
}

// ---- GradePageWidget ----

GradePageWidget::GradePageWidget(ZHorseDB *db, ZSearchDetailRace &search, std::string profile, Found found,
                                 QWidget *parent)
    : RacePage(2, db, search, std::move(profile), std::move(found), parent)
{
    values_ = GradePage::load(profile_);
    auto *own = new QVBoxLayout;
    auto *grades = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(q(BuildTexts::grade(i)), this);
        r->setObjectName(QString("r%1").arg(1131 + i));
        // A stored grade outside 0 to 2 leaves all three buttons unticked, while fill_names()
        // clamps it and still lists names.
        r->setChecked(values_.grade == i);
        controls_[1131 + i] = r;
        grades->addWidget(r);
        // clicked fires only for a press by the user, and only for the button pressed. toggled
        // would also fire for the button losing its tick. The grade goes straight into values_,
        // which is why save() does not read the buttons.
        connect(r, &QRadioButton::clicked, this, [this, i] {
            values_.grade = i;
            fill_names();
        });
    }
    grades->addStretch();
    own->addLayout(grades);
    auto *name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel(q(BuildTexts::grade_names()), this));
    auto *names = new QComboBox(this);
    names->setObjectName("d1181");
    names->setMinimumContentsLength(16);
    controls_[1181] = names;
    name_row->addWidget(names, 1);
    own->addLayout(name_row);
    finish(own);
    set_checks(values_.checks);
    // Age and class make no sense for a graded race.
    control(1117)->setEnabled(false);
    control(1015)->setEnabled(false);
    fill_names();
}

QComboBox *GradePageWidget::names() const { return qobject_cast<QComboBox *>(control(1181)); }

// Runs at construction and after each click on a grade, replacing the whole list and going back to
// its first name.
void GradePageWidget::fill_names()
{
    QComboBox *c = names();
    c->clear();
    // The search counts grades from 1, so the page's 0 to 2 become 1 to 3. The result is the
    // number of names that getname can then be asked for, from index 0.
    const int count = search_.execname(std::clamp(values_.grade, 0, 2) + 1);
    for (int i = 0; i < count; ++i)
        c->addItem(q(search_.getname(i)));
    if (c->count() > 0)
        c->setCurrentIndex(0);
}

// Only the grade and the condition boxes are stored. The chosen race name is not, so a new dialog
// starts with the first name of the grade.
bool GradePageWidget::save()
{
    values_.checks = checks();
    values_.save(profile_);
    return true;
}

// The record refers to the name's characters, so the name is kept in a member; a local string
// would be gone when the record reaches the search. The next call overwrites it, which ends the
// use of an earlier record.
_tagZDetailRaceInfo GradePageWidget::info()
{
    name_ = qv::from_qstring(names()->currentText());
    return values_.info(name_);
}

// ---- RaceGroupDialog ----

RaceGroupDialog::RaceGroupDialog(ZHorseDB *db, std::string profile, QWidget *parent)
    : QDialog(parent), db_(db), profile_(std::move(profile)), search_(std::make_unique<ZSearchDetailRace>(db))
{
    setWindowTitle(q(BuildTexts::group_title()));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("t1180");
    // All pages report through this one callback and are given the same search object, so their
    // finds gather in a single list.
    auto found = [this](const std::vector<RaceGroupRows::Row> &rows, int n) { add_results(rows, n); };
    // The order of the pages matches their kind numbers 0, 1, 2 and the index used for the tab
    // texts.
    pages_.push_back(new DatePageWidget(db_, *search_, profile_, found, tabs_));
    pages_.push_back(new KaisaiPageWidget(db_, *search_, profile_, found, tabs_));
    pages_.push_back(new GradePageWidget(db_, *search_, profile_, found, tabs_));
    for (int i = 0; i < 3; ++i)
        tabs_->addTab(pages_[static_cast<std::size_t>(i)], q(BuildTexts::tab(i)));
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { tabs_->setFocus(); });
    top->addWidget(tabs_);

    auto *result = new QGroupBox(q(BuildTexts::result_group()), this);
    auto *rcol = new QVBoxLayout(result);
    list_ = new QTreeWidget(result);
    list_->setObjectName("l1006");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({q(BuildTexts::column(0)), q(BuildTexts::column(1))});
    list_->header()->setSectionsClickable(true);
    // 68 pixels, or the date's width where the face is wider.
    list_->setColumnWidth(0, std::max(68, list_->fontMetrics().horizontalAdvance("0000/00/00") + 12));
    list_->setMinimumWidth(300);
    // RaceGroupRows does the sorting and the list is rebuilt from it. The selection is dropped
    // with -1, since an old row number would now point at another race.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        rows_.sort(column);
        fill_list(-1);
    });
    rcol->addWidget(list_, 1);
    auto *rrow = new QHBoxLayout;
    label_ = new QLabel(result);
    label_->setObjectName("l1134");
    rrow->addWidget(label_, 1);
    for (int id : {1013, 1012}) {
        auto *b = new QPushButton(q(BuildTexts::group_button(id)), result);
        b->setObjectName(QString("b%1").arg(id));
        b->setAutoDefault(false);
        buttons_[id] = b;
        rrow->addWidget(b);
    }
    rcol->addLayout(rrow);
    top->addWidget(result, 1);
    outer->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    for (int id : {1, 2}) {
        auto *b = new QPushButton(q(BuildTexts::group_button(id)), this);
        b->setObjectName(QString("b%1").arg(id));
        b->setAutoDefault(false);
        buttons_[id] = b;
        bottom->addWidget(b);
    }
    buttons_[1]->setDefault(true);
    outer->addLayout(bottom);
    connect(buttons_[1], &QPushButton::clicked, this, [this] { accept(); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { reject(); });
    connect(buttons_[1012], &QPushButton::clicked, this, [this] { delete_row(); });
    connect(buttons_[1013], &QPushButton::clicked, this, [this] { delete_all(); });

    tabs_->setCurrentIndex(0);
    tabs_->setFocus();
    // Nothing is listed at the start, so handing over and both delete buttons are off; only cancel
    // is usable among the four.
    for (int id : {1, 1013, 1012})
        buttons_[id]->setEnabled(false);
}

RaceGroupDialog::~RaceGroupDialog() = default;

QPushButton *RaceGroupDialog::button(int id) const
{
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// Rebuilds the list in the order of rows_, so that row i on screen is entry i there; delete_row()
// depends on that match. A select value of -1 or past the end leaves no current row.
void RaceGroupDialog::fill_list(int select)
{
    list_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<int>(rows_.rows().size()));
    for (const RaceGroupRows::Row &r : rows_.rows())
        items << new QTreeWidgetItem({q(r.date_text()), q(r.name)});
    list_->addTopLevelItems(items);
    if (select >= 0 && select < list_->topLevelItemCount())
        list_->setCurrentItem(list_->topLevelItem(select));
}

void RaceGroupDialog::follow_buttons()
{
    const bool any = !rows_.rows().empty();
    for (int id : {1, 1013, 1012})
        buttons_[id]->setEnabled(any);
}

// Called by a page after each search that was not refused. Races already listed are skipped by
// rows_.add, so found can be larger than the number of new rows. When nothing was found the list
// stays as it is, and only the label and the buttons are refreshed.
void RaceGroupDialog::add_results(const std::vector<RaceGroupRows::Row> &rows, int found)
{
    buttons_[1]->setEnabled(false);
    if (found > 0) {
        const bool was_empty = rows_.rows().empty();
        // The index is taken now because fill_list() deletes the items, and the current item with
        // them.
        const int current = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
        rows_.add(rows);
        // The first finds select the last row: five races select row 4. Later finds are appended,
        // so the old index still names the same race and is selected again.
        fill_list(was_empty ? static_cast<int>(rows_.rows().size()) - 1 : current);
        list_->setFocus();
    }
    label_->setText(q(rows_.count_label()));
    follow_buttons();
}

void RaceGroupDialog::delete_row()
{
    const int index = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    if (index < 0) {
        buttons_[1012]->setEnabled(false);
        buttons_[1013]->setEnabled(false);
        return;
    }
    // The code is copied, not referenced, because rows_.remove below drops the entry. The search's
    // own results are matched by code since their order can differ from the list, which may be
    // sorted.
    const std::string code = rows_.rows()[static_cast<std::size_t>(index)].code;
    // Null marks the end of the search's results. The loop stops after the first match, and
    // without a match the row still leaves the list.
    for (int i = 0;; ++i) {
        ZRaceList *row = search_->result(i);
        if (!row)
            break;
        if (row->getcode() == code) {
            search_->delete_result(i);
            break;
        }
    }
    rows_.remove(index);
    const int left = static_cast<int>(rows_.rows().size());
    // The selection moves to the row that followed. Deleting row 2 of five selects the new row 2,
    // deleting the last row 4 selects 3, and deleting the only row passes -1 and selects nothing.
    fill_list(std::min(index, left - 1));
    if (left == 0)
        label_->clear();
    else
        label_->setText(q(rows_.count_label()));
    follow_buttons();
}

void RaceGroupDialog::delete_all()
{
    // Removing from the front means index 0 is the only one needed; the loop ends when the search
    // has no result left.
    while (search_->result(0))
        search_->delete_result(0);
    rows_.clear();
    list_->clear();
    label_->clear();
    follow_buttons();
}

// Too many races, or any answer other than Yes to the question, returns with the dialog still open
// and codes_ and count_ unchanged.
void RaceGroupDialog::accept()
{
    switch (rows_.handover()) {
    case RaceGroupRows::Handover::refuse:
        QMessageBox::warning(this, windowTitle(), q(BuildTexts::too_many_races()));
        return;
    case RaceGroupRows::Handover::ask:
        if (QMessageBox::question(this, windowTitle(), q(BuildTexts::many_races()),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    case RaceGroupRows::Handover::hand: break;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The codes and the count are taken from the same rows, so codes_ holds 12 bytes for each
    // counted race: three races give 36 bytes in list order.
    codes_ = rows_.codes();
    count_ = static_cast<int>(rows_.rows().size());
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

} // namespace qv::build
