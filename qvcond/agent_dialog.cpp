// The agent dialog: thin Qt over AgentModel.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from CondTexts and crosses into Qt through qv::to_qstring.
#include "qvcond/agent_dialog.h"

#include "qvcond/cond_dialogs.h"
#include "qvcond/cond_texts.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using qv::to_qstring;
using namespace qv::cond;

namespace {

// Fixed width of the runner list in pixels. The column widths are worked out from it, so they
// follow when it changes.
constexpr int kListWidth = 420;

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression. The object name is what findChild looks for.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// Builds and connects the controls but shows nothing of the model; start() does that and has to be
// called afterwards. Widgets created without a parent get this dialog as parent through the
// layouts, so Qt deletes them with it.
CAgentDlg::CAgentDlg(std::unique_ptr<AgentModel> model, bool modal, QWidget *parent)
    : QDialog(parent), model_(std::move(model)), modal_(modal)
{
    setWindowTitle(to_qstring(CondTexts::agent_caption()));
    auto *top = new QHBoxLayout(this);

    // The condition sets and the conditions.
    auto *left = new QVBoxLayout;
    sets_ = named(new QListWidget, "sets");
    left->addWidget(sets_);
    auto *target = new QHBoxLayout;
    kind_ = text_combo_box(CondTexts::target_kinds(), "target_kind");
    target->addWidget(kind_);
    target->addWidget(new QLabel(to_qstring(CondTexts::target_before())));
    attributes_ = text_button(CondTexts::attributes(), "attributes");
    target->addWidget(attributes_);
    target->addWidget(new QLabel(to_qstring(CondTexts::target_after())));
    target->addStretch();
    left->addLayout(target);
    left->addWidget(new QLabel(to_qstring(CondTexts::target_note())));

    auto *grid = new QGridLayout;
    results_ = text_check_box(CondTexts::results_check(), "results_check");
    results_button_ = text_button(CondTexts::results_button(), "results_button");
    grid->addWidget(results_, 0, 0);
    grid->addWidget(results_button_, 0, 1);
    interval_ = text_check_box(CondTexts::interval_check(), "interval_check");
    interval_count_ = named(new QLineEdit, "interval_count");
    // At most two characters, so 99 is the largest count that can be typed.
    interval_count_->setMaxLength(2);
    interval_unit_ = text_combo_box(CondTexts::interval_units(), "interval_unit");
    auto *interval = new QHBoxLayout;
    interval->addWidget(interval_count_);
    interval->addWidget(interval_unit_);
    interval->addWidget(new QLabel(to_qstring(CondTexts::interval_after())));
    grid->addWidget(interval_, 1, 0);
    grid->addLayout(interval, 1, 1);
    comment_ = text_check_box(CondTexts::comment_check(), "comment_check");
    comment_text_ = named(new QLineEdit, "comment_text");
    comment_text_->setMaxLength(70);
    grid->addWidget(comment_, 2, 0);
    grid->addWidget(comment_text_, 2, 1);
    left->addLayout(grid);
    auto *files = new QHBoxLayout;
    delete_ = text_button(CondTexts::delete_set(), "delete");
    save_ = text_button(CondTexts::save_set(), "save");
    files->addWidget(delete_);
    files->addWidget(save_);
    files->addStretch();
    left->addLayout(files);
    top->addLayout(left);

    // The runners, the progress and the commands.
    auto *right = new QVBoxLayout;
    runners_ = named(new QTreeWidget, "runners");
    runners_->setRootIsDecorated(false);
    // The user cannot select rows. The highlight belongs to the model, and show_runners() sets it
    // from code.
    runners_->setSelectionMode(QAbstractItemView::NoSelection);
    runners_->setFocusPolicy(Qt::NoFocus);
    runners_->setFixedWidth(kListWidth);
    QStringList headers;
    for (std::string_view h : CondTexts::runner_columns())
        headers << to_qstring(h);
    runners_->setHeaderLabels(headers);
    // The first column is an empty one of width 0.
    runners_->header()->setMinimumSectionSize(0);
    int scroll = runners_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The columns share the width inside the frame. With a frame of 1 pixel on each side, 418 of
    // the 420 pixels are passed on.
    std::array<int, 6> widths = runner_column_widths(kListWidth - 2 * runners_->frameWidth(), scroll);
    for (int i = 0; i < 6; ++i)
        runners_->setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    right->addWidget(runners_);
    progress_ = named(new QProgressBar, "progress");
    progress_->setTextVisible(false);
    right->addWidget(progress_);
    auto *commands = new QHBoxLayout;
    search_ = text_button(CondTexts::search(), "search");
    // Enter in an edit line starts the search.
    search_->setDefault(true);
    undo_ = text_button(CondTexts::undo(), "undo");
    close_ = text_button(CondTexts::close(), "close");
    commands->addStretch();
    commands->addWidget(search_);
    commands->addWidget(undo_);
    commands->addWidget(close_);
    right->addLayout(commands);
    top->addLayout(right);

    connect(sets_, &QListWidget::currentRowChanged, this, [this](int row) { on_set_selected(row); });
    // The target kind goes into the model at once because take_edits() does not cover it. The
    // showing_ test keeps show_state() from writing back what it is displaying.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (!showing_)
            model_->conditions.target_kind = k;
    });
    for (QCheckBox *b : {results_, interval_, comment_})
        connect(b, &QCheckBox::toggled, this, [this] { enable(); });
    connect(attributes_, &QPushButton::clicked, this, [this] { on_attributes(); });
    connect(results_button_, &QPushButton::clicked, this, [this] { on_results(); });
    connect(delete_, &QPushButton::clicked, this, [this] { on_delete(); });
    connect(save_, &QPushButton::clicked, this, [this] { on_save(); });
    connect(search_, &QPushButton::clicked, this, [this] { on_search(); });
    // Undo redraws the runners only, so edits in the other controls stay as typed.
    connect(undo_, &QPushButton::clicked, this, [this] {
        model_->undo();
        show_runners();
    });
    connect(close_, &QPushButton::clicked, this, [this] { on_close(); });
}

