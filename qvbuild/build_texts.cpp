// The texts of the theory construction and the race-group selection.
#include "qvbuild/build_texts.h"

#include "qvutil/qvutil.h"

namespace qv::build {

namespace {

// An index outside the table gives an empty text instead of a read past its end: with two entries,
// -1 and 2 both give "". N comes from the array itself, so an entry added to a table moves the
// bound by itself. The tables hold string literals, so the views returned stay valid for the whole
// run.
template <std::size_t N> std::string_view pick(const char *const (&table)[N], int i)
{
    return i >= 0 && i < static_cast<int>(N) ? table[i] : "";
}

// One caption of a dialog's table. The rows need no order by id: construct_control has 2 between
// 3022 and 3008.
struct IdText {
    int id;
    const char *text;
};

// Scans from the top and returns the first match, so a second row with the same id would never be
// reached.
template <std::size_t N> std::string_view by_id(const IdText (&table)[N], int id)
{
    for (const IdText &t : table)
        if (t.id == id)
            return t.text;
    return "";
}

} // namespace

std::string_view BuildTexts::construct_title() { return "最適予想理論の構築"; }
std::string_view BuildTexts::construct_page() { return "理論構築"; }

// Ids have a meaning only within their own dialog. Id 2 is 閉じる here, ｷｬﾝｾﾙ in auto_control and
// キャンセル in group_button, so the tables can't be merged.
std::string_view BuildTexts::construct_control(int id)
{
    static const IdText kTexts[] = {{3000, "選択(&R)"},
                                    {3002, "予想情報読込(&L)"},
                                    {3003, "予想情報保存(&S)"},
                                    {3004, "実行(&X)"},
                                    {3005, "理論の保存(&P)"},
                                    {3011, "オプション(&O)"},
                                    {3014, "自動運転"},
                                    {3022, "理論項目"},
                                    {2, "閉じる"},
                                    {3008, "中断(&E)"},
                                    {1, "終わり"}};
    return by_id(kTexts, id);
}

std::string_view BuildTexts::race_group() { return "レース"; }

// The pieces read as one sentence with numbers between them. Piece 0 follows a count, pieces 1 and
// 3 follow a percentage, and piece 2 goes on from piece 1 with no number. Their order can't change
// without breaking the sentence.
std::string_view BuildTexts::end_texts(int i)
{
    static const char *const kTexts[] = {"回まで。または、回収率が", "％を越えたとき", "または、的中率が",
                                         "％に達したときに終了する。"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::weight_group() { return "重視度"; }

std::string_view BuildTexts::weight_side(int i)
{
    static const char *const kTexts[] = {"的中率", "回収率"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::caption() { return "理論構築"; }
std::string_view BuildTexts::confirm_caption() { return "確認"; }
// A description and its pattern, parted by a bar; the doubled bar ends the list. Another file type
// would go in as a further pair before that end.
std::string_view BuildTexts::file_filter() { return "すべてのファイル|*.*||"; }
std::string_view BuildTexts::list_face() { return "ＭＳ ゴシック"; }

// Both limits belong to the accepted range: 1 and 60 give "1 から 60 までの整数を入力してください。", and 1 and 60
// themselves are valid entries.
std::string BuildTexts::range_message(int low, int high)
{
    return qv::format("%d から %d までの整数を入力してください。", low, high);
}

std::string BuildTexts::races_chosen(int count) { return qv::format("%d個のレースが選択されました。", count); }

// The name is joined on rather than passed through a format, so a percent sign in it stays plain
// text. Its bytes go in unconverted and must already be CP932 like the text around them.
std::string BuildTexts::info_loaded(std::string_view file)
{
    return "予想順位計算結果(" + std::string(file) + ")を読み込みました。";
}

std::string BuildTexts::info_saved(std::string_view file)
{
    return "予想順位計算結果(" + std::string(file) + ")を保存しました。";
}

std::string_view BuildTexts::load_failed() { return "読み込みでエラーが発生しました。"; }
std::string_view BuildTexts::save_failed() { return "保存でエラーが発生しました。"; }
std::string_view BuildTexts::ranking() { return "予想順位を計算します."; }
std::string_view BuildTexts::aborted() { return "中断されました."; }
std::string_view BuildTexts::searching() { return "理論を作成します."; }
std::string_view BuildTexts::finished() { return "処理は終了しました."; }
std::string_view BuildTexts::round_stored() { return "理論を保存しました。"; }
// The count is padded to two columns: 3 gives "[ 3]", 12 gives "[12]", and 100 widens the brackets
// to "[100]".
std::string BuildTexts::run_stored(int count) { return qv::format("[%2d]件の理論が保存されました.", count); }
std::string_view BuildTexts::stored() { return "保存されました。"; }
std::string_view BuildTexts::store_failed() { return "保存に失敗しました。"; }

std::string_view BuildTexts::close_question()
{
    return "理論構築を終了します。保存していない理論は破棄されます。\nよろしいですか？";
}

// The minimum of eight is written into the sentence as a full-width digit, with no parameter, so
// the text has to be edited by hand if that limit changes.
std::string_view BuildTexts::too_few_items()
{
    return "理論構築には最低８つの理論項目が必要です。\n使わない理論項目を減らしてください。";
}

std::string_view BuildTexts::default_auto_name() { return "自動作成"; }

std::string_view BuildTexts::name_title() { return "理論名の入力"; }
std::string_view BuildTexts::name_label() { return "理論名を入力してください。(&N)"; }
std::string_view BuildTexts::ok() { return "OK"; }
std::string_view BuildTexts::cancel_half() { return "ｷｬﾝｾﾙ"; }
std::string_view BuildTexts::auto_title() { return "自動運転"; }

// Captions 3020 and 3021 stop in mid-sentence, at "rate is"; entry 4 of auto_text completes either
// of them after a percentage.
std::string_view BuildTexts::auto_control(int id)
{
    static const IdText kTexts[] = {{1131, "1"},
                                    {1132, "2"},
                                    {3016, "ランダム"},
                                    {3015, "リニア"},
                                    {1133, "変更しない"},
                                    {3017, "計算が終わったら必ず保存"},
                                    {3018, "的中率に達していたら保存"},
                                    {3019, "回収率に達していたら保存"},
                                    {3020, "的中率が"},
                                    {3021, "回収率が"},
                                    {1, "実行"},
                                    {2, "ｷｬﾝｾﾙ"}};
    return by_id(kTexts, id);
}

std::string_view BuildTexts::auto_group(int i)
{
    static const char *const kTexts[] = {"終了条件", "重視度変更", "理論の保存"};
    return pick(kTexts, i);
}

// Pieces 0 and 1 follow a count. Pieces 2 and 3 enclose the seconds of the pause before a repeat,
// and piece 4 follows a percentage.
std::string_view BuildTexts::auto_text(int i)
{
    static const char *const kTexts[] = {"回繰り返したら終了", "個の理論を作成したら終了", "繰り返し前に",
                                         "秒間スリープ",       "％以上だったら保存",       "理論名"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::items_title() { return "理論項目の選択"; }
std::string_view BuildTexts::items_label() { return "理論に含めたくない項目をチェックしてください。"; }
std::string_view BuildTexts::items_column() { return "理論項目"; }

std::string_view BuildTexts::group_title() { return "レース群の選択"; }

std::string_view BuildTexts::tab(int i)
{
    static const char *const kTexts[] = {"日時・競馬場", "開催", "重賞"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::result_group() { return "結果"; }

std::string_view BuildTexts::column(int i)
{
    static const char *const kTexts[] = {"年月日", "レース名"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::group_button(int id)
{
    // The caption of 1012 has a full-width space between its two characters, so a comparison with
    // the unspaced word fails.
    static const IdText kTexts[] = {{1, "適用"}, {2, "キャンセル"}, {1012, "削　除"}, {1013, "全削除"}};
    return by_id(kTexts, id);
}

std::string_view BuildTexts::too_many_races()
{
    return "レース数が多すぎます。\n検索条件を変更してレース数を減らしてください。";
}

std::string_view BuildTexts::many_races() { return "レース数が多いため、集計に時間がかかります。\nよろしいですか？"; }

// The position is the meaning: an entry put in anywhere but at the end would shift the name of
// each course after it, and すべて away from 10.
std::string_view BuildTexts::course(int i)
{
    static const char *const kTexts[] = {"札幌", "函館", "福島", "新潟", "東京",  "中山",
                                         "中京", "京都", "阪神", "小倉", "すべて"};
    return pick(kTexts, i);
}

// The index equals the race number because 0 is taken by the entry for the whole day: 12 gives １２Ｒ
// and 13 gives "".
std::string_view BuildTexts::race_item(int i)
{
    static const char *const kTexts[] = {"全",   "１Ｒ", "２Ｒ", "３Ｒ",   "４Ｒ",   "５Ｒ",  "６Ｒ",
                                         "７Ｒ", "８Ｒ", "９Ｒ", "１０Ｒ", "１１Ｒ", "１２Ｒ"};
    return pick(kTexts, i);
}

// Covers single digits only; 10 gives "" rather than two digits. The zero is there so that the
// index equals the digit.
std::string_view BuildTexts::wide_number(int n)
{
    static const char *const kTexts[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return pick(kTexts, n);
}

// Pads one-digit numbers with a leading blank, 3 to " 3", so an entry looked up by its text must
// be formatted in the same way.
std::string BuildTexts::combo_number(int n) { return qv::format("%2d", n); }

// Pieces 0 to 2 belong to the first date and 3 to 5 to the last; the range mark is part of piece
// 2, not a piece of its own.
std::string_view BuildTexts::date_text(int i)
{
    static const char *const kTexts[] = {"年", "月", "日～", "年", "月", "日"};
    return pick(kTexts, i);
}

// Unlike date_text, this has one year for both ends of the range, and the range mark is a piece of
// its own at index 3.
std::string_view BuildTexts::kaisai_text(int i)
{
    static const char *const kTexts[] = {"年", "回", "日", "～", "回", "日"};
    return pick(kTexts, i);
}

// Runs from the highest grade down, while the age dialog's ids in condition_control run up from Ｇ３
// at 1108 to Ｇ１ at 1110. An index here is no offset into those ids.
std::string_view BuildTexts::grade(int i)
{
    static const char *const kTexts[] = {"ＧⅠ", "ＧⅡ", "ＧⅢ"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::grade_names() { return "重賞レース名"; }

// The index is the dialog number that condition_control and condition_missing take.
std::string_view BuildTexts::condition(int i)
{
    static const char *const kTexts[] = {"距離・馬場", "年齢・クラス", "配当", "ペース・馬場状態"};
    return pick(kTexts, i);
}

std::string_view BuildTexts::detail() { return "詳細"; }
std::string_view BuildTexts::search() { return "検索"; }
std::string_view BuildTexts::no_course() { return "競馬場を設定してください"; }

// The four dialogs reuse the same ids from 1096 on, so an id alone is ambiguous: 1101 is コース in
// dialog 0, クラス in 1, 馬単 in 2 and はれ in 3. Group captions and the items under them share one
// table.
std::string_view BuildTexts::condition_control(int dialog, int id)
{
    static const IdText kDist[] = {{1096, "距離"}, {1097, "馬場"},   {1098, "芝"},   {1099, "ダ"},
                                   {1100, "障害"}, {1101, "コース"}, {1102, "Ａ"},   {1103, "Ｂ"},
                                   {1104, "Ｃ"},   {1105, "Ｄ"},     {1106, "Ａ１"}, {1107, "Ａ２"}};
    static const IdText kAge[] = {{1096, "年齢"},     {1097, "２歳"},     {1098, "３歳"},         {1099, "３歳以上"},
                                  {1100, "４歳以上"}, {1101, "クラス"},   {1102, "新馬・未出走"}, {1103, "未勝利"},
                                  {1104, "500万下"},  {1105, "1000万下"}, {1106, "1600万下"},     {1107, "オープン"},
                                  {1108, "Ｇ３"},     {1109, "Ｇ２"},     {1110, "Ｇ１"}};
    static const IdText kBet[] = {{1096, "単勝"},   {1097, "複勝"}, {1098, "枠連"},  {1099, "馬連"},
                                  {1100, "ワイド"}, {1101, "馬単"}, {1102, "３連複"}};
    static const IdText kPace[] = {{1096, "ペース"}, {1097, "Ｈ"},   {1098, "Ｍ"},     {1099, "Ｓ"},
                                   {1100, "天気"},   {1101, "はれ"}, {1102, "くもり"}, {1103, "雨"},
                                   {1104, "小雨"},   {1105, "雪"},   {1106, "風"},     {1107, "馬場状態"},
                                   {1108, "良"},     {1109, "稍重"}, {1110, "重"},     {1111, "不良"}};
    // The tables differ in length and therefore in type, so each case calls by_id on its own table
    // instead of selecting a table first.
    switch (dialog) {
    case 0: return by_id(kDist, id);
    case 1: return by_id(kAge, id);
    case 2: return by_id(kBet, id);
    case 3: return by_id(kPace, id);
    default: return "";
    }
}

// The payout dialog, 2, has no table and gets "" from the default case, as an unknown dialog does.
std::string_view BuildTexts::condition_missing(int dialog, int group)
{
    // Group 0 has no message; its empty entry keeps group 1 on the text for the track surface and
    // group 2 on the one for the course.
    static const char *const kDist[] = {"", "馬場を設定してください", "コースを設定してください"};
    static const char *const kAge[] = {"年齢を設定してください", "クラスを設定してください"};
    static const char *const kPace[] = {"ペースを設定してください", "天気を設定してください",
                                        "馬場状態を設定してください"};
    switch (dialog) {
    case 0: return pick(kDist, group);
    case 1: return pick(kAge, group);
    case 3: return pick(kPace, group);
    default: return "";
    }
}

std::string BuildTexts::distance_item(int metres) { return qv::format("%d", metres); }
// The unit behind a lower limit carries the range mark and the one behind an upper limit does not,
// as in 1000ｍ～2000ｍ. The yen pair works the same way.
std::string_view BuildTexts::metres_to() { return "ｍ～"; }
std::string_view BuildTexts::metres() { return "ｍ"; }
std::string_view BuildTexts::yen_to() { return "円～"; }
std::string_view BuildTexts::yen() { return "円"; }

std::string_view BuildTexts::check_page() { return "検証"; }

std::string_view BuildTexts::check_label(int field)
{
    static const char *const kLabels[] = {"学習期間", "検証期間", "移動", "探索の規模"};
    return pick(kLabels, field);
}

// Uses the same field index as check_label, so label, edit and unit form one row: field 3 reads
// 探索の規模, the population, the edit, 世代.
std::string_view BuildTexts::check_unit(int field)
{
    static const char *const kUnits[] = {"か月", "か月", "か月", "世代"};
    return pick(kUnits, field);
}

std::string BuildTexts::population_times(int population) { return qv::format("%d ×", population); }
std::string_view BuildTexts::check_run() { return "検証の実行"; }
std::string_view BuildTexts::check_cancel() { return "中断"; }

// A race total above zero selects the replay line, and the generation is then ignored. Step 2 of 5
// at generation 30 gives "期間 2 / 5: 世代 30" while races is 0; with race 7 of 40 it gives "期間 2 / 5:
// 検証レース 7 / 40".
std::string BuildTexts::check_progress(int step, int steps, int generation, int race, int races)
{
    if (races > 0)
        return qv::format("期間 %d / %d: 検証レース %d / %d", step, steps, race, races);
    return qv::format("期間 %d / %d: 世代 %d", step, steps, generation);
}

std::string_view BuildTexts::check_cancelling() { return "中断しています。終わった期間は残ります。"; }
std::string_view BuildTexts::check_idle() { return "学習期間で探した理論を、続く検証期間のレースで確かめます。"; }
std::string_view BuildTexts::plot_fitted() { return "学習期間の回収率"; }
std::string_view BuildTexts::plot_test() { return "検証期間の回収率"; }

} // namespace qv::build
