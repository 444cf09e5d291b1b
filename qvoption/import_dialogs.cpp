// The import windows in Qt over their logic (import.h, pat_history.h): the
// import dialog, the selection of an earlier installation's data and the
// terminal history.
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. The
// import windows over ImportStart, ImportSelection and PatHistory; texts
// from ImportTexts.
#include "qvoption/import_dialogs.h"

#include "qvoption/dialog_widgets.h"
#include "qvoption/import_texts.h"
#include "qvoption/qvoption.h"

#include "qvutil/boundary.h"
#include "platform/qt_canvas.h"
#include "qvfolder/qvfolder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

namespace qv::option {

namespace {

// Shows the import logic in modal Qt windows. CExDataReg opens the import dialog or goes straight
// to the terminal history, and the import dialog opens a selection or the history on top of
// itself. Each dialog holds a reference to a model that lives in the calling function, which is
// enough because exec() returns before the model goes. User actions are passed to the model, and
// refresh() then sets the enabling from it. List rows and model rows share their numbers, so the
// lists must stay unsorted.
void tell(QWidget *parent, const QString &caption, const std::string &message)
{
    QMessageBox::information(parent, caption, q(message));
}

// A list of lines, several of which may be chosen.
QListWidget *multi_list(const std::vector<std::string> &lines)
{
    // Created without a parent; the layout it is added to gives it one, and so its owner.
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("c2000"));
    // In this mode a plain click toggles one row and leaves the others alone.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string &l : lines)
        list->addItem(q(l));
    return list;
}

} // namespace

// ---- The import dialog ------------------------------------------------------------

ImportDialog::ImportDialog(ImportStart &model, QWidget *parent) : QDialog(parent), model_(model)
{
    setWindowTitle(q(ImportTexts::caption()));
    auto *v = new QVBoxLayout(this);
    folder_ = new QLineEdit;
    folder_->setObjectName(QStringLiteral("c1050"));
    folder_->setReadOnly(true);
    QPushButton *choose = button(2001, ImportTexts::choose());
    connect(choose, &QPushButton::clicked, this, [this] {
        // The browser starts at the present folder. The refresh has to follow, since the first
        // folder chosen is what enables the import buttons.
        model_.chosen(Get_SelectDir(this, model_.folder(), ImportTexts::browser_title()));
        refresh();
    });
    struct Import {
        int id;
        std::string_view text;
        ImportKind kind;
    };
    auto *row = new QHBoxLayout;
    for (Import i : {Import{2004, ImportTexts::tickets(), ImportKind::Tickets},
                     Import{1292, ImportTexts::memos(), ImportKind::Memos},
                     Import{2002, ImportTexts::theories(), ImportKind::Theories},
                     Import{2014, ImportTexts::watch(), ImportKind::Watch}}) {
        QPushButton *b = button(i.id, i.text);
        // The table row is captured by value because the loop variable is gone when the button is
        // clicked. The folder, by contrast, is read at the click, so a later choice counts. The
        // result is not used: the import dialog stays open for further imports.
        connect(b, &QPushButton::clicked, this, [this, i] { run_selection(i.kind, model_.folder(), this); });
        imports_.push_back(b);
        row->addWidget(b);
    }
    // Kept out of imports_, because it depends on the terminal path from the options and not on
    // the chosen folder.
    pat_ = button(2005, ImportTexts::pat());
    connect(pat_, &QPushButton::clicked, this, [this] { run_pat_history(model_.pat_folder(), this); });
    QPushButton *end = button(1, ImportTexts::end());
    connect(end, &QPushButton::clicked, this, &QDialog::accept);

    auto *folder_row = new QHBoxLayout;
    folder_row->addWidget(folder_);
    folder_row->addWidget(choose);
    v->addWidget(label(ImportTexts::folder_prompt()));
    v->addLayout(folder_row);
    v->addWidget(label(ImportTexts::data_prompt()));
    v->addLayout(row);
    v->addWidget(label(ImportTexts::pat_prompt()));
    v->addWidget(label(ImportTexts::pat_note()));
    v->addWidget(pat_);
    v->addWidget(end);
    refresh();
}

