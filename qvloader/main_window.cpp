// The registration manager's window: the frame with its menus, tool bar, status
// bar and progress bar, and the view with its three panes (archives, messages,
// download history).
//
// Compiled with UTF-8 literals (Qt's headers need them): ASCII only. Every
// text comes from LoaderTexts and crosses into Qt through qv::to_qstring.
#include "qvloader/main_window.h"

#include "qvloader/loader_texts.h"
#include "qvloader/members.h"
#include "platform/qt_placement.h"
#include "platform/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace qv::loader {

namespace {

// Takes CP932, the encoding the loader's own strings are in. Text that is already UTF-8, such as a
// native_path() result, goes through QString::fromStdString instead; sent through here it would be
// decoded wrongly.
QString q(std::string_view cp932) { return to_qstring(cp932); }

// A menu text's key: the part after the tab.
QKeySequence key_of(std::string_view text)
{
    std::size_t tab = text.find('\t');
    // Without a tab the result is an empty key sequence, which Qt takes as no shortcut.
    if (tab == std::string_view::npos)
        return {};
    std::string key(text.substr(tab + 1));
    // Qt's key names have no "Break", so this one is built by hand from the Pause key. Other
    // texts, such as "Ctrl+O", parse as they are.
    if (key == "Ctrl+Break")
        return QKeySequence(Qt::CTRL | Qt::Key_Pause);
    return QKeySequence(QString::fromStdString(key));
}

QString menu_text(std::string_view text)
{
    std::size_t tab = text.find('\t');
    // With no tab, tab is npos and substr(0, npos) gives the whole text, so items without a key
    // need no case of their own.
    return q(text.substr(0, tab));
}

} // namespace

// doc_ gets this window as its host and flows_ works on doc_. Members are initialised in the order
// the class declares them, so config_ has to stand before doc_ and doc_ before flows_. The config
// parameter has been moved from by then, hence config_.profile and config_.paths. doc_ receives
// the window before the body has made the widgets.
LoaderWindow::LoaderWindow(LoaderServices &services, qv::SecretStore &secrets, Config config, QWidget *parent)
    : QMainWindow(parent), services_(services), secrets_(secrets), config_(std::move(config)),
      doc_(*this, services_, config_.profile, config_.paths), flows_(doc_, secrets_)
{
    setWindowTitle(q(LoaderTexts::caption()));
    setMinimumSize(610, 450);
    setAcceptDrops(true);

    tabs_ = new QTabWidget(this);
    archives_ = new QTreeWidget;
    archives_->setColumnCount(2);
    archives_->setHeaderLabels({q(LoaderTexts::column_state()), q(LoaderTexts::column_path())});
    archives_->setRootIsDecorated(false);
    archives_->header()->resizeSection(0, 52);
    archives_->header()->resizeSection(1, 520);
    messages_ = new QListWidget;
    history_ = new QTreeWidget;
    QStringList hist;
    // The headings fix the column count of the history tab; refresh_history() fills cells by
    // position, so history_rows() has to give them in this order.
    for (std::string_view c : LoaderTexts::history_columns())
        hist << q(c);
    history_->setHeaderLabels(hist);
    history_->setRootIsDecorated(false);
    tabs_->addTab(archives_, q(LoaderTexts::tab_archives()));
    tabs_->addTab(messages_, q(LoaderTexts::tab_messages()));
    tabs_->addTab(history_, q(LoaderTexts::tab_history()));
    setCentralWidget(tabs_);

    status_text_ = new QLabel(q(LoaderTexts::ready()));
    status_text_->setMinimumWidth(320);
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    statusBar()->addWidget(status_text_);
    statusBar()->addWidget(progress_, 1);

    // The order matters from here on: refresh_history() needs history_, restore_placement() can
    // place the tool bar only once build_menus() has made it, and update_actions() needs a filled
    // actions_.
    build_menus();
    refresh_history();

    connect(&enable_timer_, &QTimer::timeout, this, [this] { update_actions(); });
    // What may be used changes without any event reaching this window's actions, so the enabled
    // states are polled twice a second.
    enable_timer_.start(500);
    // Only the interval is set here. The timer runs from start_optimiser() to end_optimiser().
    compact_timer_.setInterval(config_.watch_ms);
    connect(&compact_timer_, &QTimer::timeout, this, [this] { optimiser_tick(); });

    restore_placement();
    // Posted, not called: the import then runs from the event loop, after the constructor has
    // returned and the caller could show the window.
    if (doc_.has_downloaded_archives())
        post_command(kCmdImport);
    update_actions();
}

