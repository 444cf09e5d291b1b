// A simulated desktop for tests of the betting-terminal libraries: windows
// of several processes with classes, texts, rectangles and procedures,
// delivery of sent messages at once and of posted ones when time moves on,
// a virtual clock with timed events, programs that start, and the caller's
// own message queue that the paint hook empties. It records what it was
// asked to do. Test support only; nothing of the product links it.
#ifndef PLATFORM_DESKTOP_SIM_H
#define PLATFORM_DESKTOP_SIM_H

#include "platform/desktop.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

class SimDesktop : public Desktop {
public:
    // A window's procedure: its answer to a message.
    using Procedure = std::function<std::intptr_t(WindowId self, const WindowMessage &m)>;
    // What starting a registered program does: the new process, or 0.
    using Launcher = std::function<ProcessId(const std::vector<std::string> &argv, const std::string &folder)>;
    enum class CallerMessage { paint, timer, request, input };

    // ---- Building. A new top-level window goes in front of the others;
    // children keep their creation order.
    WindowId add_window(ProcessId process, std::string class_name, std::string title, Rect rect = {});
    WindowId add_child(WindowId parent, std::string class_name, std::string text, Rect rect = {});
    void set_procedure(WindowId w, Procedure procedure);
    void set_client_size(WindowId w, int width, int height);
    void set_enabled(WindowId w, bool enabled);
    void set_text(WindowId w, std::string text);
    void destroy(WindowId w); // with its descendants
    void destroy_process(ProcessId process);
    std::string window_text(WindowId w) const;
    ProcessId new_process() { return ++last_process_; }

    // ---- Time: events run when the clock reaches them, in time order.
    void at(std::int64_t when, std::function<void()> event);
    void after(std::int64_t delay, std::function<void()> event) { at(now_ + delay, std::move(event)); }
    // How far the clock moves at each call of the paint hook (default 10).
    void set_pump_step(std::int64_t ms) { pump_step_ = ms; }

    void add_program(std::string native_path, Launcher launcher);
    void queue_for_caller(CallerMessage kind, std::string name);

    // ---- What happened.
    struct Delivery {
        WindowId window;
        WindowMessage message;
        bool posted;
        std::int64_t time;
    };
    std::vector<Delivery> deliveries; // in the order the windows received them
    std::vector<Delivery> deliveries_of(std::uint32_t id, WindowId w = 0) const;
    struct Start {
        std::vector<std::string> argv;
        std::string folder;
    };
    std::vector<Start> starts;
    std::vector<std::int64_t> sleeps;
    std::vector<WindowId> foreground;
    std::vector<std::string> caller_handled, caller_dropped;
    int pumps = 0;
    int top_level_reads = 0;
    int child_reads = 0;

    // ---- Desktop
    std::vector<WindowId> top_level_windows() override;
    std::vector<WindowId> descendants(WindowId parent) override;
    bool is_window(WindowId w) override { return windows_.count(w) != 0; }
    std::string class_name(WindowId w, std::size_t limit) override;
    std::string text(WindowId w, std::size_t limit) override;
    ProcessId process_of(WindowId w) override;
    bool is_enabled(WindowId w) override;
    Rect screen_rect(WindowId w) override;
    Rect client_rect(WindowId w) override;
    std::intptr_t send(WindowId w, const WindowMessage &m) override;
    bool post(WindowId w, const WindowMessage &m) override;
    bool set_foreground(WindowId w) override;
    ProcessId start_program(const std::vector<std::string> &argv, const std::string &folder) override;
    std::int64_t now_ms() override { return now_; }
    void sleep_ms(std::int64_t ms) override;
    void pump_messages() override;

private:
    struct Window {
        WindowId parent = 0;
        ProcessId process = 0;
        std::string class_name, text;
        Rect rect;
        int client_width = 0, client_height = 0;
        bool enabled = true;
        Procedure procedure;
        std::vector<WindowId> children;
    };
    WindowId make_window(WindowId parent, ProcessId process, std::string class_name, std::string text, Rect rect);
    const Window *find(WindowId w) const;
    void collect(WindowId parent, std::vector<WindowId> &out) const;
    std::intptr_t deliver(WindowId w, const WindowMessage &m, bool posted);
    void deliver_posted();
    void advance_to(std::int64_t when);

    std::map<WindowId, Window> windows_;
    std::vector<WindowId> front_to_back_;
    std::multimap<std::int64_t, std::function<void()>> events_;
    std::deque<std::pair<WindowId, WindowMessage>> posted_;
    std::deque<std::pair<CallerMessage, std::string>> caller_queue_;
    std::map<std::string, Launcher> programs_;
    std::int64_t now_ = 0, pump_step_ = 10;
    WindowId last_window_ = 0x100;
    ProcessId last_process_ = 1000;
};

} // namespace qv::test

#endif