void CAgentDlg::start()
{
    // The state is shown even when reading failed, and before the message, because the message box
    // blocks until it is answered.
    bool read = model_->open();
    show_state();
    if (!read)
        tell(CondTexts::load_failed());
}

// ---- Showing the model and taking the controls back ---------------------------------------------

void CAgentDlg::show_state()
{
    // Until this is cleared, enable() does nothing. Without it, ticking the results box below
    // would call take_edits() while the interval box still held its old state, and that would
    // overwrite the model's interval setting before it was ever shown.
    showing_ = true;
    const AgentModel &m = *model_;
    {
        // Clearing and refilling the list changes its current row. Unblocked, that would call
        // on_set_selected(), which does not look at showing_, and so select a set and come back
        // here.
        QSignalBlocker block(sets_);
        sets_->clear();
        sets_->addItem(to_qstring(CondTexts::new_set()));
        for (const std::string &n : m.set_names())
            sets_->addItem(to_qstring(n));
        // Row 0 is the new set, and row n is set_names()[n - 1]. selected() counts the same way.
        sets_->setCurrentRow(m.selected());
    }
    kind_->setCurrentIndex(m.conditions.target_kind);
    delete_->setEnabled(m.delete_enabled());
    results_->setChecked(m.settings.results);
    interval_->setChecked(m.settings.interval);
    interval_count_->setText(to_qstring(m.settings.interval_count));
    interval_unit_->setCurrentIndex(m.settings.interval_unit);
    comment_->setChecked(m.settings.comment);
    comment_text_->setText(to_qstring(m.settings.comment_text));
    // Must come before enable(), which returns at once while the flag is set and would leave the
    // dependent controls in their old state.
    showing_ = false;
    enable();
    show_runners();
}

