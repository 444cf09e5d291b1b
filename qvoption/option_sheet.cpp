// The options sheet: a tabbed dialog over a SheetModel, one tab per page of the
// set it is given.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. The
// sheet and its pages hold no logic of their own: each control reads and
// sets the model, and the enabling rules come from it. Texts come from
// OptionTexts and cross through qv::to_qstring.
#include "qvoption/option_sheet.h"

#include "qvoption/dialog_widgets.h"
#include "qvoption/option_texts.h"

#include "qvutil/boundary.h"
#include "platform/cp932_validator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace qv::option {

namespace {

// A page and the rules that enable its controls, run after every change.
class PageWidget : public QWidget {
public:
    // The rule runs once at once, so a control starts in the right state without a refresh(). The
    // widgets a rule touches must therefore exist before it is added, which is why the pages add
    // their rules after building the controls.
    void add_rule(std::function<void()> rule)
    {
        rule();
        rules_.push_back(std::move(rule));
    }
    // Called by the handlers of the controls that others depend on, after they have written the
    // model: the rules read the model, so a refresh before the write would enable by the old
    // value.
    void refresh()
    {
        for (auto &r : rules_)
            r();
    }

private:
    // The rules hold plain pointers to widgets inside this page and references to the model. The
    // widgets go with the page, but the model has to outlive it.
    std::vector<std::function<void()>> rules_;
};

// The index is set before the signal is connected, so building the list does not write to the
// model. An index outside the items leaves nothing selected, and the model keeps its value until
// the user picks an entry.
QComboBox *combo(int id, const QStringList &items, int index, std::function<void(int)> changed)
{
    auto *c = new QComboBox;
    c->setObjectName(id_name(id));
    c->addItems(items);
    c->setCurrentIndex(index);
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [changed](int i) {
        // Qt reports -1 when nothing is selected. Callers add the index to a first value, so
        // passing it on would store a number below the list, such as 5 for the places that start
        // at 6.
        if (i >= 0)
            changed(i);
    });
    return c;
}

// Consecutive numbers as list texts: numbers(6, 4) gives 6, 7, 8 and 9, and a count of 0 gives an
// empty list. Callers turn an index back into a value by adding first.
QStringList numbers(int first, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(first + i);
    return items;
}

// As in combo(), the state is set before connecting, so toggled runs only for later changes. That
// matters here because several handlers refresh the page, whose rules are not yet added while it
// is being built.
QCheckBox *check(int id, std::string_view text, bool on, std::function<void(bool)> toggled)
{
    auto *c = new QCheckBox(q(text));
    c->setObjectName(id_name(id));
    c->setChecked(on);
    QObject::connect(c, &QCheckBox::toggled, c, toggled);
    return c;
}

// A number field whose bounds are the range; a value outside it is taken in
// at the nearest bound.
QSpinBox *number(int id, Range range, int value, std::function<void(int)> changed)
{
    auto *s = new QSpinBox;
    s->setObjectName(id_name(id));
    // The range has to come before the value: setValue() bounds by the range in force, and a new
    // spin box has Qt's default of 0 to 99.
    s->setRange(range.min, range.max);
    s->setValue(value);
    // Writes the bounded value back, as the signal is not connected yet and the user may never
    // touch the field. With a range of 0 to 50, a model value of 80 shows as 50 and the model then
    // holds 50 too.
    changed(s->value());
    QObject::connect(s, &QSpinBox::valueChanged, s, changed);
    return s;
}

// The validator restrains typing only; Qt does not apply it to text set by the program. The
// starting text is thus shown as it comes, and code that calls setText() has to cut the text
// itself.
QLineEdit *line(int id, const std::string &text, int max_bytes, std::function<void(std::string)> changed)
{
    auto *e = new QLineEdit(q(text));
    e->setObjectName(id_name(id));
    e->setValidator(new Cp932LengthValidator(max_bytes, e));
    // textChanged fires for setText() as well as for typing, so a path chosen by the browse button
    // reaches the model through this same handler.
    QObject::connect(e, &QLineEdit::textChanged, e, [changed](const QString &t) { changed(from_qstring(t)); });
    return e;
}

