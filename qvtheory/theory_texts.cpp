// The texts of the theory editor (CP932 through the compiler's execution
// character set) and the category and parameter tables.
#include "qvtheory/theory_texts.h"

#include "qv_version.h"

#include <cstdio>
#include <vector>

namespace qv::theory {

// Hands out the editor's captions and messages as pointers to string literals, which the caller
// must not free, and builds a std::string only where a count, title or path is put in. The
// category functions index one table by category number and the choice lists are picked by kind. A
// number outside the tables gives an empty text, black or an empty list, so callers never get a
// null pointer.
const char *TheoryTexts::app_name() { return "qvtheory"; }
const char *TheoryTexts::list_title() { return "ユーザ理論指定"; }
const char *TheoryTexts::edit_title() { return "ユーザ理論設定"; }
const char *TheoryTexts::about_title() { return "qvtheoryのﾊﾞｰｼﾞｮﾝ情報"; }
const char *TheoryTexts::about_menu() { return "qvtheoryのバージョン情報(&A)..."; }
const char *TheoryTexts::about_product() { return "蹄音スコープ"; }
// The two literals are joined at compile time, so QV_SUITE_VERSION must be a macro that expands to
// a string literal.
const char *TheoryTexts::about_version() { return "version " QV_SUITE_VERSION; }
const char *TheoryTexts::list_group() { return "ユーザ理論"; }
const char *TheoryTexts::list_label() { return "設定済みの理論一覧(&T)"; }
const char *TheoryTexts::content_label() { return "選択された理論の内容"; }

// The case numbers repeat the values of ListId in theory_list.h, so a changed id must be changed
// in both places or its button loses its caption.
const char *TheoryTexts::button(int id)
{
    switch (id) {
    case 1291: return "新規(&N)";
    case 1290: return "編集(&E)";
    case 1292: return "削除(&D)";
    case 1293: return "複製(&C)";
    case 1294: return "保存(&S)...";
    case 1295: return "読み込み(&L)...";
    case 1: return "最適理論構築";
    case 1010: return "再構築";
    case 2: return "終了";
    default: return "";
    }
}

// Labels and patterns alternate between single bars, and a double bar ends the list.
const char *TheoryTexts::file_filter() { return "予想理論ファイル(*.utv)|*.utv|すべてのファイル|*.*||"; }
const char *TheoryTexts::fixed_face() { return "ＭＳ ゴシック"; }
const char *TheoryTexts::dialog_face() { return "ＭＳ Ｐゴシック"; }
const char *TheoryTexts::select_to_edit() { return "編集する理論を選択してください。"; }
const char *TheoryTexts::select_to_delete() { return "削除する理論を選択してください。"; }
const char *TheoryTexts::select_to_copy() { return "複製する理論を選択してください。"; }
const char *TheoryTexts::select_to_save() { return "保存する理論を選択してください。"; }
const char *TheoryTexts::too_many() { return "理論数が最大数に達しました。"; }

// In CP932 the fixed text takes 46 bytes and an int at most 11 characters, so the result fits the
// 128-byte buffer.
std::string TheoryTexts::delete_question(int count)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "選択中の理論[%d個]を削除します。よろしいですか？", count);
    return buf;
}

const char *TheoryTexts::delete_failed() { return "削除に失敗しました。"; }
const char *TheoryTexts::copy_failed() { return "複製に失敗しました。"; }
const char *TheoryTexts::copied() { return "複製しました。"; }
// The prefix takes 10 bytes in CP932, which leaves 18 of the 28 bytes of a copy title, or nine
// double-byte characters, for the old title.
const char *TheoryTexts::copy_prefix() { return "コピー ～ "; }
const char *TheoryTexts::save_failed() { return "保存でエラーが発生しました。"; }

std::string TheoryTexts::saved(const std::string &title, const std::string &path)
{
    return "\"" + title + "\"を" + path + "に保存しました。";
}

const char *TheoryTexts::load_failed() { return "読み込みでエラーが発生しました。"; }
std::string TheoryTexts::loaded(const std::string &title) { return "\"" + title + "\"を読み込みました。"; }
const char *TheoryTexts::no_rows() { return "１つ以上の理論項目を指定してください。"; }
const char *TheoryTexts::no_title() { return "理論名を設定してください。"; }
const char *TheoryTexts::store_failed() { return "保存に失敗しました。"; }
// This is a printf format and must be given exactly one int.
const char *TheoryTexts::new_title_format() { return "新規理論%d"; }
const char *TheoryTexts::ratio_group() { return "カテゴリー比率"; }
const char *TheoryTexts::param1_heading() { return "集計対象距離"; }
const char *TheoryTexts::param2_heading() { return "集計期間"; }
const char *TheoryTexts::ok() { return "保存"; }
const char *TheoryTexts::cancel() { return "キャンセル"; }

namespace {

struct CategoryRow {
    const char *name;
    const char *legend;
    ColorRef colour;
};

// The row's position is the category number, so reordering rows changes what a number means. The
// first six legends are filled with full-width blanks to nine bytes in CP932 (1 + 4 + 4 for the
// second); the last takes 15.
const CategoryRow kCategoryRows[kCategories] = {
    {"競走馬", " 競走馬　", rgb(117, 247, 117)},
    {"騎手", " 騎手　　", rgb(255, 150, 170)},
    {"厩舎", " 厩舎　　", rgb(1, 190, 228)},
    {"種牡馬", " 種牡馬　", rgb(217, 172, 253)},
    {"タイム", " タイム　", rgb(255, 255, 0)},
    {"ブック", " ブック　", rgb(255, 0, 255)},
    {"人気・オッズ", " 人気・オッズ　", rgb(0, 255, 255)},
};

// The lists are built on the first call and live until the program ends, which keeps the returned
// reference valid.
const std::vector<Choice> &kind_list(int kind)
{
    static const std::vector<Choice> none;
    static const std::vector<Choice> distance = {{"同距離", 0}, {"±200m", 200}, {"±400m", 400}, {"±600m", 600}};
    static const std::vector<Choice> races = {{"前１走", 1}, {"前２走", 2},    {"前３走", 3},    {"前４走", 4},
                                              {"前５走", 5}, {"前６走", 6},    {"前７走", 7},    {"前８走", 8},
                                              {"前９走", 9}, {"前１０走", 10}, {"全レース", 999}};
    // The values count months, so one year is 12 and two years are 24.
    static const std::vector<Choice> period = {
        {"過去１ヶ月", 1}, {"過去３ヶ月", 3}, {"過去６ヶ月", 6}, {"過去１年", 12}, {"過去２年", 24}};
    switch (kind) {
    case 1: return distance;
    case 2: return races;
    case 3: return period;
    default: return none;
    }
}

} // namespace

// Both bounds are tested before the table is indexed: -1 and 7 both give "".
const char *TheoryTexts::category(int c) { return c >= 0 && c < kCategories ? kCategoryRows[c].name : ""; }
const char *TheoryTexts::legend(int c) { return c >= 0 && c < kCategories ? kCategoryRows[c].legend : ""; }
ColorRef TheoryTexts::colour(int c) { return c >= 0 && c < kCategories ? kCategoryRows[c].colour : rgb(0, 0, 0); }
// The span views the static list without copying it, so it may be kept.
std::span<const Choice> TheoryTexts::choices(int kind) { return kind_list(kind); }

} // namespace qv::theory
