// Every text the import windows show (the import dialog, the selection of
// an earlier installation's data, the terminal history), in CP932, from a
// plain class without Qt. Texts with numbers or names are put together here.
// Private to qvoption and its tests.
#ifndef QVOPTION_IMPORT_TEXTS_H
#define QVOPTION_IMPORT_TEXTS_H

#include <string>
#include <string_view>

namespace qv::option {

class ImportTexts {
public:
    // The import dialog.
    static std::string_view caption();
    static std::string_view folder_prompt();
    static std::string_view choose();
    static std::string_view browser_title();
    static std::string_view data_prompt();
    static std::string_view tickets();
    static std::string_view memos();
    static std::string_view theories();
    static std::string_view watch();
    static std::string_view pat_prompt();
    static std::string_view pat_note();
    static std::string_view pat();
    static std::string_view end();

    // The selection of an earlier installation's data.
    static std::string_view select_caption();
    static std::string_view select_prompt();
    static std::string_view select_all();
    static std::string_view clear_selection();
    static std::string_view ok();
    static std::string_view cancel();
    static std::string_view mode_title(int kind); // ImportKind
    static std::string_view search_failed();
    static std::string_view nothing_found();
    static std::string theory_limit(int registered, int left);
    static std::string_view memo_mark(char kind);
    static std::string_view no_record();
    static std::string_view unknown_kind();
    // "yyyy/mm/dd <meeting><place><day> <race>R " and the bet of an older
    // ticket (type character '0' to '4'; others add nothing).
    static std::string ticket_line(int year, int month, int day, int meeting, std::string_view place, int meeting_day,
                                   int race, char type, int first, int second, int yen);

    // The terminal history.
    static std::string_view pat_caption();
    static std::string_view date_prompt();
    static std::string_view purchase_prompt();
    static std::string_view register_button();
    static std::string_view purchase_font(); // the face of the purchase list
    static std::string date_line(int year, int month, int day);
    static std::string purchase_line(int year, int month, int day, int place, int race, int day_kind, int type,
                                     int first, int second, int third, int amount, int status);
    static std::string conversion_failed(int n);
    static std::string needs_race_data(int n);
    static std::string add_failed(int n);
    static std::string processed(int lines);
    static std::string processed_some_refused(int lines, int refused);
    static std::string_view all_refused();
};

} // namespace qv::option

#endif
