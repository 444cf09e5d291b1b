// The newer terminal's texts, and qvbet2's own entry points.
#include "qvbet2/qvbet2.h"
#include "qvbet/terminal.h"

// Fills the settings the shared window finders read: login, guide and main share one title, so
// find_dialog tells them apart from the main window by skipping frame_class.
const qv::bet::Variant &qv::bet::variant()
{
    // Both message titles may stay null because find_message tests newer first and searches by
    // main_title.
    static const Variant newer = {
        .newer = true,
        .frame_class = "AfxFrameOrView42s",
        .edit_class = "Edit",
        .combo_class = "ComboBox",
        .option_class = "Button",
        .login_title = "JRA PAT for Windows",
        .guide_title = "JRA PAT for Windows",
        .ok_caption = "OK",
        .main_title = "JRA PAT for Windows",
        .message_title = nullptr,
        .error_message_title = nullptr,
        .end_title = "JRA PAT for Windows",
        .grid_rows = 7,
    };
    return newer;
}

namespace qv::bet2 {

const PatLibrary &library() { return bet::this_library(); }

} // namespace qv::bet2
