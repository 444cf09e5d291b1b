// The theory edit dialog on Qt: its rows, title, description, graph and
// legend, and OK's messages.
#include "qvtheory/edit_dialog.h"

#include "qvtheory/theory_texts.h"
#include "platform/cp932_validator.h"
#include "platform/qt_canvas.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace qv::theory {

namespace {

// Shows the state of a TheoryEditor in Qt widgets and feeds the user's input back into it. Each
// row handler passes a change to editor_; all but the parameter handlers then call show_row, which
// copies the editor's resulting state into the widgets, and update_ratio, which repaints the
// graph. The editor's state decides what is shown, so a change it adjusts or refuses is corrected
// on screen. Widget updates made by the program must not come back as user input, which is why
// signals are blocked or user-only signals are connected. OK runs the editor's ok and closes the
// dialog just when the editor agrees.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

void fill_combo(QComboBox *combo, const std::vector<Choice> &list, int entry)
{
    // Clearing and refilling moves the current index several times. Signals stay blocked until the
    // function returns, so no listener sees a half-filled list.
    QSignalBlocker block(combo);
    combo->clear();
    for (const Choice &c : list)
        combo->addItem(q(c.text), c.value);
    // An empty list has no entry to select, and -1 is Qt's index for no selection.
    combo->setCurrentIndex(list.empty() ? -1 : entry);
}

// The combo's entries as they are, so that an unchanged list is not filled again.
bool same_list(const QComboBox *combo, const std::vector<Choice> &list)
{
    // Equal counts are settled first, which keeps the index into list within range in the loop
    // below.
    if (combo->count() != static_cast<int>(list.size()))
        return false;
    // Lists are compared by their values in order; the texts take no part in it.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() != list[static_cast<std::size_t>(i)].value)
            return false;
    return true;
}

} // namespace

GraphWidget::GraphWidget(QWidget *parent) : QFrame(parent)
{
    setObjectName("RironGraph");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

// Keeps a copy of the values, since painting happens later: update() only schedules a repaint, and
// several calls before the next one are merged.
void GraphWidget::set_values(const CategoryValues &values)
{
    values_ = values;
    update();
}

void GraphWidget::paintEvent(QPaintEvent *event)
{
    // The base class draws the frame, so it goes first and the graph is then painted inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    qv::QtCanvas canvas(painter);
    const QRect r = contentsRect();
    // QRect's right() and bottom() name the last pixel inside, one less than left plus width.
    // Adding 1 gives edges just past the area: a width of 271 starting at 1 has right() 271 and
    // passes 272.
    paint_graph(canvas, {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, values_);
}

LegendWidget::LegendWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName("legend");
    font_.face = TheoryTexts::dialog_face();
    font_.height = -12;
}

QSize LegendWidget::sizeHint() const { return {360, 32}; }

void LegendWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qv::QtCanvas canvas(painter);
    paint_legend(canvas, &font_);
}