void LoaderWindow::restore_placement()
{
    // "Settings"/"WindowPos" through the one placement codec, clamped to the
    // screens present.
    qv::restore_window_placement(*this, config_.profile.file().c_str(), "WindowPos");
    // The bar layout is binary, so the profile holds it as base64 text, written by closeEvent()
    // under the same section and key. With nothing stored the value is empty and the built layout
    // stays.
    QByteArray state =
        QByteArray::fromBase64(QByteArray::fromStdString(config_.profile.get_string("ControlBars\\State", "State")));
    if (!state.isEmpty())
        restoreState(state);
}

LoaderWindow::~LoaderWindow()
{
    // The navigators run on after us: only our watch of them ends. A
    // QProcess would kill its child when destroyed, so the objects are left.
    if (navigator_)
        retired_.push_back(std::move(navigator_));
    // The current navigator was moved into retired_ just above, so one loop serves them all.
    // Disconnecting comes first, so that no signal reaches a window being taken apart. Objects
    // whose process has ended are not released and are freed with the vector.
    for (auto &p : retired_) {
        p->disconnect();
        if (p->state() != QProcess::NotRunning)
            (void)p.release();
    }
    // Unlike the navigators, this object is not released and goes with the window. closeEvent()
    // refuses to close while watch_ is running, so a normal close does not come here in the middle
    // of a watched run.
    if (compact_)
        compact_->disconnect();
}