void CAgentDlg::show_runners()
{
    runners_->clear();
    for (const AgentModel::Row &r : model_->rows()) {
        // The leading empty string fills the first column, so the frame and the number are columns
        // 1 and 2, the two aligned right below.
        auto *item = new QTreeWidgetItem(QStringList{QString(), to_qstring(r.frame), to_qstring(r.number),
                                                     to_qstring(r.horse), to_qstring(r.jockey), to_qstring(r.stable)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        runners_->addTopLevelItem(item);
        // The selection is kept by the view, so the item has to be in the tree first; set earlier,
        // it would have no effect.
        item->setSelected(r.selected);
    }
}

void CAgentDlg::take_edits()
{
    // Typing a text or choosing a unit does not trigger this, only the check boxes do. Commands
    // that need the current settings therefore call it first.
    SearchSettings &s = model_->settings;
    s.results = results_->isChecked();
    s.interval = interval_->isChecked();
    s.interval_count = qv::from_qstring(interval_count_->text());
    s.interval_unit = interval_unit_->currentIndex();
    s.comment = comment_->isChecked();
    s.comment_text = qv::from_qstring(comment_text_->text());
}

// The toggles follow their check boxes.
void CAgentDlg::enable()
{
    if (showing_)
        return;
    take_edits();
    results_button_->setEnabled(results_->isChecked());
    interval_count_->setEnabled(interval_->isChecked());
    interval_unit_->setEnabled(interval_->isChecked());
    comment_text_->setEnabled(comment_->isChecked());
}

// ---- Commands -------------------------------------------------------------------------------

void CAgentDlg::on_set_selected(int row)
{
    // The list reports -1 when it has no current row.
    if (row < 0)
        return;
    bool read = model_->select(row);
    show_state();
    if (!read)
        tell(CondTexts::load_failed());
}

void CAgentDlg::on_attributes()
{
    take_edits();
    Conditions &c = model_->conditions;
    // The attribute set is picked by the current target kind. The dialog's exit code is not used,
    // as nothing is left to do here once it closes.
    CAttrDlg d(c.target_kind, c.attribute(c.target_kind), this);
    run_dialog(d);
}

void CAgentDlg::on_results()
{
    take_edits();
    CResultCondDlg d(model_->conditions.target_kind, model_->search_state().card(), model_->conditions.result.bytes,
                     library_result_sources(), this);
    run_dialog(d);
}

void CAgentDlg::on_save()
{
    take_edits();
    std::string name;
    // Repeats until a name is acceptable or the user cancels. name outlives each round, so the
    // next prompt starts from what was typed last.
    for (;;) {
        std::optional<std::string> typed = ask_name(name);
        if (!typed)
            return;
        name = *typed;
        AgentModel::NameVerdict v = model_->check_name(name);
        if (v == AgentModel::NameVerdict::empty) {
            tell(CondTexts::name_empty());
        } else if (v == AgentModel::NameVerdict::forbidden) {
            tell(CondTexts::name_rule());
        } else if (v == AgentModel::NameVerdict::too_long) {
            tell(CondTexts::name_too_long());
        } else if (v == AgentModel::NameVerdict::exists && !ask(CondTexts::name_exists())) {
            tell(CondTexts::name_other());
        } else {
            // Reached with a name that has nothing against it, or with an existing one the user
            // agreed to replace: the Yes makes the condition above false and the chain falls
            // through to here.
            break;
        }
    }
    bool saved = model_->save(name);
    show_state();
    if (!saved)
        tell(CondTexts::save_failed());
}

void CAgentDlg::on_delete()
{
    int selected = model_->selected();
    // Row 0 is the new set and cannot be deleted. The test also protects the index below, where 0
    // - 1 would become a huge unsigned value. Row 3 reads name 2.
    if (selected <= 0)
        return;
    if (!ask(CondTexts::delete_question(model_->set_names()[static_cast<std::size_t>(selected - 1)])))
        return;
    model_->remove_selected();
    show_state();
}

void CAgentDlg::on_search()
{
    take_edits();
    // Qt stacks override cursors, so each one set needs its restore. A return added between the
    // two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range is set before the search so that the values it reports have a scale. With no
    // runners both ends are 0, which Qt draws as a busy bar.
    progress_->setRange(0, model_->search_state().runner_count());
    model_->search([this](int i) { progress_->setValue(i); });
    QApplication::restoreOverrideCursor();
    show_state();
}

void CAgentDlg::on_close() { reject(); }

// The Close button, Escape and the title bar all end here. A modeless dialog deletes itself, while
// a modal one is left to its caller. deleteLater() is needed because this can run inside a signal
// of the dialog's own button, which a direct delete would destroy under it.
void CAgentDlg::reject()
{
    QDialog::reject();
    if (!modal_)
        deleteLater();
}

// ---- Messages and sub-dialogs ---------------------------------------------------------------

void CAgentDlg::tell(std::string_view text) { QMessageBox::warning(this, windowTitle(), to_qstring(text)); }

bool CAgentDlg::ask(std::string_view text)
{
    // The box is built by hand so that its buttons can carry texts from CondTexts. Escape counts
    // as No.
    QMessageBox box(QMessageBox::Question, to_qstring(CondTexts::confirm()), to_qstring(text),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(to_qstring(CondTexts::yes()));
    box.button(QMessageBox::No)->setText(to_qstring(CondTexts::no()));
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> CAgentDlg::ask_name(const std::string &previous)
{
    CCondNameDlg d(previous, this);
    // Cancel gives nullopt, which differs from an accepted empty name: on_save() stops on the
    // first and asks again after the second.
    if (run_dialog(d) != QDialog::Accepted)
        return std::nullopt;
    return d.name();
}

// The attribute, result and name dialogs all run through here. It blocks until the dialog closes,
// which lets the callers keep them on the stack.
int CAgentDlg::run_dialog(QDialog &dialog) { return dialog.exec(); }
