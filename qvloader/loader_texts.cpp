// Every text of the registration manager, in CP932: the log lines and messages
// of the registration run and the downloads, and what its windows show.
//
// Compiled as CP932, as every source without Qt: the literals below become
// the CP932 bytes the system keeps its texts in.
#include "qvloader/loader_texts.h"

#include "qvutil/qvutil.h"

namespace qv::loader {

using S = std::string;

// ---- Registration run ----

S LoaderTexts::run_start(std::string_view f) { return "ファイル " + S(f) + " の登録を開始します。"; }
// The name comes in as a view, so it is copied into a string first: a literal and a view cannot be
// joined with +. The result owns its bytes and does not depend on the caller's buffer afterwards.
S LoaderTexts::run_failed(std::string_view f) { return "ファイル " + S(f) + " の登録に失敗しました。"; }
S LoaderTexts::run_done(std::string_view f) { return "ファイル " + S(f) + " の登録が終了しました。"; }
// A fixed sentence is returned as a view of its literal, which lives as long as the program, so
// the caller may keep it without a copy.
std::string_view LoaderTexts::moving_archives() { return "登録ﾌｧｲﾙを移動しています。"; }
std::string_view LoaderTexts::run_finished() { return "登録は終了しました。"; }
std::string_view LoaderTexts::db_start_failed() { return "ＤＢの初期化に失敗しました。"; }
// The cause follows the full stop directly, with no blank or bracket between; an empty cause
// leaves the plain sentence.
S LoaderTexts::database_failed(std::string_view cause) { return "ＤＢへの書き込みに失敗しました。" + S(cause); }
std::string_view LoaderTexts::interrupt_requested() { return "中断が指示されました。"; }
std::string_view LoaderTexts::interrupt_after_current() { return "現在処理中のファイルが終了次第、中断します。"; }
S LoaderTexts::no_valid_members(std::string_view a) { return S(a) + "ﾌｧｲﾙ内には有効なﾌｧｲﾙは存在しません"; }
S LoaderTexts::not_unpacked(std::string_view a) { return S(a) + "ﾌｧｲﾙは展開されませんでした"; }
// The archive comes first and the member second. Both are views, so swapped arguments would
// compile and give a wrong message.
S LoaderTexts::member_failed(std::string_view a, std::string_view m)
{
    return S(a) + "内のﾌｧｲﾙ" + S(m) + "の登録に失敗しました";
}
// The four leading blanks set the line in under the line of its archive in the log; member_done
// starts with the same four, so a change here belongs there too.
S LoaderTexts::member_start(std::string_view a, std::string_view m)
{
    return "    " + S(a) + "内の" + S(m) + "ファイルの登録を開始します。";
}
std::string_view LoaderTexts::member_done() { return "    登録は終了しました。"; }
S LoaderTexts::move_failed(std::string_view a)
{
    return "ファイル " + S(a) + " をバックアップフォルダへ移動できませんでした。";
}
std::string_view LoaderTexts::error_caption() { return "Error"; }
std::string_view LoaderTexts::confirm_caption() { return "確認"; }

// ---- Overwrite question ----

std::string_view LoaderTexts::overwrite_text() { return "同じ日付のデータがすでに存在します。上書きしますか？"; }
// The four answers stand in the order of the numbers LoaderHost::ask_overwrite returns: this one
// is 0, then overwrite all 1, keep 2 and keep all 3. Cancel is the separate -1.
std::string_view LoaderTexts::overwrite_yes() { return "はい"; }
std::string_view LoaderTexts::overwrite_all() { return "全てのファイルで上書きする"; }
std::string_view LoaderTexts::overwrite_no() { return "いいえ"; }
std::string_view LoaderTexts::overwrite_none() { return "全てのファイルで上書きしない"; }
std::string_view LoaderTexts::cancel() { return "ｷｬﾝｾﾙ"; }

// ---- Downloads ----

std::string_view LoaderTexts::no_dialup_name() { return "ダイヤルアップ接続名が設定されていません。"; }
std::string_view LoaderTexts::no_connect_type() { return "接続方法が設定されていません。"; }
std::string_view LoaderTexts::no_isp() { return "プロバイダが設定されていません。"; }
std::string_view LoaderTexts::no_user_id() { return "USER IDが設定されていません。"; }
std::string_view LoaderTexts::no_password() { return "パスワードが設定されていません。"; }
std::string_view LoaderTexts::connect_start() { return "接続を開始します。"; }
std::string_view LoaderTexts::dialup_exists_caption() { return "すでにﾀﾞｲﾔﾙｱｯﾌﾟされています。"; }
// The line break parts the statement from the question, and the first line is the same sentence as
// the caption.
std::string_view LoaderTexts::dialup_exists_text() { return "すでにﾀﾞｲﾔﾙｱｯﾌﾟされています。\nﾀﾞｳﾝﾛｰﾄﾞを続けますか？"; }
std::string_view LoaderTexts::out_of_memory() { return "メモリが不足しています。"; }
// The count is put in as it is, so 0 would read as zero files downloaded; nothing_downloaded is
// the sentence for that case, and the caller has to choose between them.
S LoaderTexts::downloaded(int count) { return std::to_string(count) + "個のファイルをダウンロードしました。"; }
std::string_view LoaderTexts::nothing_downloaded() { return "ダウンロードするファイルはありませんでした。"; }
std::string_view LoaderTexts::sabun_downloaded() { return "差分ファイルをダウンロードしました。"; }
S LoaderTexts::invalid_name(std::string_view n) { return S(n) + " が不正なファイル名です。"; }
S LoaderTexts::not_on_server(std::string_view n) { return S(n) + " がサーバ上に存在しません。"; }
std::string_view LoaderTexts::history_failed() { return "履歴の更新に失敗しました。"; }

// Maps an error number to its sentence by range: 0 is no error, 2001 to 2025 have fixed sentences,
// and from 10000 and from 20000 on an offset is taken off to show the inner code. What fits
// nowhere gets a general sentence with the number itself.
S LoaderTexts::error_text(int code)
{
    // The place in this table is the meaning: entry 0 belongs to code 2001 and entry 24 to code
    // 2025. A sentence put in or taken out in the middle would shift the codes after it, so a new
    // one goes at the end, together with the upper bound tested below.
    static const char *const kTexts[] = {
        "プロバイダの指定が間違っています。",
        "ユーザ情報に誤りがあります。",
        "接続ステータスの取得に失敗しました。",
        "ネットワークに接続されていません。",
        "ダイヤルアップ接続名がありません。",
        "ダイヤルアップ接続名の取得に失敗しました。",
        "ダイヤルアップ接続情報の取得に失敗しました。",
        "ダイヤルアップ接続に失敗しました。",
        "ネットワークの切断に失敗しました。",
        "指定されたURLにファイルが存在しません。",
        "保存ファイルのオープンに失敗しました。",
        "保存ファイルの書き込みに失敗しました。",
        "設定ファイルが存在しません。",
        "設定ファイルのオープンに失敗しました。",
        "設定ファイルの読み込みに失敗しました。",
        "ファイル種別が不正です。",
        "メモリが不足しています。",
        "終了化に失敗しました。",
        "予期せぬエラーが発生しました。",
        "IDあるいはPASSWORDに誤りがあります。",
        "中断処理が行われました。",
        "すでにネットワークに接続されています。",
        "すでにダイヤルアップ接続されています。",
        "関数の引数に誤りがあります。",
        "未知のISPが指定されました。",
    };
    // Success has no sentence; an empty string comes back, and the general text at the end is not
    // reached for it.
    if (code == 0)
        return {};
    // The bounds keep the index inside the 25 entries: 2017 gives index 16, the out-of-memory
    // sentence, while 2026 falls through to the general text.
    if (code >= 2001 && code <= 2025)
        return kTexts[code - 2001];
    // This must be tested before the 10000 range, which would otherwise take these codes too:
    // 20005 would then read as server error 10005 and not as exception 5.
    if (code >= 20000)
        return qv::format("ネットワーク接続中に例外が発生しました。[CODE=%d]", code - 20000);
    // Only 10000 to 19999 get here, so the number shown lies between 0 and 9999: 10404 is shown as
    // server error 404.
    if (code >= 10000)
        return qv::format("サーバエラー[CODE=%d]", code - 10000);
    // What is left is 1 to 2000, 2026 to 9999 and negative numbers. The number is shown without
    // any offset taken off, so it can be looked up as it was returned.
    return qv::format("予期せぬエラーが発生しました。[CODE=%d]", code);
}

// Blanks fill the number up to four places, so that 50 and 2000 line up on the right; a number of
// five digits is not cut but makes the text wider.
S LoaderTexts::price_text(int price) { return qv::format("%4d", price); }

// ---- Selection, notice and totals dialogs ----

std::string_view LoaderTexts::select_caption() { return "ﾀﾞｳﾝﾛｰﾄﾞﾌｧｲﾙ選択"; }
std::string_view LoaderTexts::select_group() { return "ﾀﾞｳﾝﾛｰﾄﾞﾌｧｲﾙ名一覧"; }
std::string_view LoaderTexts::select_column_name() { return "ファイル名"; }
std::string_view LoaderTexts::select_column_price() { return "価格"; }
// The letter after "&" is the access key of the button. It has to differ from the one of the
// button next to it, here C against D.
std::string_view LoaderTexts::select_remove() { return "削除(&C)"; }
std::string_view LoaderTexts::select_download() { return "ﾀﾞｳﾝﾛｰﾄﾞ(&D)"; }
S LoaderTexts::select_count(int count) { return std::to_string(count) + "件"; }
std::string_view LoaderTexts::notice_caption() { return "蹄音OnLineからのお知らせ"; }
std::string_view LoaderTexts::close() { return "閉じる"; }
std::string_view LoaderTexts::totals_caption() { return "ﾀﾞｳﾝﾛｰﾄﾞ履歴の集計"; }
std::string_view LoaderTexts::totals_period() { return "集計期間"; }
std::string_view LoaderTexts::totals_year() { return "年"; }
std::string_view LoaderTexts::totals_month() { return "月"; }
std::string_view LoaderTexts::totals_from_day() { return "日～"; }
std::string_view LoaderTexts::totals_to_day() { return "日迄"; }
std::string_view LoaderTexts::totals_column_kind() { return "種別"; }
std::string_view LoaderTexts::totals_column_count() { return "DL回数"; }
std::string_view LoaderTexts::totals_column_amount() { return "金額"; }
// The note tells the user that the counts include repeated downloads and that free repeats are not
// taken into account, so the sum may differ from what was charged.
std::string_view LoaderTexts::totals_note()
{
    return "※ﾀﾞｳﾝﾛｰﾄﾞ回数は延べ回数です。無料再ﾀﾞｳﾝﾛｰﾄﾞは考慮されていません。";
}
std::string_view LoaderTexts::totals_compute() { return "集計(&C)"; }
std::string_view LoaderTexts::totals_sum() { return "合計"; }

// ---- Frame and view ----

std::string_view LoaderTexts::caption() { return "蹄音スコープデータ登録"; }

// Builds the menu tree anew on each call. The ids are the command numbers that prompt and tooltip
// look up in kPrompts; 59392 and 59393 have no entry there and so give empty texts. In an item the
// part after the tab is the shortcut as shown, and "&" marks the access key. An id of 0 stands for
// a separator and has an empty text.
std::vector<Menu> LoaderTexts::menus()
{
    return {
        {"登録(&R)",
         {{32784, "ﾀﾞｳﾝﾛｰﾄﾞﾌｧｲﾙの取り込み(&K)\tCtrl+K"},
          {57601, "ZOLﾌｧｲﾙの指定(&O)...\tCtrl+O"},
          {32785, "ﾌｧｲﾙ情報のｸﾘｱ(&D)\tCtrl+D"},
          {32776, "登録実行(&R)\tCtrl+R"},
          {32777, "中断(&E)\tCtrl+Break"},
          {0, ""},
          {32788, "最新ﾌｧｲﾙﾀﾞｳﾝﾛｰﾄﾞ(&F)\tCtrl+F"},
          {0, ""},
          {57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"}}},
        {"表示(&V)",
         {{32791, "お知らせ情報の表示"},
          {32781, "最新の情報に更新(&R)\tF5"},
          {0, ""},
          {59392, "ﾂｰﾙ ﾊﾞｰ(&T)"},
          {59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"}}},
        {"その他(&O)",
         {{32782, "ｵﾌﾟｼｮﾝ(&O)..."},
          {32801, "ﾀﾞｳﾝﾛｰﾄﾞ履歴の集計(&C)..."},
          {0, ""},
          {32783, "ZOLNAVIの起動(&K)..."},
          {32799, "ﾃﾞｰﾀﾍﾞｰｽの最適化(&D)"}}},
        {"ﾍﾙﾌﾟ(&H)", {{32787, "目次(&H)\tF1"}, {0, ""}, {57664, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}}},
    };
}

std::string_view LoaderTexts::ready() { return "ﾚﾃﾞｨ"; }

namespace {

// One literal holds both texts of a command, so that the status line and the tool tip are kept
// side by side.
struct Prompt {
    int id;
    std::string_view text; // prompt "\n" tool tip
};
// Each id stands here once, and the order does not matter to the search. 32800 and 32802 have
// texts here although menus() does not list them.
const Prompt kPrompts[] = {
    {32776, "ZOLﾌｧｲﾙをＤＢへ登録します。\nデータ登録実行"},
    {32777, "処理を中断します。\n処理中断"},
    {32781, "表示されている情報を最新の情報に更新します。\n最新の情報に更新"},
    {32782, "各種ｵﾌﾟｼｮﾝを設定します。\nｵﾌﾟｼｮﾝの設定"},
    {32783, "ZOLNAVIを起動します。\nZOLNAVIの起動"},
    {32784, "ZOLNAVIでﾀﾞｳﾝﾛｰﾄﾞしたﾌｧｲﾙを取り込みます。\nZOLNAVIﾀﾞｳﾝﾛｰﾄﾞﾌｧｲﾙの取り込み"},
    {32785, "設定されているZOL登録ﾌｧｲﾙ情報をｸﾘｱします。\nZOL登録情報のｸﾘｱ"},
    {32787, "ヘルプを表示します。\nヘルプ"},
    {32788, "ﾈｯﾄﾜｰｸに接続して最新ﾌｧｲﾙをﾀﾞｳﾝﾛｰﾄﾞします。\n最新ﾌｧｲﾙﾀﾞｳﾝﾛｰﾄﾞ"},
    {32791, "蹄音On Lineからのお知らせを表示します。\nお知らせ情報の表示"},
    {32799, "データベースの最適化処理を行います。\nデータベースの最適化"},
    {32800, "ﾈｯﾄﾜｰｸに接続して未登録のﾌｧｲﾙをﾀﾞｳﾝﾛｰﾄﾞします。\n過去ﾌｧｲﾙﾀﾞｳﾝﾛｰﾄﾞ"},
    {32801, "ﾀﾞｳﾝﾛｰﾄﾞ履歴を集計します。\nﾀﾞｳﾝﾛｰﾄﾞ履歴の集計"},
    {32802, "ﾈｯﾄﾜｰｸに接続して差分ﾌｧｲﾙをﾀﾞｳﾝﾛｰﾄﾞします。\n差分ﾌｧｲﾙﾀﾞｳﾝﾛｰﾄﾞ"},
    {57601, "登録するZOLﾌｧｲﾙを指定します。\nZOLﾌｧｲﾙ指定"},
    {57664, "バージョン情報を表示します。\nﾊﾞｰｼﾞｮﾝ情報"},
    {57665, "データ登録を終了します。\n終了"},
};

// Finds the command by a plain walk through the table and cuts its literal at the line break: the
// part before it is the prompt, the part after it the tip. Nothing is copied; the result is a view
// into the literal.
std::string_view prompt_part(int command, bool tip)
{
    for (const Prompt &p : kPrompts)
        if (p.id == command) {
            // A search by bytes is enough in CP932: trail bytes start at 0x40, so the line break,
            // 0x0A, cannot be the second half of a character.
            std::size_t nl = p.text.find('\n');
            // An entry without a line break would give its whole text both ways: npos + 1 wraps to
            // 0 for the tip, and a length of npos runs to the end for the prompt.
            return tip ? p.text.substr(nl + 1) : p.text.substr(0, nl);
        }
    // A command without an entry gives an empty view and no error, so a caller can ask for any
    // number.
    return {};
}

} // namespace

std::string_view LoaderTexts::prompt(int command) { return prompt_part(command, false); }
std::string_view LoaderTexts::tooltip(int command) { return prompt_part(command, true); }
std::string_view LoaderTexts::tab_archives() { return "ZOLﾌｧｲﾙ情報"; }
std::string_view LoaderTexts::tab_messages() { return "ﾒｯｾｰｼﾞ"; }
std::string_view LoaderTexts::tab_history() { return "ﾀﾞｳﾝﾛｰﾄﾞ履歴"; }
std::string_view LoaderTexts::column_state() { return "状態"; }
std::string_view LoaderTexts::column_path() { return "ファイル名"; }

// States 1, 2 and 3 are not registered, being registered and registered. Other values, 0 among
// them, get the text for an unknown state and not an empty one.
std::string_view LoaderTexts::state_text(int state)
{
    switch (state) {
    case 1: return "未登録";
    case 2: return "登録中";
    case 3: return "登録済";
    default: return "状態不明";
    }
}

// The order here is date, kind, file name, provider, connection, count and amount; history_date
// and history_connection make the texts for the first and the fifth.
std::vector<std::string_view> LoaderTexts::history_columns()
{
    return {"日付", "種別", "ﾌｧｲﾙ名", "ISP名", "接続方法", "DL回数", "金額"};
}

// The code is the character '0' or '1', not the number: a char of value 0 or 1 matches neither and
// gives an empty text, as does any other character.
std::string_view LoaderTexts::history_connection(char c)
{
    if (c == '0')
        return "ﾀﾞｲﾔﾙｱｯﾌﾟ";
    if (c == '1')
        return "LAN";
    return {};
}

// Takes the date apart by division: 20020805 gives 2002, then 200208 % 100 = 8, then 5, and reads
// "2002/ 8/ 5". Month and day are filled up with a blank, not a zero, to keep the width. The
// number is not checked, so 0 gives "0/ 0/ 0".
S LoaderTexts::history_date(int d) { return qv::format("%d/%2d/%2d", d / 10000, d / 100 % 100, d % 100); }
std::string_view LoaderTexts::db_open_failed() { return "DBの初期化に失敗しました。起動できません。"; }
std::string_view LoaderTexts::open_filter_archives() { return "圧縮ファイル(*.lzh)"; }
std::string_view LoaderTexts::open_filter_all() { return "すべてのファイル(*.*)"; }
std::string_view LoaderTexts::about_caption() { return "qvloaderのﾊﾞｰｼﾞｮﾝ情報"; }
std::string_view LoaderTexts::product_name() { return "蹄音スコープ"; }
std::string_view LoaderTexts::version_text() { return "version 3.0.0"; }

// Hour 9, minute 5, second 7 give "[09:05:07]: " before the text. The text is joined on after the
// formatting, so a percent sign in a file name or a message is not taken for a conversion, and the
// view needs no zero byte at its end.
S LoaderTexts::log_line(int h, int m, int s, std::string_view text)
{
    return qv::format("[%02d:%02d:%02d]: ", h, m, s) + S(text);
}

// ---- Optimiser and navigator ----

std::string_view LoaderTexts::optimise_refused()
{
    return "データベースの最適化はデータ登録以外の蹄音スコープアプリケーション起動中は実行できません。\n"
           "終了後再度実行してください。";
}
std::string_view LoaderTexts::optimise_question()
{
    // The literal is split in the middle of a word; the compiler joins the two pieces without a
    // gap, so no blank may be added at the seam.
    return "データベースの最適化を開始します。\nこの処理には時間がかかり、その間ほとんどの作業を行うことが出来なくなり"
           "ます。\n続行しますか？";
}
std::string_view LoaderTexts::optimise_start() { return "最適化を行います。"; }

namespace {
// The format must have exactly two int conversions, minutes first and seconds second, as nothing
// here checks it against the arguments.
S minutes_seconds(const char *fmt, long long ms)
{
    // Parts of a second are dropped: 125900 ms is 2 minutes and 125 % 60 = 5 seconds. Minutes are
    // not carried into hours, so 3725000 ms reads 62 minutes 5 seconds. The casts come after the
    // division, because %d takes an int and the milliseconds are a long long.
    return qv::format(fmt, static_cast<int>(ms / 60000), static_cast<int>(ms / 1000 % 60));
}
} // namespace

S LoaderTexts::optimise_running(long long ms)
{
    return minutes_seconds("まだ最適化を続行中です。【経過時間%d分%2d秒】", ms);
}
S LoaderTexts::optimise_done(long long ms)
{
    return minutes_seconds("最適化が終了しました。【処理時間%d分%2d秒】", ms);
}
S LoaderTexts::optimise_failed(long long ms)
{
    return minutes_seconds("最適化に失敗しました。【処理時間%d分%2d秒】", ms);
}
std::string_view LoaderTexts::navigator_failed() { return {}; }

// ---- Option sheet ----

std::string_view LoaderTexts::options_caption() { return "ｵﾌﾟｼｮﾝの設定"; }
std::string_view LoaderTexts::navi_page() { return "ZOLNAVIの設定"; }
std::string_view LoaderTexts::navi_prompt() { return "ZOLNAVIのパスを設定してください。"; }
std::string_view LoaderTexts::navi_args() { return "引数"; }
std::string_view LoaderTexts::navi_browse_title() { return "ZOLNAVIﾌｧｲﾙの指定"; }
std::string_view LoaderTexts::navi_filter_exe() { return "実行ﾌｧｲﾙ (*.exe)"; }
std::string_view LoaderTexts::navi_filter_all() { return "全てのﾌｧｲﾙ (*.*)"; }
std::string_view LoaderTexts::log_page() { return "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳの設定"; }
std::string_view LoaderTexts::log_prompt() { return "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳに表示する行数を指定してください。"; }
std::string_view LoaderTexts::log_lines_suffix() { return "行まで"; }
// The limits 100 and 10000 are part of the sentence; a check that shows it has to use the same two
// numbers, and a change of either has to be made in both places.
std::string_view LoaderTexts::log_range_error() { return "100 から 10000 までの整数を入力してください。"; }
std::string_view LoaderTexts::network_page() { return "ﾈｯﾄﾜｰｸ接続の設定"; }
std::string_view LoaderTexts::member_group() { return "会員情報"; }
std::string_view LoaderTexts::isp_label() { return "プロバイダ"; }
std::string_view LoaderTexts::id_label() { return "ID"; }
std::string_view LoaderTexts::pass_label() { return "PASS"; }
std::string_view LoaderTexts::connection_group() { return "接続方法"; }
std::string_view LoaderTexts::lan() { return "LAN"; }
std::string_view LoaderTexts::dialup() { return "ﾀﾞｲﾔﾙｱｯﾌﾟ"; }
std::string_view LoaderTexts::dialup_entry_label() { return "接続先"; }
std::string_view LoaderTexts::show_info() { return "ﾀﾞｳﾝﾛｰﾄﾞ開始時にお知らせ情報を表示する"; }
std::string_view LoaderTexts::download_page() { return "ﾀﾞｳﾝﾛｰﾄﾞﾌｧｲﾙの設定"; }
std::string_view LoaderTexts::download_prompt() { return "ダウンロードするファイルの種別を選択してください。"; }

// The doubled backslash is one byte 0x5C, which CP932 fonts show as the yen sign. The two prices
// in brackets are for members and for guests, as the first of download_notes says; they are text
// for the user, and nothing is computed from them.
std::vector<LoaderTexts::KindCheck> LoaderTexts::download_checks()
{
    // For the first two entries an empty check box does not mean no download: it selects the other
    // form named in the round brackets. Race cards and results are fetched in any case, as the
    // second note says.
    return {
        {"SUNDAY", "日曜重賞付出馬表(&M) [\\280/\\350] (チェックなしは通常版）"},
        {"SEISEKI", "成績(&S) [\\50/\\60] (チェックなしは成績＋競走馬）"},
        {"YODDS", "予想オッズ(&O) [\\80/\\100]"},
        {"KODDS", "確定オッズ(&E) [\\50/\\60]"},
        {"KISYU", "騎手(&J)　[\\40/\\50]"},
        {"KYUSYA", "厩舎(&K)　[\\40/\\50]"},
        {"SYUBO", "種牡馬(&U)　[\\160/\\200]"},
        {"KETTOU", "３代血統図(&P)　[\\1600/\\2000]"},
        {"SYUCOM", "出馬表コメント(&D)　[\\160/\\200]"},
        {"SEICOM", "成績コメント(&R)　[\\240/\\300]"},
        {"TOKUBETU", "特別登録馬(&T) [\\30/\\40]"},
    };
}

// Three notes in five lines: the last two strings carry no mark of their own, since they are the
// price list that the third note announces. They have to stay after it and in this order.
std::vector<std::string_view> LoaderTexts::download_notes()
{
    return {"*1：[  ]内は2002年８月初旬現在のメンバー／ゲストの価格です。",
            "*2：出馬表、成績は必ずダウンロードします。", "*3：出馬表、成績の価格は次の通りです。",
            "出馬表＋競走馬(全場一括)[\\240/\\300]", "成績＋競走馬[\\240/\\300]"};
}

std::string_view LoaderTexts::dllist() { return "最新ファイルをリストを出さずにダウンロード(&L)"; }
std::string_view LoaderTexts::owrite() { return "データ登録時に上書き確認する"; }

std::string_view LoaderTexts::isp_name(int code)
{
    if (code == 1001)
        return "BIGLOBE";
    if (code == 1002)
        return "@nifty";
    return {};
}

} // namespace qv::loader
