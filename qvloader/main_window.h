// The registration manager's window: the frame with its menus, tool bar,
// status bar and progress bar, and the view with its three panes (archives,
// messages, download history). It is the host of the plain classes below it
// (LoaderDocument, DownloadFlows) and runs the navigator and the optimiser
// as child processes. ASCII only: every text comes from LoaderTexts.
// Private to qvloader and its tests.
#ifndef QVLOADER_MAIN_WINDOW_H
#define QVLOADER_MAIN_WINDOW_H

#include "qvloader/document.h"
#include "qvloader/downloads.h"
#include "qvloader/host.h"
#include "qvloader/optimiser.h"

#include "platform/secret_store.h"

#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <functional>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QProgressBar;
class QLabel;
class QTabWidget;
class QTreeWidget;

namespace qv::loader {

class LoaderWindow : public QMainWindow, public LoaderHost {
public:
    struct Config {
        Profile profile;
        LoaderPaths paths;
        std::string compact_program; // the optimiser's program
        int watch_ms = kWatchMs;     // the optimiser's watch
    };
    LoaderWindow(LoaderServices &services, qv::SecretStore &secrets, Config config, QWidget *parent = nullptr);
    ~LoaderWindow() override;

    // Runs a command as its menu item would (nothing when it is disabled).
    void command(int id);
    bool command_enabled(int id) const;
    // Drops files as a drag would (ctrl: append).
    void drop_files(const QStringList &paths, bool ctrl);

    LoaderDocument &document() { return doc_; }
    QListWidget *message_list() const { return messages_; }
    QTreeWidget *archive_list() const { return archives_; }
    QTabWidget *tabs() const { return tabs_; }
    QAction *action(int id) const;
    bool optimising() const { return watch_.running(); }
    bool navigator_running() const;

    // ---- LoaderHost ----
    void append_log(std::string_view text) override;
    void clear_log() override;
    void set_progress(int percent) override;
    void pump_events() override;
    void message_box(std::string_view caption, std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view caption, std::string_view text) override;
    int ask_overwrite() override;
    void archives_changed() override;
    void post_command(int command) override;
    bool choose_downloads(std::vector<DownloadChoice> &rows) override;
    void open_notice() override;
    void close_notice() override;

    // Tests answer the modal dialogs through these (null: ask the user).
    std::function<int()> overwrite_answer;
    std::function<bool(std::vector<DownloadChoice> &)> choose_answer;
    std::function<bool(std::string_view)> question_answer;
    std::function<void(std::string_view)> box_shown;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void build_menus();
    void restore_placement();
    void update_actions();
    void refresh_history();
    void open_archives();
    void start_navigator();
    void navigator_finished();
    void start_optimiser();
    void optimiser_output();
    void optimiser_tick();
    void end_optimiser(int failed);
    void show_notice_modal();
    void show_totals();
    void show_options();
    void show_about();
    void select_tab(int index);
    long long now_ms() const;

    LoaderServices &services_;
    qv::SecretStore &secrets_;
    Config config_;
    LoaderDocument doc_;
    DownloadFlows flows_;
    std::map<int, QAction *> actions_;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *archives_ = nullptr;
    QListWidget *messages_ = nullptr;
    QTreeWidget *history_ = nullptr;
    QLabel *status_text_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTimer enable_timer_;
    QWidget *notice_ = nullptr;
    // The navigator (one at a time is watched: the last one started).
    std::unique_ptr<QProcess> navigator_;
    std::vector<std::unique_ptr<QProcess>> retired_; // started earlier, no longer watched
    // The optimiser and its watch.
    std::unique_ptr<QProcess> compact_;
    QTimer compact_timer_;
    OptimiserWatch watch_;
    QByteArray compact_out_;
};

} // namespace qv::loader

#endif
