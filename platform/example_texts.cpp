// The example of a window's texts class, which the windows of the programs copy
// (docs/architecture.md): every text the window shows, in CP932, from a plain
// class that includes no Qt header.
//
// Compiled as CP932, as every source without Qt: the literals below become
// the CP932 bytes the system keeps its texts in.
#include "platform/example_texts.h"

namespace qv::example {

std::string_view ExampleTexts::caption() { return "出馬表 - サンプル"; }
std::string_view ExampleTexts::file_menu() { return "ファイル(&F)"; }
std::string_view ExampleTexts::open_item() { return "開く(&O)..."; }
std::string_view ExampleTexts::exit_item() { return "終了(&X)"; }
std::string_view ExampleTexts::ready() { return "準備完了"; }

std::string ExampleTexts::races_loaded(int count) { return std::to_string(count) + " レースを読み込みました"; }

} // namespace qv::example
