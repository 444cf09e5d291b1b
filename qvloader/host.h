// What the registration manager's plain classes need of their window: the
// log, the progress bar, message boxes and questions, the dialogs of the
// downloads, and posted commands. The Qt window implements it; the tests and
// the headless tool have their own.
// Private to qvloader and its tests.
#ifndef QVLOADER_HOST_H
#define QVLOADER_HOST_H

#include <string>
#include <string_view>
#include <vector>

namespace qv::loader {

// One archive of the download choice: its name and its price text ("%4d").
struct DownloadChoice {
    std::string name;
    std::string price;
};

class LoaderHost {
public:
    enum class Icon { information, question, error };
    virtual ~LoaderHost() = default;

    // The message log (AppendLog: a time stamp is put before the text) and
    // its clearing.
    virtual void append_log(std::string_view text) = 0;
    virtual void clear_log() = 0;
    // The frame's progress bar, 0 to 100.
    virtual void set_progress(int percent) = 0;
    // Lets the window handle what is pending (repaints, the interrupt
    // command) during a long step.
    virtual void pump_events() = 0;
    virtual void message_box(std::string_view caption, std::string_view text, Icon icon) = 0;
    virtual bool ask_yes_no(std::string_view caption, std::string_view text) = 0;
    // The overwrite question: 0 overwrite, 1 overwrite all, 2 keep, 3 keep
    // all, -1 cancelled.
    virtual int ask_overwrite() = 0;
    // The archive list or its current entry changed (a view update).
    virtual void archives_changed() = 0;
    // Posts a command to the main window (handled after the current one).
    virtual void post_command(int command) = 0;
    // The selection dialog over the choice: false for Cancel; the rows left
    // otherwise.
    virtual bool choose_downloads(std::vector<DownloadChoice> &rows) = 0;
    // The notice window during a download (modeless), and its end.
    virtual void open_notice() = 0;
    virtual void close_notice() = 0;
};

} // namespace qv::loader

#endif
