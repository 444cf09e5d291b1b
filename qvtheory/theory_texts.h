// TheoryTexts: every text of the theory editor, in CP932: the captions, the
// messages of the theory list and of the edit dialog, the category names,
// legend texts and colours, and the parameter choice lists. The Qt layer
// takes its texts from here only.
// Private to qvtheory and its tests.
#ifndef QVTHEORY_THEORY_TEXTS_H
#define QVTHEORY_THEORY_TEXTS_H

#include "platform/canvas.h"

#include <array>
#include <span>
#include <string>

namespace qv::theory {

inline constexpr int kCategories = 7;

// One entry of a choice list: its text and the value it stands for.
struct Choice {
    std::string text;
    int value = 0;
    friend bool operator==(const Choice &, const Choice &) = default;
};

struct TheoryTexts {
    static const char *app_name();    // "qvtheory"
    static const char *list_title();  // "ユーザ理論指定"
    static const char *edit_title();  // "ユーザ理論設定"
    static const char *about_title(); // "qvtheoryのﾊﾞｰｼﾞｮﾝ情報"
    static const char *about_menu();  // the system menu's about item
    static const char *about_product();
    static const char *about_version(); // "version 3.0.0"
    static const char *list_group();    // "ユーザ理論"
    static const char *list_label();    // "設定済みの理論一覧(&T)"
    static const char *content_label();
    static const char *button(int id); // the list dialog's buttons by id
    static const char *file_filter();
    static const char *fixed_face(); // the content list's fixed-pitch face
    static const char *
    dialog_face(); // the dialogs' face, the legend's  // the file dialogs' filter, as the dialog spells it
    // The list's messages.
    static const char *select_to_edit();
    static const char *select_to_delete();
    static const char *select_to_copy();
    static const char *select_to_save();
    static const char *too_many();
    static std::string delete_question(int count);
    static const char *delete_failed();
    static const char *copy_failed();
    static const char *copied();
    static const char *copy_prefix(); // "コピー ～ "
    static const char *save_failed();
    static std::string saved(const std::string &title, const std::string &path);
    static const char *load_failed();
    static std::string loaded(const std::string &title);
    // The edit dialog.
    static const char *no_rows();
    static const char *no_title();
    static const char *store_failed();
    static const char *new_title_format(); // "新規理論%d"
    static const char *ratio_group();      // "カテゴリー比率"
    static const char *param1_heading();   // "集計対象距離"
    static const char *param2_heading();   // "集計期間"
    static const char *ok();               // "保存"
    static const char *cancel();           // "キャンセル"
    static const char *category(int c);    // the combo text; "" outside 0 to 6
    static const char *legend(int c);      // the legend text; "" outside 0 to 6
    static ColorRef colour(int c);         // black outside 0 to 6
    // The choices of a parameter kind (1 distance, 2 race count, 3 period);
    // none for another kind.
    static std::span<const Choice> choices(int kind);
};

} // namespace qv::theory

#endif
