// Every text the import windows show (the import dialog, the selection of an
// earlier installation's data, the terminal history), in CP932, from a plain
// class without Qt.
//
// Compiled as CP932: the literals below are the import windows' texts.
#include "qvoption/import_texts.h"

#include "qvutil/qvutil.h"

namespace qv::option {

namespace {
// Supplies the texts of the import windows as CP932 bytes, which the dialogs turn into Qt strings.
// Fixed texts are views of literals and stay valid for the whole run, while lines with numbers in
// them are built anew as strings. Texts chosen by a number come from tables through a lookup that
// falls back to the first entry, or from a switch with a default, so an unexpected value in the
// data still gives a line.
template <std::size_t N> std::string_view pick(const std::string_view (&table)[N], int index)
{
    // An index of -1 or N gives entry 0, so the first entry has to make sense as a fallback: in
    // the purchase tables it is the text for unknown.
    return index >= 0 && index < static_cast<int>(N) ? table[index] : table[0];
}
} // namespace

std::string_view ImportTexts::caption() { return "データのインポート"; }
std::string_view ImportTexts::folder_prompt()
{
    return "蹄音Corvantシリーズをインストールしたフォルダを選択してください。";
}
// In a Qt button the letter after & becomes the Alt shortcut. The letters within one window should
// differ; the import dialog uses S, T, M, R, C and P.
std::string_view ImportTexts::choose() { return "選択(&S)"; }
std::string_view ImportTexts::browser_title() { return "蹄音Corvantｼﾘｰｽﾞをｲﾝｽﾄｰﾙしたﾌｫﾙﾀﾞを選択してください。"; }
std::string_view ImportTexts::data_prompt() { return "取り込むデータを↓から選択してください。"; }
std::string_view ImportTexts::tickets() { return "投資(&T)"; }
std::string_view ImportTexts::memos() { return "メモ(&M)"; }
std::string_view ImportTexts::theories() { return "予想理論(&R)"; }
std::string_view ImportTexts::watch() { return "チェック馬・騎手(&C)"; }
std::string_view ImportTexts::pat_prompt()
{
    return "↓JRA-PAT for Windowsの投票データを取り込む場合はクリックしてください。";
}
std::string_view ImportTexts::pat_note()
{
    return "※オプション設定でPAT for winを指定していない場合は選択できません。";
}
std::string_view ImportTexts::pat() { return "PAT投資(&P)"; }
std::string_view ImportTexts::end() { return "終了"; }

std::string_view ImportTexts::select_caption() { return "外部データの選択"; }
std::string_view ImportTexts::select_prompt() { return "登録するデータを選択してください。(&L)"; }
std::string_view ImportTexts::select_all() { return "全選択(&A)"; }
std::string_view ImportTexts::clear_selection() { return "選択解除(&R)"; }
std::string_view ImportTexts::ok() { return "OK"; }
std::string_view ImportTexts::cancel() { return "ｷｬﾝｾﾙ"; }

std::string_view ImportTexts::mode_title(int kind)
{
    // The order follows the values of ImportKind, theories 0 to watch entries 3; a new kind needs
    // its title at the same position.
    static constexpr std::string_view kTitles[] = {"理論データの選択", "メモデータの選択", "投資額データの選択",
                                                   "チェックデータの選択"};
    return pick(kTitles, kind);
}

std::string_view ImportTexts::search_failed() { return "データ検索でエラーが発生しました。"; }
std::string_view ImportTexts::nothing_found() { return "指定されたフォルダ以下にデータがありませんでした。"; }

std::string ImportTexts::theory_limit(int registered, int left)
{
    return qv::format("理論数が1000を超えます。\n%d個登録済、%d個が残っています。", registered, left);
}

std::string_view ImportTexts::memo_mark(char kind)
{
    // Each mark is one full-width character and a full-width blank, 4 bytes in CP932, so the
    // titles after it start in the same column.
    switch (kind) {
    case '0': return "馬　";
    case '1': return "種　";
    case '2': return "騎　";
    case '3': return "厩　";
    case '4': return "成　";
    case '5': return "出　";
    default: return "不　";
    }
}

std::string_view ImportTexts::no_record() { return "データなし"; }
std::string_view ImportTexts::unknown_kind() { return "不明なデータ型"; }

std::string ImportTexts::ticket_line(int year, int month, int day, int meeting, std::string_view place, int meeting_day,
                                     int race, char type, int first, int second, int yen)
{
    // A view need not end in a zero byte, which %s relies on, hence the copy.
    std::string p(place);
    // For 6 May 2001, meeting 3, day 6, race 11 the line begins "2001/ 5/ 6 3", then the place,
    // then "6 11R ".
    std::string line = qv::format("%4d/%2d/%2d %d%s%d %dR ", year, month, day, meeting, p.c_str(), meeting_day, race);
    // Types '0' and '1' name one runner and leave second unused; '2' to '4' name a pair. Another
    // type, a blank one included, gives the date and race alone.
    switch (type) {
    case '0': return line + qv::format("単勝%d番 %d円", first, yen);
    case '1': return line + qv::format("複勝%d番 %d円", first, yen);
    case '2': return line + qv::format("枠連%d-%d %d円", first, second, yen);
    case '3': return line + qv::format("馬連%d-%d %d円", first, second, yen);
    case '4': return line + qv::format("ワイド%d-%d %d円", first, second, yen);
    default: return line;
    }
}

std::string_view ImportTexts::pat_caption() { return "JRA-PAT投票履歴の選択"; }
std::string_view ImportTexts::date_prompt() { return "日付を選択してください。(&D)"; }
std::string_view ImportTexts::purchase_prompt() { return "登録するデータを選択してください。(&L)"; }
std::string_view ImportTexts::register_button() { return "登録(&T)"; }
std::string_view ImportTexts::purchase_font() { return "ＭＳ ゴシック"; }

std::string ImportTexts::date_line(int year, int month, int day)
{
    return qv::format("%4d年%2d月%2d日", year, month, day);
}

std::string ImportTexts::purchase_line(int year, int month, int day, int place, int race, int day_kind, int type,
                                       int first, int second, int third, int amount, int status)
{
    static constexpr std::string_view kDayKinds[] = {"不明", "当日", "前日"};
    static constexpr std::string_view kTypes[] = {"不明", "単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "３連複"};
    // The purchase history numbers the venues from 1 in place-mask order.
    std::string p(place >= 1 && place <= qv::kVenueCount ? qv::venue_name(qv::place_of_bit(place - 1)) : "不明");
    // Day kinds outside 0 to 2 and types outside 0 to 7 read as unknown.
    std::string d(pick(kDayKinds, day_kind)), t(pick(kTypes, type));
    // Every status but 1 is shown as refused.
    const char *s = status == 1 ? "投票成立" : "投票不成立";
    // For win and place the runner stands in second, and first is not shown. The three formats
    // give the numbers 9 columns each (7 + 2 here, 1 + 8 for three runners, 4 + 5 for two), so the
    // amounts line up.
    if (type == 1 || type == 2)
        return qv::format("%d/%2d/%2d %s%2dR %s %-6.6s       %2d %4d00円(%s)", year, month, day, p.c_str(), race,
                          d.c_str(), t.c_str(), second, amount, s);
    // %-6.6s counts bytes: a type of two characters takes 4 in CP932 and is padded to 6, one of
    // three fills it exactly. A longer name would be cut.
    if (type == 7)
        return qv::format("%d/%2d/%2d %s%2dR %s %-6.6s %2d-%2d-%2d %4d00円(%s)", year, month, day, p.c_str(), race,
                          d.c_str(), t.c_str(), first, second, third, amount, s);
    // Takes types 3 to 6 and the unknown ones. The amount counts hundreds, and the two zeros are
    // part of the text: 5 is shown as 500.
    return qv::format("%d/%2d/%2d %s%2dR %s %-6.6s    %2d-%2d %4d00円(%s)", year, month, day, p.c_str(), race,
                      d.c_str(), t.c_str(), first, second, amount, s);
}

std::string ImportTexts::conversion_failed(int n)
{
    return qv::format("%d件目の選択データの形式変更に失敗しました。\n処理を中断します。", n);
}

std::string ImportTexts::needs_race_data(int n)
{
    return qv::format("%d件目の選択データの形式変更に失敗しました。\n"
                      "PAT履歴を登録するためには、成績または出馬表データが必要です。\n処理を中断します。",
                      n);
}

std::string ImportTexts::add_failed(int n) { return qv::format("%d件目の登録に失敗しました。\n処理を中断します。", n); }

std::string ImportTexts::processed(int lines) { return qv::format("%d件のデータを処理しました。", lines); }

std::string ImportTexts::processed_some_refused(int lines, int refused)
{
    // The text counts the refused lines among the processed ones, so lines is the total: 10 and 3
    // mean 7 were dealt with.
    return qv::format("%d件のデータを処理しました。\n内%d件は投票不成立のため処理を行いませんでした。", lines, refused);
}

std::string_view ImportTexts::all_refused() { return "投票不成立のため処理はおこないませんでした。"; }

} // namespace qv::option