// Widgets side by side in one row (null ones and empty texts are skipped).
QWidget *row(std::initializer_list<QWidget *> items)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *i : items)
        if (i)
            h->addWidget(i);
    // The stretch takes the spare width, so the items stay together at the left.
    h->addStretch();
    return w;
}

// Pairs with row(), which skips the null, so a control without a caption gets no empty label
// beside it.
QWidget *text_or_null(std::string_view text) { return text.empty() ? nullptr : label(text); }

// ---- Bet patterns -------------------------------------------------------------------

int pattern_row(int kind, Control c)
{
    // The result indexes the four rows of pattern_page(): 0 and 1 lie in the method box, 2 and 3
    // in the exception box. A control not named here falls to row 1.
    switch (c) {
    case Control::Box:
    case Control::BoxOrder:
    case Control::BoxFrom:
    case Control::BoxSize: return 0;
    case Control::FlowOn:
    case Control::Gap1051:
    case Control::FlowLast: return 2;
    case Control::SingleOn:
    case Control::Gap1052:
    case Control::Gap1054:
    case Control::Reverse: return 3;
    // The one control whose row depends on the bet kind: it stands in the upper exception row for
    // kTrio and in the lower one for the others.
    case Control::Gap1053: return kind == kTrio ? 2 : 3;
    default: return 1;
    }
}

// Builds the widget for one control from its type. Lists and numbers come back as a whole row, so
// enabling the result also greys their captions. Each control type needs a case here, because
// pattern_page() uses the result without a null check. The handlers keep m by reference and s by
// copy.
QWidget *pattern_control(PageWidget *page, PatternPage &m, const ControlInfo &s, QButtonGroup *methods)
{
    int id = static_cast<int>(s.id);
    int kind = m.kind();
    QWidget *w = nullptr;
    switch (s.type) {
    case ControlType::Radio: {
        auto *r = new QRadioButton(q(s.id == Control::Box ? OptionTexts::box_radio() : OptionTexts::key_radio()));
        r->setObjectName(id_name(id));
        r->setChecked(m.value(s.id) == 1);
        // The group makes the method radios exclude each other whatever widget they end up in,
        // since they may be placed on different rows.
        methods->addButton(r);
        // Changing the method toggles two buttons, one off and one on. Only the one going on
        // writes the model and refreshes, so the change is handled once.
        QObject::connect(r, &QRadioButton::toggled, r, [&m, page, s](bool on) {
            if (on) {
                m.set(s.id, 1);
                page->refresh();
            }
        });
        return r;
    }
    // The bool reaches set() as 0 or 1. The refresh follows because other controls may be enabled
    // or disabled by this one.
    case ControlType::Check:
        return check(id, OptionTexts::pattern_label(kind, s.id), m.value(s.id) != 0, [&m, page, s](bool on) {
            m.set(s.id, on);
            page->refresh();
        });
    case ControlType::List: {
        // An order list has two fixed texts in place of numbers, but its values are still counted
        // from s.first, as for the number lists.
        QStringList items = s.order_list ? QStringList{q(OptionTexts::order_item(0)), q(OptionTexts::order_item(1))}
                                         : numbers(s.first, s.count);
        // Index and value differ by s.first: with first 1, a value of 3 selects index 2, and
        // picking index 4 stores 5. No refresh follows, so an enabling rule that came to depend on
        // a list value would need one here.
        QComboBox *c = combo(id, items, m.value(s.id) - s.first, [&m, s](int i) { m.set(s.id, s.first + i); });
        w = row({c, text_or_null(OptionTexts::pattern_label(kind, s.id))});
        break;
    }
    case ControlType::Number: {
        // number() writes the bounded value back at once, so set() is already called while the
        // page is being built.
        QSpinBox *n = number(id, kGapRange, m.value(s.id), [&m, s](int v) { m.set(s.id, v); });
        w = row({label(OptionTexts::gap_lead(kind, s.id)), n, label(OptionTexts::gap_suffix(kind, s.id))});
        break;
    }
    }
    return w;
}