// Builds the widgets, connects them and fills them from the editor last. The editor is constructed
// before the body runs, so its title can be read at once. The rows are shown after the description
// and graph exist, because show_row and the ratio write to them.
EditDialog::EditDialog(ZTheories &theories, int code, QWidget *parent) : QDialog(parent), editor_(theories, code)
{
    setWindowTitle(q(TheoryTexts::edit_title()));
    auto *outer = new QVBoxLayout(this);
    auto *title_row = new QHBoxLayout;
    title_ = new QLineEdit(this);
    title_->setObjectName("title");
    // The limit is counted in CP932 bytes, where a kanji takes two, so a maximum length in
    // characters would not hold it.
    title_->setValidator(new qv::Cp932LengthValidator(kTitleBytes, title_));
    title_->setText(q(editor_.title()));
    title_row->addWidget(title_);
    outer->addLayout(title_row);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(q(TheoryTexts::param1_heading()), this), 0, 5);
    grid->addWidget(new QLabel(q(TheoryTexts::param2_heading()), this), 0, 6);
    for (int r = 0; r < kRows; ++r) {
        Row &row = rows_[static_cast<std::size_t>(r)];
        const RowIds &ids = row_ids(r);
        row.check = new QCheckBox(this);
        row.check->setObjectName(QString("check%1").arg(ids.check));
        row.category = new QComboBox(this);
        row.category->setObjectName(QString("category%1").arg(ids.category));
        // Entries are added in category order, so an entry's index is also its category number.
        // The handler and show_row both rely on this when they pass the index on unchanged.
        for (int c = 0; c < kCategories; ++c)
            row.category->addItem(q(TheoryTexts::category(c)), c);
        row.item = new QComboBox(this);
        row.item->setObjectName(QString("item%1").arg(ids.item));
        row.item->setMinimumContentsLength(14);
        row.slider = new QSlider(Qt::Horizontal, this);
        row.slider->setObjectName(QString("slider%1").arg(ids.slider));
        // Must stay ahead of the connection below. A new slider stands at 0, so this range moves
        // it to 1 and emits valueChanged, which would write 1 into the editor's row.
        row.slider->setRange(1, 100);
        row.slider->setTickPosition(QSlider::NoTicks);
        row.weight = new QLineEdit(this);
        row.weight->setObjectName(QString("weight%1").arg(ids.weight));
        row.weight->setMaxLength(kWeightChars);
        // Zero digits are allowed too, so the user can empty the field before typing a new weight.
        row.weight->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), row.weight));
        row.weight->setFixedWidth(40);
        for (int k = 0; k < 2; ++k) {
            row.param[static_cast<std::size_t>(k)] = new QComboBox(this);
            row.param[static_cast<std::size_t>(k)]->setObjectName(
                QString("param%1").arg(k == 0 ? ids.param1 : ids.param2));
        }
        grid->addWidget(row.check, r + 1, 0);
        grid->addWidget(row.category, r + 1, 1);
        grid->addWidget(row.item, r + 1, 2);
        grid->addWidget(row.slider, r + 1, 3);
        grid->addWidget(row.weight, r + 1, 4);
        grid->addWidget(row.param[0], r + 1, 5);
        grid->addWidget(row.param[1], r + 1, 6);

        // The signals clicked, activated and textEdited come from the user's actions and not from
        // setChecked, setCurrentIndex or setText. show_row can therefore write to these widgets
        // without setting off their handlers.
        connect(row.check, &QCheckBox::clicked, this, [this, r](bool on) {
            editor_.set_checked(r, on);
            show_row(r);
            update_ratio();
        });
        connect(row.category, &QComboBox::activated, this, [this, r](int index) {
            editor_.set_category(r, index);
            show_row(r);
            update_ratio();
        });
        connect(row.item, &QComboBox::activated, this, [this, r](int index) {
            editor_.set_item(r, index);
            show_row(r);
            update_ratio();
        });
        // A parameter choice is only handed to the editor; the row and the ratio are not refreshed
        // after it.
        for (int k = 0; k < 2; ++k)
            connect(row.param[static_cast<std::size_t>(k)], &QComboBox::activated, this,
                    [this, r, k](int index) { editor_.set_param(r, k, index); });
        connect(row.weight, &QLineEdit::textEdited, this, [this, r](const QString &text) {
            editor_.set_weight_text(r, qv::from_qstring(text));
            show_row(r);
            update_ratio();
        });
        // Dragging, keys and the program's own setValue all emit valueChanged. This handler
        // therefore depends on show_row blocking the slider's signals; otherwise each refresh
        // would send the slider's value back to the editor as if the user had moved it.
        connect(row.slider, &QSlider::valueChanged, this, [this, r](int value) {
            editor_.set_slider(r, value);
            show_row(r);
            update_ratio();
        });
    }
    outer->addLayout(grid);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName("description");
    description_->setReadOnly(true);
    description_->setFixedHeight(60);
    outer->addWidget(description_);

    auto *ratio = new QGroupBox(q(TheoryTexts::ratio_group()), this);
    auto *ratio_layout = new QVBoxLayout(ratio);
    graph_ = new GraphWidget(ratio);
    // 271 pixels of bar inside the edge.
    graph_->setFixedSize(271 + 2 * graph_->frameWidth(), 20 + 2 * graph_->frameWidth());
    legend_ = new LegendWidget(ratio);
    legend_->setMinimumSize(legend_->sizeHint());
    ratio_layout->addWidget(graph_);
    ratio_layout->addWidget(legend_);
    outer->addWidget(ratio);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(q(TheoryTexts::ok()), QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    QPushButton *cancel = buttons->addButton(q(TheoryTexts::cancel()), QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancel");
    // OK goes to this class's accept, which can keep the dialog open. Cancel goes straight to
    // QDialog::reject, without calling the editor's ok.
    connect(buttons, &QDialogButtonBox::accepted, this, &EditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    connect(title_, &QLineEdit::textEdited, this,
            [this](const QString &text) { editor_.set_title(qv::from_qstring(text)); });

    for (int r = 0; r < kRows; ++r)
        show_row(r);
    description_->setPlainText(q(editor_.description()));
    update_ratio();
}

// Copies the editor's state for one row into its widgets. It is called after each change that can
// affect the rest of the row, so it must be harmless to repeat and must not disturb what the user
// is typing.
void EditDialog::show_row(int r)
{
    const EditorRow &state = editor_.row(r);
    Row &row = rows_[static_cast<std::size_t>(r)];
    {
        QSignalBlocker b1(row.check), b2(row.category), b3(row.slider);
        row.check->setChecked(state.checked);
        row.category->setCurrentIndex(state.category);
        row.slider->setValue(state.slider);
    }
    // A changed list is refilled with its selection; an unchanged one just has its selection
    // moved.
    if (!same_list(row.item, state.items))
        fill_combo(row.item, state.items, state.item);
    else
        row.item->setCurrentIndex(state.item);
    for (std::size_t k = 0; k < 2; ++k) {
        // When both lists are empty nothing is done, as the combo has no entry to select.
        if (!same_list(row.param[k], state.params[k]))
            fill_combo(row.param[k], state.params[k], state.param[k]);
        else if (!state.params[k].empty())
            row.param[k]->setCurrentIndex(state.param[k]);
        row.param[k]->setEnabled(state.param_enabled(static_cast<int>(k)));
    }
    // Setting the text moves the cursor to the end of the field. Skipping equal text lets the user
    // edit a digit in the middle without losing the place.
    if (qv::from_qstring(row.weight->text()) != state.weight)
        row.weight->setText(q(state.weight));
    // The check box is left out so that a row switched off can be switched on again; the
    // parameters were enabled one by one above. The casts give the list a single element type,
    // which the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(row.category), static_cast<QWidget *>(row.item),
                       static_cast<QWidget *>(row.slider), static_cast<QWidget *>(row.weight)})
        w->setEnabled(state.controls_enabled());
    // The description belongs to the theory as a whole, so a change in any one row can alter it.
    description_ ? description_->setPlainText(q(editor_.description())) : void();
}

