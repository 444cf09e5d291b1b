// The QV_ exports: the entry list, the dial of one entry and the hang-ups,
// over the installed dial-up backend.
#include "qvdial/dial_state.h"
#include "qvdial/qvdial.h"

#include "qvutil/boundary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qv::dial {

namespace {

constexpr int hang_up_wait_ms = 3000;
constexpr std::size_t name_bytes = 256;

bool cp932_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The first bytes of name that fit in limit without splitting a double-byte
// character.
std::size_t fitting_length(const std::string &name, std::size_t limit)
{
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t width = cp932_lead(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i;
}

// A dial-up connection is up when the first listed one has a handle.
// False with *failed set when the list cannot be read.
bool connection_exists(bool *failed)
{
    std::vector<qv::DialHandle> handles;
    *failed = backend().list_connections(handles) != qv::dialup_ok;
    return !*failed && !handles.empty() && handles.front() != 0;
}

// Hangs up handle, waiting and trying once more when the first attempt
// fails. True when one of the two succeeded.
bool hang_up_with_retry(qv::DialHandle handle)
{
    if (backend().hang_up(handle) == qv::dialup_ok)
        return true;
    backend().sleep_ms(hang_up_wait_ms);
    return backend().hang_up(handle) == qv::dialup_ok;
}

// Ends a connection this call began but does not keep: nothing stays own.
void drop_new_connection(qv::DialHandle handle)
{
    if (handle != 0)
        hang_up_with_retry(handle);
    state().own_handle = 0;
    state().own_connection = false;
}

bool stopped(NETPROGRESSPROC callback, const char *text) { return callback && callback(3001, 0, 0, text) != 0; }

int get_dialup_name(DIALUPNAMEREC *rows, int count)
{
    if (rows && count < 0)
        return fail(QVDIAL_ERR_ARGUMENT, -1);
    std::vector<std::string> names;
    int rc = backend().list_entries(names);
    if (rc != qv::dialup_ok)
        return fail(rc == qv::dialup_out_of_memory ? QVDIAL_ERR_MEMORY : QVDIAL_ERR_ENTRIES, -1);
    if (!rows)
        return static_cast<int>(names.size());
    int written = std::min(count, static_cast<int>(names.size()));
    for (int i = 0; i < written; i++) {
        std::memset(rows[i].szEntryName, 0, sizeof rows[i].szEntryName);
        std::memcpy(rows[i].szEntryName, names[i].data(), fitting_length(names[i], name_bytes));
    }
    return written;
}

int connect_network(const char *entry, NETPROGRESSPROC callback)
{
    if (!entry || !*entry)
        return fail(QVDIAL_ERR_ARGUMENT, 0);
    bool list_failed = false;
    if (connection_exists(&list_failed))
        return 1;
    if (list_failed)
        return fail(QVDIAL_ERR_STATE, 0);

    // The phonebook's stored user name and password, when it has them; a
    // failed read dials with the entry alone.
    qv::DialParams params;
    params.entry = entry;
    backend().entry_params(params);

    if (stopped(callback, "ダイヤルアップ接続を開始します。"))
        return fail(QVDIAL_ERR_STOPPED, 0);

    qv::DialHandle handle = 0;
    int rc = backend().dial(params, handle);
    if (rc != qv::dialup_ok) {
        drop_new_connection(handle);
        return fail(rc == qv::dialup_out_of_memory ? QVDIAL_ERR_MEMORY : QVDIAL_ERR_DIAL, 0);
    }
    state().own_handle = handle;
    if (stopped(callback, "ダイヤルアップ接続に成功しました。")) {
        drop_new_connection(handle);
        return fail(QVDIAL_ERR_STOPPED, 0);
    }
    state().own_connection = true;
    return 1;
}

int disconnect_network(int mode)
{
    if (mode != 0 && mode != 1)
        return fail(QVDIAL_ERR_ARGUMENT, 0);
    DialState &s = state();
    if (!s.own_connection)
        return 1;
    if (mode == 1) {
        std::vector<qv::DialHandle> handles;
        if (backend().list_connections(handles) != qv::dialup_ok)
            return fail(QVDIAL_ERR_HANG_UP, 0);
        for (qv::DialHandle h : handles) {
            if (h == 0)
                continue;
            backend().hang_up(h);
            backend().sleep_ms(hang_up_wait_ms);
        }
    } else if (!hang_up_with_retry(s.own_handle)) {
        s.own_handle = 0;
        return fail(QVDIAL_ERR_HANG_UP, 0);
    }
    s.own_handle = 0;
    s.own_connection = false;
    return 1;
}

} // namespace
} // namespace qv::dial

int QV_GetDialupName(DIALUPNAMEREC *rows, int count)
{
    int r = qv::no_throw([&] { return qv::dial::get_dialup_name(rows, count); }, -2);
    return r == -2 ? qv::dial::fail(QVDIAL_ERR_MEMORY, -1) : r;
}

int QV_ConnectNetwork(const char *entry, NETPROGRESSPROC callback)
{
    int r = qv::no_throw([&] { return qv::dial::connect_network(entry, callback); }, -1);
    return r == -1 ? qv::dial::fail(QVDIAL_ERR_MEMORY, 0) : r;
}

int QV_DisconnectNetwork(int mode)
{
    int r = qv::no_throw([&] { return qv::dial::disconnect_network(mode); }, -1);
    return r == -1 ? qv::dial::fail(QVDIAL_ERR_MEMORY, 0) : r;
}