// Lays out the controls that the model lists for this bet kind, in the model's order within each
// row, and gives each a rule that asks the model whether it is enabled. The page refers to m
// throughout its life.
QWidget *pattern_page(PatternPage &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    auto *methods = new QButtonGroup(page);
    QHBoxLayout *rows[4];
    auto *method_box = new QGroupBox(q(OptionTexts::method_group()));
    auto *method_layout = new QVBoxLayout(method_box);
    auto *exception_box = new QGroupBox(q(OptionTexts::exception_group()));
    auto *exception_layout = new QVBoxLayout(exception_box);
    // The row layouts are attached to their boxes before any control is added, so each control
    // becomes a child of its box as it is placed.
    for (int r = 0; r < 4; ++r) {
        rows[r] = new QHBoxLayout;
        (r < 2 ? method_layout : exception_layout)->addLayout(rows[r]);
    }
    for (const ControlInfo &s : m.controls()) {
        QWidget *w = pattern_control(page, m, s, methods);
        rows[pattern_row(m.kind(), s.id)]->addWidget(w);
        // s is copied into the rule, so the rule does not depend on the list from controls() after
        // the loop.
        page->add_rule([w, &m, s] { w->setEnabled(m.enabled(s.id)); });
    }
    // Has to come after the controls, to push them left, and before the exception box may be
    // deleted, as rows 2 and 3 go with it.
    for (QHBoxLayout *r : rows)
        r->addStretch();
    v->addWidget(method_box);
    if (m.kind() != kWinPlace) {
        v->addWidget(exception_box);
        v->addWidget(label(OptionTexts::pattern_note()));
    } else {
        // The box has no parent here, so nothing else would delete it. Its rows and whatever
        // stands on them go too, so the win-place controls must stay on rows 0 and 1: the rules
        // keep pointers to them.
        delete exception_box;
    }
    v->addStretch();
    return page;
}

// The radio ids are the bet type numbers themselves. A bet_type outside 0 to kBetTypes - 1 checks
// no button and stays in the model until the user clicks one.
QWidget *bet_type_page(SheetModel &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    auto *group = new QButtonGroup(page);
    for (int i = 0; i < kBetTypes; ++i) {
        auto *r = new QRadioButton(q(OptionTexts::bet_type(i)));
        // These radios are named type0, type1 and so on, not by a dialog id as on the other pages.
        r->setObjectName(QStringLiteral("type%1").arg(i));
        r->setChecked(m.bet_type == i);
        group->addButton(r, i);
        v->addWidget(r);
    }
    // idClicked reports clicks, not setChecked(), so the starting state does not write back.
    QObject::connect(group, &QButtonGroup::idClicked, page, [&m](int i) { m.bet_type = i; });
    v->addWidget(label(OptionTexts::bet_type_caution()));
    v->addWidget(label(OptionTexts::bet_type_note()));
    v->addStretch();
    return page;
}

// ---- Other pages --------------------------------------------------------------------

QWidget *marks_page(MarksPage &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    auto *group = new QButtonGroup(page);
    for (int i = 0; i < kMarkPresets; ++i) {
        auto *r = new QRadioButton(q(OptionTexts::mark_preset_radio(i)));
        r->setObjectName(id_name(1000 + i));
        r->setChecked(m.preset == i);
        group->addButton(r, i);
        v->addWidget(r);
    }
    QObject::connect(group, &QButtonGroup::idClicked, page, [&m](int i) { m.preset = i; });
    QStringList symbols;
    for (int i = 0; i < kMarkSymbols; ++i)
        symbols << q(OptionTexts::symbol_item(i));
    // The list holds places 6 to 9, so a last_place of 8 selects index 2, and index 3 stores 9.
    QComboBox *last = combo(1010, numbers(6, 4), m.last_place - 6, [&m](int i) { m.last_place = 6 + i; });
    QComboBox *symbol = combo(1011, symbols, m.symbol, [&m](int i) { m.symbol = i; });
    // Built after the symbol list because its handler uses it. set_other() may change the symbol,
    // so the list is set from the model again afterwards; the signal this raises only stores the
    // same symbol once more.
    QCheckBox *other = check(1020, OptionTexts::other_check(), m.other, [&m, page, symbol](bool on) {
        m.set_other(on);
        symbol->setCurrentIndex(m.symbol);
        page->refresh();
    });
    v->addWidget(row({other, label(OptionTexts::from_sixth()), last, label(OptionTexts::place_equals()), symbol}));
    v->addStretch();
    // Both lists follow one condition. Turning them off leaves their values in the model.
    page->add_rule([&m, last, symbol] {
        last->setEnabled(m.lists_enabled());
        symbol->setEnabled(m.lists_enabled());
    });
    return page;
}

