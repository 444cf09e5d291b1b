// The windows of the main program, registered with the application by frame
// kind and command: each window issue adds its lines here (docs/qvdesk.md).
// A kind without a factory opens nothing; a command without a handler is
// disabled.
#include "qvdesk/app.h"
#include "qvdesk/bet_input_dlg.h"
#include "qvdesk/commands.h"
#include "qvdesk/main_frame.h"
#include "qvdesk/syuushi_frame.h"

namespace qv::desk {

void register_windows(CQvDeskApp &app)
{
    app.register_command(kCmdBetInput, [](CMainFrame &main) { CBetInputDlg(&main).DoModal(); });
    app.register_kind(kKindBalance, [] { return new CSyuushiFrame; });
}

} // namespace qv::desk
