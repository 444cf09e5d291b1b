// Every text the condition dialogs show, in CP932, from a plain class that
// includes no Qt header (docs/architecture.md). The dialogs convert each text
// once, where they hand it to Qt.
// Private to qvcond and its tests.
#ifndef QVCOND_COND_TEXTS_H
#define QVCOND_COND_TEXTS_H

#include <span>
#include <string>
#include <string_view>

namespace qv::cond {

using TextList = std::span<const std::string_view>;

class CondTexts {
public:
    // Buttons shared by the dialogs.
    static std::string_view ok();
    static std::string_view cancel();
    static std::string_view yes();
    static std::string_view no();
    static std::string_view confirm(); // the title of the questions

    // ---- The agent dialog ----
    static std::string_view agent_caption();
    static std::string_view new_set(); // the first entry of the set list
    static TextList target_kinds();    // 競走馬, 種牡馬, 騎手, 厩舎
    static std::string_view target_before();
    static std::string_view target_after();
    static std::string_view target_note();
    static std::string_view attributes();
    static std::string_view results_check();
    static std::string_view results_button();
    static std::string_view interval_check();
    static TextList interval_units(); // 週, 月, 年, 日
    static std::string_view interval_after();
    static std::string_view comment_check();
    static std::string_view delete_set();
    static std::string_view save_set();
    static std::string_view search();
    static std::string_view undo();
    static std::string_view close();
    static TextList runner_columns(); // the six columns of the runner list
    static std::string_view load_failed();
    static std::string_view save_failed();
    static std::string delete_question(std::string_view name);

    // ---- The name dialog of a saved set ----
    static std::string_view name_caption();
    static std::string_view name_prompt();
    static std::string_view name_rule();
    static std::string_view name_empty();
    static std::string_view name_too_long();
    static std::string_view name_exists();
    static std::string_view name_other();

    // ---- The results condition dialog ----
    static std::string_view result_caption();
    static TextList date_modes(); // 日付, 開催, 重賞, 期間
    static std::string_view date_format();
    static std::string_view year_format();
    static std::string_view venue_group();
    static TextList venues();          // 札幌 ... 小倉
    static TextList meeting_numbers(); // １回 ... ９回
    static TextList meeting_days();    // １日目 ... ８日目
    static TextList grades();          // ＧⅠ, ＧⅡ, ＧⅢ
    static TextList periods();
    // The bit groups after the venues (class, age, track, pace, turn,
    // inside/outside, course, going): the group box and its value boxes.
    static std::string_view result_group(int group);
    static TextList result_boxes(int group);
    static std::string_view distance_group();
    static std::string_view range_mark();
    static std::string_view finish_button();
    static std::string_view same_button();
    static std::string_view replace_check();
    static std::string_view same_as_card();
    static std::string_view distance_range();

    // ---- The finish and same-entity sub-dialogs ----
    static std::string_view finish_caption();
    static std::string_view finish_check();
    static TextList finish_kinds();   // 着順, 勝率, 連対率, 複勝率
    static TextList finish_choices(); // １着, １，２着, １，２，３着
    static std::string_view percent();
    static TextList comparisons(); // 以上, 以下, 超える, 未満
    static std::string_view percent_range();
    static std::string_view same_caption();
    static TextList same_boxes(); // 同騎手, 同競走馬, 同厩舎

    // ---- The attribute dialogs (by target kind) and the name picker ----
    static std::string_view attr_caption(int kind);
    static std::string_view attr_group(int kind, int item);
    static TextList attr_boxes(int kind, int item);
    static std::string_view attr_name(int kind, int field);
    static std::string_view pick_button();
    static std::string_view picker_caption();
    static std::string_view picker_column();
    static std::string picker_count(int entries); // empty for none
};

} // namespace qv::cond

#endif
