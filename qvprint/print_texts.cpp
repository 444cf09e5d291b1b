// Every text of the newspaper print front end, in CP932.
#include "qvprint/print_texts.h"

#include "qvmodel/objects/ZUtil.h"
#include "qvutil/qvutil.h"

namespace qv::print {

// Builds the front end's strings: formatters for years, days, counts and print items, and fixed
// tables looked up by control id, place code or item index. The formatters return strings of their
// own, the tables views of literals that stay valid for the whole run. No state is kept, so the
// calls need no order. An unknown id gives an empty text instead of an error.
std::string PrintTexts::year(int year) { return qv::format("%d年", year); }

std::string PrintTexts::day(int month, int day)
{
    return ZUtil::getzennum(month) + "月" + ZUtil::getzennum(day) + "日";
}

std::string PrintTexts::count(int n) { return qv::format("%d件", n); }

std::string_view PrintTexts::place_letter(int place)
{
    // The position in the table is the place code, so the order must stay; 5 gives "中".
    static constexpr std::string_view letters[] = {"京", "阪", "名", "小", "東", "中", "福", "新", "札", "函"};
    // Keeps -1 and 10 from reaching outside the table. Two blanks are as wide in CP932 as one of
    // the letters, so the texts still line up.
    if (place < 0 || place > 9)
        return "  ";
    return letters[place];
}

std::string PrintTexts::print_item(int meeting, int place, int meeting_day, int race, std::string_view name)
{
    // "%s" needs a terminating null, which a string_view does not promise, hence the copy.
    std::string letter(place_letter(place));
    // The precision limits the read to the view's own bytes, as the name need not be terminated
    // either. Race 1 is padded to " 1R".
    return qv::format("%d%s%d %2dR %.*s", meeting, letter.c_str(), meeting_day, race, static_cast<int>(name.size()),
                      name.data());
}

std::string_view PrintTexts::no_memory() { return "メモリが不足しています。"; }
std::string_view PrintTexts::title() { return "新聞印刷"; }
std::string_view PrintTexts::options_title() { return "オプション"; }
std::string_view PrintTexts::about_caption() { return "qvprintのﾊﾞｰｼﾞｮﾝ情報"; }
std::string_view PrintTexts::about_item() { return "qvprint のﾊﾞｰｼﾞｮﾝ情報(&A)..."; }
std::string_view PrintTexts::product() { return "蹄音スコープ"; }
std::string_view PrintTexts::version() { return "version 3.0.0"; }

std::string_view PrintTexts::control(int id)
{
    switch (id) {
    case 1000: return "年(&Y)";
    case 1021: return "月日(&M)";
    case 1023: return "場所(&P)";
    case 1024: return "開催";
    case 1004: return "レース一覧(&R)";
    case 1025: return "全選択(&S)";
    case 1026: return "選択解除(&K)";
    case 1007: return "選択レースを印刷一覧に追加(&A)";
    case 1006: return "一覧(&L)";
    case 1008: return "削除(&D)";
    case 1013: return "全削除(&E)";
    case 1003: return "オプション(&O)";
    case 1001: return "プリンタの設定";
    case 1002: return "実行(&G)";
    case 2: return "終了";
    case 10: return "レース選択";
    case 11: return "印刷レース一覧";
    case 20: return "R";
    case 21: return "レース名";
    case 22: return "距離";
    case 23: return "レース";
    default: return "";
    }
}

std::string_view PrintTexts::options_control(int id)
{
    // Ids 1000 and 2 also occur in control() with other texts, so the two tables cannot be merged.
    switch (id) {
    case 1000: return "馬柱の印刷方向：";
    case 1011: return "印刷色：";
    case 1050: return "休養：";
    case 1052: return "日以上の出走間隔は休養期間とする。";
    case 1051: return "下端：";
    case 1053: return "mm空ける";
    case 1054:
        return "下端設定は、印刷した結果の下端（縦組みの場合は右端）の印刷が欠けるような場合に指定してください。";
    case 1: return "OK";
    case 2: return "ｷｬﾝｾﾙ";
    default: return "";
    }
}

// Item 0 is the stored direction 0; each other index gives the second text.
std::string_view PrintTexts::direction_item(int i) { return i == 0 ? "横組み" : "縦組み"; }
std::string_view PrintTexts::colour_item(int i) { return i == 0 ? "白黒" : "カラー"; }

} // namespace qv::print
