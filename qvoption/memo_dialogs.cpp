// The memo windows in Qt over their logic (memo.h): the memo input and the memo
// search.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. The
// memo windows over MemoInput and MemoSearch; texts from MemoTexts.
#include "qvoption/memo_dialogs.h"

#include "qvoption/dialog_widgets.h"
#include "qvoption/memo_texts.h"
#include "qvoption/qvoption.h"

#include "qvutil/boundary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::option {

// ---- Memo input -------------------------------------------------------------------

MemoInputDialog::MemoInputDialog(MemoInput &model, QWidget *parent) : QDialog(parent), model_(model)
{
    setWindowTitle(q(MemoTexts::input_caption()));
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(q(model_.title()));
    title->setObjectName(QStringLiteral("c2003"));
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("c1050"));
    text_->setPlainText(q(model_.text()));
    // Taken back from the widget instead of from the model, so that later comparisons are between
    // texts that went through the same conversion.
    accepted_ = text_->toPlainText();
    ok_ = button(1, MemoTexts::ok());
    ok_->setEnabled(false);
    QPushButton *cancel = button(2, MemoTexts::cancel());
    // accept() is virtual, so this reaches the override below, which saves. Cancel goes to
    // reject() and leaves the store untouched, whatever set_text has put into the model.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The limit counts the bytes the text becomes; an edit past it is undone.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        QString now = text_->toPlainText();
        // This ends the recursion: setPlainText below fires textChanged again, and that inner call
        // finds the text equal to accepted_ and returns.
        if (now == accepted_)
            return;
        std::string bytes = from_qstring(now);
        // Two reasons to refuse an edit: the text is too long once its line breaks are widened, or
        // it does not survive the way to bytes and back, which means it holds characters the byte
        // encoding cannot represent.
        if (!MemoInput::fits(bytes) || to_qstring(bytes) != now) {
            // The position is read before setPlainText, which moves the cursor to the start. It is
            // then limited to the restored text: with 10 accepted characters and 5 pasted at the
            // end, it is 15 and becomes 10.
            int at = text_->textCursor().position();
            text_->setPlainText(accepted_);
            QTextCursor c = text_->textCursor();
            c.setPosition(std::min(at, static_cast<int>(accepted_.size())));
            text_->setTextCursor(c);
            return;
        }
        accepted_ = now;
        // The model follows each accepted edit, so accept() has only to save. OK stays enabled
        // from the first such edit on, even if the user types the old text again, because the
        // model never takes its changed flag back.
        model_.set_text(bytes);
        ok_->setEnabled(model_.ok_enabled());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    v->addWidget(title);
    v->addWidget(new QLabel(q(MemoTexts::input_prompt())));
    v->addWidget(text_);
    v->addLayout(buttons);
}

void MemoInputDialog::accept()
{
    // A store the library refuses (a second instance, a registration) is
    // not reported: the dialog closes with OK all the same.
    model_.save();
    QDialog::accept();
}

// ---- Memo search ------------------------------------------------------------------