// The four lists share one set of years. The widgets know only positions; the model's index() and
// choose() translate between a position and the year of each kind.
QWidget *years_page(SearchYearsPage &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    QStringList items;
    for (int y : m.items())
        items << QString::number(y);
    // The position in this array is the kind passed to the model, and the ids do not run on for
    // the last one. Reordering the ids would give the lists each other's object names.
    const int ids[4] = {1010, 1011, 1012, 2003};
    for (int kind = 0; kind < 4; ++kind) {
        QComboBox *c = combo(ids[kind], items, m.index(kind), [&m, kind](int i) { m.choose(kind, i); });
        v->addWidget(row({label(OptionTexts::year_label(kind)), c, label(OptionTexts::year_suffix())}));
    }
    v->addWidget(label(OptionTexts::year_caution()));
    v->addWidget(label(OptionTexts::year_note()));
    v->addStretch();
    return page;
}

// Check boxes 1020 + i over the characters of a flag text.
QWidget *columns_page(std::string &flags, int boxes, std::string_view (*name)(int), int hidden)
{
    auto *page = new PageWidget;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < boxes; ++i) {
        // A flag text shorter than the number of boxes reads as off for the rest: with "101" and
        // five boxes, boxes 0 and 2 are checked.
        bool on = i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] == '1';
        // The text grows only when a box beyond its end is toggled, filled with '0': checking box
        // 4 of "101" makes "10100" and then "10101". Characters past the last box are left as they
        // are. The text is held by reference, so it must outlive the page.
        QCheckBox *c = check(1020 + i, name(i), on, [&flags, i](bool checked) {
            if (static_cast<int>(flags.size()) <= i)
                flags.resize(static_cast<std::size_t>(i) + 1, '0');
            flags[static_cast<std::size_t>(i)] = checked ? '1' : '0';
        });
        // The column is never shown: its character is always '0'.
        if (i == hidden)
            c->setEnabled(false);
        // Three boxes to a row, filled across: box 7 goes to row 2, column 1.
        grid->addWidget(c, i / 3, i % 3);
    }
    // Gives the spare height to a row below the boxes. With 7 boxes, rows 0 to 2 are used and row
    // 3 stretches.
    grid->setRowStretch(boxes / 3 + 1, 1);
    return page;
}

// The list positions are the stored values, so the order of the item texts must not change without
// converting the stored options. No control here depends on another, so the page has no rules.
QWidget *race_card_page(SheetModel &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    QStringList five, match;
    for (int i = 0; i < 8; ++i)
        five << q(OptionTexts::last_five_item(i));
    for (int i = 0; i < 4; ++i)
        match << q(OptionTexts::match_item(i));
    auto *g1 = new QGroupBox(q(OptionTexts::last_five_group()));
    (new QVBoxLayout(g1))->addWidget(combo(1010, five, m.denma5, [&m](int i) { m.denma5 = i; }));
    auto *g2 = new QGroupBox(q(OptionTexts::match_group()));
    auto *l2 = new QVBoxLayout(g2);
    l2->addWidget(combo(1011, match, m.course, [&m](int i) { m.course = i; }));
    l2->addWidget(check(1020, OptionTexts::match_check(), m.exvs != 0, [&m](bool on) { m.exvs = on; }));
    v->addWidget(g1);
    v->addWidget(g2);
    v->addStretch();
    return page;
}

