// The texts of the library's windows (the progress window and the dialogs'
// fallbacks), in CP932, from a plain class that includes no Qt header
// (docs/architecture.md).
// Private to qvpaper and its tests.
#ifndef QVPAPER_PAPER_TEXTS_H
#define QVPAPER_PAPER_TEXTS_H

#include <string_view>

namespace qv::paper {

class PaperTexts {
public:
    // The progress window: its caption and its cancel button.
    static std::string_view progress_caption();
    static std::string_view cancel_button();
    // The default output file's name in the data folder.
    static std::string_view default_pdf_name();
};

} // namespace qv::paper

#endif
