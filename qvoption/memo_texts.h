// Every text the memo windows show, in CP932, from a plain class without Qt.
// Private to qvoption and its tests.
#ifndef QVOPTION_MEMO_TEXTS_H
#define QVOPTION_MEMO_TEXTS_H

#include <string_view>

namespace qv::option {

class MemoTexts {
public:
    static std::string_view input_caption();
    static std::string_view input_prompt();
    static std::string_view ok();
    static std::string_view cancel();

    static std::string_view search_caption();
    static std::string_view search_prompt();
    static std::string_view search();
    static std::string_view search_all();
    static std::string_view edit();
    static std::string_view list_prompt();
    static std::string_view kind_column();
    static std::string_view title_column();
    static std::string_view show();
    static std::string_view close();
    static std::string_view edit_one_only();
};

} // namespace qv::option

#endif