// Direction and colour are stored as list positions, 0 or 1. The two number fields may adjust the
// model as the page is built, through number().
QWidget *paper_page(SheetModel &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    QStringList dirs{q(OptionTexts::direction_item(0)), q(OptionTexts::direction_item(1))};
    QStringList colors{q(OptionTexts::color_item(0)), q(OptionTexts::color_item(1))};
    v->addWidget(
        row({label(OptionTexts::direction_label()), combo(1010, dirs, m.direction, [&m](int i) { m.direction = i; })}));
    v->addWidget(row({label(OptionTexts::color_label()), combo(1011, colors, m.color, [&m](int i) { m.color = i; })}));
    v->addWidget(row({label(OptionTexts::rest_label()),
                      number(1050, kIntervalRange, m.interval, [&m](int n) { m.interval = n; }),
                      label(OptionTexts::rest_suffix())}));
    v->addWidget(
        row({label(OptionTexts::margin_label()), number(1051, kMarginRange, m.margin, [&m](int n) { m.margin = n; }),
             label(OptionTexts::margin_suffix())}));
    v->addWidget(label(OptionTexts::margin_note()));
    v->addStretch();
    return page;
}

QWidget *terminal_page(SheetModel &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    QLineEdit *path = line(1050, m.pat_path, kPatPathBytes, [&m](std::string t) { m.pat_path = std::move(t); });
    QPushButton *browse = button(2001, OptionTexts::browse());
    // Cancelling the file dialog gives an empty string, and the field then keeps its text. A
    // chosen path is cut to the byte limit first, since setText() bypasses the validator.
    QObject::connect(browse, &QPushButton::clicked, page, [page, path] {
        QString chosen =
            QFileDialog::getOpenFileName(page, q(OptionTexts::pat_file_title()), path->text(),
                                         q(OptionTexts::pat_file_filter()), nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            path->setText(cut_cp932(chosen, kPatPathBytes));
    });
    v->addWidget(label(OptionTexts::pat_path_label()));
    v->addWidget(row({path, browse}));
    v->addWidget(check(1022, OptionTexts::pat_v50_check(), m.pat_v50 != 0, [&m](bool on) { m.pat_v50 = on; }));

    auto *group = new QGroupBox(q(OptionTexts::after_start_group()));
    auto *g = new QVBoxLayout(group);
    QLineEdit *user = line(1051, m.pat_user, kPatUserBytes, [&m](std::string t) { m.pat_user = std::move(t); });
    QLineEdit *pass = line(1052, m.pat_pass, kPatPassBytes, [&m](std::string t) { m.pat_pass = std::move(t); });
    // Changes only what is displayed; the handler still receives the text as typed.
    pass->setEchoMode(QLineEdit::Password);
    QCheckBox *guide = check(1021, OptionTexts::guide_check(), m.pat_gete != 0, [&m](bool on) { m.pat_gete = on; });
    QSpinBox *wait = number(2008, kPatWaitRange, m.pat_wait, [&m](int n) { m.pat_wait = n; });
    g->addWidget(check(1020, OptionTexts::login_check(), m.pat_login != 0, [&m, page](bool on) {
        m.pat_login = on;
        page->refresh();
    }));
    g->addWidget(row({label(OptionTexts::user_label()), user}));
    g->addWidget(row({label(OptionTexts::password_label()), pass}));
    g->addWidget(guide);
    g->addWidget(row({label(OptionTexts::wait_lead()), wait, label(OptionTexts::wait_suffix())}));
    v->addWidget(group);
    v->addWidget(row({label(OptionTexts::op_wait_label()),
                      number(1053, kPatOpWaitRange, m.pat_opwait, [&m](int n) { m.pat_opwait = n; }),
                      label(OptionTexts::op_wait_suffix())}));
    v->addStretch();
    // The four login fields follow the login box, whose handler refreshes the page. While disabled
    // they keep their contents, in the model too.
    page->add_rule([&m, user, pass, guide, wait] {
        bool on = login_fields_enabled(m.pat_login != 0);
        // The casts give the braced list a single element type; the loop would not compile over
        // different widget pointers.
        for (QWidget *w : {static_cast<QWidget *>(user), static_cast<QWidget *>(pass), static_cast<QWidget *>(guide),
                           static_cast<QWidget *>(wait)})
            w->setEnabled(on);
    });
    return page;
}

// The controls named in the rule at the end are created first and placed later, so the order of
// creation is not the order on the page. The three boxes that others depend on refresh the page;
// the rest only write the model.
QWidget *mail_page(MailPage &m)
{
    auto *page = new PageWidget;
    auto *v = new QVBoxLayout(page);
    QLineEdit *from = line(2008, m.from, kMailFieldBytes, [&m](std::string t) { m.from = std::move(t); });
    QSpinBox *split = number(1051, kSplitRange, m.split_bytes, [&m](int n) { m.split_bytes = n; });
    QStringList names;
    for (const std::string &e : m.entries)
        names << q(e);
    // With no entries the list has no selection, and m.selected keeps its value.
    QComboBox *entry = combo(1024, names, m.selected, [&m](int i) { m.selected = i; });
    QCheckBox *hang_up = check(1025, OptionTexts::hang_up_check(), m.hang_up, [&m](bool on) { m.hang_up = on; });
    QCheckBox *dial = check(1023, OptionTexts::dial_check(), m.dial, [&m, page](bool on) {
        m.dial = on;
        page->refresh();
    });
    v->addWidget(row({label(OptionTexts::address_label()),
                      line(1050, m.address, kMailPageBytes, [&m](std::string t) { m.address = std::move(t); })}));
    v->addWidget(row({label(OptionTexts::server_label()),
                      line(1052, m.server, kMailPageBytes, [&m](std::string t) { m.server = std::move(t); })}));
    v->addWidget(row({check(1026, OptionTexts::add_from_check(), m.add_from,
                            [&m, page](bool on) {
                                m.add_from = on;
                                page->refresh();
                            }),
                      from}));
    v->addWidget(check(1021, OptionTexts::add_subject_check(), m.add_subject, [&m](bool on) { m.add_subject = on; }));
    v->addWidget(row({check(1022, OptionTexts::split_check(), m.split,
                            [&m, page](bool on) {
                                m.split = on;
                                page->refresh();
                            }),
                      split, label(OptionTexts::split_suffix())}));
    v->addWidget(check(1020, OptionTexts::end_send_check(), m.end_send, [&m](bool on) { m.end_send = on; }));
    v->addWidget(dial);
    v->addWidget(row({label(OptionTexts::entry_label()), entry, hang_up}));
    v->addWidget(check(1027, OptionTexts::detailed_check(), m.detailed, [&m](bool on) { m.detailed = on; }));
    v->addStretch();
    // One rule covers both directions of dependence: the dial box governs others through the model
    // and can itself be disabled. Entry and hang-up share a condition, so they change together.
    page->add_rule([&m, from, split, entry, hang_up, dial] {
        from->setEnabled(m.from_enabled());
        split->setEnabled(m.split_enabled());
        entry->setEnabled(m.entry_enabled());
        hang_up->setEnabled(m.entry_enabled());
        dial->setEnabled(m.dial_enabled());
    });
    return page;
}

} // namespace

