// The example of a window's texts class, which the windows of the programs
// copy (docs/qt_text.md): every text the window shows, in CP932, from a
// plain class that includes no Qt header. Its source is compiled as CP932
// like the rest of the system; the window converts each text once, where it
// hands it to Qt.
#ifndef PLATFORM_EXAMPLE_TEXTS_H
#define PLATFORM_EXAMPLE_TEXTS_H

#include <string>
#include <string_view>

namespace qv::example {

class ExampleTexts {
public:
    // The caption, the menus ("&" marks the key of a menu or item) and the
    // messages of the status bar.
    static std::string_view caption();
    static std::string_view file_menu();
    static std::string_view open_item();
    static std::string_view exit_item();
    static std::string_view ready();
    // A message with a number is put together here, in CP932.
    static std::string races_loaded(int count);
};

} // namespace qv::example

#endif
