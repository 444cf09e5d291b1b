// CCheckJoken: the widgets of the watch-list sheet over CheckSheet.
#include "qvdesk/check_joken.h"

#include "qvdesk/desk_message.h"
#include "qvdesk/name_pick_dlg.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv::desk {

namespace {

// Builds the tabbed sheet for one watch-list entry and moves values between its widgets and a
// CheckSheet. CCheckJoken opens and loads the sheet first, then creates the pages from it, and on
// OK reads every page back before saving. The two condition pages share one class, which creates
// only the controls the entry's kind has and leaves the other pointers null. Check boxes are found
// by control id: the slot in the array is the id minus this constant, so id 1105 is slot 14.
constexpr int kFirstBox = 1091;

// Makes an edit for whole numbers from 0 to most. The length limit is the digit count of most, so
// 9999 allows four characters and 99 two.
QLineEdit *number_edit(int most, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setValidator(new QIntValidator(0, most, e));
    e->setMaxLength(static_cast<int>(std::to_string(most).size()));
    e->setFixedWidth(60);
    return e;
}

// A control the page does not have counts as 0, and so does an empty edit, since toInt() gives 0
// for text that is no number.
int number_of(const QLineEdit *e) { return e ? e->text().toInt() : 0; }

// A row of check boxes with the given texts, ids from first.
QGroupBox *box_row(const std::string &title, const std::vector<std::string> &texts, int first,
                   std::array<QCheckBox *, 36> &boxes, QWidget *parent)
{
    auto *group = new QGroupBox(to_qstring(title), parent);
    auto *row = new QGridLayout(group);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto *b = new QCheckBox(to_qstring(texts[i]), group);
        b->setObjectName(QString("c%1").arg(first + static_cast<int>(i)));
        // The slot follows from the id: with first 1105 and i 2 it is 14 + 2 = 16. The ranges
        // passed in must stay within the 36 slots.
        boxes[static_cast<std::size_t>(first - kFirstBox) + i] = b;
        row->addWidget(b, static_cast<int>(i / 5), static_cast<int>(i % 5));
    }
    return group;
}

// Slots without a box are skipped, so a caller may pass flags the page does not show.
template <std::size_t N> void set_boxes(std::array<QCheckBox *, 36> &boxes, int first, const std::array<bool, N> &v)
{
    for (std::size_t i = 0; i < N; ++i)
        if (QCheckBox *b = boxes[static_cast<std::size_t>(first - kFirstBox) + i])
            b->setChecked(v[i]);
}
// Where there is no box, v keeps the value it came with; read() relies on this to carry unseen
// flags through.
template <std::size_t N> void get_boxes(const std::array<QCheckBox *, 36> &boxes, int first, std::array<bool, N> &v)
{
    for (std::size_t i = 0; i < N; ++i)
        if (QCheckBox *b = boxes[static_cast<std::size_t>(first - kFirstBox) + i])
            v[i] = b->isChecked();
}

} // namespace

// ---- CCheckJkPg ---------------------------------------------------------------------------

