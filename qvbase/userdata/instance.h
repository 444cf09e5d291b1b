// Coordination between the suite's processes: the single-instance lock of
// each program kind, which also grants the right to write the user files,
// and the registration lock that a registration run holds on the data
// folder. Internal to the library; the tests use it too.
#ifndef QVBASE_INSTANCE_H
#define QVBASE_INSTANCE_H

#include <string>

namespace qv::base {

// Program kinds 0 to 5: qvdesk, qvloader, qvtheory, qvprint, qvpredict,
// qvupdate.
inline constexpr int kProgramKinds = 6;

// True once find_prev_wnd returned 0 in this process, that is while it holds
// its program kind's single-instance lock: only then may it write the user
// files.
bool may_write_user_files();

// The folder of the single-instance locks, window marks and sockets (a
// native path): $XDG_RUNTIME_DIR, else <$TMPDIR or /tmp>/qv-<uid>, made
// with mode 0700 and refused unless it is a folder of this user that nobody
// else may enter. Empty when there is none.
std::string runtime_dir();

// The registration lock: an exclusive flock on "qvreg.lck" in the data
// folder, held from the start of a registration run to its end and dropped
// by the system when the process dies. take gives true when this process
// holds it afterwards; false without a data folder, when the file cannot be
// made or when another process holds it (nothing waits).
bool take_registration_lock();
void release_registration_lock();
bool registration_lock_held();
// True while another process holds the registration lock of the data
// folder: a shared flock that cannot be had. The file is never created here.
bool registration_locked_elsewhere();

} // namespace qv::base

extern "C" {
// Tests: grants (1) or withdraws (0) the right to write the user files
// without the single-instance lock.
void qvb_test_set_writer(int writer);
}

#endif
