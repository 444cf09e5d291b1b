// The two composite runs the main application calls: starting (and logging
// into) the terminal, and fetching odds and body weights of chosen races.
#include "qvbet/terminal.h"

#include "qvutil/qvutil.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qv::bet {

namespace {

// The program is started directly, with no shell to read its path, and only
// when it is an executable regular file.
bool start_terminal(const char *program, const char *folder)
{
    if (!program || !*program)
        return false;
    std::string path = native_path(program);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return false;
    ProcessId process = desktop().start_program({path}, folder && *folder ? native_path(folder) : std::string());
    if (!process)
        return false;
    note_started(process);
    return true;
}

int failed_step(int step, int error)
{
    set_error(error);
    return step;
}

} // namespace

int execute(const char *program, const char *folder, const char *member, const char *password, bool login_flag,
            bool fetch, bool wait, int login_wait_seconds, int timeout)
{
    set_error(0);
    if (!start_terminal(program, folder))
        return failed_step(1, not_started);
    if (!login_flag)
        return 0;
    WindowId login_window = find_login(std::int64_t{login_wait_seconds} * 1000);
    if (!login_window)
        return failed_step(2, no_login_window);
    if (login(login_window, member, password, timeout) < 0)
        return failed_step(3, login_failed);
    // The newer terminal's question carries the login window's title, and
    // the login window may not have closed yet.
    const Variant &v = variant();
    WindowId question = v.newer ? find_dialog(v.guide_title, login_window, timeout) : find_guide(timeout);
    if (!question)
        return failed_step(4, no_guide_window);
    if (answer_guide(question, fetch, timeout) < 0)
        return failed_step(5, guide_failed);
    if (!fetch)
        return 0;
    WindowId comm = find_comm(timeout);
    if (!comm)
        return failed_step(6, no_comm_window);
    click_ok(comm, false, timeout);
    if (!wait)
        return 0;
    if (wait_comm(timeout) == 0)
        return failed_step(7, comm_not_confirmed);
    return 0;
}

int auto_get(const char *program, const char *folder, const char *member, const char *password, bool fetch,
             bool terminate_after, const PatRaceRow *rows, const int *words, int count, int login_wait_seconds,
             int timeout)
{
    set_error(0);
    if (!has_current_race(rows, count))
        return fail(bad_race_rows);
    // A terminal already running is reused as it is, without a login.
    if (!is_running()) {
        if (execute(program, folder, member, password, true, fetch, true, login_wait_seconds, timeout) != 0)
            return 0;
        desktop().sleep_ms(timeout);
        if (!select_place(-1, timeout))
            return 0;
    }
    if (!open_paddock(timeout) || !select_info(rows, words, count, timeout) || !get_info_data(true, timeout) ||
        !get_info_data_end(timeout))
        return 0;
    if (terminate_after && !terminate(timeout))
        return 0;
    return 1;
}

} // namespace qv::bet