void ImportDialog::refresh()
{
    folder_->setText(q(model_.folder()));
    for (QPushButton *b : imports_)
        b->setEnabled(model_.imports_enabled());
    pat_->setEnabled(model_.pat_enabled());
}

// ---- The selection ----------------------------------------------------------------

int run_selection(ImportKind kind, const std::string &folder, QWidget *parent)
{
    ImportSelection model(kind, folder);
    // open() has to run before the dialog is built, as the constructor fills its list from
    // lines().
    std::string message = model.open();
    if (!message.empty()) {
        tell(parent, q(ImportTexts::mode_title(static_cast<int>(kind))), message);
        // Differs from both QDialog results, Accepted (1) and Rejected (0), so a caller can tell
        // that no dialog was shown.
        return 2;
    }
    return SelectionDialog(model, kind, parent).exec();
}

SelectionDialog::SelectionDialog(ImportSelection &model, ImportKind kind, QWidget *parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(q(ImportTexts::mode_title(static_cast<int>(kind))));
    auto *v = new QVBoxLayout(this);
    list_ = multi_list(model_.lines());
    all_ = button(1292, ImportTexts::select_all());
    clear_ = button(2002, ImportTexts::clear_selection());
    ok_ = button(1, ImportTexts::ok());
    QPushButton *cancel = button(2, ImportTexts::cancel());
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // Qt tells that the selection changed but not which rows, so the whole list is copied into
        // the model.
        for (int i = 0; i < list_->count(); ++i)
            model_.set_selected(i, list_->item(i)->isSelected());
        refresh();
    });
    // This button and the next change only the widget; the signal handled above then brings the
    // model and the buttons up to date.
    connect(all_, &QPushButton::clicked, this, [this] { list_->selectAll(); });
    connect(clear_, &QPushButton::clicked, this, [this] { list_->clearSelection(); });
    // accept() is virtual, so naming the QDialog member still runs the override below, which does
    // the registering.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    v->addWidget(label(ImportTexts::select_prompt()));
    v->addWidget(list_);
    v->addLayout(buttons);
    refresh();
}

void SelectionDialog::refresh()
{
    ok_->setEnabled(model_.ok_enabled());
    clear_->setEnabled(model_.clear_enabled());
}

// Registers first and closes afterwards, with Accepted even when the theory limit stopped the
// work; the message then tells how much is left.
void SelectionDialog::accept()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message = model_.ok();
    // The normal pointer is back before the message box waits for the user.
    QApplication::restoreOverrideCursor();
    if (!message.empty())
        tell(this, windowTitle(), message);
    QDialog::accept();
}

// ---- The terminal history ---------------------------------------------------------

int run_pat_history(const std::string &folder, QWidget *parent)
{
    PatHistory model(folder);
    // The dialog's constructor reads dates() and date(), so the model is opened first.
    model.open();
    return PatHistoryDialog(model, parent).exec();
}

