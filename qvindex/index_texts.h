// Every text of the two index dialogs, in CP932, from a plain class.
// Private to the library and its tests.
#pragma once

#include <string>

namespace qv::index {

struct IndexTexts {
    static const char *choose_title(); // the choice dialog
    static const char *edit_title();   // the editor
    static const char *name_label();
    static const char *time_label();
    static const char *weight_label();
    static const char *races_label();
    static const char *overall_label();
    static const char *overall_mode(int mode);
    static const char *same_surface_label();
    static const char *distance_label();
    static const char *add_button();
    static const char *remove_button();
    static const char *new_name();
    static const char *save_failed();
};

} // namespace qv::index
