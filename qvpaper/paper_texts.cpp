#include "qvpaper/paper_texts.h"

namespace qv::paper {

std::string_view PaperTexts::progress_caption() { return "新聞印刷"; }
std::string_view PaperTexts::cancel_button() { return "中止"; }
std::string_view PaperTexts::default_pdf_name() { return "Harunodoc.pdf"; }

} // namespace qv::paper
