// The assumed race cards: the list dialog and the editor, the widgets over
// SpDenmaEdit and the user file's functions.
#include "qvdesk/spdenma_dlg.h"

#include "qvdesk/commands.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/name_pick_dlg.h"
#include "qvdesk/wait_wnd.h"
#include "platform/cp932_validator.h"
#include "platform/qt_text.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace qv::desk {

namespace {

using sp = qv::base::rec::spdenma;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racedhrec;

// Lets the user list, edit and store assumed race cards. The list dialog keeps the card numbers in
// step with its rows and goes to the user file by number; the editor works on a record buffer
// owned by its caller and leaves the changes and checks to SpDenmaEdit. Choices for one slot
// gather in current_ until OnDecide passes them to the record, and OnSave passes the header fields
// and closes the editor if they are accepted. The caller stores the buffer when the editor returns
// 1. While code fills the editor's widgets, m_bInit keeps their signal handlers quiet.
QString text_of(int id) { return to_qstring(SpDenmaTexts::control(id)); }

// The order of the items matters: header() reads the chosen index back as the value, and
// show_header sets it from there.
QComboBox *combo_of(QWidget *parent, const std::vector<std::string> &items)
{
    auto *c = new QComboBox(parent);
    for (const std::string &i : items)
        c->addItem(to_qstring(i));
    return c;
}

QSpinBox *spin_of(QWidget *parent, int low, int high)
{
    auto *s = new QSpinBox(parent);
    s->setRange(low, high);
    return s;
}

// One hook for the whole program, empty until set_editor fills it. Being a function static, it
// exists from the first use on, whichever caller comes first.
CSpDenmaListDlg::Editor &editor_hook()
{
    static CSpDenmaListDlg::Editor e;
    return e;
}

// The hook, if set, replaces the dialog and has to keep its contract: change the card in place and
// return 1 to have it stored. Other results make the callers drop their copy.
int run_editor(QWidget *parent, char *card, bool editing)
{
    if (editor_hook())
        return editor_hook()(parent, card, editing);
    CSpDenmaEditDlg dlg(parent);
    dlg.SetRecord(card);
    dlg.SetEditing(editing);
    return dlg.DoModal();
}

} // namespace

// ---- The editor -----------------------------------------------------------------

CSpDenmaEditDlg::CSpDenmaEditDlg(QWidget *parent) : QDialog(parent) { setObjectName("spdenma_edit"); }

CSpDenmaEditDlg::~CSpDenmaEditDlg() = default;

