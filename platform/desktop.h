// The desktop as the betting-terminal libraries see it: the outside
// terminal's windows, the few window messages that drive them, the start of
// a program, a millisecond clock, sleeping, and the caller's own message
// queue while a library waits. The libraries drive the terminal only through
// this interface; a test installs a simulated desktop (platform/sim/desktop_sim.h),
// a program the system's one (SystemDesktop below).
//
// Contract:
// - A WindowId names one window for as long as it exists; 0 is no window.
//   Every query on a window that is gone answers as for an empty window (no
//   text, no children, disabled, an empty rectangle, process 0).
// - Texts are CP932 bytes. A read returns at most `limit` bytes and never
//   splits a double-byte character.
// - Messages carry the Windows message numbers below, which the outside
//   program expects. The string argument of CB_FINDSTRING travels in
//   WindowMessage::text instead of through a pointer in lParam.
// - Everything runs on the caller's thread; nothing here takes a lock.
// Header-only, so that every library may use it whatever it links.
#ifndef PLATFORM_DESKTOP_H
#define PLATFORM_DESKTOP_H

#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <errno.h>
#include <time.h>

namespace qv {

using WindowId = std::uintptr_t;
using ProcessId = std::int64_t;

// The window messages the libraries use, by their Windows numbers.
enum : std::uint32_t {
    WM_CLOSE = 0x0010,
    WM_CHAR = 0x0102,
    WM_COMMAND = 0x0111,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    BM_CLICK = 0x00F5,
    CB_FINDSTRING = 0x014C,
    CB_SETCURSEL = 0x014E,
};
// Notification, answer and button numbers that travel in those messages.
enum : int { CBN_SELCHANGE = 1, CB_ERR = -1, IDOK = 1, IDCANCEL = 2, IDYES = 6 };

struct WindowMessage {
    std::uint32_t id = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    std::string text; // CB_FINDSTRING: the text looked for
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Top-level windows in the system's order, front to back.
    virtual std::vector<WindowId> top_level_windows() = 0;
    // Every descendant of parent in enumeration order: each child, then its
    // own descendants, children in creation order.
    virtual std::vector<WindowId> descendants(WindowId parent) = 0;
    virtual bool is_window(WindowId w) = 0;
    virtual std::string class_name(WindowId w, std::size_t limit) = 0;
    virtual std::string text(WindowId w, std::size_t limit) = 0;
    // The process that owns the window.
    virtual ProcessId process_of(WindowId w) = 0;
    virtual bool is_enabled(WindowId w) = 0;
    // The window's rectangle on the screen, and its client area (left and
    // top 0).
    virtual Rect screen_rect(WindowId w) = 0;
    virtual Rect client_rect(WindowId w) = 0;

    // Delivers the message and waits until the window has handled it: the
    // window's answer, 0 when the window is gone.
    virtual std::intptr_t send(WindowId w, const WindowMessage &m) = 0;
    // Queues the message for the window and returns at once; false when the
    // window is gone.
    virtual bool post(WindowId w, const WindowMessage &m) = 0;
    virtual bool set_foreground(WindowId w) = 0;

    // Starts the program argv[0] with the arguments argv[1...] in the folder
    // (an empty folder: the caller's), without a shell. Paths are native
    // (UTF-8). The new process, or 0 when it did not start.
    virtual ProcessId start_program(const std::vector<std::string> &argv, const std::string &folder) = 0;

    // A millisecond clock that never goes back, and a sleep on it.
    virtual std::int64_t now_ms() = 0;
    virtual void sleep_ms(std::int64_t ms) = 0;
    // The paint hook, called between the attempts of every wait: the
    // caller's windows go on painting and its timers and queued requests go
    // on running, while user input that arrives meanwhile is dropped; the
    // wait cursor shows while it runs.
    virtual void pump_messages() = 0;
};

// The desktop of this platform. The outside terminal is a Windows program
// that cannot run here, so there are no terminal windows to find and no
// program is started (the libraries then report that the terminal did not
// start). The clock and sleep are real; the paint hook is the program's
// (a Qt program passes one that processes its events without user input).
class SystemDesktop : public Desktop {
public:
    explicit SystemDesktop(std::function<void()> paint_hook = {}) : paint_hook_(std::move(paint_hook)) {}

    std::vector<WindowId> top_level_windows() override { return {}; }
    std::vector<WindowId> descendants(WindowId) override { return {}; }
    bool is_window(WindowId) override { return false; }
    std::string class_name(WindowId, std::size_t) override { return {}; }
    std::string text(WindowId, std::size_t) override { return {}; }
    ProcessId process_of(WindowId) override { return 0; }
    bool is_enabled(WindowId) override { return false; }
    Rect screen_rect(WindowId) override { return {}; }
    Rect client_rect(WindowId) override { return {}; }
    std::intptr_t send(WindowId, const WindowMessage &) override { return 0; }
    bool post(WindowId, const WindowMessage &) override { return false; }
    bool set_foreground(WindowId) override { return false; }
    ProcessId start_program(const std::vector<std::string> &, const std::string &) override { return 0; }

    // POSIX clocks: the C++20 <chrono> cannot be compiled to CP932 literals.
    std::int64_t now_ms() override
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
    }
    void sleep_ms(std::int64_t ms) override
    {
        if (ms <= 0)
            return;
        timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
    void pump_messages() override
    {
        if (paint_hook_)
            paint_hook_();
    }

private:
    std::function<void()> paint_hook_;
};

} // namespace qv

#endif
