// All of the library's process-wide state: the last error and the settings
// (port, timeout, clock, random source). reset_state restores it for tests.
#include "qvmail/mail_state.h"

#include <ctime>
#include <random>

namespace qv::mail {

namespace {

constexpr int default_timeout_ms = 30000;

struct MailState {
    int last_error = 0;
    int port = 0;
    int timeout_ms = default_timeout_ms;
    std::function<LocalTime()> clock;
    std::function<std::uint32_t()> random;
};

MailState g_state;

LocalTime system_local_time()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday, static_cast<int>(tm.tm_gmtoff / 60)};
}

// A generator seeded once with the current time; 31 bits, as the system's
// rand gave them.
std::uint32_t system_random()
{
    static std::mt19937 generator = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return std::mt19937(static_cast<std::uint32_t>(ts.tv_sec) ^ static_cast<std::uint32_t>(ts.tv_nsec));
    }();
    return generator() & 0x7FFFFFFF;
}

} // namespace

int fail(int error, int failure)
{
    g_state.last_error = error;
    return failure;
}

int port_setting() { return g_state.port; }
int timeout_setting() { return g_state.timeout_ms; }
LocalTime local_time() { return g_state.clock ? g_state.clock() : system_local_time(); }
std::uint32_t random_number() { return g_state.random ? g_state.random() : system_random(); }

void set_port(int port) { g_state.port = port > 0 && port < 65536 ? port : 0; }
void set_timeout_ms(int ms) { g_state.timeout_ms = ms > 0 ? ms : default_timeout_ms; }
void set_clock(std::function<LocalTime()> clock) { g_state.clock = std::move(clock); }
void set_random(std::function<std::uint32_t()> random) { g_state.random = std::move(random); }

void reset_state() { g_state = MailState{}; }

} // namespace qv::mail

int Mail_GetLastError(void) { return qv::mail::g_state.last_error; }
