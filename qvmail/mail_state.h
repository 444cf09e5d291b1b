// The library's process-wide state, kept in mail_state.cpp.
// Private to qvmail and its tests.
#ifndef QVMAIL_MAIL_STATE_H
#define QVMAIL_MAIL_STATE_H

#include "qvmail/qvmail.h"

#include <cstdint>

namespace qv::mail {

// Sets the last error and returns failure, for `return fail(100005, 0);`.
int fail(int error, int failure);

int port_setting();    // 0: the default
int timeout_setting(); // milliseconds
LocalTime local_time();
std::uint32_t random_number();

// Back to the state at load (tests): no error, every setting its default.
void reset_state();

} // namespace qv::mail

#endif