QWidget *CSpDenmaEditDlg::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Builds the widgets, connects them and then fills them from the record. SetRecord, SetEditing and
// SetTokuRegCode have to be called before, since their values are read here. Each call makes new
// widgets and a new layout, so a dialog object is good for one DoModal.
bool CSpDenmaEditDlg::OnInitDialog()
{
    if (!m_pRecord)
        return false;
    setWindowTitle(to_qstring(SpDenmaEdit::title(false)));
    auto *grid = new QGridLayout(this);
    auto label = [&](int id, int row, int column) { grid->addWidget(new QLabel(text_of(id), this), row, column); };
    auto button = [&](int id) {
        auto *b = new QPushButton(text_of(id), this);
        // A push button in a dialog is an auto-default button by default and would take the Enter
        // key, which keyPressEvent uses for saving.
        b->setAutoDefault(false);
        controls_[id] = b;
        return b;
    };
    name_ = new QLineEdit(this);
    name_->setValidator(new Cp932LengthValidator(SpDenmaEdit::kNameBytes, name_));
    tokreg_ = new QComboBox(this);
    place_ = combo_of(this, SpDenmaEdit::places());
    meeting_ = combo_of(this, SpDenmaEdit::meetings());
    // Filled from the same list as the meeting box, but kept as its own index in the header.
    day_ = combo_of(this, SpDenmaEdit::meetings());
    course_ = combo_of(this, SpDenmaEdit::courses());
    count_ = spin_of(this, 1, SpDenmaEdit::kSlots);
    distance_ = spin_of(this, 1000, 5000);
    distance_->setSingleStep(100);
    weight_ = spin_of(this, 0, 700);
    weight_->setValue(550);
    nominees_ = new QListWidget(this);
    nominees_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    slots_ = new QListWidget(this);
    slots_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    horse_ = new QLineEdit(this);
    horse_->setReadOnly(true);
    jockey_ = new QLineEdit(this);
    jockey_->setReadOnly(true);
    scratch_ = new QCheckBox(text_of(1091), this);
    // The ids under which control() finds the fields. The buttons enter the same map when button()
    // creates them in the layout below.
    controls_[1060] = name_;
    controls_[1049] = tokreg_;
    controls_[1045] = place_;
    controls_[1047] = meeting_;
    controls_[1048] = day_;
    controls_[1046] = course_;
    controls_[1062] = count_;
    controls_[1061] = distance_;
    controls_[1065] = weight_;
    controls_[1038] = nominees_;
    controls_[1037] = slots_;
    controls_[1063] = horse_;
    controls_[1064] = jockey_;
    controls_[1091] = scratch_;

    label(2001, 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);
    label(2002, 1, 0);
    grid->addWidget(tokreg_, 1, 1, 1, 2);
    grid->addWidget(button(1080), 1, 3);
    label(2003, 2, 0);
    grid->addWidget(place_, 2, 1);
    label(2004, 2, 2);
    grid->addWidget(meeting_, 2, 3);
    label(2005, 3, 2);
    grid->addWidget(day_, 3, 3);
    label(2006, 3, 0);
    grid->addWidget(count_, 3, 1);
    label(2007, 4, 0);
    grid->addWidget(course_, 4, 1);
    label(2008, 4, 2);
    grid->addWidget(distance_, 4, 3);
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(button(1081));
    moves->addWidget(button(1082));
    moves->addStretch(1);
    grid->addWidget(nominees_, 5, 0, 1, 2);
    grid->addLayout(moves, 5, 2);
    grid->addWidget(slots_, 5, 3);
    label(2009, 6, 0);
    grid->addWidget(horse_, 6, 1, 1, 2);
    grid->addWidget(button(1076), 6, 3);
    label(2010, 7, 0);
    grid->addWidget(jockey_, 7, 1);
    grid->addWidget(button(1077), 7, 2);
    grid->addWidget(button(1078), 7, 3);
    label(2011, 8, 0);
    grid->addWidget(weight_, 8, 1);
    grid->addWidget(scratch_, 8, 2, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(button(1079));
    bottom->addStretch(1);
    bottom->addWidget(button(1083));
    bottom->addWidget(button(1084));
    bottom->addWidget(button(2));
    grid->addLayout(bottom, 9, 0, 1, 4);

    // The connections have to follow the layout code: operator[] on an id whose button was not yet
    // created would insert a null pointer.
    connect(static_cast<QPushButton *>(controls_[1080]), &QPushButton::clicked, this, [this] { OnApply(); });
    connect(static_cast<QPushButton *>(controls_[1081]), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(static_cast<QPushButton *>(controls_[1082]), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(static_cast<QPushButton *>(controls_[1079]), &QPushButton::clicked, this, [this] { OnDecide(); });
    connect(static_cast<QPushButton *>(controls_[1076]), &QPushButton::clicked, this, [this] { OnHorse(); });
    connect(static_cast<QPushButton *>(controls_[1077]), &QPushButton::clicked, this, [this] { OnJockey(); });
    connect(static_cast<QPushButton *>(controls_[1078]), &QPushButton::clicked, this, [this] { OnClearJockey(); });
    connect(static_cast<QPushButton *>(controls_[1083]), &QPushButton::clicked, this, [this] { OnSave(1); });
    connect(static_cast<QPushButton *>(controls_[1084]), &QPushButton::clicked, this, [this] { OnSave(0); });
    connect(static_cast<QPushButton *>(controls_[2]), &QPushButton::clicked, this, [this] { reject(); });
    connect(slots_, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_bInit)
            show_slot();
    });
    // A spin box also reports values while the user types: entering 12 passes through 1, so the
    // list is rebuilt with one row first and the selection falls back to row 0.
    connect(count_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        if (m_bInit)
            rebuild_slots(n);
    });

    nominees_->setEnabled(false);
    tokreg_->setEnabled(false);
    controls_[1080]->setEnabled(false);
    controls_[1081]->setEnabled(false);
    controls_[1083]->hide();
    // With a race code the editor is bound to that race: the race box stays disabled, the
    // save-and-show button appears and the race is applied at the end. Without one the user picks
    // from the races of get_tok2all.
    if (!m_strTokCode.empty()) {
        races_.reset(get_tok2code(m_strTokCode.c_str()));
        controls_[1083]->show();
        // The preset counts when Enter saves, because OnSave(-1) leaves it as it is: Enter shows
        // the card here and merely saves it in the other case.
        m_bShow = true;
    } else {
        races_.reset(get_tok2all());
        tokreg_->setEnabled(true);
        controls_[1080]->setEnabled(true);
        m_bShow = false;
    }
    // The records are read by fixed field positions, so a block of another record size is treated
    // like an empty one. Item i of the box is record i, which OnApply relies on.
    if (races_ && races_.count() > 0 && races_.record_size() == rd::kSize) {
        for (int i = 0; i < races_.count(); ++i)
            tokreg_->addItem(to_qstring(SpDenmaEdit::race_name(races_.record(i))));
        tokreg_->setCurrentIndex(0);
    } else {
        races_.reset();
        tokreg_->setEnabled(false);
        controls_[1080]->setEnabled(false);
    }
    if (m_bEdit)
        setWindowTitle(to_qstring(SpDenmaEdit::title(true)));
    const SpDenmaHeader h = SpDenmaEdit(m_pRecord).load();
    show_header(h);
    rebuild_slots(h.count);
    // Set after the fields and slots are filled, so that their signals did nothing; show_slot is
    // therefore called by hand to load the first slot.
    m_bInit = true;
    show_slot();
    if (!m_strTokCode.empty())
        OnApply();
    resize(560, 520);
    return true;
}

