// Every text the condition dialogs show, in CP932, from a plain class that
// includes no Qt header (docs/architecture.md).
//
// Compiled as CP932, as every source without Qt: the literals below become
// the CP932 bytes the system keeps its texts in.
#include "qvcond/cond_texts.h"

#include "qvutil/qvutil.h"

#include <array>

namespace qv::cond {

namespace {

// Serves the fixed wording of the condition dialogs from constant tables and literals, as views
// that stay valid for the whole run and need no freeing. Plain labels come straight from a
// literal; lists go through list(), which wraps a whole table without copying, so it must be given
// one of the static arrays and not a temporary. Grouped check boxes sit in fixed-size tables,
// where a stored count hides the unused slots. Lookups by index check their range first and answer
// with an empty text or list, except that an unknown target kind gets the horse's texts. Only the
// two texts with a value inserted are built as new strings.
template <std::size_t N> TextList list(const std::array<std::string_view, N> &a) { return TextList(a.data(), N); }

// The position is the target kind stored in the condition file's KIND, 0 to 3, so reordering would
// change what stored files mean to the user.
constexpr std::array<std::string_view, 4> kTargetKinds = {"競走馬", "種牡馬", "騎手", "厩舎"};
// The record's INTERVAL_UNIT is the position plus one, because 0 there means no interval: 年 at
// position 2 is unit 3.
constexpr std::array<std::string_view, 4> kUnits = {"週", "月", "年", "日"};
// The first heading is blank but must stay, since it keeps the other five at columns 1 to 5.
constexpr std::array<std::string_view, 6> kRunnerColumns = {"", "枠番", "馬番", "馬", "騎手", "厩舎"};
// The record's MODE is the position plus one, as 0 marks a condition not yet confirmed: 重賞 at
// position 2 is mode 3.
constexpr std::array<std::string_view, 4> kDateModes = {"日付", "開催", "重賞", "期間"};
constexpr std::array<std::string_view, 9> kNumbers = {"１回", "２回", "３回", "４回", "５回",
                                                      "６回", "７回", "８回", "９回"};
constexpr std::array<std::string_view, 8> kDays = {"１日目", "２日目", "３日目", "４日目",
                                                   "５日目", "６日目", "７日目", "８日目"};
// Unlike the date modes, GRADE counts from 0, so the position is the stored value.
constexpr std::array<std::string_view, 3> kGrades = {"ＧⅠ", "ＧⅡ", "ＧⅢ"};
// PERIOD does not follow the position evenly: the first five entries stand for 1 to 5 races, the
// last five for 30, 60, 90, 180 and 365 days. Position 7, ３ヶ月前, is therefore 90.
constexpr std::array<std::string_view, 10> kPeriods = {"前走",     "前２走",   "前３走",   "前４走",   "前５走",
                                                       "１ヶ月前", "２ヶ月前", "３ヶ月前", "６ヶ月前", "１年前"};

// The array has room for the longest group, the nine classes; n says how many entries are real.
// Raise n together with the boxes, or a new box stays hidden. Box i matches bit 1 << i of its
// record field, so Ｇ１ at position 8 is 256.
struct Group {
    std::string_view title;
    std::array<std::string_view, 9> boxes;
    std::size_t n;
};
// After the venues, in the order of the record's fields.
constexpr std::array<Group, 8> kResultGroups = {{
    {"クラス", {"新馬・未出走", "未勝利", "500万下", "1000万下", "1600万下", "オープン", "Ｇ３", "Ｇ２", "Ｇ１"}, 9},
    {"年　齢", {"２歳", "３歳", "３歳以上", "４歳以上"}, 4},
    {"馬　場", {"芝", "ダート", "障害"}, 3},
    {"ペース", {"Ｈ", "Ｍ", "Ｓ"}, 3},
    {"周　回", {"右回り", "左回り", "直線"}, 3},
    {"内　外", {"内", "外"}, 2},
    {"コース", {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ａ１", "Ａ２"}, 6},
    {"馬場状態", {"良", "稍重", "重", "不良"}, 4},
}};

constexpr std::array<std::string_view, 4> kFinishKinds = {"着順", "勝率", "連対率", "複勝率"};
// FINISH_CHOICE is the position plus one, the worst place that still counts: １，２着 is 2.
constexpr std::array<std::string_view, 3> kFinishChoices = {"１着", "１，２着", "１，２，３着"};
// COMPARISON is the position plus one, so 以上 is 1 and 未満 is 4.
constexpr std::array<std::string_view, 4> kComparisons = {"以上", "以下", "超える", "未満"};
// These are bits, not numbers: positions 0, 1 and 2 are 1, 2 and 4 in SAME, so jockey and stable
// together give 5.
constexpr std::array<std::string_view, 3> kSame = {"同騎手", "同競走馬", "同厩舎"};

// Slots a kind does not fill are value-initialized: an empty title, a count of 0 and empty names.
struct AttrTexts {
    std::string_view caption;
    std::array<Group, 4> items;
    std::array<std::string_view, 4> names;
};
// Shared by the horse and sire tables so that both offer the coats in the same order.
constexpr std::string_view kCoats[] = {"栗", "栃栗", "鹿", "黒鹿", "青鹿", "青", "芦", "その他"};
// Indexed by target kind through attr(), so the rows must keep the order of kTargetKinds.
constexpr std::array<AttrTexts, 4> kAttr = {{
    {"競走馬の属性",
     {{{"所　属", {"美浦北", "美浦南", "栗東", "その他"}, 4},
       {"毛　色", {kCoats[0], kCoats[1], kCoats[2], kCoats[3], kCoats[4], kCoats[5], kCoats[6], kCoats[7]}, 8},
       {"馬記号", {"なし", "○抽", "○父", "○市", "○地", "○外", "□地", "□外"}, 8}}},
     {"父馬", "母馬", "馬主", "生産地"}},
    {"種牡馬の属性",
     {{{"毛　色", {kCoats[0], kCoats[1], kCoats[2], kCoats[3], kCoats[4], kCoats[5], kCoats[6], kCoats[7]}, 8},
       {"距離適性", {"短", "中", "長"}, 3},
       {"ダート巧拙", {"◎", "○", "△"}, 3},
       {"重馬場巧拙", {"◎", "○", "△"}, 3}}},
     {"父馬", "母馬", "産地"}},
    {"騎手の属性",
     {{{"所　属", {"美浦", "栗東", "招待"}, 3}, {"見習区分", {"１キロ減", "２キロ減", "３キロ減"}, 3}}},
     {}},
    {"厩舎の属性", {{{"所　属", {"美浦", "栗東", "その他"}, 3}}}, {}},
}};

// Any kind outside 1 to 3, such as -1 or 7, selects row 0, so the index is always in range.
const AttrTexts &attr(int kind) { return kAttr[kind >= 1 && kind <= 3 ? static_cast<std::size_t>(kind) : 0]; }

} // namespace

std::string_view CondTexts::ok() { return "OK"; }
std::string_view CondTexts::cancel() { return "ｷｬﾝｾﾙ"; }
// The & marks the shortcut letter for Qt, here Y, and is not shown itself.
std::string_view CondTexts::yes() { return "はい(&Y)"; }
std::string_view CondTexts::no() { return "いいえ(&N)"; }
std::string_view CondTexts::confirm() { return "確認"; }

std::string_view CondTexts::agent_caption() { return "ｴｰｼﾞｪﾝﾄ"; }
std::string_view CondTexts::new_set() { return "新規条件"; }
TextList CondTexts::target_kinds() { return list(kTargetKinds); }
std::string_view CondTexts::target_before() { return "を"; }
std::string_view CondTexts::target_after() { return "で検索"; }
std::string_view CondTexts::target_note() { return "↑で種牡馬の検索対象は競走馬です。"; }
std::string_view CondTexts::attributes() { return "属性"; }
std::string_view CondTexts::results_check() { return "成績の条件を加える"; }
std::string_view CondTexts::results_button() { return "成績の条件"; }
std::string_view CondTexts::interval_check() { return "前走から"; }
TextList CondTexts::interval_units() { return list(kUnits); }
std::string_view CondTexts::interval_after() { return "以上の間隔で出走"; }
std::string_view CondTexts::comment_check() { return "前走ｺﾒﾝﾄ検索"; }
std::string_view CondTexts::delete_set() { return "条件削除"; }
std::string_view CondTexts::save_set() { return "条件保存"; }
std::string_view CondTexts::search() { return "検索"; }
std::string_view CondTexts::undo() { return "元に戻す"; }
std::string_view CondTexts::close() { return "閉じる"; }
TextList CondTexts::runner_columns() { return list(kRunnerColumns); }
std::string_view CondTexts::load_failed() { return "読み込みに失敗しました。"; }
std::string_view CondTexts::save_failed() { return "保存に失敗しました。"; }

// The name is inserted byte for byte, so it must already be CP932 like the text around it.
std::string CondTexts::delete_question(std::string_view name)
{
    return "条件[" + std::string(name) + "]を削除してよろしいですか？";
}

std::string_view CondTexts::name_caption() { return "条件の名前"; }
std::string_view CondTexts::name_prompt() { return "保存する検索条件の名前を指定してください。"; }
// The doubled backslash is one character in the shown text.
std::string_view CondTexts::name_rule() { return "「: < > / * ? | \\」の各文字（「～」）は指定できません。"; }
std::string_view CondTexts::name_empty() { return "名前が指定されていません。"; }
std::string_view CondTexts::name_too_long() { return "名前は32文字以内で指定してください。"; }
std::string_view CondTexts::name_exists() { return "既に同じ名前で登録されています。上書きしますか？"; }
std::string_view CondTexts::name_other() { return "別の名前に変更してください。"; }

std::string_view CondTexts::result_caption() { return "成績"; }
TextList CondTexts::date_modes() { return list(kDateModes); }
// In Qt's date notation a single M or d has no leading zero, so 5 March reads 3月5日.
std::string_view CondTexts::date_format() { return "yyyy年M月d日"; }
std::string_view CondTexts::year_format() { return "yyyy年"; }
std::string_view CondTexts::venue_group() { return "競馬場"; }
// Comes from qvutil in bit order, so that position i names bit i of the venue masks.
TextList CondTexts::venues() { return qv::venue_names_by_bit(); }
TextList CondTexts::meeting_numbers() { return list(kNumbers); }
TextList CondTexts::meeting_days() { return list(kDays); }
TextList CondTexts::grades() { return list(kGrades); }
TextList CondTexts::periods() { return list(kPeriods); }

// Group 0 is the class, not the venues, which have their own title and list. The limit 8 must
// follow the size of the table.
std::string_view CondTexts::result_group(int group)
{
    return group >= 0 && group < 8 ? kResultGroups[static_cast<std::size_t>(group)].title : std::string_view();
}

TextList CondTexts::result_boxes(int group)
{
    if (group < 0 || group >= 8)
        return {};
    const Group &g = kResultGroups[static_cast<std::size_t>(group)];
    return TextList(g.boxes.data(), g.n);
}

std::string_view CondTexts::distance_group() { return "距　離"; }
std::string_view CondTexts::range_mark() { return "～"; }
std::string_view CondTexts::finish_button() { return "結果(&R)"; }
std::string_view CondTexts::same_button() { return "その他(&E)"; }
std::string_view CondTexts::replace_check() { return "ﾁｪｯｸ項目を出馬表の条件で置き換える"; }
std::string_view CondTexts::same_as_card() { return "出馬表と同条件(&D)"; }
std::string_view CondTexts::distance_range() { return "1000 から 5000 までの整数を入力してください。"; }

std::string_view CondTexts::finish_caption() { return "結果"; }
std::string_view CondTexts::finish_check() { return "結果を指定する"; }
TextList CondTexts::finish_kinds() { return list(kFinishKinds); }
TextList CondTexts::finish_choices() { return list(kFinishChoices); }
std::string_view CondTexts::percent() { return "％"; }
TextList CondTexts::comparisons() { return list(kComparisons); }
// The entry is in whole percent while THRESHOLD counts tenths, so 35 here corresponds to 350
// there.
std::string_view CondTexts::percent_range() { return "0 から 100 までの整数を入力してください。"; }
std::string_view CondTexts::same_caption() { return "その他"; }
TextList CondTexts::same_boxes() { return list(kSame); }

std::string_view CondTexts::attr_caption(int kind) { return attr(kind).caption; }

std::string_view CondTexts::attr_group(int kind, int item)
{
    const AttrTexts &a = attr(kind);
    return item >= 0 && item < 4 ? a.items[static_cast<std::size_t>(item)].title : std::string_view();
}

// An unused item needs no check of its own: its count is 0, so item 1 of the stable gives an empty
// list, just as item 4 does.
TextList CondTexts::attr_boxes(int kind, int item)
{
    const AttrTexts &a = attr(kind);
    if (item < 0 || item >= 4)
        return {};
    const Group &g = a.items[static_cast<std::size_t>(item)];
    return TextList(g.boxes.data(), g.n);
}

// An empty result means the kind has no such name field: the sire has three, the jockey and stable
// none.
std::string_view CondTexts::attr_name(int kind, int field)
{
    return field >= 0 && field < 4 ? attr(kind).names[static_cast<std::size_t>(field)] : std::string_view();
}

std::string_view CondTexts::pick_button() { return "..."; }
std::string_view CondTexts::picker_caption() { return "検索"; }
std::string_view CondTexts::picker_column() { return "名称"; }
// Zero and negative counts give an empty string rather than "0件"; 12 gives "12件".
std::string CondTexts::picker_count(int entries)
{
    return entries > 0 ? std::to_string(entries) + "件" : std::string();
}

} // namespace qv::cond
