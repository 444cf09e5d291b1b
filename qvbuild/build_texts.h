// Every text of the theory construction dialog, its small dialogs and the
// race-group selection, in CP932: titles, control captions, list headings,
// combo entries and messages, so that the Qt layer holds ASCII only.
// Compiled as CP932; includes no Qt header. Private to qvbuild and its tests.
#ifndef QVBUILD_BUILD_TEXTS_H
#define QVBUILD_BUILD_TEXTS_H

#include <string>
#include <string_view>

namespace qv::build {

class BuildTexts {
public:
    // ---- The construction dialog ----
    static std::string_view construct_title(); // 最適予想理論の構築
    static std::string_view construct_page();  // the tab of the construction's own page
    // A control's caption by id ("" for another id).
    static std::string_view construct_control(int id);
    static std::string_view race_group();       // レース
    static std::string_view end_texts(int i);   // the four texts around the limits
    static std::string_view weight_group();     // 重視度
    static std::string_view weight_side(int i); // 0 的中率, 1 回収率
    static std::string_view caption();          // 理論構築
    static std::string_view confirm_caption();  // 確認
    static std::string_view file_filter();      // すべてのファイル|*.*||
    static std::string_view list_face();        // the run log's face
    // The data exchange's range message.
    static std::string range_message(int low, int high);

    // Run log and messages.
    static std::string races_chosen(int count);
    static std::string info_loaded(std::string_view file);
    static std::string info_saved(std::string_view file);
    static std::string_view load_failed();
    static std::string_view save_failed();
    static std::string_view ranking();      // 予想順位を計算します.
    static std::string_view aborted();      // 中断されました.
    static std::string_view searching();    // 理論を作成します.
    static std::string_view finished();     // 処理は終了しました.
    static std::string_view round_stored(); // 理論を保存しました。
    static std::string run_stored(int count);
    static std::string_view stored();       // 保存されました。
    static std::string_view store_failed(); // 保存に失敗しました。
    static std::string_view close_question();
    static std::string_view too_few_items();
    static std::string_view default_auto_name(); // 自動作成

    // ---- The name, automatic-run and items dialogs ----
    static std::string_view name_title();
    static std::string_view name_label();
    static std::string_view ok();
    static std::string_view cancel_half(); // ｷｬﾝｾﾙ
    static std::string_view auto_title();  // 自動運転
    // The automatic-run dialog's captions by id ("" for another id).
    static std::string_view auto_control(int id);
    static std::string_view auto_group(int i); // 終了条件, 重視度変更, 理論の保存
    static std::string_view auto_text(int i);  // the texts beside the edits
    static std::string_view items_title();
    static std::string_view items_label();
    static std::string_view items_column();

    // ---- The race-group selection ----
    static std::string_view group_title(); // レース群の選択
    static std::string_view tab(int i);    // 日時・競馬場, 開催, 重賞
    static std::string_view result_group();
    static std::string_view column(int i); // 年月日, レース名
    static std::string_view group_button(int id);
    static std::string_view too_many_races();
    static std::string_view many_races();
    // Courses in bit order 札幌 .. 小倉; index 10 すべて.
    static std::string_view course(int i);
    // The race combo: 0 全, then １Ｒ .. １２Ｒ.
    static std::string_view race_item(int i);
    // Full-width numbers １ .. ９ of the meeting and day combos.
    static std::string_view wide_number(int n);
    static std::string combo_number(int n);     // "%2d" of months and days
    static std::string_view date_text(int i);   // 年, 月, 日～, 年, 月, 日
    static std::string_view kaisai_text(int i); // 年, 回, 日, ～, 回, 日
    static std::string_view grade(int i);       // ＧⅠ, ＧⅡ, ＧⅢ
    static std::string_view grade_names();      // 重賞レース名
    static std::string_view condition(int i);   // 距離・馬場, 年齢・クラス, 配当, ペース・馬場状態
    static std::string_view detail();           // 詳細
    static std::string_view search();           // 検索
    static std::string_view no_course();        // 競馬場を設定してください

    // ---- The condition dialogs ----
    // Group captions and item captions of a dialog (0 distance, 1 age,
    // 2 payout, 3 pace), by control id ("" for another id).
    static std::string_view condition_control(int dialog, int id);
    // The validation message of a group left without a bit.
    static std::string_view condition_missing(int dialog, int group);
    static std::string distance_item(int metres); // "1000" .. "5000"
    static std::string_view metres_to();          // ｍ～
    static std::string_view metres();             // ｍ
    static std::string_view yen_to();             // 円～
    static std::string_view yen();                // 円

    // ---- The check page (the walk-forward) ----
    static std::string_view check_page(); // 検証
    // The captions before the four edits (学習期間, 検証期間, 移動, 探索の規模)
    // and after them (か月, か月, か月, 世代); the search-size edit is
    // preceded by the population (50 ×).
    static std::string_view check_label(int field);
    static std::string_view check_unit(int field);
    static std::string population_times(int population);
    static std::string_view check_run();    // 検証の実行
    static std::string_view check_cancel(); // 中断
    // The status line of a run: the step and its search's generation, or its
    // replay on the test races; the line while a cancel is awaited; the line
    // before a first run.
    static std::string check_progress(int step, int steps, int generation, int race, int races);
    static std::string_view check_cancelling();
    static std::string_view check_idle();
    // The plot's axes: the fitted recovery across, the test recovery up.
    static std::string_view plot_fitted();
    static std::string_view plot_test();
};

} // namespace qv::build

#endif
