// Every text the options sheet and its pages show, in CP932, from a plain
// class without Qt (docs/architecture.md). The widgets convert each text
// once, where they hand it to Qt.
// Private to qvoption and its tests.
#ifndef QVOPTION_OPTION_TEXTS_H
#define QVOPTION_OPTION_TEXTS_H

#include "qvoption/sheet_model.h"

#include <string>
#include <string_view>

namespace qv::option {

class OptionTexts {
public:
    static std::string_view caption();
    static std::string_view ok();
    static std::string_view cancel();
    static std::string_view page_caption(Page page);

    // Bet-pattern pages.
    static std::string_view method_group();
    static std::string_view exception_group();
    static std::string_view box_radio();
    static std::string_view key_radio();
    static std::string_view order_item(int index); // upper, lower
    // The label after a control of a page kind (empty when it has none).
    static std::string_view pattern_label(int kind, Control control);
    // The words before and after a gap number of a page kind.
    static std::string_view gap_lead(int kind, Control gap);
    static std::string_view gap_suffix(int kind, Control gap);
    static std::string_view pattern_note();

    // Bet type.
    static std::string_view bet_type(int index);
    static std::string_view bet_type_caution();
    static std::string_view bet_type_note();

    // Prediction marks.
    static std::string_view mark_preset_radio(int index);
    static std::string_view other_check();
    static std::string_view from_sixth();
    static std::string_view place_equals();
    static std::string_view symbol_item(int index);

    // Search years.
    static std::string_view year_label(int kind);
    static std::string_view year_suffix();
    static std::string_view year_caution();
    static std::string_view year_note();

    // Display columns.
    static std::string_view history_column(int index);
    static std::string_view result_column(int index);

    // Race card.
    static std::string_view last_five_group();
    static std::string_view last_five_item(int index);
    static std::string_view match_group();
    static std::string_view match_item(int index);
    static std::string_view match_check();

    // Newspaper.
    static std::string_view direction_label();
    static std::string_view direction_item(int index);
    static std::string_view color_label();
    static std::string_view color_item(int index);
    static std::string_view rest_label();
    static std::string_view rest_suffix();
    static std::string_view margin_label();
    static std::string_view margin_suffix();
    static std::string_view margin_note();

    // Betting terminal.
    static std::string_view pat_path_label();
    static std::string_view browse();
    static std::string_view pat_v50_check();
    static std::string_view after_start_group();
    static std::string_view login_check();
    static std::string_view user_label();
    static std::string_view password_label();
    static std::string_view guide_check();
    static std::string_view wait_lead();
    static std::string_view wait_suffix();
    static std::string_view op_wait_label();
    static std::string_view op_wait_suffix();
    static std::string_view pat_file_title();
    // The file dialog's filter in Qt's form ("name (*.exe);;name (*)").
    static std::string_view pat_file_filter();

    // Mail.
    static std::string_view address_label();
    static std::string_view server_label();
    static std::string_view add_from_check();
    static std::string_view add_subject_check();
    static std::string_view split_check();
    static std::string_view split_suffix();
    static std::string_view end_send_check();
    static std::string_view dial_check();
    static std::string_view entry_label();
    static std::string_view hang_up_check();
    static std::string_view detailed_check();
};

} // namespace qv::option

#endif
