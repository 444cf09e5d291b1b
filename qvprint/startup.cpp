// The print front end's start-up: single instance, database, dialog.
#include "qvprint/startup.h"

#include "qvbase/qvbase.h"
#include "qvmodel/objects/ZHorseDB.h"

namespace qv::print {

int start_print(const Startup &startup)
{
    if (find_prev_wnd(3) == 1)
        return 0;
    ZHorseDB db;
    if (!db.init(startup.data_folder)) {
        if (startup.stop_box)
            startup.stop_box(db.geterrmessage());
        return 1;
    }
    PrintFront front;
    front.start();
    if (startup.run_dialog)
        startup.run_dialog(front);
    return 0;
}

} // namespace qv::print
