// The race-card window's command rules without widgets (private to qvdesk):
// the previous and next race codes, the prediction request's text and
// parameter, the runner-count rule of a prediction, and the day texts of
// the race pick by meeting day. Texts CP932.
#ifndef QVDESK_DENMA_RULES_H
#define QVDESK_DENMA_RULES_H

#include "qvdesk/header_page.h"

#include <optional>
#include <string>
#include <vector>

class ZDenma;

namespace qv::desk {

// The code of the race step races after (−1 the previous, +1 the next) at
// the same course on the same day; nothing before race 01 or after race 12
// or for a code that is not 12 characters.
std::optional<std::string> adjacent_race(const std::string &code, int step);

// What a prediction of a card with that many runners does.
enum class PredictRule { refuse, ask, go };
PredictRule predict_rule(int runners);

// The prediction request: the race code and "2" for a special-registration
// race (card kind 2), else "0".
std::string predict_text(const std::string &code, int card_kind);
// The index request: the card kind's digit ('0' ordinary, '1' made by the
// user, '2' special registration), then the race code.
std::string index_text(const std::string &code, int card_kind);
// The pace class of the card's pace text: "Ｈ" 0, "Ｍ" 1, "Ｓ" 2, else 3.
int pace_class(const std::string &pace);
// The request's parameter: the going in the low word, the pace class in
// the high word.
long predict_param(int going, int pace);

// The day text of a meeting day (mmdd): month and day below 10 as one
// full-width digit, "３月５日", "10月12日".
std::string day_text(int month_day);

// The print header of a race card: the title, the race's lines by card
// kind, the going (0 良 to 3 不良, anything else 不良) with the pace and the
// estimated times, and for a registered race card the record lines and the
// prizes up to the first empty one. The race-card totals' header is titled
// 出馬表集計 and has the pace line without the going.
std::vector<std::string> denma_print_header(const ZDenma &card, int going, bool totals = false);

// The header page of a race card as tables: slot 0 the race's texts, the
// pace and the present records; slot 1 the prizes up to the first empty
// one.
std::vector<HeaderTable> denma_header_tables(const ZDenma &card);

// The items of the race-card windows' extended menu, in order (id 0 a
// separator), and the texts of their messages.
struct DenmaMenuItem {
    int id = 0;
    std::string text;
};
std::vector<DenmaMenuItem> denma_menu_items();
struct DenmaTexts {
    static std::string predict_refused(); // 99 runners or more
    static std::string predict_ask();     // more than 32
    static std::string confirm();         // the caption of the question
};

// The texts of the scratch, jockey and special-registration dialogs.
struct DialogTexts {
    static std::string scratch_title();                // 取消・乗替
    static std::string runners();                      // 出走馬情報
    static std::vector<std::string> runner_columns();  // "", 番, 馬名
    static std::string changes();                      // 変更情報
    static std::string scratch();                      // 取消
    static std::string change();                       // 乗替
    static std::string jockey();                       // 騎手
    static std::string set();                          // 設定
    static std::string cancel();                       // ｷｬﾝｾﾙ
    static std::string store_failed();                 // the store refused or the file not written
    static std::string jockey_title();                 // 騎手選択
    static std::vector<std::string> jockey_columns();  // 騎手名, 読み, 所属
    static std::string region(char east_west);         // '1' 関西, '2' 関東, else 招待
    static std::string tokureg_title();                // 特別登録馬
    static std::vector<std::string> tokureg_columns(); // 年月日, 開催, R, レース名, 頭数
    static std::string show();                         // 表示
};

} // namespace qv::desk

#endif
