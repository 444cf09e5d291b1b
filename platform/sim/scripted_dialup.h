// A dial-up backend for tests: a phonebook, the machine's connections and the
// outcome of each next dial and hang-up are plain members a test sets; every
// call is written to `calls` as one short line, so that a test can compare the
// whole sequence ("dial Office", "hangup 101", "sleep 3000"). Nothing waits.
// Header-only test support; no library uses it.
#ifndef PLATFORM_SCRIPTED_DIALUP_H
#define PLATFORM_SCRIPTED_DIALUP_H

#include "platform/dialup_backend.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace qv {

class ScriptedDialup final : public DialupBackend {
public:
    struct DialOutcome {
        int result = dialup_ok;
        DialHandle handle = 0; // 0: the next free handle
    };

    // The phonebook, and the result of reading it.
    std::vector<std::string> entries;
    int entries_result = dialup_ok;
    // What entry_params fills in, by entry name.
    std::map<std::string, DialParams> stored;
    // The active connections (a test adds those of "other programs"), and
    // the result of listing them.
    std::vector<DialHandle> connections;
    int connections_result = dialup_ok;
    // Outcomes of the next dials and hang-ups; when a queue is empty, a dial
    // succeeds with the next free handle and a hang-up succeeds for an active
    // connection or a failed dial's handle (else fails with
    // dialup_bad_handle).
    std::deque<DialOutcome> dial_outcomes;
    std::deque<int> hang_up_results;
    DialHandle next_handle = 101;
    // Handles of failed dials that were not yet hung up.
    std::vector<DialHandle> failed;

    // Every call, in order, and the parameters of every dial.
    std::vector<std::string> calls;
    std::vector<DialParams> dialled;
    int slept_ms = 0;

    int list_entries(std::vector<std::string> &names) override
    {
        calls.push_back("entries");
        names.clear();
        if (entries_result == dialup_ok)
            names = entries;
        return entries_result;
    }

    int entry_params(DialParams &params) override
    {
        calls.push_back("params " + params.entry);
        auto it = stored.find(params.entry);
        if (it == stored.end())
            return dialup_no_entry;
        params.user = it->second.user;
        params.password = it->second.password;
        params.domain = it->second.domain;
        return dialup_ok;
    }

    int dial(const DialParams &params, DialHandle &handle) override
    {
        calls.push_back("dial " + params.entry);
        dialled.push_back(params);
        DialOutcome outcome;
        if (!dial_outcomes.empty()) {
            outcome = dial_outcomes.front();
            dial_outcomes.pop_front();
        }
        handle = outcome.handle ? outcome.handle : next_handle++;
        (outcome.result == dialup_ok ? connections : failed).push_back(handle);
        return outcome.result;
    }

    int list_connections(std::vector<DialHandle> &handles) override
    {
        calls.push_back("connections");
        handles.clear();
        if (connections_result == dialup_ok)
            handles = connections;
        return connections_result;
    }

    int hang_up(DialHandle handle) override
    {
        calls.push_back("hangup " + std::to_string(handle));
        auto known = [&](std::vector<DialHandle> &list) { return std::find(list.begin(), list.end(), handle); };
        std::vector<DialHandle> *list = known(connections) != connections.end() ? &connections
                                        : known(failed) != failed.end()         ? &failed
                                                                                : nullptr;
        int result = list ? dialup_ok : dialup_bad_handle;
        if (!hang_up_results.empty()) {
            result = hang_up_results.front();
            hang_up_results.pop_front();
        }
        if (result == dialup_ok && list)
            list->erase(known(*list));
        return result;
    }

    void sleep_ms(int ms) override
    {
        calls.push_back("sleep " + std::to_string(ms));
        slept_ms += ms;
    }
};

} // namespace qv

#endif
