// The one instance of the library's process-wide state and its reset.
#include "qvstore/state.h"

namespace qv::store {

State &state()
{
    static State s;
    return s;
}

void reset_state()
{
    end_registration_run();
    db_disconnect();
    db_free_handles();
    state() = State{};
}

} // namespace qv::store