MemoSearchDialog::MemoSearchDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(q(MemoTexts::search_caption()));
    auto *v = new QVBoxLayout(this);
    text_ = new QLineEdit;
    text_->setObjectName(QStringLiteral("c1050"));
    QPushButton *find = button(2002, MemoTexts::search());
    // Enter in the dialog presses this button, which is why its handler below looks at the focus
    // to choose between searching and showing.
    find->setDefault(true);
    QPushButton *all = button(2001, MemoTexts::search_all());
    edit_ = button(1292, MemoTexts::edit());
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("c2000"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({q(MemoTexts::kind_column()), q(MemoTexts::title_column())});
    list_->header()->resizeSection(0, 44);
    list_->header()->resizeSection(1, 360);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    show_ = button(1, MemoTexts::show());
    QPushButton *close = button(2, MemoTexts::close());

    connect(text_, &QLineEdit::textChanged, this, [this] {
        // Only the show button goes off here; the rows of the last search stay in the list and in
        // the model.
        model_.text_changed();
        refresh();
    });
    connect(find, &QPushButton::clicked, this, [this] {
        // With the list in focus the default button shows the chosen row.
        if (list_->hasFocus() && model_.show_enabled())
            show_row();
        else
            search(false);
    });
    connect(all, &QPushButton::clicked, this, [this] {
        // Clearing a non-empty field fires textChanged, which turns the show button off; the
        // search must come afterwards so that its result decides the final state.
        text_->clear();
        search(true);
    });
    connect(edit_, &QPushButton::clicked, this, [this] { edit_row(); });
    connect(show_, &QPushButton::clicked, this, [this] { show_row(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { show_row(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(text_);
    row1->addWidget(find);
    row1->addWidget(all);
    row1->addWidget(edit_);
    auto *row2 = new QHBoxLayout;
    row2->addStretch();
    row2->addWidget(show_);
    row2->addWidget(close);
    v->addWidget(new QLabel(q(MemoTexts::search_prompt())));
    v->addLayout(row1);
    v->addWidget(new QLabel(q(MemoTexts::list_prompt())));
    v->addWidget(list_);
    v->addLayout(row2);
    // The model starts with both flags false, so this first refresh disables show and edit until a
    // search finds something.
    refresh();
}

void MemoSearchDialog::refresh()
{
    show_->setEnabled(model_.show_enabled());
    edit_->setEnabled(model_.edit_enabled());
}

void MemoSearchDialog::search(bool all)
{
    list_->clear();
    model_.search(from_qstring(text_->text()), all);
    // Rows go into the list in the model's order and are not sorted, so a list index is also a
    // model row. current_row() and its callers depend on that; sorting the widget would open or
    // edit the wrong memo.
    for (int i = 0; i < model_.rows(); ++i)
        list_->addTopLevelItem(new QTreeWidgetItem({q(model_.kind_name(i)), q(model_.title(i))}));
    if (model_.rows() > 0) {
        // With the first hit selected and the list in focus, pressing Enter next shows that memo
        // instead of repeating the search.
        list_->setCurrentItem(list_->topLevelItem(0));
        list_->setFocus();
    }
    refresh();
}

int MemoSearchDialog::current_row() const
{
    QList<QTreeWidgetItem *> chosen = list_->selectedItems();
    // Returns -1 unless exactly one row is selected; both callers treat a negative row as no
    // choice.
    return chosen.size() == 1 ? list_->indexOfTopLevelItem(chosen.first()) : -1;
}

void MemoSearchDialog::show_row()
{
    int row = current_row();
    // The parent window does the actual opening, through the OpenByKind interface. The cast gives
    // null for a missing parent or one without that interface, and then nothing happens.
    auto *target = dynamic_cast<OpenByKind *>(parentWidget());
    if (row < 0 || row >= model_.rows() || !target)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    target->open_by_kind(model_.kind(row), model_.code(row));
    QApplication::restoreOverrideCursor();
}

void MemoSearchDialog::edit_row()
{
    int row = current_row();
    // The range check protects the model's accessors, which do not check the row themselves.
    // Unlike show_row(), this path tells the user to pick one item.
    if (row < 0 || row >= model_.rows()) {
        QMessageBox::information(this, windowTitle(), q(MemoTexts::edit_one_only()));
        return;
    }
    // The dialog keeps a reference to input, so input must outlive it. The temporary dialog in the
    // next statement is gone before input is.
    MemoInput input(model_.kind(row), model_.code(row), model_.title(row));
    MemoInputDialog(input, this).exec();
}

} // namespace qv::option

// ---- ZsMemo's windows -----------------------------------------------------------------

int ZsMemo::Search(QWidget *parent)
{
    // The lambda keeps exceptions from leaving this entry point; 2, the same value as for a
    // cancelled dialog, is handed over as the fallback.
    return qv::no_throw([&] { return qv::option::MemoSearchDialog(parent).exec() == QDialog::Accepted ? 1 : 2; }, 2);
}

int ZsMemo::ViewInput(QWidget *parent)
{
    // A memo needs key, title and kind; with one of them missing no window opens and the caller
    // gets the same 2 as for cancel.
    if (m_Key.empty() || m_Title.empty() || m_Kind == 0)
        return 2;
    return qv::no_throw(
        [&] {
            qv::option::MemoInput input(static_cast<char>(m_Kind), m_Key, m_Title);
            // 1 means the dialog was closed with OK, not that the store took the memo, since
            // accept() ignores the result of save().
            return qv::option::MemoInputDialog(input, parent).exec() == QDialog::Accepted ? 1 : 2;
        },
        2);
}