CCheckJkPg::CCheckJkPg(const CheckSheet &sheet, int mode, QWidget *parent) : QWidget(parent), sheet_(sheet)
{
    setObjectName(mode == 0 ? "good" : "bad");
    auto *layout = new QVBoxLayout(this);
    auto *active = new QCheckBox(to_qstring(CheckSheet::label(1091)), this);
    boxes_[0] = active;
    layout->addWidget(active);
    layout->addWidget(box_row("", CheckSheet::place_names(), 1092, boxes_, this));
    layout->addWidget(box_row("", CheckSheet::surface_names(), 1102, boxes_, this));
    layout->addWidget(box_row("", CheckSheet::turn_names(), 1105, boxes_, this));
    // Gates and classes both take the ids from 1108. A sheet with both would keep only the class
    // boxes in the array, so a kind must have one group at most.
    if (sheet.has_gates()) {
        std::vector<std::string> gates;
        for (int i = 1; i <= 8; ++i)
            gates.push_back(std::to_string(i));
        layout->addWidget(box_row("", gates, 1108, boxes_, this));
    }
    if (sheet.has_classes())
        layout->addWidget(box_row("", CheckSheet::class_names(), 1108, boxes_, this));
    if (sheet.has_sexes())
        layout->addWidget(box_row("", CheckSheet::sex_names(), 1116, boxes_, this));

    auto *numbers = new QGridLayout;
    int row = 0;
    // Adds a "from - to" line and stores both edits in the members passed by reference. It leaves
    // row on the next free line, which is why the extras below use row - 1 to sit beside the pair
    // just added.
    auto pair = [&](int label, QLineEdit *&from, QLineEdit *&to, int most) {
        from = number_edit(most, this);
        to = number_edit(most, this);
        numbers->addWidget(new QLabel(to_qstring(CheckSheet::label(label)), this), row, 0);
        numbers->addWidget(from, row, 1);
        numbers->addWidget(new QLabel("-", this), row, 2);
        numbers->addWidget(to, row, 3);
        ++row;
    };
    pair(1060, dist_from_, dist_to_, 9999);
    if (sheet.has_weight()) {
        pair(1061, weight_from_, weight_to_, 999);
        // This text is the input hint for the weights, not a caption of the edit that has the same
        // id 1062: weights are typed in tenths, 57.5 as 575.
        numbers->addWidget(new QLabel(to_qstring(CheckSheet::label(1062)), this), row - 1, 4);
    }
    if (sheet.has_body()) {
        pair(1064, body_from_, body_to_, 999);
        body_change_ = number_edit(99, this);
        numbers->addWidget(new QLabel(to_qstring(CheckSheet::label(1066)), this), row - 1, 4);
        numbers->addWidget(body_change_, row - 1, 5);
    }
    // One line serves either person. If a sheet had both, the jockey would win here, as in fill()
    // and OnSearch().
    if (sheet.has_jockey() || sheet.has_stable()) {
        person_ = new QLineEdit(this);
        // The name is only shown; the code that goes with it lives in values_, so both may change
        // only together, through search or clear.
        person_->setReadOnly(true);
        search_ = new QPushButton(to_qstring(CheckSheet::label(1076)), this);
        clear_ = new QPushButton(to_qstring(CheckSheet::label(1077)), this);
        numbers->addWidget(new QLabel(to_qstring(CheckSheet::label(sheet.has_jockey() ? 1063 : 1057)), this), row, 0);
        numbers->addWidget(person_, row, 1, 1, 3);
        numbers->addWidget(search_, row, 4);
        numbers->addWidget(clear_, row, 5);
        connect(search_, &QPushButton::clicked, this, [this] { OnSearch(); });
        connect(clear_, &QPushButton::clicked, this, [this] { OnClear(); });
    }
    layout->addLayout(numbers);
    layout->addStretch();
}

QWidget *CCheckJkPg::control(int id) const
{
    // Ids 1091 to 1126 map to the box array; a slot whose group was not created gives null.
    if (id >= kFirstBox && id < kFirstBox + static_cast<int>(boxes_.size()))
        return boxes_[static_cast<std::size_t>(id - kFirstBox)];
    switch (id) {
    case 1060: return dist_from_;
    case 1067: return dist_to_;
    case 1061: return weight_from_;
    case 1062: return weight_to_;
    case 1064: return body_from_;
    case 1065: return body_to_;
    case 1066: return body_change_;
    case 1063: return person_;
    case 1076: return search_;
    case 1077: return clear_;
    default: return nullptr;
    }
}

void CCheckJkPg::fill(const CheckConditions &c)
{
    // Keeps the whole set, because the person's code has no widget and read() must get it back
    // from here.
    values_ = c;
    boxes_[0]->setChecked(c.active);
    set_boxes(boxes_, 1092, c.places);
    set_boxes(boxes_, 1102, c.surfaces);
    set_boxes(boxes_, 1105, c.turns);
    // The check is needed because gates and classes share slots: without it the gate flags would
    // be put on the class boxes.
    if (sheet_.has_gates())
        set_boxes(boxes_, 1108, c.gates);
    if (sheet_.has_classes())
        set_boxes(boxes_, 1108, c.classes);
    // No check needed here: the slots from 1116 belong to the sexes alone and are null when the
    // page has none.
    set_boxes(boxes_, 1116, c.sexes);
    auto put = [](QLineEdit *e, int v) {
        if (e)
            e->setText(QString::number(v));
    };
    put(dist_from_, c.dist_from);
    put(dist_to_, c.dist_to);
    put(weight_from_, c.weight_from);
    put(weight_to_, c.weight_to);
    put(body_from_, c.body_from);
    put(body_to_, c.body_to);
    put(body_change_, c.body_change);
    if (person_)
        person_->setText(to_qstring(sheet_.has_jockey() ? c.jockey_name : c.stable_name));
}

CheckConditions CCheckJkPg::read() const
{
    CheckConditions c = values_; // the person's code and name
    c.active = boxes_[0]->isChecked();
    get_boxes(boxes_, 1092, c.places);
    get_boxes(boxes_, 1102, c.surfaces);
    get_boxes(boxes_, 1105, c.turns);
    // Guarded as in fill(), or the class boxes would be read into the gate flags.
    if (sheet_.has_gates())
        get_boxes(boxes_, 1108, c.gates);
    if (sheet_.has_classes())
        get_boxes(boxes_, 1108, c.classes);
    get_boxes(boxes_, 1116, c.sexes);
    // Unlike the flags, a number without an edit does not keep its value from values_ but becomes
    // 0.
    c.dist_from = number_of(dist_from_);
    c.dist_to = number_of(dist_to_);
    c.weight_from = number_of(weight_from_);
    c.weight_to = number_of(weight_to_);
    c.body_from = number_of(body_from_);
    c.body_to = number_of(body_to_);
    c.body_change = number_of(body_change_);
    return c;
}