// Returns 1 when saved and 2 when cancelled, and also 2 without showing anything if no record was
// set.
int CSpDenmaEditDlg::DoModal()
{
    if (!OnInitDialog())
        return 2;
    return exec() == QDialog::Accepted ? 1 : 2;
}

SpDenmaHeader CSpDenmaEditDlg::header() const
{
    SpDenmaHeader h;
    h.name = from_qstring(name_->text());
    // Cutting single bytes is sound in CP932, as the second byte of a double-byte character is
    // never 0x20. Full-width blanks at the end stay.
    while (!h.name.empty() && h.name.back() == ' ')
        h.name.pop_back();
    h.place = place_->currentIndex();
    h.meeting = meeting_->currentIndex();
    h.day = day_->currentIndex();
    h.course = course_->currentIndex();
    h.distance = distance_->value();
    h.count = count_->value();
    return h;
}

// Suppresses the rebuild that a changed count would trigger, so the caller has to call
// rebuild_slots afterwards. The old flag is restored rather than set, because this also runs
// during set-up.
void CSpDenmaEditDlg::show_header(const SpDenmaHeader &h)
{
    const bool init = m_bInit;
    m_bInit = false;
    name_->setText(to_qstring(h.name));
    place_->setCurrentIndex(h.place);
    meeting_->setCurrentIndex(h.meeting);
    day_->setCurrentIndex(h.day);
    course_->setCurrentIndex(h.course);
    distance_->setValue(h.distance);
    count_->setValue(h.count);
    m_bInit = init;
}

// In an extended selection the current row can be unselected, for example after Ctrl and a click;
// that counts as no slot, -1.
int CSpDenmaEditDlg::current_slot() const
{
    const int row = slots_->currentRow();
    return row >= 0 && slots_->item(row) && slots_->item(row)->isSelected() ? row : -1;
}

void CSpDenmaEditDlg::select_slots(const std::vector<int> &rows)
{
    slots_->clearSelection();
    for (int r : rows)
        if (QListWidgetItem *item = slots_->item(r)) {
            item->setSelected(true);
            // The Select command adds the row. Without it, making a row current would clear the
            // rows selected before it.
            slots_->setCurrentItem(item, QItemSelectionModel::Select);
        }
}

// Fills the list from the record and keeps the current row if it still exists: with row 15 current
// and a count of 10 the selection goes to row 0. The handlers are held off meanwhile, since
// clearing the list changes the selection too.
void CSpDenmaEditDlg::rebuild_slots(int count)
{
    int keep = slots_->currentRow();
    const bool init = m_bInit;
    m_bInit = false;
    slots_->clear();
    for (const std::string &line : SpDenmaEdit(m_pRecord).lines(count))
        slots_->addItem(to_qstring(line));
    if (keep < 0 || keep >= slots_->count())
        keep = 0;
    slots_->setCurrentRow(keep);
    m_bInit = init;
    if (m_bInit)
        show_slot();
}

