// The dial-up networking backend of the network libraries: the phonebook,
// dialling, the machine's connections and hanging up. This machine has no
// dial-up networking, so the default backend has an empty phonebook and no
// connections; tests install a scripted one. Header-only: each library that
// dials keeps a pointer to the backend in force and lets callers replace it.
//
// Results are 0 for success or a non-zero error of the backend;
// dialup_no_memory is the one error the libraries tell apart.
#ifndef PLATFORM_DIALUP_BACKEND_H
#define PLATFORM_DIALUP_BACKEND_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qv {

// A connection handle; 0 is no connection.
using DialupHandle = std::uintptr_t;

constexpr int dialup_ok = 0;
constexpr int dialup_no_memory = 8;  // not enough memory
constexpr int dialup_failed = 600;   // any other failure of an operation
constexpr int dialup_no_entry = 623; // the phonebook has no such entry

// What a phonebook stores for an entry besides its name (CP932 texts).
struct DialupParams {
    std::string entry;
    std::string user;
    std::string password;
    std::string domain;
};

class DialupBackend {
public:
    virtual ~DialupBackend() = default;
    // The phonebook's entry names (CP932) in phonebook order.
    virtual int list_entries(std::vector<std::string> &names) = 0;
    // Fills params with what the phonebook stores for params.entry.
    virtual int entry_params(DialupParams &params) = 0;
    // Dials synchronously. On success *handle is the new connection; on
    // failure *handle is what must still be hung up (0 when nothing).
    virtual int dial(const DialupParams &params, DialupHandle *handle) = 0;
    // The handles of every active dial-up connection of the machine.
    virtual int list_connections(std::vector<DialupHandle> &handles) = 0;
    virtual int hang_up(DialupHandle handle) = 0;
    // Waits between hang-up attempts.
    virtual void sleep_ms(int ms) = 0;
};

// No dial-up networking: no entries, no connections, every dial fails.
class NoDialupBackend : public DialupBackend {
public:
    int list_entries(std::vector<std::string> &names) override
    {
        names.clear();
        return dialup_ok;
    }
    int entry_params(DialupParams &) override { return dialup_no_entry; }
    int dial(const DialupParams &, DialupHandle *handle) override
    {
        *handle = 0;
        return dialup_no_entry;
    }
    int list_connections(std::vector<DialupHandle> &handles) override
    {
        handles.clear();
        return dialup_ok;
    }
    int hang_up(DialupHandle) override { return dialup_failed; }
    void sleep_ms(int) override {}
};

inline DialupBackend &no_dialup_backend()
{
    static NoDialupBackend none;
    return none;
}

// A backend whose answers are set field by field and which records every
// call in `calls` ("entries", "params NAME", "dial NAME", "connections",
// "hangup 7", "sleep 3000"). A successful dial adds its handle to
// `connections`; a successful hang-up removes it. Sleeps do not wait.
class ScriptedDialupBackend : public DialupBackend {
public:
    std::vector<std::string> entries;
    int entries_result = dialup_ok;
    DialupParams stored; // returned by entry_params (entry kept)
    int params_result = dialup_ok;
    int dial_result = dialup_ok;
    DialupHandle dial_handle = 7; // handed out by dial, also on failure
    std::vector<DialupHandle> connections;
    int connections_result = dialup_ok;
    std::deque<int> hang_up_results; // consumed in order; empty: success
    std::vector<std::string> calls;
    std::vector<DialupParams> dialled;

    int list_entries(std::vector<std::string> &names) override
    {
        calls.push_back("entries");
        if (entries_result == dialup_ok)
            names = entries;
        return entries_result;
    }
    int entry_params(DialupParams &params) override
    {
        calls.push_back("params " + params.entry);
        if (params_result == dialup_ok) {
            std::string entry = params.entry;
            params = stored;
            params.entry = entry;
        }
        return params_result;
    }
    int dial(const DialupParams &params, DialupHandle *handle) override
    {
        calls.push_back("dial " + params.entry);
        dialled.push_back(params);
        *handle = dial_handle;
        if (dial_result == dialup_ok)
            connections.push_back(dial_handle);
        return dial_result;
    }
    int list_connections(std::vector<DialupHandle> &handles) override
    {
        calls.push_back("connections");
        if (connections_result == dialup_ok)
            handles = connections;
        return connections_result;
    }
    int hang_up(DialupHandle handle) override
    {
        calls.push_back("hangup " + std::to_string(handle));
        int result = dialup_ok;
        if (!hang_up_results.empty()) {
            result = hang_up_results.front();
            hang_up_results.pop_front();
        }
        if (result == dialup_ok)
            std::erase(connections, handle);
        return result;
    }
    void sleep_ms(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }
};

} // namespace qv

#endif
