// Every text the memo windows show, in CP932, from a plain class without Qt.
//
// Compiled as CP932: the literals below are the memo windows' texts.
#include "qvoption/memo_texts.h"

namespace qv::option {

std::string_view MemoTexts::input_caption() { return "メモ入力"; }
std::string_view MemoTexts::input_prompt() { return "ここにメモを入力してください。"; }
std::string_view MemoTexts::ok() { return "&OK"; }
std::string_view MemoTexts::cancel() { return "ｷｬﾝｾﾙ"; }

std::string_view MemoTexts::search_caption() { return "メモ検索"; }
std::string_view MemoTexts::search_prompt() { return "検索文字列を入力してください。(&T)"; }
std::string_view MemoTexts::search() { return "検索(&S)"; }
std::string_view MemoTexts::search_all() { return "全検索(&A)"; }
std::string_view MemoTexts::edit() { return "編集(&E)"; }
std::string_view MemoTexts::list_prompt() { return "表示したい項目を選択して、[表示]をクリックしてください。(&C)"; }
std::string_view MemoTexts::kind_column() { return "分類"; }
std::string_view MemoTexts::title_column() { return "タイトル"; }
std::string_view MemoTexts::show() { return "表示"; }
std::string_view MemoTexts::close() { return "閉じる"; }
std::string_view MemoTexts::edit_one_only() { return "メモの内容を編集する時は、選択項目は１つにしてください。"; }

} // namespace qv::option
