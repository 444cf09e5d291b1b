// The theory list dialog on Qt: its controls, the host side of TheoryList,
// the window mark and the placement.
#include "qvtheory/list_dialog.h"

#include "qvtheory/edit_dialog.h"
#include "qvtheory/theory_texts.h"
#include "platform/placement.h"
#include "platform/qt_canvas.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"
#include "platform/qt_version_menu.h"
#include "qvbase/qvbase.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::theory {

namespace {

// Shows the theory list in a Qt window and carries out what TheoryList decides. Button clicks,
// selection changes and double clicks go to logic_, which works on the window through the ListHost
// methods: they fill the lists, enable buttons, ask questions and open the edit and file dialogs.
// The controls must exist before logic_.start() runs. While open, the window carries a mark that a
// second start looks for, and closing it stores its placement and removes the mark.
QString q(std::string_view cp932) { return qv::to_qstring(cp932); }

} // namespace

QString qt_file_filter(std::string_view filter)
{
    // Skipping empty parts drops the closing "||", so names and patterns are left in pairs; a last
    // name with no pattern is ignored by the loop.
    QStringList parts = q(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // In Qt "*.*" would match only names with a dot, so it becomes "*". Qt reads the patterns
        // from the parentheses: "All|*.*||" gives "All (*)", while a name that already has a "("
        // is kept as it is.
        QString pattern = parts[i + 1] == "*.*" ? QString("*") : parts[i + 1];
        out << (name.contains('(') ? name : name + " (" + pattern + ")");
    }
    return out.join(";;");
}

// logic_ is given this object as its host before any control is made, so the first fill waits for
// logic_.start() near the end of the constructor.
ListDialog::ListDialog(ZTheories &theories, std::string profile_file, QWidget *parent,
                       TheoryList::ConstructHook construct)
    : QDialog(parent), profile_(std::move(profile_file)), logic_(theories, *this, std::move(construct))
{
    setWindowTitle(q(TheoryTexts::list_title()));
    window_menu_ =
        qv::add_version_menu(*this, {std::string(TheoryTexts::about_menu()), std::string(TheoryTexts::about_title()),
                                     std::string(TheoryTexts::about_product()) + "\n" + TheoryTexts::about_version()});
    auto *outer = new QVBoxLayout(this);
    auto *group = new QGroupBox(q(TheoryTexts::list_group()), this);
    auto *grid = new QHBoxLayout(group);
    auto *left = new QVBoxLayout;
    auto *label = new QLabel(q(TheoryTexts::list_label()), group);
    theories_ = new QListWidget(group);
    theories_->setObjectName("theories");
    theories_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label->setBuddy(theories_);
    left->addWidget(label);
    left->addWidget(theories_);
    auto *content_label = new QLabel(q(TheoryTexts::content_label()), group);
    content_ = new QListWidget(group);
    content_->setObjectName("content");
    content_->setSelectionMode(QAbstractItemView::NoSelection);
    content_->setFocusPolicy(Qt::NoFocus);
    // The content lines line up their weights in a fixed-pitch font.
    qv::Font fixed;
    fixed.face = TheoryTexts::fixed_face();
    fixed.height = -12;
    QFont font = qv::to_qfont(&fixed, qv::screen_dpi_y());
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    content_->setFont(font);
    left->addWidget(content_label);
    left->addWidget(content_);
    grid->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    for (int id : {kIdNew, kIdEdit, kIdDelete, kIdCopy, kIdSave, kIdLoad, kIdConstruct, kIdRebuild}) {
        auto *b = new QPushButton(q(TheoryTexts::button(id)), group);
        b->setObjectName(QString("button%1").arg(id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
        // would then take Enter from Edit.
        b->setAutoDefault(false);
        buttons_[id] = b;
        right->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, id] { logic_.command(id); });
    }
    right->addStretch(1);
    grid->addLayout(right);
    outer->addWidget(group);
    auto *close = new QPushButton(q(TheoryTexts::button(kIdClose)), this);
    close->setObjectName("button2");
    close->setAutoDefault(false);
    buttons_[kIdClose] = close;
    // The button, Alt+F4 and the window's own close all end in reject(), which leads to done(),
    // where the placement is stored.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    // Edit is the default button: Enter runs it while it is enabled.
    buttons_[kIdEdit]->setDefault(true);

    // Alt+F4 closes the dialog as the window manager's close does, also
    // where there is none.
    auto *close_keys = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(close_keys, &QShortcut::activated, this, &QDialog::reject);

    connect(theories_, &QListWidget::itemSelectionChanged, this, [this] { logic_.selection_changed(); });
    connect(theories_, &QListWidget::itemDoubleClicked, this, [this] { logic_.double_click(); });
    // restore_placement takes over this size, so it has to be set before that call.
    resize(520, 420);

    logic_.start();
    // The same number 2 is what TheoryApp::init searches for to find a running instance.
    set_prop(static_cast<QWidget *>(this), 2);
    restore_placement();
}

ListDialog::~ListDialog()
{
    // Covers a dialog destroyed without having been closed; after done() the mark is already gone.
    if (!closed_)
        remove_prop(static_cast<QWidget *>(this), 2);
}