void EditDialog::update_ratio() { graph_ ? graph_->set_values(editor_.totals()) : void(); }

// Asks the editor to check and store the theory, and shows a message for each refusal. Those cases
// return without closing, so the user's input is kept and can be corrected.
void EditDialog::accept()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TheoryEditor::OkResult result = editor_.ok();
    // Restored before any message box appears, so the box does not show the wait cursor. Override
    // cursors are stacked, and each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    switch (result) {
    case TheoryEditor::OkResult::no_rows: QMessageBox::warning(this, windowTitle(), q(TheoryTexts::no_rows())); return;
    case TheoryEditor::OkResult::no_title:
        QMessageBox::warning(this, windowTitle(), q(TheoryTexts::no_title()));
        // The warning is modal, so this runs once it has been dismissed and puts the cursor where
        // the title is missing.
        title_->setFocus();
        return;
    case TheoryEditor::OkResult::store_failed:
        QMessageBox::warning(this, windowTitle(), q(TheoryTexts::store_failed()));
        return;
    case TheoryEditor::OkResult::stored:
        // Storing does not by itself close the dialog; the editor decides. The base class is named
        // in the call because a plain accept() would enter this function again.
        if (editor_.closes_after(result))
            QDialog::accept();
        return;
    }
}

} // namespace qv::theory
