// Every text of the batch prediction dialog and its host, in CP932.
#include "qvbatch/batch_texts.h"

#include "qv_version.h"
#include "qvutil/qvutil.h"

namespace qv::batch {

namespace {
// Supplies the fixed Japanese strings of the dialog and composes the few that carry a number, a
// name or a date. Lists are read by position through pick, which answers a negative or too large
// index with an empty view, while buttons and error codes go through switches with a default. The
// returned views refer to literals, so they stay valid for the whole run. Composed texts come back
// as strings the caller owns, and no call changes any state.
template <std::size_t N> std::string_view pick(const std::string_view (&table)[N], int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < N ? table[i] : std::string_view{};
}
} // namespace

std::string_view BatchTexts::program_name() { return "qvpredict"; }
std::string_view BatchTexts::caption() { return "レース一括予想"; }

std::string_view BatchTexts::bet_name(int bettype)
{
    // The order has to follow BetType, because the enum value is the index: kWide is 2 and gives
    // ﾜｲﾄﾞ. kBetTypes itself, 7, is already past the end and gives an empty view.
    static const std::string_view names[] = {"馬連", "枠連", "ﾜｲﾄﾞ", "単勝", "複勝", "馬単", "３連複"};
    return pick(names, bettype);
}

std::string_view BatchTexts::bet_letter(int bettype)
{
    // Same order as bet_name. Each entry is one full-width character, two bytes in CP932.
    static const std::string_view letters[] = {"馬", "枠", "ワ", "単", "複", "Ｔ", "３"};
    return pick(letters, bettype);
}

std::string BatchTexts::year_item(int year) { return qv::format("%d年", year); }
std::string BatchTexts::count_label(int count) { return qv::format("%d件", count); }

std::string_view BatchTexts::race_columns(int column)
{
    static const std::string_view names[] = {"R", "レース名", "頭", "距離"};
    return pick(names, column);
}

std::string_view BatchTexts::applied_columns(int column)
{
    static const std::string_view names[] = {"券", "レース", "理論名"};
    return pick(names, column);
}

std::string_view BatchTexts::applied_group() { return "適用レース"; }

std::string_view BatchTexts::button(int id)
{
    switch (id) {
    case 1025: return "全選択(&S)";
    case 1026: return "選択解除(&K)";
    case 1007: return "選択したレースと理論を適用(&A)";
    case 1008: return "削除(&D)";
    case 1013: return "全削除(&E)";
    case 1: return "予想実行(&R)";
    case 1012: return "オプション...(&O)";
    case 1018: return "結果表示...(&V)";
    case 1020: return "結果を新聞印刷(&N)";
    case 1019: return "結果を送信(&Q)";
    case 2: return "終了";
    default: return {};
    }
}

std::string BatchTexts::progress_text(std::string_view race, std::string_view theory)
{
    // The views are turned into strings first, since + does not join a string_view to a literal.
    return std::string(race) + "を" + std::string(theory) + "で予想しています。";
}

std::string_view BatchTexts::no_theory()
{
    return "ﾕｰｻﾞ理論が設定されていないため、実行できません。\n理論を作成後、改めて実行してください";
}
std::string_view BatchTexts::no_memory() { return "メモリが不足しています。"; }
std::string_view BatchTexts::run_failed() { return "予想に失敗しました。"; }
std::string_view BatchTexts::no_server() { return "SMTPサーバ名が設定されていません。"; }
std::string_view BatchTexts::no_address() { return "送信先メールアドレスが設定されていません。"; }
std::string_view BatchTexts::dialling() { return "ダイヤルアップ接続中です。"; }
std::string_view BatchTexts::sending() { return "メールを送信しています。"; }
std::string_view BatchTexts::hanging_up() { return "ダイヤルアップ切断中です。"; }

std::string BatchTexts::subject(int yyyymmdd)
{
    // Splits the packed date by decimal places: 20240305 gives 2024, then 202403 % 100 = 3 and
    // 20240305 % 100 = 5, written as 2024/03/05.
    return qv::format("蹄音予想結果(%4d/%02d/%02d)", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

std::string_view BatchTexts::mail_caption() { return "Error"; }

std::string_view BatchTexts::error_text(unsigned long code, bool network)
{
    // The two libraries number their errors separately, so the flag has to match the source of the
    // code. Code 2008 with network false misses its own text and ends in the mail default. Each
    // branch of the network switch returns, so control does not fall through to the mail codes.
    if (network) {
        switch (code) {
        case 2003: return "接続ステータスの取得に失敗しました。";
        case 2004: return "ネットワークに接続されていません。";
        case 2005: return "ダイヤルアップ接続名がありません。";
        case 2006: return "ダイヤルアップ接続名の取得に失敗しました。";
        case 2007: return "ダイヤルアップ接続情報の取得に失敗しました。";
        case 2008: return "ダイヤルアップ接続に失敗しました。";
        case 2009: return "ネットワークの切断に失敗しました。";
        case 2017: return "メモリが不足しています。";
        case 2021: return "中断処理が行われました。";
        case 2022: return "すでにネットワークに接続されています。";
        case 2023: return "すでにダイヤルアップ接続されています。";
        case 2024: return "関数の引数に誤りがあります。";
        default: return "予期せぬエラーが発生しました。";
        }
    }
    switch (code) {
    case 100001: return "初期化に失敗しました。";
    case 100002: return "ホストが見つかりません。";
    case 100003: return "ソケットのオープンに失敗しました。";
    case 100004: return "サーバーソケットの接続に失敗しました。";
    case 100005: return "引数が不正です。";
    case 100006: return "中断処理が行われました。";
    case 100007: return "メモリの確保に失敗しました。";
    case 100008: return "メールの分割に失敗しました。";
    case 100009: return "予期せぬエラーが発生しました。";
    case 100010: return "メールの分割数が100を超えました。\n分割数がもっと少なくなるように設定してください。";
    default: return "予期せぬエラーコードが帰ってきました";
    }
}

std::string_view BatchTexts::result_caption() { return "結果"; }
std::string_view BatchTexts::save_button() { return "保存(&S)..."; }
std::string_view BatchTexts::close_button() { return "閉じる"; }
// Two semicolons separate the filters in Qt's file dialog syntax, and the pattern in brackets
// selects the files.
std::string_view BatchTexts::save_filter() { return "テキストファイル (*.txt);;すべてのファイル (*)"; }
std::string_view BatchTexts::error_caption() { return "エラー"; }
std::string BatchTexts::create_failed(std::string_view file)
{
    return "ファイル[" + std::string(file) + "]の作成に失敗しました。";
}
std::string BatchTexts::write_failed(std::string_view file)
{
    return "ファイル[" + std::string(file) + "]の保存に失敗しました。";
}
std::string_view BatchTexts::about_caption() { return "qvpredictのﾊﾞｰｼﾞｮﾝ情報"; }
std::string_view BatchTexts::about_item() { return "qvpredict のﾊﾞｰｼﾞｮﾝ情報(&A)..."; }
std::string_view BatchTexts::suite_name() { return "蹄音スコープ"; }
std::string BatchTexts::version() { return std::string("version ") + QV_SUITE_VERSION; }

} // namespace qv::batch
