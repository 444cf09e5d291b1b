// The texts of the last-error numbers, the same in both libraries.
#include "qvbet/terminal.h"

#include <cstdio>

namespace qv::bet {

namespace {

// Pairs an error number with a string literal, which lives as long as the library, so nobody frees
// it.
struct ErrorText {
    int error;
    const char *text;
};

// Searched from the front, so the first row with a number wins. A new row needs no change to the
// lookup, which runs over the whole array.
constexpr ErrorText error_texts[] = {
    {bad_race_rows, "不正なレースコードが設定されています。"},
    {not_started, "起動できませんでした。"},
    {no_venue, "開催場所が存在しません。"},
    {no_main_window, "PATのメインウィンドウが見つかりません。"},
    {no_place_window, "開催選択ウィンドウが見つかりません。"},
    {no_paddock_window, "パドックウィンドウが見つかりません。"},
    {no_venue_choice, "場所が選択できません。"},
    {no_info_grid, "情報取得ウィンドウが見つかりません。"},
    {no_comm_window, "通信確認ウィンドウが見つかりません。"},
    {comm_not_ended, "通信の終了が確認できません。"},
    {no_login_window, "起動ウィンドウが見つかりません。"},
    {no_guide_window, "投票要項取得確認ウィンドウが見つかりません。"},
    {info_not_done, "情報取得の完了が確認できません。"},
    {comm_not_run, "通信を実行できません。"},
    {comm_not_started, "通信の開始に失敗しました。"},
    {comm_not_confirmed, "通信を確認できません。"},
    {no_info_mode, "情報取得モードに変更できません。"},
    {no_race_selected, "レースを選択できません。"},
    {paddock_not_opened, "パドックウィンドウを開くことができません。"},
    {comm_failed, "通信に失敗しました。"},
    {login_failed, "加入者番号またはパスワードの入力に失敗しました。"},
    {guide_failed, "投票要項の取得可否選択に失敗しました。"},
};

} // namespace

// Returns either a literal or the shared buffer. A caller that keeps the text of an unlisted
// number must copy it before asking for another one.
const char *error_text(int error)
{
    for (const ErrorText &e : error_texts)
        if (e.error == error)
            return e.text;
    // Unlisted numbers share one buffer, which each such call overwrites.
    char *buffer = unknown_error_buffer();
    // The size bounds the write and keeps the text terminated; 999, for example, ends in "(999)".
    std::snprintf(buffer, unknown_error_size, "不明なエラーです。(%d)", error);
    return buffer;
}

} // namespace qv::bet