PatHistoryDialog::PatHistoryDialog(PatHistory &model, QWidget *parent) : QDialog(parent), model_(model)
{
    setWindowTitle(q(ImportTexts::pat_caption()));
    auto *v = new QVBoxLayout(this);
    dates_ = new QListWidget;
    dates_->setObjectName(QStringLiteral("c2006"));
    for (const std::string &d : model_.dates())
        dates_->addItem(q(d));
    // Starts empty; show_day() fills it for the chosen date.
    list_ = multi_list({});
    // The purchase lines are set in columns with blanks, which line up only in a fixed-width font
    // such as this one.
    Font face = point_font(ImportTexts::purchase_font(), 9, screen_dpi_y());
    list_->setFont(to_qfont(&face, screen_dpi_y()));
    all_ = button(2001, ImportTexts::select_all());
    clear_ = button(2002, ImportTexts::clear_selection());
    register_ = button(1292, ImportTexts::register_button());
    ok_ = button(1, ImportTexts::ok());
    QPushButton *cancel = button(2, ImportTexts::cancel());

    // A negative date means that no day is chosen. The row is set before the signal is connected,
    // so choose_date() is not called for a day the model already has; show_day() is called by hand
    // instead.
    if (model_.date() >= 0)
        dates_->setCurrentRow(model_.date());
    show_day();
    connect(dates_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.choose_date(row);
        show_day();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // While the code itself changes the list, filling_ is set and the model must not be
        // overwritten from it.
        if (filling_)
            return;
        for (int i = 0; i < list_->count(); ++i)
            model_.set_selected(i, list_->item(i)->isSelected());
        refresh();
    });
    connect(all_, &QPushButton::clicked, this, [this] {
        // The model is told once by its own select_all() instead of row by row through the signal,
        // so the refresh has to be called here.
        filling_ = true;
        list_->selectAll();
        filling_ = false;
        model_.select_all();
        refresh();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        filling_ = true;
        list_->clearSelection();
        filling_ = false;
        model_.clear_selection();
        refresh();
    });
    connect(register_, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The dialog stays open after registering, so another day can be taken.
        std::string message = model_.register_selected();
        QApplication::restoreOverrideCursor();
        tell(this, windowTitle(), message);
        // The list now takes its selection from the model. Without the flag, the first row changed
        // would fire the signal and copy the rows not yet updated back into the model.
        filling_ = true;
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setSelected(model_.selected(i));
        filling_ = false;
        dates_->setFocus();
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all_);
    buttons->addWidget(clear_);
    buttons->addWidget(register_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    v->addWidget(label(ImportTexts::date_prompt()));
    v->addWidget(dates_);
    v->addWidget(label(ImportTexts::purchase_prompt()));
    v->addWidget(list_);
    v->addLayout(buttons);
    refresh();
}

void PatHistoryDialog::show_day()
{
    // Emptying the list can change its selection; the flag keeps that from reaching the model,
    // which already holds the new day.
    filling_ = true;
    list_->clear();
    for (const std::string &l : model_.lines())
        list_->addItem(q(l));
    filling_ = false;
    refresh();
}

void PatHistoryDialog::refresh()
{
    // One switch of the model disables everything but Cancel, which is not touched here, so the
    // dialog can still be left.
    bool on = model_.enabled();
    dates_->setEnabled(on);
    list_->setEnabled(on);
    all_->setEnabled(on && model_.all_enabled());
    clear_->setEnabled(on && model_.clear_enabled());
    register_->setEnabled(on && model_.register_enabled());
    ok_->setEnabled(on && model_.ok_enabled());
}

void PatHistoryDialog::accept()
{
    model_.ok();
    QDialog::accept();
}

// Qt also comes here for Escape and for closing the window, so the model hears of each of these.
void PatHistoryDialog::reject()
{
    model_.cancel();
    QDialog::reject();
}

} // namespace qv::option

// ---- CExDataReg ---------------------------------------------------------------------

CExDataReg::CExDataReg() = default;
CExDataReg::~CExDataReg() = default;

int CExDataReg::exec(QWidget *parent)
{
    return qv::no_throw(
        [&] {
            COptionProperty options(parent);
            qv::option::ImportStart model(options.m_PatPath);
            // Any result other than Accepted is returned as 2, so QDialog's 0 does not reach the
            // caller.
            return qv::option::ImportDialog(model, parent).exec() == QDialog::Accepted ? 1 : 2;
        },
        2);
}

int CExDataReg::execpatbet(QWidget *parent)
{
    return qv::no_throw(
        [&] {
            COptionProperty options(parent);
            // Without a terminal path no window opens and the result is -1, apart from 1 for OK
            // and 2 for cancel. exec() above opens in that case too, with the terminal button
            // disabled.
            if (options.m_PatPath.empty())
                return -1;
            return qv::option::run_pat_history(qv::option::folder_of(options.m_PatPath), parent) == QDialog::Accepted
                       ? 1
                       : 2;
        },
        -1);
}