// Loads the current slot from the record into current_ and the fields. A horse or jockey that was
// picked but not yet decided is replaced by this. Without a current slot the fields stay as they
// are.
void CSpDenmaEditDlg::show_slot()
{
    // Deciding writes one slot, so the button is off while several rows are selected.
    controls_[1079]->setEnabled(slots_->selectedItems().size() < 2);
    const int s = current_slot();
    if (s < 0)
        return;
    current_ = SpDenmaEdit(m_pRecord).slot(s);
    horse_->setText(to_qstring(current_.horse_name));
    jockey_->setText(to_qstring(current_.jockey_name));
    controls_[1078]->setEnabled(current_.has_jockey());
    weight_->setValue(current_.weight);
    scratch_->setChecked(current_.scratched);
}

void CSpDenmaEditDlg::message(SpDenmaMessage m) { desk_message(this, SpDenmaEdit::message_text(m)); }

void CSpDenmaEditDlg::OnHorse()
{
    CHorseNameSearchDlg dlg(this);
    if (dlg.DoModal() != 1)
        return;
    // Goes to current_ only; the record changes when OnDecide runs.
    current_.horse_name = dlg.m_strName;
    current_.horse_code = dlg.m_strCode;
    horse_->setText(to_qstring(dlg.m_strName));
    controls_[1077]->setFocus();
}

void CSpDenmaEditDlg::OnJockey()
{
    CJockeyNameSearchDlg dlg(this);
    if (dlg.DoModal() != 1)
        return;
    current_.jockey_name = dlg.m_strName;
    current_.jockey_code = dlg.m_strCode;
    jockey_->setText(to_qstring(dlg.m_strName));
    controls_[1078]->setEnabled(current_.has_jockey());
}

void CSpDenmaEditDlg::OnClearJockey()
{
    // The code is emptied along with the name, and the name gets the text for an unset jockey, so
    // the field and current_ agree.
    current_.jockey_code.clear();
    current_.jockey_name = SpDenmaEdit::unset();
    jockey_->setText(to_qstring(current_.jockey_name));
    controls_[1078]->setEnabled(false);
    controls_[1077]->setFocus();
}

void CSpDenmaEditDlg::OnDecide()
{
    // Weight and scratch mark are read here, while horse and jockey are already in current_ from
    // their dialogs.
    current_.weight = weight_->value();
    current_.scratched = scratch_->isChecked();
    const int s = current_slot();
    // The slot can be -1 when no row is selected. It goes to decide first, and the list row is
    // touched only after the answer kNone.
    const SpDenmaMessage m = SpDenmaEdit(m_pRecord).decide(s, current_);
    if (m != SpDenmaMessage::kNone) {
        message(m);
        if (m == SpDenmaMessage::kNoHorse)
            controls_[1076]->setFocus();
        return;
    }
    slots_->item(s)->setText(to_qstring(current_.horse_name));
    // Moves on to the next slot with the focus on the horse button, so a card can be filled in
    // sequence: after row 3 of 12 comes row 4. On the last row the list gets the focus.
    if (s + 1 < slots_->count()) {
        slots_->clearSelection();
        slots_->setCurrentRow(s + 1);
        controls_[1076]->setFocus();
    } else {
        slots_->setFocus();
    }
    show_slot();
}

void CSpDenmaEditDlg::OnApply()
{
    const int i = tokreg_->currentIndex();
    if (!races_ || i < 0 || i >= races_.count())
        return;
    const char *race = races_.record(i);
    // Starts from the fields as they stand, not from the record, so what apply_race leaves alone
    // keeps the user's entries.
    SpDenmaHeader h = header();
    SpDenmaEdit::apply_race(race, m_bEdit, h);
    show_header(h);
    rebuild_slots(h.count);
    // The old nominees are switched off and cleared before their block is released, so the list
    // does not show runners that are gone.
    controls_[1081]->setEnabled(false);
    nominees_->setEnabled(false);
    nominees_->clear();
    runners_.reset();
    {
        CWaitWnd wait(this);
        // The first 12 bytes of the race record are the key. They are copied to a string because
        // the record has no terminator after them.
        runners_.reset(get_tokh2code(std::string(race, 12).c_str()));
    }
    if (runners_ && runners_.count() > 0 && runners_.record_size() == rh::kSize) {
        for (int r = 0; r < runners_.count(); ++r)
            nominees_->addItem(to_qstring(ConstRecord(runners_.record(r)).text(rh::KBAMEI)));
        nominees_->setCurrentRow(0);
        nominees_->setEnabled(true);
        controls_[1081]->setEnabled(true);
    } else {
        // Without usable runners the block is dropped as well, and OnAdd returns at once on the
        // empty one.
        runners_.reset();
    }
}

