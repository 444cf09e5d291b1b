// The one instance of the library's process-wide state and its reset.
#include "qvbase/state.h"

#include <unistd.h>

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
    for (int fd : s.instance_fds)
        if (fd >= 0)
            ::close(fd);
    if (s.registration_fd >= 0)
        ::close(s.registration_fd);
    for (State::WindowMark &m : s.marks)
        if (m.socket >= 0)
            ::close(m.socket);
    s = State{};
}

} // namespace qv::base
