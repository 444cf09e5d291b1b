// The library's process-wide state, kept in dial_state.cpp.
// Private to qvdial and its tests.
#ifndef QVDIAL_DIAL_STATE_H
#define QVDIAL_DIAL_STATE_H

#include "platform/dialup_backend.h"

namespace qv::dial {

struct DialState {
    int last_error = 0;
    qv::DialHandle own_handle = 0; // the connection this library dialled
    bool own_connection = false;   // set after a successful dial, cleared by its hang-up
    qv::DialupBackend *backend = nullptr;
};

DialState &state();
qv::DialupBackend &backend();

// Sets the last error and returns failure, for `return fail(2024, 0);`.
int fail(int error, int failure);

// Back to the state at load (tests); the backend becomes the default.
void reset_state();

} // namespace qv::dial

#endif