void ListDialog::restore_placement()
{
    // The stored place with the dialog's own size, kept on the screens present.
    qv::WindowPlacement placement;
    // With no stored placement the dialog keeps its default place and the size set in the
    // constructor.
    if (!LoadWindowPlacement(placement, profile_.c_str(), "WindowPos"))
        return;
    const QSize size = this->size();
    // Only the stored top-left corner counts: a stored left of 100 with a width of 520 gives a
    // right of 620, whatever right was stored.
    placement.normal.right = placement.normal.left + size.width();
    placement.normal.bottom = placement.normal.top + size.height();
    // A window last left maximized or minimized still opens as a normal one.
    placement.flags &= ~qv::kRestoreToMaximized;
    placement.show_cmd = qv::kShowNormal;
    qv::apply_window_placement(*this, placement);
}

void ListDialog::done(int result)
{
    // closed_ lets the placement be stored and the mark removed once, even if done() is called
    // again. Both happen before QDialog::done hides the window.
    if (!closed_) {
        closed_ = true;
        qv::store_window_placement(*this, profile_.c_str(), "WindowPos");
        remove_prop(static_cast<QWidget *>(this), 2);
    }
    QDialog::done(result);
}

QPushButton *ListDialog::button(int id) const
{
    // An id without a button gives null, which set_enabled quietly ignores.
    auto at = buttons_.find(id);
    return at == buttons_.end() ? nullptr : at->second;
}

void ListDialog::set_entries(const std::vector<std::string> &titles, int select)
{
    // Signals are blocked so that refilling the list does not call logic_.selection_changed()
    // halfway through; the caller has to refresh whatever depends on the selection.
    QSignalBlocker block(theories_);
    theories_->clear();
    for (const std::string &t : titles)
        theories_->addItem(q(t));
    // A negative select leaves the list with no current row.
    theories_->setCurrentRow(-1);
    if (select >= 0)
        this->select(select);
}

void ListDialog::select(int index)
{
    QSignalBlocker block(theories_);
    // An index outside the list changes nothing. ClearAndSelect drops an earlier multiple
    // selection, so just this row stays selected.
    if (index >= 0 && index < theories_->count())
        theories_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void ListDialog::set_content(const std::vector<std::string> &lines)
{
    content_->clear();
    for (const std::string &l : lines)
        content_->addItem(q(l));
}

void ListDialog::set_enabled(int id, bool enabled)
{
    if (QPushButton *b = button(id))
        b->setEnabled(enabled);
}

int ListDialog::current() const
{
    // The current row is the one with the focus and, in an extended selection, need not be among
    // the selected rows.
    const int row = theories_->currentRow();
    return row >= 0 && row < theories_->count() ? row : -1;
}

std::vector<int> ListDialog::selected() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : theories_->selectionModel()->selectedIndexes())
        rows.push_back(i.row());
    // The selection model promises no order for its indexes, so the rows are sorted to come out
    // ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListDialog::focus_list() { theories_->setFocus(); }

void ListDialog::wait_cursor(bool on)
{
    // Qt keeps override cursors on a stack, so each call with true needs a matching call with
    // false.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Message boxes live on the heap, guarded: one whose parent goes away
// during its modal loop is not deleted twice.
void ListDialog::message(std::string_view text, Icon icon)
{
    QPointer<QMessageBox> box =
        new QMessageBox(icon == Icon::information ? QMessageBox::Information : QMessageBox::Warning, windowTitle(),
                        q(text), QMessageBox::Ok, this);
    box->exec();
    delete box.data();
}

bool ListDialog::ask_yes_no(std::string_view text)
{
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Question, windowTitle(), q(text), QMessageBox::Yes | QMessageBox::No, this);
    // Closing the box in any way other than Yes counts as no.
    const bool yes = box->exec() == QMessageBox::Yes;
    delete box.data();
    return yes;
}

int ListDialog::edit_theory(ZTheories &theories, int code)
{
    EditDialog dialog(theories, code, this);
    dialog.exec();
    // The code is read from the editor rather than the argument, whether the dialog was accepted
    // or cancelled, and before the dialog is destroyed.
    return dialog.editor().code();
}

ListHost::SaveAnswer ListDialog::save_path(std::string_view suggested, std::string &path)
{
    // A name no file may carry is the file dialog's failure: the caller
    // offers the dialog again with no name.
    if (!suggested.empty() && !valid_file_name(suggested))
        return SaveAnswer::invalid_name;
    QFileDialog dialog(this, QString(), QString(), qt_file_filter(TheoryTexts::file_filter()));
    dialog.setObjectName("save_dialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "abc" becomes "abc.utv".
    dialog.setDefaultSuffix("utv");
    if (!suggested.empty())
        dialog.selectFile(q(suggested));
    // The check for an empty selection guards front() below; path is written only when the answer
    // is chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return SaveAnswer::cancelled;
    path = qv::from_qstring(dialog.selectedFiles().front());
    return SaveAnswer::chosen;
}

bool ListDialog::open_path(std::string &path)
{
    QFileDialog dialog(this, QString(), QString(), qt_file_filter(TheoryTexts::file_filter()));
    dialog.setObjectName("open_dialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("utv");
    // On cancel, path keeps the value the caller gave it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = qv::from_qstring(dialog.selectedFiles().front());
    return true;
}

} // namespace qv::theory
