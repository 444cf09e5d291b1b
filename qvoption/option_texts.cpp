// Every text the options sheet and its pages show, in CP932, from a plain class
// without Qt (docs/architecture.md).
//
// Compiled as CP932: the literals below are the sheet's texts.
#include "qvoption/option_texts.h"

#include <algorithm>

namespace qv::option {

namespace {
// The bounds check behind the indexed texts. N is deduced from the table, so an entry added to a
// table is reachable without touching a count. A negative index, such as the -1 of a list without
// a selection, or one past the end gives an empty view instead of a read outside the table.
template <std::size_t N> std::string_view pick(const std::string_view (&table)[N], int index)
{
    // The cast keeps the comparison signed. In a table of 3 entries, index 2 is the last one
    // served, while 3 and -1 both end in the empty view.
    return index >= 0 && index < static_cast<int>(N) ? table[index] : std::string_view();
}
} // namespace

std::string_view OptionTexts::caption() { return "オプション設定"; }
std::string_view OptionTexts::ok() { return "OK"; }
// In CP932 a half-width katakana is one byte and a full-width one is two: this text is 5 bytes for
// 5 characters, the caption above 14 bytes for 7. The size of a view is therefore not its number
// of characters.
std::string_view OptionTexts::cancel() { return "ｷｬﾝｾﾙ"; }

std::string_view OptionTexts::page_caption(Page page)
{
    // The position in the list is the numeric value of Page, so reordering one means reordering
    // the other. The explicit size makes a surplus caption a compile error, while a missing one
    // would leave an empty view at the end.
    static constexpr std::string_view kCaptions[kPageCount] = {
        "送信",   "馬/ﾜｲﾄﾞ",  "枠",       "単/複",    "馬単",   "3連複",    "馬券種別",
        "予想印", "検索期間", "戦歴表示", "成績表示", "出馬表", "新聞印刷", "PAT for Windows"};
    return pick(kCaptions, static_cast<int>(page));
}

// ---- Bet patterns -------------------------------------------------------------------

std::string_view OptionTexts::method_group() { return "買い方"; }
std::string_view OptionTexts::exception_group() { return "例外"; }
// The ampersand makes the digit a shortcut in Qt and is not displayed; a visible ampersand would
// have to be doubled.
std::string_view OptionTexts::box_radio() { return "&1)"; }
std::string_view OptionTexts::key_radio() { return "&2)"; }

std::string_view OptionTexts::order_item(int index)
{
    static constexpr std::string_view kItems[] = {"上位", "下位"};
    return pick(kItems, index);
}

// Each label follows its control, so that numbers and labels together read as a sentence. Only
// KeyPlace, KeyColumn and Bets depend on the page kind.
std::string_view OptionTexts::pattern_label(int kind, Control control)
{
    switch (control) {
    case Control::BoxFrom: return "位から";
    case Control::BoxSize: return "頭のボックス";
    // KeyPlace and KeyColumn are worded as a pair. With 1 and 2 chosen, kTrio reads "1位と2位を軸に" and
    // kExacta "1位を2着の軸として", so changing one half for a kind means checking the other.
    case Control::KeyPlace: return kind == kExacta ? "位を" : kind == kTrio ? "位と" : "位を軸に";
    case Control::KeyColumn: return kind == kExacta ? "着の軸として" : "位を軸に";
    case Control::PartnerFrom: return "位から";
    // On a kWinPlace page the number is the last place to be bet on; on the other kinds it is the
    // number of bets in the flow.
    case Control::Bets: return kind == kWinPlace ? "位までの単勝（複勝）" : "点流し";
    case Control::FlowOn: return "流し買い";
    case Control::FlowLast: return "位への流し";
    case Control::SingleOn: return "１点勝負";
    case Control::Reverse: return "上記の裏目も入れて２点勝負";
    default: return {};
    }
}

// The first half of a condition whose second half comes from gap_suffix. For kTrio, Gap1052 and
// the number 10 the two give "１～３位の差が10点以内"; for kExacta they give "２位と３位の差が10点以上".
std::string_view OptionTexts::gap_lead(int kind, Control gap)
{
    switch (gap) {
    case Control::Gap1051: return "１位と２位の差が";
    case Control::Gap1052:
        return kind == kExacta ? "２位と３位の差が" : kind == kTrio ? "１～３位の差が" : "１・２位と３位の差が";
    // Outside kTrio this is the same wording as for Gap1051, so the lead alone does not tell the
    // two controls apart.
    case Control::Gap1053: return kind == kTrio ? "２位と３位の差が" : "１位と２位の差が";
    case Control::Gap1054: return "３位と４位の差が";
    default: return {};
    }
}

std::string_view OptionTexts::gap_suffix(int kind, Control gap)
{
    // Only the first two gaps of kTrio are upper limits; all other combinations are lower limits.
    // A control that is no gap also gets the lower-limit words here, while gap_lead gives it an
    // empty text.
    bool within = kind == kTrio && (gap == Control::Gap1051 || gap == Control::Gap1052);
    return within ? "点以内" : "点以上";
}

std::string_view OptionTexts::pattern_note() { return "*軸馬がｎ位からの点数内に含まれる場合、１点減少します。"; }

// ---- Bet type -----------------------------------------------------------------------

std::string_view OptionTexts::bet_type(int index)
{
    // The shortcut digit is the index plus one: index 0 carries &1 and index 6 carries &7. Indexes
    // 2 and 4 name two types each, because the return is calculated for one type while the
    // prediction uses another: quinella for wide, win for place.
    static constexpr std::string_view kTypes[] = {
        "予想・回収率計算で、馬券種別を馬連とする(&1)",          "予想・回収率計算で、馬券種別を枠連とする(&2)",
        "回収率計算で、馬券種別をワイドとする(予想は馬連）(&3)", "予想・回収率計算で、馬券種別を単勝とする(&4)",
        "回収率計算で、馬券種別を複勝とする(予想は単勝)(&5)",    "予想・回収率計算で、馬券種別を馬単とする(&6)",
        "予想・回収率計算で、馬券種別を３連複とする(&7)",
    };
    return pick(kTypes, index);
}

std::string_view OptionTexts::bet_type_caution() { return "注意!"; }

std::string_view OptionTexts::bet_type_note()
{
    return "馬券種別を馬連とした場合で、出走頭数が８頭以下の場合には、そのレースは除外します。";
}

// ---- Prediction marks ---------------------------------------------------------------

std::string_view OptionTexts::mark_preset_radio(int index)
{
    // The first preset spells the same five marks as kDefaultMarks in options.cpp. The second
    // differs from it only in fifth place, the third in third and fifth place.
    static constexpr std::string_view kPresets[] = {
        "１位=◎  ２位=○  ３位=▲  ４位=△  ５位=×",
        "１位=◎  ２位=○  ３位=▲  ４位=△  ５位=△",
        "１位=◎  ２位=○  ３位=×  ４位=△  ５位=△",
    };
    return pick(kPresets, index);
}

std::string_view OptionTexts::other_check() { return "その他"; }
std::string_view OptionTexts::from_sixth() { return "６～"; }
std::string_view OptionTexts::place_equals() { return "位="; }

std::string_view OptionTexts::symbol_item(int index)
{
    // Index 0 is the word for "none", not a symbol. The seven symbols after it take two bytes each
    // in CP932, the word takes four.
    static constexpr std::string_view kItems[] = {"なし", "×", "注", "？", "☆", "★", "※", "♪"};
    return pick(kItems, index);
}

// ---- Search years -------------------------------------------------------------------

std::string_view OptionTexts::year_label(int kind)
{
    // The order is horse, sire, jockey, stable, the same as in kYearNames of options.cpp, so one
    // index serves for both the label and the stored value.
    static constexpr std::string_view kLabels[] = {"競走馬(&H)", "種牡馬(&S)", "騎手(&J)", "厩舎(&T)"};
    return pick(kLabels, kind);
}

std::string_view OptionTexts::year_suffix() { return "年から検索"; }
std::string_view OptionTexts::year_caution() { return "注意："; }

std::string_view OptionTexts::year_note()
{
    // The two literals join into one text, and the line break inside it is the only one.
    return "上記の設定値は、検索ダイアログボックスからデータを検索する際に使用されます。\n"
           "実際のデータ表示に使用される表示期間とは関係ありません。";
}

// ---- Display columns ----------------------------------------------------------------

std::string_view OptionTexts::history_column(int index)
{
    // 25 names, indexes 0 to 24. The stored flag text of options.cpp has room for 30, so a loop
    // over the flags gets empty names from index 25 on.
    static constexpr std::string_view kColumns[] = {"馬場状態",
                                                    "頭数",
                                                    "枠番",
                                                    "馬番",
                                                    "人気",
                                                    "着順",
                                                    "騎手名",
                                                    "ﾌﾞﾘﾝｶｰ有無",
                                                    "斤量",
                                                    "芝/ﾀﾞｰﾄ",
                                                    "距離",
                                                    "ﾀｲﾑ",
                                                    "ﾚｺｰﾄﾞ指数",
                                                    "着差",
                                                    "ｺｰﾅｰ順位",
                                                    "４角位置取り",
                                                    "ﾍﾟｰｽ",
                                                    "前半３ﾊﾛﾝﾀｲﾑ",
                                                    "後半３ﾊﾛﾝﾀｲﾑ",
                                                    "馬体重",
                                                    "馬体重増減",
                                                    "調子",
                                                    "１（２）着馬（騎手）名",
                                                    "備考",
                                                    "厩舎名"};
    return pick(kColumns, index);
}

std::string_view OptionTexts::result_column(int index)
{
    // 20 names, as many as kDefaultResults in options.cpp has flags. A new column belongs at the
    // end, since an insertion would shift the names against flags already stored.
    static constexpr std::string_view kColumns[] = {
        "性別・年齢",   "斤量",           "ﾌﾞﾘﾝｶｰ有無",   "騎手名",       "ﾀｲﾑ",          "着差",         "指数",
        "２角位置取り", "向正面位置取り", "３角位置取り", "４角位置取り", "前半３ﾊﾛﾝﾀｲﾑ", "後半３ﾊﾛﾝﾀｲﾑ", "人気",
        "単勝オッズ",   "調教矢印",       "馬体重",       "馬体重増減",   "厩舎名",       "備考"};
    return pick(kColumns, index);
}

// ---- Race card ----------------------------------------------------------------------

std::string_view OptionTexts::last_five_group() { return "前５走表示"; }

std::string_view OptionTexts::last_five_item(int index)
{
    // Every entry starts with the finishing place; the index selects only what is shown beside it.
    static constexpr std::string_view kItems[] = {"着順＋頭数",       "着順＋コース・距離",  "着順＋年.月.日・開催",
                                                  "着順＋走破タイム", "着順＋騎手",          "着順＋馬体重",
                                                  "着順＋斤量",       "着順＋ローテーション"};
    return pick(kItems, index);
}

std::string_view OptionTexts::match_group() { return "対戦表"; }

std::string_view OptionTexts::match_item(int index)
{
    static constexpr std::string_view kItems[] = {"全てのレースを表示", "芝コースのレースのみ表示",
                                                  "ダートコースのレースのみ表示", "障害レースのみ表示"};
    return pick(kItems, index);
}

std::string_view OptionTexts::match_check() { return "対戦馬のいるレースのみ表示したい時はチェックしてください(&C)"; }

// ---- Newspaper ----------------------------------------------------------------------

std::string_view OptionTexts::direction_label() { return "馬柱の印刷方向："; }

std::string_view OptionTexts::direction_item(int index)
{
    // Index 1, vertical setting, is the case for which margin_note speaks of the right edge
    // instead of the bottom edge.
    static constexpr std::string_view kItems[] = {"横組み", "縦組み"};
    return pick(kItems, index);
}

std::string_view OptionTexts::color_label() { return "印刷色："; }

std::string_view OptionTexts::color_item(int index)
{
    static constexpr std::string_view kItems[] = {"白黒", "カラー"};
    return pick(kItems, index);
}

std::string_view OptionTexts::rest_label() { return "休養："; }
// Label, number and suffix form one sentence, and "以上" makes the limit inclusive: with 60 entered,
// an interval of exactly 60 days counts as a rest.
std::string_view OptionTexts::rest_suffix() { return "日以上の出走間隔は休養期間とする。"; }
std::string_view OptionTexts::margin_label() { return "下端："; }
std::string_view OptionTexts::margin_suffix() { return "mm空ける"; }

std::string_view OptionTexts::margin_note()
{
    return "下端設定は、印刷した結果の下端（縦組みの場合は右端）の印刷が欠けるような場合に指定してください。";
}

// ---- Betting terminal ---------------------------------------------------------------

std::string_view OptionTexts::pat_path_label() { return "PAT for Windowsの実行ファイルを指定してください。"; }
std::string_view OptionTexts::browse() { return "..."; }
std::string_view OptionTexts::pat_v50_check() { return "PAT for WindowsV50使用時はチェックしてください。"; }
std::string_view OptionTexts::after_start_group() { return "起動後の処理"; }
std::string_view OptionTexts::login_check() { return "以下の設定でPAT for Win98/95を使用します。"; }
std::string_view OptionTexts::user_label() { return "加入者番号："; }
std::string_view OptionTexts::password_label() { return "パスワード："; }
std::string_view OptionTexts::guide_check() { return "入力後、投票要項を取得する。"; }
// This wait is worded in seconds, while op_wait_suffix names milliseconds, so the two numbers must
// not be exchanged or compared directly.
std::string_view OptionTexts::wait_lead() { return "起動後、入力画面が表示されるまで、最大"; }
std::string_view OptionTexts::wait_suffix() { return "秒間待つ。"; }
std::string_view OptionTexts::op_wait_label() { return "処理毎の最大待ち時間："; }
std::string_view OptionTexts::op_wait_suffix() { return "ﾐﾘ秒"; }
std::string_view OptionTexts::pat_file_title() { return "PAT for Windows95ﾌｧｲﾙの指定"; }
// Qt starts with the first filter unless told otherwise, so the executables come before the entry
// for all files.
std::string_view OptionTexts::pat_file_filter() { return "実行ﾌｧｲﾙ (*.exe);;全てのﾌｧｲﾙ (*)"; }

// ---- Mail ---------------------------------------------------------------------------

std::string_view OptionTexts::address_label() { return "アドレス(&A):"; }
std::string_view OptionTexts::server_label() { return "SMTPサーバ名(&N)"; }
std::string_view OptionTexts::add_from_check() { return "Fromを付加する(&F)"; }
std::string_view OptionTexts::add_subject_check() { return "メールに件名を付加(&K)"; }
std::string_view OptionTexts::split_check() { return "設定値以上のメールは自動的に分割(&B)"; }
std::string_view OptionTexts::split_suffix() { return "バイト以上"; }
std::string_view OptionTexts::end_send_check() { return "上記のメールアドレスに予想終了後結果を送信(&S)"; }
std::string_view OptionTexts::dial_check() { return "送信時自動ダイヤルアップ接続(&C)"; }
std::string_view OptionTexts::entry_label() { return "接続先"; }
std::string_view OptionTexts::hang_up_check() { return "送信後切断(&D)"; }
std::string_view OptionTexts::detailed_check() { return "結果の作成に詳細形式を使用(&X)"; }

} // namespace qv::option