// The model is kept by reference and must outlive the sheet, while the page set is copied. Tabs
// are added in the order of pages_, so a tab's index is its page's position there; accept() relies
// on this.
OptionSheet::OptionSheet(SheetModel &model, const std::vector<Page> &pages, QWidget *parent)
    : QDialog(parent), model_(model), pages_(pages)
{
    setWindowTitle(q(OptionTexts::caption()));
    auto *v = new QVBoxLayout(this);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    for (Page p : pages_) {
        // open() comes before build(), which reads the model as it creates the controls and, for
        // the search years, dereferences model_.years.
        model_.open(p);
        tabs_->addTab(build(p), q(OptionTexts::page_caption(p)));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(q(OptionTexts::ok()));
    buttons->button(QDialogButtonBox::Cancel)->setText(q(OptionTexts::cancel()));
    // QDialog::accept is virtual, so the OK button reaches the override below with its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(tabs_);
    v->addWidget(buttons);
}

QWidget *OptionSheet::build(Page page)
{
    switch (page) {
    case Page::Mail: return mail_page(model_.mail);
    // The pattern index is the distance from Page::Quinella, which itself gives 0. The five
    // enumerators must stay consecutive and in the order of the model's patterns.
    case Page::Quinella:
    case Page::Bracket:
    case Page::WinPlace:
    case Page::Exacta:
    case Page::Trio: return pattern_page(model_.patterns[static_cast<int>(page) - static_cast<int>(Page::Quinella)]);
    case Page::BetType: return bet_type_page(model_);
    case Page::Marks: return marks_page(model_.marks);
    case Page::SearchYears: return years_page(*model_.years);
    case Page::History:
        return columns_page(model_.history, kHistoryBoxes, &OptionTexts::history_column, kHiddenHistoryColumn);
    case Page::Results: return columns_page(model_.results, kResultBoxes, &OptionTexts::result_column, -1);
    case Page::RaceCard: return race_card_page(model_);
    case Page::Paper: return paper_page(model_);
    case Page::Terminal: return terminal_page(model_);
    }
    // For a value without a case: an empty page still takes a tab, which keeps tab indexes in step
    // with pages_.
    return new QWidget;
}

// Closes the dialog as accepted only when the model refuses no page. Nothing is copied to the
// options here; run_sheet() does that after exec() returns.
void OptionSheet::accept()
{
    // The number fields hold their ranges; a page that still refuses its
    // values is brought forward and the sheet stays open.
    if (std::optional<Page> refused = model_.refused()) {
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i] == *refused)
                tabs_->setCurrentIndex(static_cast<int>(i));
        return;
    }
    QDialog::accept();
}

} // namespace qv::option

