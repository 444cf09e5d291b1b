// The texts of the main program's shell. Compiled as CP932: the literals
// below are the bytes the windows show.
#include "qvdesk/desk_texts.h"

#include "qv_version.h"

namespace qv::desk {

// Hands out the shell's fixed texts as views of string literals, which stay valid for the whole
// run and need no copy. Only the start message is built at run time and so returns a string of its
// own.
std::string_view DeskTexts::caption() { return "蹄音スコープ"; }
// The version macro must be a string literal, since it is joined to the text at compile time.
std::string_view DeskTexts::version() { return "version " QV_SUITE_VERSION; }
std::string_view DeskTexts::about_caption() { return "蹄音スコープのﾊﾞｰｼﾞｮﾝ情報"; }
std::string_view DeskTexts::ok() { return "OK"; }
std::string_view DeskTexts::tool_bar() { return "ﾂｰﾙ"; }
std::string_view DeskTexts::command_box() { return "拡張コマンド"; }
std::string_view DeskTexts::ready() { return "レディ"; }

std::string_view DeskTexts::indicator(int pane, bool on)
{
    static constexpr std::string_view texts[] = {"ｶﾅ", "CAP", "NUM", "SCRL"};
    // The range test guards the array: pane 1 with the lock on gives CAP, while pane 4 or -1 gives
    // an empty text.
    return on && pane >= 0 && pane < 4 ? texts[pane] : std::string_view();
}
std::string_view DeskTexts::last_month() { return "過去１ヶ月"; }
std::string_view DeskTexts::pat_start_failed() { return "JRA PAT for Winの起動に失敗しました。"; }
std::string_view DeskTexts::pat_control_failed() { return "JRA PAT for Winの制御に失敗しました。"; }
std::string_view DeskTexts::pat_no_races() { return "選択できるレースはありません。"; }
std::string_view DeskTexts::pat_fetch_failed() { return "PATデータ取得に失敗しました。"; }
std::string_view DeskTexts::pat_fetched() { return "PATデータを取得しました。"; }
std::string_view DeskTexts::pat_library() { return "qvbet.dll"; }
std::string DeskTexts::starting(std::string_view program) { return std::string(program) + " を起動します"; }

} // namespace qv::desk
