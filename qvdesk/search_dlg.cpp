// CSearchDlg and SearchPageWnd: the widgets of the search dialog over the
// plain pages and run.
#include "qvdesk/search_dlg.h"

#include "qvdesk/app.h"
#include "qvdesk/commands.h"
#include "qvdesk/qv_frame.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/search_race_pages.h"
#include "qvdesk/wait_wnd.h"
#include "platform/qt_text.h"
#include "qvutil/qvutil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace qv::desk;
using namespace qv::desk::search;
using qv::from_qstring;
using qv::to_qstring;

namespace qv::desk {

namespace {

// The object name that ties a widget to its control id, such as c1045 for 1045. Filling, enabling,
// reading back and control() all find widgets through it.
QString id_name(int id) { return QStringLiteral("c%1").arg(id); }

// Makes a child widget findable by its id. findChild gives the first match, so an id must be
// unique on a page among widgets of the type looked up.
template <class W> W *named(QWidget *parent, int id)
{
    auto *w = new W(parent);
    w->setObjectName(id_name(id));
    return w;
}

// Dates are kept as one number, year * 10000 + month * 100 + day: 5 March 2024 is 20240305.
// to_date undoes it: 20240305 / 10000 is 2024, 202403 % 100 is 3 and 20240305 % 100 is 5.
int date_value(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
QDate to_date(int v) { return QDate(v / 10000, v / 100 % 100, v % 100); }

} // namespace

// Registers one command for each opening tab and one that narrows the active result window. Each
// run builds a new dialog on the stack, so no input carries over in the dialog itself.
void register_search_commands(CQvDeskApp &app)
{
    struct Opening {
        int command, page, kind;
    };
    // Command, first tab, result kind. The three race tabs 4 to 6 share kind 4, the same rule
    // select_tab applies when the user changes tabs.
    static const Opening openings[] = {{kCmdHorseSearch, 0, 0},  {kCmdSireSearch, 1, 1}, {kCmdJockeySearch, 2, 2},
                                       {kCmdStableSearch, 3, 3}, {kCmdDateSearch, 4, 4}, {kCmdMeetingSearch, 5, 4},
                                       {kCmdGradeSearch, 6, 4}};
    for (const Opening &o : openings)
        app.register_command(o.command, [o](CMainFrame &main) { CSearchDlg(&main, o.page, o.kind, 0).DoModal(); });
    app.register_command(kCmdNarrow, [](CMainFrame &main) {
        // The cast gives null when another kind of window, or none, is active; the command then
        // does nothing, as it does for a find window outside the kind range.
        auto *active = dynamic_cast<CFindFrame *>(main.active_frame());
        if (!active || active->m_nKind < kKindFindHorse || active->m_nKind > kKindFindRaceHorse)
            return;
        // The window lends its search; the dialog releases it at its end.
        CSearchDlg dialog(&main, active->m_nPageKind, active->result_kind(), active->m_nKind);
        // The sources must be lent before DoModal, since the search runs inside it.
        active->lend(dialog.sources());
        dialog.DoModal();
    });
}

// Runs the name list that belongs to a picker button. The name is written only when the list ends
// with 1, so a cancel or an unknown button leaves the caller's text alone.
bool pick_search_name(QWidget *parent, int tab, int button, std::string &name)
{
    auto run = [&](auto &&picker) {
        if (picker.DoModal() != 1)
            return false;
        name = picker.m_strName;
        return true;
    };
    // Tab and button id make one key, because tabs reuse button ids: button 1076 is 1076 on tab 0,
    // 11076 on tab 1 and 21076 on tab 2, each with its own list.
    switch (tab * 10000 + button) {
    case 1076: return run(CSireListDlg(parent));
    case 1077: return run(CDamListDlg(parent));
    case 1078: return run(CStableListDlg(parent));
    case 1079: return run(COwnerListDlg(parent));
    case 1080: return run(CBirthplaceListDlg(parent));
    case 1081: return run(CBreederListDlg(parent));
    case 11076: return run(CSireSireListDlg(parent));
    case 11077: return run(CSireDamListDlg(parent));
    case 11078: return run(CBirthplaceListDlg(parent));
    case 21076: return run(CStableListDlg(parent));
    default: return false;
    }
}

// The page is held by reference and must outlive this widget. It is the state; the widgets are a
// view filled by build and read back by exchange.
SearchPageWnd::SearchPageWnd(QWidget *parent, SearchPage &page) : QWidget(parent), page_(page)
{
    setObjectName(QStringLiteral("search_page_%1").arg(page.tab()));
    build();
}

QWidget *SearchPageWnd::control(int id) const { return findChild<QWidget *>(id_name(id)); }

// Builds the widgets from the page's field tables and shows its present values: the head line, the
// groups on the left, the numeric conditions and names on the right. exchange reads the same
// tables back, so a field kind added here needs its counterpart there.
void SearchPageWnd::build()
{
    auto *outer = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    outer->addLayout(head);
    // Tabs 0 to 3 draw date field 1185 with its age group, so the head loop passes over it here
    // and in exchange.
    const bool entity = page_.tab() < 4;
    int first_year = 1900, last_year = 9999;
    if (auto *race = dynamic_cast<RacePage *>(&page_)) {
        first_year = race->first_year();
        last_year = race->last_year();
    }
    for (const search::Field &f : page_.head()) {
        if (entity && f.id == 1185)
            continue; // drawn inside the age group
        switch (f.kind) {
        case search::Field::Text: {
            auto *e = named<QLineEdit>(this, f.id);
            e->setText(to_qstring(page_.text(f.key)));
            e->setMinimumWidth(200);
            const int limit = f.limit;
            // The limit counts bytes of the converted text, not characters; a double-byte
            // character uses two. textEdited fires for typing only, so the setText inside does not
            // start the handler again.
            connect(e, &QLineEdit::textEdited, e, [e, limit](const QString &t) {
                const std::string bytes = from_qstring(t);
                if (bytes.size() > static_cast<std::size_t>(limit))
                    e->setText(to_qstring(qv::cp932_cut(bytes, static_cast<std::size_t>(limit))));
            });
            head->addWidget(e);
            break;
        }
        case search::Field::Combo: {
            auto *c = named<QComboBox>(this, f.id);
            for (const std::string &item : f.items)
                c->addItem(to_qstring(item));
            c->setCurrentIndex(page_.value(f.key));
            head->addWidget(c);
            break;
        }
        case search::Field::Date:
        case search::Field::Year: {
            auto *d = named<QDateEdit>(this, f.id);
            d->setDisplayFormat(to_qstring(f.kind == search::Field::Year ? year_format() : date_format()));
            // The range is set before the date, so the date shown lies within the page's years.
            d->setDateRange(QDate(first_year, 1, 1), QDate(last_year, 12, 31));
            d->setDate(f.kind == search::Field::Year ? QDate(page_.value(f.key), 1, 1) : to_date(page_.value(f.key)));
            head->addWidget(d);
            if (f.id == 1185 && f.key == "datefrom")
                head->addWidget(new QLabel(QStringLiteral("~"), this));
            break;
        }
        // One choice drawn as checkable buttons with consecutive ids: option i has id f.id + i and
        // the page's value is i. The button group keeps a single one checked.
        case search::Field::Radio: {
            auto *group = new QButtonGroup(this);
            for (std::size_t i = 0; i < f.items.size(); ++i) {
                auto *b = named<QPushButton>(this, f.id + static_cast<int>(i));
                b->setText(to_qstring(f.items[i]));
                b->setCheckable(true);
                b->setChecked(static_cast<int>(i) == page_.value(f.key));
                group->addButton(b, static_cast<int>(i));
                head->addWidget(b);
            }
            // idClicked comes from the user's clicks, not from the setChecked above. On a page
            // without the grade name combo the call returns at once.
            connect(group, &QButtonGroup::idClicked, this, [this](int) { fill_grade_names(); });
            break;
        }
        default: break;
        }
    }
    head->addStretch(1);

    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto *groups = new QGridLayout;
    auto *numerics = new QGridLayout;
    columns->addLayout(groups);
    columns->addLayout(numerics);
    int row = 0;
    // Each group is a set of bits under g.key: bit 0 is the group's box, bit i + 1 its item i, and
    // bit 31 the birth radio. Item 2 is therefore bit 3, and items must stay below bit 31.
    for (const Group &g : page_.groups()) {
        auto *box = named<QCheckBox>(this, g.box);
        box->setText(to_qstring(g.caption));
        box->setChecked(page_.bit(g.key, 0));
        groups->addWidget(box, row, 0);
        auto *line = new QHBoxLayout;
        // The age group also offers a birth date in place of its bands. Its radios and date use
        // the fixed ids 1180, 1181 and 1185, so a page can hold only one such group.
        if (!g.birth_caption.empty()) {
            auto *bands = named<QRadioButton>(this, 1180);
            auto *birth = named<QRadioButton>(this, 1181);
            bands->setText(to_qstring(bands_caption()));
            birth->setText(to_qstring(g.birth_caption));
            (page_.bit(g.key, 31) ? birth : bands)->setChecked(true);
            auto *date = named<QDateEdit>(this, 1185);
            // Tab 1 keeps a bare year under "year", shown as 1 January of it; the other tabs keep
            // a full date number under "birthday".
            const bool year_only = page_.tab() == 1;
            date->setDisplayFormat(to_qstring(year_only ? year_format() : date_format()));
            if (page_.tab() == 2)
                date->setDateRange(QDate(1900, 1, 1), QDate(2000, 12, 31));
            date->setDate(year_only ? QDate(page_.value("year"), 1, 1) : to_date(page_.value("birthday")));
            auto *radios = new QHBoxLayout;
            radios->addWidget(bands);
            radios->addWidget(birth);
            radios->addWidget(date);
            radios->addStretch(1);
            groups->addLayout(radios, row++, 1);
            // One connection serves both radios: they share a parent and exclude each other, so
            // choosing the birth date toggles this one too.
            connect(bands, &QRadioButton::toggled, this, [this] { update_enabled(); });
        }
        for (std::size_t i = 0; i < g.items.size(); ++i) {
            auto *item = named<QCheckBox>(this, g.items[i].id);
            item->setText(to_qstring(g.items[i].caption));
            item->setChecked(page_.bit(g.key, static_cast<int>(i) + 1));
            line->addWidget(item);
        }
        line->addStretch(1);
        groups->addLayout(line, row++, 1);
        // Connected after setChecked, so restoring the page's state does not run update_enabled
        // while later widgets are still missing.
        connect(box, &QCheckBox::toggled, this, [this] { update_enabled(); });
    }
    // The right-hand grid counts its own rows from 0; the names below carry on from where the
    // numeric rows end.
    row = 0;
    for (const Numeric &n : page_.numerics()) {
        auto *box = named<QCheckBox>(this, n.box);
        box->setText(to_qstring(n.caption));
        box->setChecked(page_.bit(n.block, n.bit));
        numerics->addWidget(box, row, 0);
        auto *line = new QHBoxLayout;
        bool first_edit = true;
        for (const search::Field &f : n.fields) {
            if (f.kind == search::Field::Combo) {
                auto *c = named<QComboBox>(this, f.id);
                for (const std::string &item : f.items)
                    c->addItem(to_qstring(item));
                c->setCurrentIndex(page_.value(f.key));
                line->addWidget(c);
            } else {
                // A "~" goes before each edit after the first, so two edits read as a range from
                // and to.
                if (!first_edit)
                    line->addWidget(new QLabel(QStringLiteral("~"), this));
                first_edit = false;
                auto *e = named<QLineEdit>(this, f.id);
                e->setMaxLength(f.digits);
                e->setFixedWidth(70);
                e->setAlignment(Qt::AlignRight);
                e->setText(QString::number(page_.value(f.key)));
                line->addWidget(e);
                line->addWidget(new QLabel(to_qstring(n.unit), this));
            }
        }
        line->addStretch(1);
        numerics->addLayout(line, row++, 1);
        connect(box, &QCheckBox::toggled, this, [this] { update_enabled(); });
    }
    for (const search::Field &f : page_.names()) {
        numerics->addWidget(new QLabel(to_qstring(f.caption), this), row, 0);
        auto *line = new QHBoxLayout;
        auto *e = named<QLineEdit>(this, f.id);
        e->setText(to_qstring(page_.text(f.key)));
        const int limit = f.limit;
        connect(e, &QLineEdit::textEdited, e, [e, limit](const QString &t) {
            const std::string bytes = from_qstring(t);
            if (bytes.size() > static_cast<std::size_t>(limit))
                e->setText(to_qstring(qv::cp932_cut(bytes, static_cast<std::size_t>(limit))));
        });
        line->addWidget(e);
        auto *pick = named<QPushButton>(this, f.picker);
        pick->setText(QStringLiteral("..."));
        pick->setFixedWidth(30);
        const int tab = page_.tab(), button = f.picker;
        connect(pick, &QPushButton::clicked, this, [this, e, tab, button] {
            std::string name;
            if (pick_search_name(this, tab, button, name))
                e->setText(to_qstring(name));
        });
        line->addWidget(pick);
        numerics->addLayout(line, row++, 1);
    }
    outer->addStretch(1);
    // The names must be loaded before they can be listed, and the combo and the grade buttons must
    // exist, since fill_grade_names finds them by id.
    if (page_.tab() == 6) {
        static_cast<CSearchGradePg &>(page_).load_names();
        fill_grade_names();
    }
    // Sets the first enabled state, once every widget it looks up has been made.
    update_enabled();
}

// Lists the names of the checked grade again and selects the first. The cast below relies on combo
// 1045 being present on the grade page only.
void SearchPageWnd::fill_grade_names()
{
    auto *combo = findChild<QComboBox *>(id_name(1045));
    if (!combo)
        return;
    // Buttons 1180 to 1182 stand for grades 0 to 2; with none checked the grade is 0.
    int grade = 0;
    for (int i = 0; i < 3; ++i)
        if (auto *b = findChild<QPushButton *>(id_name(1180 + i)); b && b->isChecked())
            grade = i;
    combo->clear();
    for (const std::string &name : static_cast<CSearchGradePg &>(page_).names(grade))
        combo->addItem(to_qstring(name));
    // An empty list has no row to select, hence -1.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// Derives the enabled state from the ticks alone, so it can run after any change. With the group's
// box on and the birth radio chosen, the date is enabled and the band items are not; with the box
// off, both are disabled. Lookups are not tested for null, so build must have made each widget.
void SearchPageWnd::update_enabled()
{
    for (const Group &g : page_.groups()) {
        const bool on = findChild<QCheckBox *>(id_name(g.box))->isChecked();
        bool items_on = on;
        if (!g.birth_caption.empty()) {
            auto *birth = findChild<QRadioButton *>(id_name(1181));
            findChild<QRadioButton *>(id_name(1180))->setEnabled(on);
            birth->setEnabled(on);
            findChild<QWidget *>(id_name(1185))->setEnabled(on && birth->isChecked());
            items_on = on && !birth->isChecked();
        }
        for (const Item &item : g.items)
            findChild<QWidget *>(id_name(item.id))->setEnabled(items_on);
    }
    for (const Numeric &n : page_.numerics()) {
        const bool on = findChild<QCheckBox *>(id_name(n.box))->isChecked();
        for (const search::Field &f : n.fields)
            findChild<QWidget *>(id_name(f.id))->setEnabled(on);
    }
}

// Copies the widgets back into the page, the reverse of build. It returns false only for a numeric
// edit that holds no integer, with the focus put on that edit.
bool SearchPageWnd::exchange()
{
    // The numeric edits first: one without an integer changes nothing.
    std::vector<std::pair<std::string, int>> numbers;
    for (const Numeric &n : page_.numerics())
        for (const search::Field &f : n.fields) {
            if (f.kind != search::Field::Edit)
                continue;
            // Edits of unticked conditions are read too, so these must hold an integer as well.
            // Spaces around the number are dropped, while an empty edit is refused.
            auto *e = findChild<QLineEdit *>(id_name(f.id));
            bool ok = false;
            const int v = e->text().trimmed().toInt(&ok);
            if (!ok) {
                desk_message(this, not_a_number());
                e->setFocus();
                e->selectAll();
                return false;
            }
            numbers.emplace_back(f.key, v);
        }
    // The values are written only after all edits have parsed, so a refusal at the last one leaves
    // the earlier ones unwritten too.
    for (auto &[key, v] : numbers)
        page_.set_value(key, v);
    const bool entity = page_.tab() < 4;
    for (const search::Field &f : page_.head()) {
        if (entity && f.id == 1185)
            continue;
        switch (f.kind) {
        case search::Field::Text:
            page_.set_text(f.key, from_qstring(findChild<QLineEdit *>(id_name(f.id))->text()));
            break;
        case search::Field::Combo: page_.set_value(f.key, findChild<QComboBox *>(id_name(f.id))->currentIndex()); break;
        case search::Field::Date:
            page_.set_value(f.key, date_value(findChild<QDateEdit *>(id_name(f.id))->date()));
            break;
        case search::Field::Year: page_.set_value(f.key, findChild<QDateEdit *>(id_name(f.id))->date().year()); break;
        case search::Field::Radio:
            // The checked button's position is the value; with none checked the page keeps its old
            // one.
            for (std::size_t i = 0; i < f.items.size(); ++i)
                if (findChild<QPushButton *>(id_name(f.id + static_cast<int>(i)))->isChecked())
                    page_.set_value(f.key, static_cast<int>(i));
            break;
        default: break;
        }
    }
    // The same bits as in build. The birth date is saved even while the bands are chosen, since
    // bit 31 tells which of the two counts.
    for (const Group &g : page_.groups()) {
        page_.set_bit(g.key, 0, findChild<QCheckBox *>(id_name(g.box))->isChecked());
        for (std::size_t i = 0; i < g.items.size(); ++i)
            page_.set_bit(g.key, static_cast<int>(i) + 1, findChild<QCheckBox *>(id_name(g.items[i].id))->isChecked());
        if (!g.birth_caption.empty()) {
            page_.set_bit(g.key, 31, findChild<QRadioButton *>(id_name(1181))->isChecked());
            const QDate d = findChild<QDateEdit *>(id_name(1185))->date();
            if (page_.tab() == 1)
                page_.set_value("year", d.year());
            else
                page_.set_value("birthday", date_value(d));
        }
    }
    // Only the tick and the combos remain here; the edits went into the page from the parsed
    // numbers above.
    for (const Numeric &n : page_.numerics()) {
        page_.set_bit(n.block, n.bit, findChild<QCheckBox *>(id_name(n.box))->isChecked());
        for (const search::Field &f : n.fields)
            if (f.kind == search::Field::Combo)
                page_.set_value(f.key, findChild<QComboBox *>(id_name(f.id))->currentIndex());
    }
    for (const search::Field &f : page_.names())
        page_.set_text(f.key, from_qstring(findChild<QLineEdit *>(id_name(f.id))->text()));
    return true;
}

} // namespace qv::desk

namespace {

// Ties the wait window to the mark's lifetime: it is made with the mark and destroyed with it.
class QtWait : public WaitMark {
public:
    explicit QtWait(QWidget *parent) : wait_(parent) {}

private:
    CWaitWnd wait_;
};

} // namespace

// Makes the seven pages and the run but no widgets; those wait for Init. The application instance
// must exist, as its database goes to the run and to each page.
CSearchDlg::CSearchDlg(QWidget *parent, int first_page, int result_kind, int narrow_kind)
    : QDialog(parent), m_nPage(first_page), run_(&CQvDeskApp::instance()->m_db, result_kind, narrow_kind)
{
    setObjectName("search_dialog");
    run_.dialog = this;
    CQvDeskApp *app = CQvDeskApp::instance();
    for (int tab = 0; tab < 7; ++tab)
        pages_[static_cast<std::size_t>(tab)] = make_page(tab, &app->m_db, app->profile());
}

CSearchDlg::~CSearchDlg() = default;

// Finds a control by id in the dialog or the shown page. Id 1045 has two holders: the page's own
// combo wins, and the result kind combo answers when the page has none. Before a page is shown,
// other ids give null.
QWidget *CSearchDlg::control(int id) const
{
    if (id == 1000)
        return tabs_;
    if (id == 1045 && kinds_ && !(shown_ && shown_->control(1045)))
        return kinds_;
    return shown_ ? shown_->control(id) : nullptr;
}

// Builds the dialog's frame and the first page; a further call returns at once.
bool CSearchDlg::Init()
{
    if (built_)
        return true;
    built_ = true;
    setWindowTitle(to_qstring(dialog_caption(run_.narrowing())));
    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("c1000"));
    for (const std::string &caption : tab_captions())
        tabs_->addTab(to_qstring(caption));
    layout->addWidget(tabs_);
    area_ = new QWidget(this);
    area_->setLayout(new QVBoxLayout);
    area_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_, 1);
    auto *bottom = new QHBoxLayout;
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("kind1045"));
    for (const std::string &k : result_kinds())
        kinds_->addItem(to_qstring(k));
    kinds_->setCurrentIndex(run_.m_nResultKind);
    // Narrowing works on the lent result, so its kind is fixed.
    kinds_->setEnabled(!run_.narrowing());
    bottom->addWidget(kinds_);
    bottom->addWidget(new QLabel(to_qstring(result_label()), this));
    bottom->addStretch(1);
    auto *ok = new QPushButton(to_qstring(search_button()), this);
    ok->setObjectName(QStringLiteral("c1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(to_qstring(cancel_button()), this);
    cancel->setObjectName(QStringLiteral("c2"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The first tab is selected before currentChanged is connected. Otherwise select_tab would run
    // here and replace the result kind given to the constructor with the tab's own.
    if (m_nPage >= 0 && m_nPage < 7) {
        tabs_->setCurrentIndex(m_nPage);
        if (!show_page(m_nPage))
            return false;
    }
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { select_tab(tab); });
    resize(900, 640);
    tabs_->setFocus();
    return true;
}

// Gives -1 without showing the dialog when Init fails, else the result of exec.
int CSearchDlg::DoModal()
{
    if (!Init())
        return -1;
    return exec();
}

// Replaces the shown page widget with a new one filled from the page object. Only exchange writes
// input back, and leaving a tab does not call it, so a page returned to shows its last exchanged
// values.
bool CSearchDlg::show_page(int tab)
{
    auto *made = new SearchPageWnd(area_, page(tab));
    // Deleted at once, not later, so the old page's widgets and the layout's hold on them are gone
    // before the new page is added.
    if (shown_)
        delete shown_;
    shown_ = made;
    area_->layout()->addWidget(shown_);
    shown_->show();
    return true;
}

// Runs from the tab bar's signal or from a direct call. A tab outside 0 to 6 changes nothing.
void CSearchDlg::select_tab(int tab)
{
    if (tab < 0 || tab >= 7)
        return;
    m_nPage = tab;
    if (tabs_->currentIndex() != tab) {
        tabs_->setCurrentIndex(tab); // comes back here through the signal
        return;
    }
    if (!show_page(tab)) {
        done(-1);
        return;
    }
    if (!run_.narrowing()) {
        // The result kind follows the tab: tab 2 gives 2, while tabs 4, 5 and 6 all give 4. The
        // user may still choose another kind afterwards. A narrowing keeps the kind it was given.
        run_.m_nResultKind = tab < 4 ? tab : 4;
        kinds_->setCurrentIndex(run_.m_nResultKind);
    }
    tabs_->setFocus();
}

// Reads the kind, the tab and the page's input, then runs the search. The exchange must come
// first, because run works on the page object and not on the widgets. Any end other than Close
// leaves the dialog open for another try.
void CSearchDlg::OnOK()
{
    if (!shown_)
        return;
    run_.m_nResultKind = kinds_->currentIndex();
    m_nPage = tabs_->currentIndex();
    if (!shown_->exchange())
        return;
    if (run_.run(page(m_nPage), *this) == RunEnd::Close)
        accept();
}

SearchTaken CSearchDlg::take() { return run_.take(page(m_nPage)); }

// Hands the request for a result window to the main frame; 0 when there is none.
int CSearchDlg::open(const OpenChild &request)
{
    CMainFrame *main = CQvDeskApp::instance()->main_frame();
    return main ? main->open(request) : 0;
}

void CSearchDlg::inform(const std::string &text) { desk_message(this, text); }

bool CSearchDlg::ask(const std::string &text, const std::string &caption)
{
    return desk_message(this, text, caption, true, true);
}

// Shows the message, then moves the focus to the field it concerns. An id that control() does not
// find leaves the focus where it was.
void CSearchDlg::refuse(const Refusal &refusal)
{
    desk_message(this, refusal.message);
    if (QWidget *w = control(refusal.focus))
        w->setFocus();
}

// The caller owns the mark, and dropping it ends the wait window.
std::unique_ptr<WaitMark> CSearchDlg::wait() { return std::make_unique<QtWait>(this); }
