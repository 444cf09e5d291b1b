// The small services the lookups rely on: progress reports and the
// processing window, the user data folder, the lock of the user data during
// a registration run, the status line of the database open, and the short
// wait.
//
// The library never pumps a message queue: a program that shows a processing
// window installs the hooks that open and close it and receive each progress
// text; everything else the program's event loop handles as usual.
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"
#include "qvutil/boundary.h"

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The millisecond clock (wraps like a 32-bit tick count). <chrono> cannot be
// compiled with the CP932 execution character set, hence the POSIX clock.
unsigned int clock_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned int>(static_cast<unsigned long long>(now.tv_sec) * 1000u +
                                     static_cast<unsigned long long>(now.tv_nsec) / 1000000u);
}

void sleep_ms(int ms)
{
    timespec request{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&request, &request) != 0 && errno == EINTR) {
    }
}

} // namespace

extern "C" {

int show_SCP_message(const char *text, int n, int total)
{
    return qv::no_throw(
        [&]() -> int {
            if (!text)
                text = "";
            std::string shown = text;
            char numbers[32];
            bool both = n > 0 && total > 0;
            if (both)
                std::snprintf(numbers, sizeof numbers, " (%d/%d)", n, total);
            else if (n > 0)
                std::snprintf(numbers, sizeof numbers, " (%d)", n);
            else
                numbers[0] = 0;
            shown += numbers;

            if (qv::base::state().scp_callback) {
                // A registered callback takes the plain counts only; per-row reports
                // with a total would flood it.
                if (total != 0)
                    return 0;
                if (n > 0)
                    qv::base::state().scp_callback(0, 0, shown.c_str(), 0, 0.0, 0.0);
            }
            if (qv::base::state().scp_open > 0 && qv::base::state().scp_window)
                qv::base::state().scp_window(qv::base::state().scp_window_context, shown.c_str(), both ? 1 : 0);
            return 0;
        },
        0);
}

int create_SCP_wnd(void *parent, int /*unused*/)
{
    // Nested waits share the one window: it opens with the first and closes
    // with the last.
    qv::base::State &s = qv::base::state();
    if (s.scp_open++ == 0 && s.ui_hooks.open_scp)
        s.ui_hooks.open_scp(s.ui_hooks.context, parent);
    return 0;
}

void destroy_SCP_wnd()
{
    qv::base::State &s = qv::base::state();
    if (s.scp_open > 0 && --s.scp_open == 0 && s.ui_hooks.close_scp)
        s.ui_hooks.close_scp(s.ui_hooks.context);
}

void set_SCP_callback(QvScpCallback callback) { qv::base::state().scp_callback = callback; }

void set_SCP_window_hook(QvScpWindowHook hook, void *context)
{
    qv::base::state().scp_window = hook;
    qv::base::state().scp_window_context = hook ? context : nullptr;
}

int is_locked()
{
    // Locked while this process runs a registration, while another process
    // holds the registration lock of the data folder, or when a test says so.
    return qv::no_throw(
        [] {
            return qv::base::state().locked || qv::base::registration_lock_held() ||
                           qv::base::registration_locked_elsewhere()
                       ? 1
                       : 0;
        },
        0);
}

void set_locked(int locked) { qv::base::state().locked = locked ? 1 : 0; }

const char *get_data_path() { return qv::base::state().data_path.c_str(); }

void set_data_path(const char *path)
{
    qv::no_throw_void([&] {
        qv::base::state().data_path = path ? path : "";
        // File names are appended directly, so the folder ends with a separator.
        if (!qv::base::state().data_path.empty() && qv::base::state().data_path.back() != '/' &&
            qv::base::state().data_path.back() != '\\')
            qv::base::state().data_path += '/';
    });
}

QvInitCallback register_init_callback(QvInitCallback callback)
{
    QvInitCallback previous = qv::base::state().init_callback;
    qv::base::state().init_callback = callback;
    return previous;
}

void call_init_callback(const char *text)
{
    if (qv::base::state().init_callback)
        qv::base::state().init_callback(text ? text : "");
}

void set_wait_hook(QvWaitHook hook, void *context)
{
    qv::base::state().wait_hook = hook;
    qv::base::state().wait_context = hook ? context : nullptr;
}

unsigned int wait_sleep(int milliseconds)
{
    // Sleeps in short slices so that a program's wait hook can let its
    // windows repaint; nothing spins and no event is dropped.
    unsigned int start = clock_ms();
    unsigned int now = start;
    while (milliseconds > 0 && static_cast<int>(now - start) < milliseconds) {
        if (qv::base::state().wait_hook)
            qv::base::state().wait_hook(qv::base::state().wait_context);
        int left = milliseconds - static_cast<int>(now - start);
        sleep_ms(left < 20 ? left : 20);
        now = clock_ms();
    }
    return now;
}

} // extern "C"
