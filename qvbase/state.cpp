// The one instance of the library's process-wide state and its reset.
#include "state.h"

namespace qv::base {

State &state()
{
    static State s;
    return s;
}

void reset_state()
{
    State &s = state();
    for (CodeTable &t : s.code_tables)
        release_data(t.block);
    s = State{};
}

} // namespace qv::base
