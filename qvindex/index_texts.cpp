// Every text of the two index dialogs, in CP932.
#include "qvindex/index_texts.h"

namespace qv::index {

// The functions here return the dialogs' fixed labels, titles and messages as pointers to static
// storage, so a caller keeps them as long as it likes and frees none.
const char *IndexTexts::choose_title() { return "指数の選択"; }
const char *IndexTexts::edit_title() { return "指数の編集"; }
const char *IndexTexts::name_label() { return "指数名"; }
const char *IndexTexts::time_label() { return "タイム係数"; }
const char *IndexTexts::weight_label() { return "斤量係数"; }
const char *IndexTexts::races_label() { return "使用走数"; }
const char *IndexTexts::overall_label() { return "総合の算出"; }
const char *IndexTexts::overall_mode(int mode)
{
    // The array order is the meaning of the mode number: 2 gives the third text. A mode below 0 or
    // above 2 gives an empty text.
    static const char *const kModes[] = {"平均", "最高", "近走重視"};
    return mode >= 0 && mode < 3 ? kModes[mode] : "";
}
const char *IndexTexts::same_surface_label() { return "同じ馬場のみ"; }
const char *IndexTexts::distance_label() { return "距離の幅(m)"; }
const char *IndexTexts::add_button() { return "追加"; }
const char *IndexTexts::remove_button() { return "削除"; }
const char *IndexTexts::new_name() { return "新しい指数"; }
const char *IndexTexts::save_failed() { return "指数の定義を保存できませんでした。"; }

} // namespace qv::index
