// The texts of the library's windows (the progress window and the dialogs'
// fallbacks), in CP932, from a plain class that includes no Qt header
// (docs/architecture.md).
#include "qvpaper/paper_texts.h"

namespace qv::paper {

std::string_view PaperTexts::progress_caption() { return "新聞印刷"; }
std::string_view PaperTexts::cancel_button() { return "中止"; }
std::string_view PaperTexts::default_pdf_name() { return "Harunodoc.pdf"; }

} // namespace qv::paper