// ---- The modal calls of the options object -------------------------------------------

namespace {

// Runs the sheet over the pages; on OK the model's pages become the
// members and store() runs. 1 for OK, 2 for cancel (and when memory runs
// out).
int run_sheet(COptionProperty &options, QWidget *parent, const std::vector<qv::option::Page> &pages,
              const std::function<void()> &store)
{
    return qv::no_throw(
        [&] {
            // Declared before the sheet and so destroyed after it: the pages' handlers and rules
            // refer to the model.
            qv::option::SheetModel model(options);
            qv::option::OptionSheet sheet(model, pages, parent);
            // apply() runs only after OK, so a cancelled sheet drops its changes with the local
            // model. If apply() fails, the result is 2 as for cancel, and nothing is stored.
            if (sheet.exec() != QDialog::Accepted || !model.apply(options))
                return 2;
            // Must follow apply(), as the store calls take no values and work from the object
            // itself.
            store();
            return 1;
        },
        2);
}

} // namespace

using qv::option::Page;

// The two mode members decide which pages are shown; one RegOptionValue() call then stores the
// result.
int COptionProperty::DoModal()
{
    return run_sheet(*this, parent_, qv::option::sheet_pages(m_bMailMode, m_bKaimeMode), [this] { RegOptionValue(); });
}

// Shows the history page alone and stores with its own call, so OK here does not run
// RegOptionValue().
int COptionProperty::DoModalSenrekiView()
{
    return run_sheet(*this, parent_, {Page::History}, [this] { SetHvOpt(); });
}

int COptionProperty::DoModalSeisekiView()
{
    return run_sheet(*this, parent_, {Page::Results}, [this] { SetRvOpt(); });
}

// The race card page needs two store calls, both run only after OK.
int COptionProperty::DoModalDenmaView()
{
    return run_sheet(*this, parent_, {Page::RaceCard}, [this] {
        SetDen();
        SetTsVal();
    });
}