// Fills actions_, the map from command id to QAction that update_actions(), action() and the tool
// bar use. Each action's trigger leads to command() with its id, so menu, key and button take the
// same path.
void LoaderWindow::build_menus()
{
    for (const Menu &m : LoaderTexts::menus()) {
        QMenu *menu = menuBar()->addMenu(q(m.title));
        connect(menu, &QMenu::aboutToShow, this, [this] { update_actions(); });
        for (const MenuItem &item : m.items) {
            // Id 0 marks a separator. It gets no entry in actions_.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(menu_text(item.text));
            a->setShortcut(key_of(item.text));
            a->setStatusTip(q(LoaderTexts::prompt(item.id)));
            a->setToolTip(q(LoaderTexts::tooltip(item.id)));
            // The lambda outlives the loop, so it captures a copy of the id and not the loop's
            // reference.
            int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { command(id); });
            actions_[id] = a;
        }
    }
    // Keys without a menu item.
    const std::pair<int, QKeySequence> keys[] = {
        {kCmdPast, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {kCmdSabun, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {kCmdLatestAndRun, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {kCmdNextTab, QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {kCmdPrevTab, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
    };
    for (const auto &[id, key] : keys) {
        QAction *a = new QAction(this);
        a->setShortcut(key);
        // A plain copy, because a structured binding such as id cannot be captured by a lambda
        // before C++20.
        int cmd = id;
        connect(a, &QAction::triggered, this, [this, cmd] { command(cmd); });
        // A shortcut works only while its action belongs to a widget. These actions are in no
        // menu, so the window itself takes them.
        addAction(a);
        actions_[id] = a;
    }
    QToolBar *bar = addToolBar(QString());
    // saveState() and restoreState() recognise a tool bar by its object name. Changing the name
    // makes a stored layout lose its bar.
    bar->setObjectName("toolbar");
    // 0 is a separator again. The other ids must already be in actions_: operator[] would add a
    // null pointer for an unknown id, and update_actions() would then call through it.
    for (int id : std::initializer_list<int>{kCmdImport, kCmdOpen, kCmdLatest, kCmdNavigator, kCmdNotice, 0, kCmdRun,
                                             kCmdInterrupt, 0, kCmdHelp})
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(actions_[id]);
    // These two actions have a second handler that does the work. command() also gets the trigger,
    // but has no case for them and just refreshes the actions.
    connect(actions_[kCmdToolBar], &QAction::triggered, bar, [bar] { bar->setVisible(!bar->isVisible()); });
    connect(actions_[kCmdStatusBar], &QAction::triggered, this,
            [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
}

QAction *LoaderWindow::action(int id) const
{
    // Looks up with find(), since operator[] would insert a null action for an unknown id. Callers
    // get nullptr for such an id.
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// A process that is still starting counts as running, because its state is already different from
// NotRunning.
bool LoaderWindow::navigator_running() const { return navigator_ && navigator_->state() != QProcess::NotRunning; }

bool LoaderWindow::command_enabled(int id) const
{
    // The ids listed here are always available. For the others the document decides, given whether
    // the optimiser's watch and the navigator are running, which it is told by the window.
    switch (id) {
    case kCmdNextTab:
    case kCmdPrevTab:
    case kCmdHelp:
    case kCmdToolBar:
    case kCmdStatusBar: return true;
    default: return doc_.enabled(id, {watch_.running(), navigator_running()});
    }
}

void LoaderWindow::update_actions()
{
    // A disabled action ignores its shortcut as well, so this also switches the keys on and off.
    for (auto &[id, a] : actions_)
        a->setEnabled(command_enabled(id));
}

void LoaderWindow::command(int id)
{
    // Checked again here because the actions may be up to half a second out of date, and because
    // post_command() arrives without passing through an action at all.
    if (!command_enabled(id))
        return;
    switch (id) {
    case kCmdRun: doc_.run(); break;
    case kCmdInterrupt: doc_.interrupt(); break;
    case kCmdClear: doc_.clear(); break;
    case kCmdImport: doc_.import_download_folder(); break;
    case kCmdOpen: open_archives(); break;
    case kCmdLatest: flows_.latest(); break;
    case kCmdPast: flows_.past(); break;
    case kCmdSabun: flows_.sabun(); break;
    case kCmdLatestAndRun: flows_.latest_and_run(); break;
    case kCmdNotice: show_notice_modal(); break;
    case kCmdTotals: show_totals(); break;
    case kCmdRefresh: refresh_history(); break;
    case kCmdOptions: show_options(); break;
    case kCmdNavigator: start_navigator(); break;
    case kCmdOptimise: start_optimiser(); break;
    // Wraps over the three tabs: from 2, (2 + 1) % 3 is 0. The previous tab adds 2 instead of
    // taking 1 away, since -1 % 3 is -1 in C++; from 0, (0 + 2) % 3 is 2. A fourth tab would need
    // both numbers changed.
    case kCmdNextTab: select_tab((tabs_->currentIndex() + 1) % 3); break;
    case kCmdPrevTab: select_tab((tabs_->currentIndex() + 2) % 3); break;
    case kCmdAbout: show_about(); break;
    // This passes through closeEvent(), which can refuse.
    case kCmdExit: close(); break;
    default: break;
    }
    update_actions();
}

void LoaderWindow::select_tab(int index) { tabs_->setCurrentIndex(index); }

// ---- LoaderHost ----

void LoaderWindow::append_log(std::string_view text)
{
    // Read for each line, so a limit changed in the options holds from the next line on. The clamp
    // covers values put into the profile by other means than the option page.
    int limit = config_.profile.get_int("OPTION", "LINE", 5000);
    limit = std::clamp(limit, static_cast<int>(kLineMin), static_cast<int>(kLineMax));
    QTime t = QTime::currentTime();
    // Makes room before adding: with a limit of 5000 and 5000 rows, one goes and the new one
    // brings the count back to 5000. After the limit was lowered the loop drops several at once.
    // takeItem() hands the item over, so it has to be deleted here.
    while (messages_->count() >= limit)
        delete messages_->takeItem(0);
    messages_->addItem(q(LoaderTexts::log_line(t.hour(), t.minute(), t.second(), text)));
    messages_->setCurrentRow(messages_->count() - 1);
    status_text_->setText(q(text));
}

void LoaderWindow::clear_log() { messages_->clear(); }

// QProgressBar ignores a value outside its range, so without the clamp 101 would leave the bar
// where it was instead of filling it.
void LoaderWindow::set_progress(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }

// Lets the window react during long work on this thread. Clicks, timers and drops can therefore
// run in the middle of that work, which is why drop_files() and closeEvent() ask doc_.busy().
void LoaderWindow::pump_events() { QCoreApplication::processEvents(); }

void LoaderWindow::message_box(std::string_view caption, std::string_view text, Icon icon)
{
    // When box_shown is set it gets the text and no dialog opens, so nothing waits for a click.
    // The three question methods have hooks of the same kind.
    if (box_shown) {
        box_shown(text);
        return;
    }
    QMessageBox box(icon == Icon::error ? QMessageBox::Critical : QMessageBox::Information, q(caption), q(text),
                    QMessageBox::Ok, this);
    box.exec();
}

bool LoaderWindow::ask_yes_no(std::string_view caption, std::string_view text)
{
    if (question_answer)
        return question_answer(text);
    // Anything but Yes counts as no.
    return QMessageBox::question(this, q(caption), q(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Returns the index of the button pressed: 0 yes, 1 yes to all, 2 no, 3 no to all, and -1 for
// cancel. The order of the array is therefore part of the result. A hook's answer is passed on as
// it is.
int LoaderWindow::ask_overwrite()
{
    if (overwrite_answer)
        return overwrite_answer();
    QMessageBox box(QMessageBox::Question, q(LoaderTexts::confirm_caption()), q(LoaderTexts::overwrite_text()),
                    QMessageBox::NoButton, this);
    QPushButton *b[4] = {box.addButton(q(LoaderTexts::overwrite_yes()), QMessageBox::YesRole),
                         box.addButton(q(LoaderTexts::overwrite_all()), QMessageBox::YesRole),
                         box.addButton(q(LoaderTexts::overwrite_no()), QMessageBox::NoRole),
                         box.addButton(q(LoaderTexts::overwrite_none()), QMessageBox::NoRole)};
    box.addButton(q(LoaderTexts::cancel()), QMessageBox::RejectRole);
    box.exec();
    // The buttons are compared by pointer, because two of them share YesRole and two NoRole, so
    // the role would not tell them apart.
    for (int i = 0; i < 4; ++i)
        if (box.clickedButton() == b[i])
            return i;
    return -1;
}

void LoaderWindow::archives_changed()
{
    // Mode 0 rebuilds the list from the document and brings its tab to the front. Otherwise just
    // the current entry's state is redrawn, which relies on row i of the list being entry i of the
    // document. If there is no such row, topLevelItem() gives null and no row changes.
    if (doc_.view_update_mode() == 0) {
        archives_->clear();
        for (int i = 0; i < doc_.count(); ++i) {
            const ArchiveEntry &e = doc_.entry(i);
            archives_->addTopLevelItem(new QTreeWidgetItem({q(LoaderTexts::state_text(e.state)), q(e.path)}));
        }
        tabs_->setCurrentIndex(0);
    } else if (QTreeWidgetItem *item = archives_->topLevelItem(doc_.current_index())) {
        item->setText(0, q(LoaderTexts::state_text(doc_.entry(doc_.current_index()).state)));
        archives_->setCurrentItem(item);
        archives_->scrollToItem(item);
    }
    update_actions();
}

void LoaderWindow::post_command(int id)
{
    // Queued even on the same thread: the caller finishes first and the command runs from the
    // event loop, where command() checks whether it is still enabled. Calls still waiting when the
    // window is destroyed are dropped by Qt.
    QMetaObject::invokeMethod(
        this, [this, id] { command(id); }, Qt::QueuedConnection);
}

// rows goes in as the offer and comes out as what the user left in the list. On cancel it is not
// touched and the result is false.
bool LoaderWindow::choose_downloads(std::vector<DownloadChoice> &rows)
{
    if (choose_answer)
        return choose_answer(rows);
    QDialog dlg(this);
    dlg.setWindowTitle(q(LoaderTexts::select_caption()));
    auto *layout = new QVBoxLayout(&dlg);
    auto *group = new QGroupBox(q(LoaderTexts::select_group()));
    auto *inner = new QVBoxLayout(group);
    auto *list = new QTreeWidget;
    list->setHeaderLabels({q(LoaderTexts::select_column_name()), q(LoaderTexts::select_column_price())});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setRootIsDecorated(false);
    for (const DownloadChoice &c : rows)
        list->addTopLevelItem(new QTreeWidgetItem({q(c.name), q(c.price)}));
    auto *count = new QLabel;
    inner->addWidget(list);
    inner->addWidget(count);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox;
    QPushButton *remove = buttons->addButton(q(LoaderTexts::select_remove()), QDialogButtonBox::ActionRole);
    QPushButton *go = buttons->addButton(q(LoaderTexts::select_download()), QDialogButtonBox::AcceptRole);
    buttons->addButton(q(LoaderTexts::cancel()), QDialogButtonBox::RejectRole);
    go->setDefault(true);
    layout->addWidget(buttons);
    // Run at the start and after each removal. An emptied list disables both buttons, so with no
    // rows left the dialog can only be cancelled.
    auto refresh = [&] {
        count->setText(q(LoaderTexts::select_count(list->topLevelItemCount())));
        remove->setEnabled(list->topLevelItemCount() > 0);
        go->setEnabled(list->topLevelItemCount() > 0);
    };
    refresh();
    connect(remove, &QPushButton::clicked, &dlg, [&] {
        // Deleting a QTreeWidgetItem also takes it out of its tree. selectedItems() returns a list
        // of its own, so the deletions do not disturb the loop.
        qDeleteAll(list->selectedItems());
        refresh();
    });
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    std::vector<DownloadChoice> left;
    // The result is rebuilt from the two visible columns, each cut to 255 bytes, so a choice
    // carries back no more than its name and price text.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        left.push_back({from_qstring(list->topLevelItem(i)->text(0)).substr(0, 255),
                        from_qstring(list->topLevelItem(i)->text(1)).substr(0, 255)});
    rows = std::move(left);
    return true;
}

// Shows the notice without blocking; close_notice() ends it. The Close button merely hides the
// dialog, so notice_ stays set and a further call does nothing until close_notice() has run.
void LoaderWindow::open_notice()
{
    if (notice_)
        return;
    auto *dlg = new QDialog(this);
    dlg->setWindowTitle(q(LoaderTexts::notice_caption()));
    auto *layout = new QVBoxLayout(dlg);
    auto *text = new QPlainTextEdit(q(doc_.notice.value_or("")));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto *close = new QPushButton(q(LoaderTexts::close()));
    connect(close, &QPushButton::clicked, dlg, &QDialog::close);
    layout->addWidget(close);
    dlg->show();
    notice_ = dlg;
}

void LoaderWindow::close_notice()
{
    // Deleting null does nothing, so this may be called with no notice open.
    delete notice_;
    notice_ = nullptr;
}

// The blocking form for the menu command. Its dialog lives on the stack and leaves notice_ alone,
// so it is independent of open_notice(). Without a notice the text is empty.
void LoaderWindow::show_notice_modal()
{
    QDialog dlg(this);
    dlg.setWindowTitle(q(LoaderTexts::notice_caption()));
    auto *layout = new QVBoxLayout(&dlg);
    auto *text = new QPlainTextEdit(q(doc_.notice.value_or("")));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto *close = new QPushButton(q(LoaderTexts::close()));
    connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(close);
    dlg.exec();
}

// ---- Frame ----

void LoaderWindow::closeEvent(QCloseEvent *event)
{
    // Refuses to close during registration work or an optimiser run. A running navigator does not
    // hold the window; the destructor lets it go on.
    if (doc_.busy() || watch_.running()) {
        event->ignore();
        return;
    }
    // Placement and bar layout are stored only for a close that goes through, under the names
    // restore_placement() reads.
    qv::store_window_placement(*this, config_.profile.file().c_str(), "WindowPos");
    config_.profile.write_string("ControlBars\\State", "State", saveState().toBase64().toStdString());
    event->accept();
}

void LoaderWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts anything with URLs; which of them are local files is sorted out on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LoaderWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &u : event->mimeData()->urls())
        if (u.isLocalFile())
            paths << u.toLocalFile();
    drop_files(paths, event->modifiers() & Qt::ControlModifier);
    event->acceptProposedAction();
}

void LoaderWindow::drop_files(const QStringList &paths, bool ctrl)
{
    if (doc_.busy() || paths.isEmpty())
        return;
    // Has to come before the first add_file() of a batch. The flag is the state of the Ctrl key
    // for a drop, and false for files picked in open_archives().
    doc_.reset_add_position(ctrl);
    for (const QString &p : paths) {
        // Qt gives UTF-8 and the document takes CP932, so the path is converted first; the limit
        // of 1024 counts converted bytes, not characters.
        std::string path = qv::utf8_to_cp932(p.toStdString()).substr(0, 1024);
        if (droppable_archive(path))
            doc_.add_file(path, kOriginUser);
    }
    // An empty path follows the last file, here and in open_archives(). It is sent even when
    // droppable_archive() turned every file down.
    doc_.add_file("", kOriginUser);
    activateWindow();
}

void LoaderWindow::open_archives()
{
    // Both spellings are listed because file names can be case sensitive. A name ending in .Lzh
    // matches neither and shows under the second filter, which takes everything.
    QString filter =
        q(LoaderTexts::open_filter_archives()) + " (*.lzh *.LZH);;" + q(LoaderTexts::open_filter_all()) + " (*)";
    QStringList files = QFileDialog::getOpenFileNames(
        this, QString(), QString::fromStdString(qv::native_path(doc_.last_archive())), filter);
    // A cancelled dialog returns before reset_add_position(), so the document stays as it was.
    if (files.isEmpty())
        return;
    doc_.reset_add_position(false);
    for (const QString &f : files)
        doc_.add_file(qv::utf8_to_cp932(f.toStdString()), kOriginUser);
    doc_.add_file("", kOriginUser);
}

void LoaderWindow::refresh_history()
{
    // The list is rebuilt whole, so selection and scroll position are lost on each refresh.
    history_->clear();
    for (const auto &row : history_rows(services_.dl_hist())) {
        QStringList cells;
        for (const std::string &c : row)
            cells << q(c);
        history_->addTopLevelItem(new QTreeWidgetItem(cells));
    }
}

void LoaderWindow::show_about()
{
    QMessageBox::about(this, q(LoaderTexts::about_caption()),
                       q(LoaderTexts::product_name()) + "\n" + q(LoaderTexts::version_text()));
}

// ---- Navigator ----

void LoaderWindow::start_navigator()
{
    // With no program set the command ends quietly.
    std::string program = config_.profile.get_string("OPTION", "NAVIPATH");
    if (program.empty())
        return;
    QStringList args;
    // The stored argument line is split here and handed to QProcess as a list; no shell sees it,
    // so wildcards and variables are not expanded.
    for (const std::string &a : split_arguments(config_.profile.get_string("OPTION", "NAVIARGS")))
        args << q(a);
    auto p = std::make_unique<QProcess>();
    p->setProgram(QString::fromStdString(qv::native_path(program)));
    p->setArguments(args);
    p->setWorkingDirectory(QString::fromStdString(config_.paths.program_dir));
    // The child writes straight to our own output channels, so nothing has to be read from it
    // here.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcess *raw = p.get();
    // raw identifies the process that sent the signal. The comparison lets a signal count only
    // while that process is still the current navigator.
    connect(raw, &QProcess::finished, this, [this, raw] {
        if (navigator_.get() == raw)
            navigator_finished();
    });
    // A program that fails to start never sends finished(), so the object is cleared here. The
    // reset is queued because a QProcess must not be deleted inside its own signal.
    connect(raw, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && navigator_.get() == raw)
            QMetaObject::invokeMethod(
                this, [this] { navigator_.reset(); }, Qt::QueuedConnection);
    });
    if (navigator_) {
        navigator_->disconnect(); // the earlier one runs on, unwatched
        retired_.push_back(std::move(navigator_));
    }
    // The signals are connected before start(), so an early failure is seen too.
    navigator_ = std::move(p);
    navigator_->start();
}

void LoaderWindow::navigator_finished()
{
    // We are inside the process's finished() signal, so it is given up here and deleted later from
    // the event loop. navigator_ is null from this point, and update_actions() below sees no
    // navigator.
    QProcess *done = navigator_.release();
    done->deleteLater();
    if (doc_.has_downloaded_archives())
        post_command(kCmdImport);
    update_actions();
}

// ---- Optimiser ----

long long LoaderWindow::now_ms() const { return QDateTime::currentMSecsSinceEpoch(); }

void LoaderWindow::start_optimiser()
{
    // A window of any of these kinds stops the run before the user is asked. Kind 1, the number
    // main() gives to set_prop() for this window, is not among them.
    for (int kind : {0, 2, 3, 4})
        if (services_.find_wnd(kind)) {
            message_box(LoaderTexts::confirm_caption(), LoaderTexts::optimise_refused(), Icon::information);
            return;
        }
    if (!ask_yes_no(LoaderTexts::confirm_caption(), LoaderTexts::optimise_question()))
        return;
    // The watch starts first, since optimiser_tick() does nothing without it. Setting the document
    // busy then blocks drops and closing until end_optimiser().
    append_log(watch_.start(now_ms()));
    doc_.set_busy(true);
    // Drops a half line left by an earlier run, which would otherwise be joined to this run's
    // first reply.
    compact_out_.clear();
    compact_ = std::make_unique<QProcess>();
    QStringList args;
    // The program is given our process id, the message number and the database path.
    // optimiser_output() looks for a reply with the same kCompactMessage.
    for (const std::string &a :
         compact_arguments(static_cast<long>(::getpid()), kCompactMessage, qv::native_path(doc_.database_path())))
        args << QString::fromStdString(a);
    compact_->setProgram(QString::fromStdString(config_.compact_program));
    compact_->setArguments(args);
    compact_->setWorkingDirectory(QString::fromStdString(config_.paths.program_dir));
    // No handler for finished() or errors is connected. The run ends either through a reply read
    // here or through optimiser_tick(), which also covers a program that did not start.
    connect(compact_.get(), &QProcess::readyReadStandardOutput, this, [this] { optimiser_output(); });
    compact_timer_.start();
    compact_->start();
    update_actions();
}

void LoaderWindow::optimiser_output()
{
    // Output arrives in arbitrary pieces, so it is collected and cut at line ends. "ab" followed
    // by "c\nd" gives the line "abc" and leaves "d" waiting for its own line end.
    compact_out_ += compact_->readAllStandardOutput();
    int nl;
    while ((nl = compact_out_.indexOf('\n')) >= 0) {
        std::string line = compact_out_.left(nl).toStdString();
        compact_out_.remove(0, nl + 1);
        // Lines that are not a reply to our message number are skipped. The number in a reply goes
        // to end_optimiser() unchanged.
        if (auto result = parse_compact_reply(line, kCompactMessage))
            end_optimiser(*result);
    }
}

void LoaderWindow::optimiser_tick()
{
    if (!watch_.running())
        return;
    // The watch is told whether the process is alive and what time it is. An empty answer ends the
    // run as failed, with 1; any other answer is a line for the log.
    std::string line = watch_.tick(compact_ && compact_->state() != QProcess::NotRunning, now_ms());
    if (line.empty())
        end_optimiser(1);
    else
        append_log(line);
}

// The common end for a reply and for a run given up by the watch. It undoes what start_optimiser()
// set up: the timer, the watch and the busy flag. compact_ itself stays until the next run
// replaces it.
void LoaderWindow::end_optimiser(int failed)
{
    compact_timer_.stop();
    append_log(watch_.finish(failed, now_ms()));
    doc_.set_busy(false);
    update_actions();
}

// ---- Dialogs ----

void LoaderWindow::show_totals()
{
    QDialog dlg(this);
    dlg.setWindowTitle(q(LoaderTexts::totals_caption()));
    auto *layout = new QVBoxLayout(&dlg);
    auto *period = new QGroupBox(q(LoaderTexts::totals_period()));
    auto *row = new QHBoxLayout(period);
    QDate today = QDate::currentDate();
    // Adds a number box and its suffix label to the period row, so the order of the calls below is
    // the order on screen.
    auto spin = [&row](int lo, int hi, int value, std::string_view suffix) {
        auto *s = new QSpinBox;
        // The range has to be set before the value: a new QSpinBox ends at 99 and would cut a year
        // down to that.
        s->setRange(lo, hi);
        s->setValue(value);
        row->addWidget(s);
        row->addWidget(new QLabel(to_qstring(suffix)));
        return s;
    };
    // The default period runs from the first of this month to today.
    QSpinBox *fy = spin(2000, today.year(), today.year(), LoaderTexts::totals_year());
    QSpinBox *fm = spin(1, 12, today.month(), LoaderTexts::totals_month());
    QSpinBox *fd = spin(1, 31, 1, LoaderTexts::totals_from_day());
    QSpinBox *ty = spin(2000, today.year(), today.year(), LoaderTexts::totals_year());
    QSpinBox *tm = spin(1, 12, today.month(), LoaderTexts::totals_month());
    QSpinBox *td = spin(1, 31, today.day(), LoaderTexts::totals_to_day());
    layout->addWidget(period);
    auto *list = new QTreeWidget;
    list->setHeaderLabels({q(LoaderTexts::totals_column_kind()), q(LoaderTexts::totals_column_count()),
                           q(LoaderTexts::totals_column_amount())});
    list->setRootIsDecorated(false);
    layout->addWidget(list);
    layout->addWidget(new QLabel(q(LoaderTexts::totals_note())));
    auto *buttons = new QHBoxLayout;
    auto *compute = new QPushButton(q(LoaderTexts::totals_compute()));
    auto *close = new QPushButton(q(LoaderTexts::close()));
    buttons->addWidget(compute);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    auto fill = [&] {
        list->clear();
        // Dates become numbers that sort like the calendar: 5 March 2024 is 2024 * 10000 + 3 * 100
        // + 5 = 20240305. A day the month lacks still works as a bound, as 20240231 lies between
        // 20240229 and 20240301.
        int from = fy->value() * 10000 + fm->value() * 100 + fd->value();
        int to = ty->value() * 10000 + tm->value() * 100 + td->value();
        for (const TotalsRow &r : download_totals(services_.dl_hist(), from, to)) {
            auto *item = new QTreeWidgetItem(
                {q(r.name), QString::number(r.count), QString::number(static_cast<qlonglong>(r.amount))});
            item->setTextAlignment(1, Qt::AlignRight);
            item->setTextAlignment(2, Qt::AlignRight);
            list->addTopLevelItem(item);
        }
    };
    fill();
    // fill refers to local variables, which is sound because exec() below keeps this function
    // alive as long as the button can be pressed.
    connect(compute, &QPushButton::clicked, &dlg, fill);
    connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.exec();
}

void LoaderWindow::show_options()
{
    // The sheet is a working copy: the profile and the secret store are written by sheet.accept()
    // at the end, and Cancel leaves both alone. The password comes from the secret store and not
    // from the profile; a missing one shows as empty.
    OptionSheet sheet(LoaderOptions::load(config_.profile), secrets_.lookup(kPasswordKey).value_or(""));
    QDialog dlg(this);
    dlg.setWindowTitle(q(LoaderTexts::options_caption()));
    auto *layout = new QVBoxLayout(&dlg);
    auto *pages = new QTabWidget;
    layout->addWidget(pages);

    // Navigator.
    auto *navi = new QWidget;
    auto *nl = new QFormLayout(navi);
    auto *path = new QLineEdit(q(sheet.values.navipath));
    path->setMaxLength(1024);
    auto *browse = new QPushButton("...");
    auto *args = new QLineEdit(q(sheet.values.naviargs));
    auto *pathrow = new QHBoxLayout;
    pathrow->addWidget(path);
    pathrow->addWidget(browse);
    nl->addRow(new QLabel(q(LoaderTexts::navi_prompt())));
    nl->addRow(pathrow);
    nl->addRow(q(LoaderTexts::navi_args()), args);
    connect(browse, &QPushButton::clicked, &dlg, [&] {
        QString f = QFileDialog::getOpenFileName(&dlg, q(LoaderTexts::navi_browse_title()), path->text(),
                                                 q(LoaderTexts::navi_filter_all()) + " (*)");
        // A cancelled file dialog returns an empty name, and the path typed so far is kept.
        if (!f.isEmpty())
            path->setText(f);
    });
    pages->addTab(navi, q(LoaderTexts::navi_page()));

    // Message log.
    auto *logp = new QWidget;
    auto *ll = new QFormLayout(logp);
    auto *lines = new QSpinBox;
    lines->setRange(kLineMin, kLineMax);
    lines->setValue(std::clamp(sheet.values.line, static_cast<int>(kLineMin), static_cast<int>(kLineMax)));
    ll->addRow(new QLabel(q(LoaderTexts::log_prompt())));
    ll->addRow(lines, new QLabel(q(LoaderTexts::log_lines_suffix())));
    pages->addTab(logp, q(LoaderTexts::log_page()));

    // Network.
    auto *net = new QWidget;
    auto *netl = new QVBoxLayout(net);
    auto *member = new QGroupBox(q(LoaderTexts::member_group()));
    auto *ml = new QFormLayout(member);
    auto *isp = new QComboBox;
    for (const std::string &n : isp_choices(sheet.values.isp))
        isp->addItem(q(n));
    auto *id = new QLineEdit(q(sheet.values.id));
    auto *pass = new QLineEdit(q(sheet.password));
    pass->setEchoMode(QLineEdit::Password);
    ml->addRow(q(LoaderTexts::isp_label()), isp);
    ml->addRow(q(LoaderTexts::id_label()), id);
    ml->addRow(q(LoaderTexts::pass_label()), pass);
    auto *conn = new QGroupBox(q(LoaderTexts::connection_group()));
    auto *cl = new QFormLayout(conn);
    auto *lan = new QRadioButton(q(LoaderTexts::lan()));
    auto *dial = new QRadioButton(q(LoaderTexts::dialup()));
    // A stored value other than 0 or 1 checks neither button. If the user picks none either, the
    // write-back below keeps that value.
    lan->setChecked(sheet.values.connecttype == 0);
    dial->setChecked(sheet.values.connecttype == 1);
    auto *entries = new QComboBox;
    for (const std::string &n : dialup_choices(sheet.values.dialupname))
        entries->addItem(q(n));
    entries->setEnabled(sheet.dialup_list_enabled());
    connect(lan, &QRadioButton::toggled, entries, [entries](bool on) { entries->setEnabled(!on); });
    cl->addRow(lan);
    cl->addRow(dial);
    cl->addRow(q(LoaderTexts::dialup_entry_label()), entries);
    auto *showinfo = new QCheckBox(q(LoaderTexts::show_info()));
    showinfo->setChecked(sheet.values.showinfo != 0);
    netl->addWidget(member);
    netl->addWidget(conn);
    netl->addWidget(showinfo);
    pages->addTab(net, q(LoaderTexts::network_page()));

    // Downloads.
    auto *dl = new QWidget;
    auto *dll = new QVBoxLayout(dl);
    dll->addWidget(new QLabel(q(LoaderTexts::download_prompt())));
    // Pairs each box with the setting it edits. The pointers lead into sheet.values, so that
    // object must stay in place until the write-back after OK.
    std::vector<std::pair<int *, QCheckBox *>> checks;
    for (const LoaderTexts::KindCheck &k : LoaderTexts::download_checks()) {
        auto *c = new QCheckBox(q(k.text));
        // A key without a setting gives null. Its box then starts unchecked and is passed over in
        // the write-back.
        int *v = sheet.values.kind_switch(k.key);
        c->setChecked(v && *v);
        dll->addWidget(c);
        checks.push_back({v, c});
    }
    for (std::string_view note : LoaderTexts::download_notes())
        dll->addWidget(new QLabel(q(note)));
    auto *dllist = new QCheckBox(q(LoaderTexts::dllist()));
    dllist->setChecked(sheet.values.dllist != 0);
    auto *owrite = new QCheckBox(q(LoaderTexts::owrite()));
    owrite->setChecked(sheet.values.owrite != 0);
    dll->addWidget(dllist);
    dll->addWidget(owrite);
    pages->addTab(dl, q(LoaderTexts::download_page()));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // From here the widgets are read back into the sheet. They still exist, because dlg owns them
    // and lives until the function returns.
    sheet.values.navipath = from_qstring(path->text());
    sheet.values.naviargs = from_qstring(args->text());
    sheet.values.line = lines->value();
    sheet.values.id = from_qstring(id->text());
    sheet.password = from_qstring(pass->text());
    if (lan->isChecked())
        sheet.values.connecttype = 0;
    else if (dial->isChecked())
        sheet.values.connecttype = 1;
    sheet.values.isp = from_qstring(isp->currentText());
    // The text is read even while the list is disabled, so choosing LAN does not lose the dial-up
    // entry.
    sheet.values.dialupname = from_qstring(entries->currentText());
    sheet.values.showinfo = showinfo->isChecked() ? 1 : 0;
    for (auto &[v, c] : checks)
        if (v)
            *v = c->isChecked() ? 1 : 0;
    sheet.values.dllist = dllist->isChecked() ? 1 : 0;
    sheet.values.owrite = owrite->isChecked() ? 1 : 0;
    sheet.accept(config_.profile, secrets_);
}

} // namespace qv::loader
