// The windows of the main program, registered with the application by frame
// kind and command: each window issue adds its lines here (docs/qvdesk.md).
// A kind without a factory opens nothing; a command without a handler is
// disabled.
#include "qvdesk/app.h"

namespace qv::desk {

void register_windows(CQvDeskApp & /*app*/) {}

} // namespace qv::desk