void CCheckJkPg::OnSearch()
{
    // Starts from what the widgets hold now, so that the fill() at the end does not undo typing
    // that is not yet saved. Cancelling the search leaves the page untouched.
    CheckConditions c = read();
    if (sheet_.has_jockey()) {
        CJockeyNameSearchDlg dialog;
        if (dialog.DoModal() != 1)
            return;
        c.jockey_code = dialog.m_strCode;
        c.jockey_name = dialog.m_strName;
    } else {
        CStableNameSearchDlg dialog;
        if (dialog.DoModal() != 1)
            return;
        c.stable_code = dialog.m_strCode;
        c.stable_name = dialog.m_strName;
    }
    fill(c);
}

void CCheckJkPg::OnClear()
{
    // Reads the page first for the same reason as OnSearch(). Both persons are cleared, whichever
    // of them the page shows.
    CheckConditions c = read();
    c.jockey_code.clear();
    c.jockey_name.clear();
    c.stable_code.clear();
    c.stable_name.clear();
    fill(c);
}

// ---- CCheckJoken --------------------------------------------------------------------------

CCheckJoken::CCheckJoken(QWidget *parent) : QDialog(parent)
{
    setObjectName("check_joken");
    setWindowTitle(to_qstring(CheckSheet::caption()));
}

CCheckJoken::~CCheckJoken() = default;

QWidget *CCheckJoken::control(int id) const
{
    switch (id) {
    case 1045: return class_;
    case 1060: return name_;
    case 1061: return title_;
    case 1062: return text_;
    case 1: return ok_;
    case 2: return cancel_;
    default: return nullptr;
    }
}

bool CCheckJoken::OnInitDialog()
{
    // The pages are built once; a caller may build the dialog itself and then call DoModal(),
    // which comes through here again.
    if (tabs_)
        return true;
    // Fails before any widget is created, so tabs_ stays null and DoModal() returns 2 without
    // showing anything.
    if (!sheet_.open(m_pEntry, m_strName))
        return false;
    // Has to come before the pages, which take their starting values from sheet_.
    sheet_.load();

    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    auto *basic = new QWidget(tabs_);
    auto *grid = new QGridLayout(basic);
    grid->addWidget(new QLabel(to_qstring(sheet_.kind_word()), basic), 0, 0);
    name_ = new QLineEdit(to_qstring(sheet_.name()), basic);
    name_->setReadOnly(true);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(new QLabel(to_qstring(CheckSheet::label(1045)), basic), 1, 0);
    class_ = new QComboBox(basic);
    for (const std::string &c : CheckSheet::classes_list())
        class_->addItem(to_qstring(c));
    // The list index is the stored classification itself, 0 to 3, so the order of classes_list()
    // must match the record.
    class_->setCurrentIndex(sheet_.classification);
    grid->addWidget(class_, 1, 1);
    grid->setRowStretch(2, 1);
    tabs_->addTab(basic, to_qstring(CheckSheet::page_title(0)));

    good_ = new CCheckJkPg(sheet_, 0, tabs_);
    good_->fill(sheet_.good);
    tabs_->addTab(good_, to_qstring(CheckSheet::page_title(1)));
    bad_ = new CCheckJkPg(sheet_, 1, tabs_);
    bad_->fill(sheet_.bad);
    tabs_->addTab(bad_, to_qstring(CheckSheet::page_title(2)));

    auto *memo = new QWidget(tabs_);
    auto *m = new QVBoxLayout(memo);
    title_ = new QLineEdit(to_qstring(sheet_.memo_title), memo);
    // Counts characters, not the bytes of the record's field.
    title_->setMaxLength(128);
    text_ = new QPlainTextEdit(to_qstring(sheet_.memo_text), memo);
    m->addWidget(title_);
    m->addWidget(text_);
    tabs_->addTab(memo, to_qstring(CheckSheet::page_title(3)));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(to_qstring(CheckSheet::cancel()), this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return true;
}

int CCheckJoken::DoModal()
{
    // Without a usable entry the answer is the same 2 as for Cancel.
    if (!OnInitDialog())
        return 2;
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CCheckJoken::OnOK()
{
    // Every page is copied into sheet_ before save(), which builds its records from those members
    // alone.
    sheet_.classification = class_->currentIndex();
    sheet_.good = good_->read();
    sheet_.bad = bad_->read();
    sheet_.memo_title = from_qstring(title_->text());
    sheet_.memo_text = from_qstring(text_->toPlainText());
    // The text's field holds 1024 bytes; the title's 128 are cut when stored.
    for (const std::string &failure : sheet_.save())
        desk_message(this, failure);
    // Valid only after save(), which works out both flags and resets the one whose write failed.
    m_bJoken = sheet_.conditions_flag;
    m_bMemo = sheet_.memo_flag;
    accept();
}

} // namespace qv::desk
