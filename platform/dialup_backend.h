// The dial-up networking the libraries run over: a small interface of our own
// in place of the system's remote-access functions (list the phonebook
// entries, read an entry's stored parameters, dial, list the connections,
// hang up, wait). Header-only, so that every library may use it whatever it
// links.
//
// Two implementations: NoDialup below (no entries, no connections; what a
// library uses until its program installs another) and ScriptedDialup in
// platform/sim/scripted_dialup.h for tests. A backend is process-wide plain data
// used from one logic thread; libraries borrow it and never delete it.
#ifndef PLATFORM_DIALUP_BACKEND_H
#define PLATFORM_DIALUP_BACKEND_H

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qv {

// A connection handle; 0 stands for no connection.
using DialHandle = std::uint64_t;

// Results of the backend's operations: 0 success, otherwise the backend's
// error number. The numbers below mean the same in every backend; the
// libraries tell only dialup_out_of_memory apart from the rest.
constexpr int dialup_ok = 0;
constexpr int dialup_bad_handle = 6;       // no such connection
constexpr int dialup_out_of_memory = 8;    // the system ran out of memory
constexpr int dialup_no_entry = 623;       // no such phonebook entry
constexpr int dialup_not_available = 1000; // no dial-up networking on this machine

// What a dial needs: the entry and what its phonebook stores for it.
struct DialParams {
    std::string entry;
    std::string user;
    std::string password; // a secret: never logged or shown
    std::string domain;
};

class DialupBackend {
public:
    virtual ~DialupBackend() = default;

    // The phonebook entry names, in phonebook order (names replaces what it
    // held).
    virtual int list_entries(std::vector<std::string> &names) = 0;

    // Completes params, whose entry is set, with the user name, password and
    // domain the phonebook stores for that entry; fields it stores nothing
    // for are left as they are.
    virtual int entry_params(DialParams &params) = 0;

    // Dials synchronously and returns when the connection is up or has
    // failed. handle receives the connection's handle, also when the dial
    // failed (0 when no connection was begun); the caller hangs a failed one
    // up.
    virtual int dial(const DialParams &params, DialHandle &handle) = 0;

    // The handles of every active dial-up connection of the machine, also
    // those other programs made, in the system's order.
    virtual int list_connections(std::vector<DialHandle> &handles) = 0;

    // Ends the connection of handle.
    virtual int hang_up(DialHandle handle) = 0;

    // Waits ms milliseconds (after hang-ups, so that the line settles).
    virtual void sleep_ms(int ms) = 0;
};

// No dial-up networking: no entries, no connections, every dial and hang-up
// fails. Waits really wait.
class NoDialup final : public DialupBackend {
public:
    int list_entries(std::vector<std::string> &names) override
    {
        names.clear();
        return dialup_ok;
    }
    int entry_params(DialParams &) override { return dialup_no_entry; }
    int dial(const DialParams &, DialHandle &handle) override
    {
        handle = 0;
        return dialup_not_available;
    }
    int list_connections(std::vector<DialHandle> &handles) override
    {
        handles.clear();
        return dialup_ok;
    }
    int hang_up(DialHandle) override { return dialup_bad_handle; }
    void sleep_ms(int ms) override
    {
        // nanosleep, not <chrono>: the standard header holds a literal that
        // the CP932 execution character set cannot encode.
        timespec left{ms / 1000, (ms % 1000) * 1'000'000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

// The default backend of a library (stateless, so each library may hold its
// own copy).
inline DialupBackend &no_dialup()
{
    static NoDialup none;
    return none;
}

} // namespace qv

#endif