void CSpDenmaEditDlg::OnAdd()
{
    if (!runners_)
        return;
    // These point into the runners_ block, not to copies, so runners_ must not be reset before add
    // is done. List row r is record r.
    std::vector<const char *> chosen;
    for (int r = 0; r < nominees_->count(); ++r)
        if (nominees_->item(r)->isSelected() && r < runners_.count())
            chosen.push_back(runners_.record(r));
    if (chosen.empty())
        return;
    int count = count_->value(), first = -1;
    const SpDenmaMessage m = SpDenmaEdit(m_pRecord).add(chosen, count, first);
    if (m != SpDenmaMessage::kNone) {
        message(m);
        return;
    }
    if (count != count_->value()) {
        // add can change the count. The box is set with the handlers off, so the list is rebuilt
        // once, below, rather than twice.
        const bool init = m_bInit;
        m_bInit = false;
        count_->setValue(count);
        m_bInit = init;
    }
    rebuild_slots(count);
    slots_->clearSelection();
    // Selects the last of the added runners: with first = 4 and three chosen that is row 6.
    slots_->setCurrentRow(first + static_cast<int>(chosen.size()) - 1);
    nominees_->setFocus();
    show_slot();
}

void CSpDenmaEditDlg::OnRemove()
{
    std::vector<int> rows;
    for (int r = 0; r < slots_->count(); ++r)
        if (slots_->item(r)->isSelected())
            rows.push_back(r);
    if (rows.empty())
        return;
    // The rows were collected in ascending order. The count box keeps its value, so the list has
    // as many rows as before.
    const int lowest = SpDenmaEdit(m_pRecord).remove(rows, count_->value());
    rebuild_slots(count_->value());
    slots_->clearSelection();
    slots_->setCurrentRow(std::max(lowest, 0));
    show_slot();
}

// show is 1 or 0 from the two save buttons and -1 from Enter, which keeps the choice. A choice
// also survives a refused save, so Enter after a refused click on a button saves the way that
// button would have.
void CSpDenmaEditDlg::OnSave(int show)
{
    if (show >= 0)
        m_bShow = show != 0;
    int bad = -1;
    const SpDenmaMessage m = SpDenmaEdit(m_pRecord).save(header(), bad);
    if (m == SpDenmaMessage::kNone) {
        accept();
        return;
    }
    message(m);
    if (m == SpDenmaMessage::kNoName) {
        name_->setFocus();
    } else if (m == SpDenmaMessage::kUnsetRunner) {
        slots_->clearSelection();
        // bad is the row that save reported, selected here so the user can fill it.
        slots_->setCurrentRow(bad);
        slots_->setFocus();
    }
}

void CSpDenmaEditDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter saves (the hidden default button) unless a button has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton *>(focusWidget())) {
        OnSave(-1);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- The list -------------------------------------------------------------------

void CSpDenmaListDlg::set_editor(Editor editor) { editor_hook() = std::move(editor); }

CSpDenmaListDlg::CSpDenmaListDlg(QWidget *parent, CMainFrame &main) : QDialog(parent), main_(main)
{
    setObjectName("spdenma_list");
    setWindowTitle(to_qstring(SpDenmaTexts::list_title()));
    auto *layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    layout->addWidget(list_, 1);
    auto *column = new QVBoxLayout;
    for (int id : {1085, 1086, 1087, 1, 3}) {
        auto *b = new QPushButton(text_of(id), this);
        b->setAutoDefault(false);
        buttons_[id] = b;
        column->addWidget(b);
    }
    column->addStretch(1);
    layout->addLayout(column);
    connect(buttons_[1085], &QPushButton::clicked, this, [this] { OnNew(); });
    connect(buttons_[1086], &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(buttons_[1087], &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { OnOK(); });
    connect(buttons_[3], &QPushButton::clicked, this, [this] { reject(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    {
        // The inner block ends the wait window as soon as the list is filled.
        CWaitWnd wait(this);
        fill(0);
    }
    resize(420, 300);
}

CSpDenmaListDlg::~CSpDenmaListDlg() = default;

int CSpDenmaListDlg::DoModal() { return exec() == QDialog::Accepted ? 1 : 2; }

QWidget *CSpDenmaListDlg::control(int id) const
{
    if (id == 1037)
        return list_;
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// Rebuilds the list and numbers_ together. They must stay parallel, because a list row is the
// index of the card number that the file functions get.
void CSpDenmaListDlg::fill(int select)
{
    list_->clear();
    numbers_.clear();
    qv::Block headers(get_spdenma_name_all());
    const int n = headers && headers.record_size() == sp::kHeaderSize ? headers.count() : 0;
    for (int i = 0; i < n; ++i) {
        ConstRecord h(headers.record(i));
        numbers_.emplace_back(h.bytes(sp::ID));
        list_->addItem(to_qstring(h.text(sp::TOKU15)));
    }
    // Guarded, since std::clamp is undefined when the upper limit is below the lower one, as with
    // n = 0. After deleting the last of five cards, select is 4 and n is 4, so row 3 is chosen.
    if (n > 0)
        list_->setCurrentRow(std::clamp(select, 0, n - 1));
    buttons_[1087]->setEnabled(n > 0 && !is_tn_dellock());
    buttons_[1086]->setEnabled(n > 0);
    buttons_[1]->setEnabled(n > 0);
}

int CSpDenmaListDlg::selected() const
{
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(numbers_.size()) ? row : -1;
}

void CSpDenmaListDlg::store(char *card, int select)
{
    // A store the file refuses (damaged, a 1000th card) is said; the file
    // stays as it was.
    if (set_spdenma(card) != 0)
        desk_message(this, SpDenmaTexts::store_failed());
    fill(select);
}

void CSpDenmaListDlg::OnNew()
{
    std::string card = SpDenmaEdit::new_card();
    if (run_editor(this, card.data(), false) != 1)
        return;
    // Asks for the row after the last one: with five cards that is row 5. If the store failed
    // there is no such row and fill falls back to row 4.
    store(card.data(), static_cast<int>(numbers_.size()));
}

void CSpDenmaListDlg::OnEdit()
{
    const int row = selected();
    if (row < 0)
        return;
    qv::Block block(get_spdenma(numbers_[static_cast<std::size_t>(row)].c_str()));
    if (!block || block.count() < 1 || block.record_size() != sp::kSize)
        return;
    // Copies the whole record with its length given, zero bytes included, after the size check
    // above. The editor changes this copy, so cancelling leaves the stored card alone.
    std::string card(block.record(0), sp::kSize);
    block.reset();
    if (run_editor(this, card.data(), true) != 1)
        return;
    store(card.data(), row);
}

void CSpDenmaListDlg::OnDelete()
{
    const int row = selected();
    // The lock is asked again here, as it may have changed since fill set the button.
    if (row < 0 || is_tn_dellock())
        return;
    if (del_spdenma(numbers_[static_cast<std::size_t>(row)].c_str()) == 0) {
        // The cards after it take new numbers: a totals window of a card
        // would now show another card's key.
        main_.close_kind(kKindDenmaTotal);
    }
    fill(row);
}

void CSpDenmaListDlg::OnOK()
{
    const int row = selected();
    if (row < 0)
        return;
    // Not wrapped in a qv::Block like the other reads, because the raw block is handed on with the
    // open request and must not be freed here. The dialog itself is not closed.
    void *block = get_spdenma(numbers_[static_cast<std::size_t>(row)].c_str());
    if (!block)
        return;
    CWaitWnd wait(this);
    main_.open(OpenChild::spdenma(block));
}

// ---- From a race card -----------------------------------------------------------

void make_spdenma_from_race(QWidget *parent, CMainFrame &main, const std::string &race_code)
{
    // The dialog keeps a pointer into this string, so it is declared before the dialog, outlives
    // it and must not be resized meanwhile.
    std::string card = SpDenmaEdit::new_card();
    CSpDenmaEditDlg dlg(parent);
    dlg.SetRecord(card.data());
    dlg.SetTokuRegCode(race_code);
    if (dlg.DoModal() != 1)
        return;
    if (set_spdenma(card.data()) != 0) {
        desk_message(parent, SpDenmaTexts::store_failed());
        return;
    }
    // The first four bytes of the card are the number get_spdenma takes; they are read after the
    // store.
    const std::string number = card.substr(0, 4);
    void *stored = get_spdenma(number.c_str());
    // Owns the block from here on, so the early returns below free it. Only the open request at
    // the end takes it over, through release.
    qv::Block check(stored);
    if (!check || check.count() != 1) {
        desk_message(parent, SpDenmaTexts::store_failed());
        return;
    }
    if (!dlg.show_after_saving())
        return;
    CWaitWnd wait(parent);
    main.open(OpenChild::spdenma(check.release()));
}

} // namespace qv::desk
