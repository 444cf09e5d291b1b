// Every text of the newspaper print front end, in CP932: the list texts,
// the count, the boxes and the dialogs' captions, labels and items.
// Compiled as CP932; includes no Qt header.
// Private to qvprint and its tests.
#ifndef QVPRINT_PRINT_TEXTS_H
#define QVPRINT_PRINT_TEXTS_H

#include <string>
#include <string_view>

namespace qv::print {

class PrintTexts {
public:
    // "%d年".
    static std::string year(int year);
    // Month + "月" + day + "日", below 10 as one full-width digit.
    static std::string day(int month, int day);
    // "%d件".
    static std::string count(int n);
    // The one-character name of a place code 0 to 9, else two blanks.
    static std::string_view place_letter(int place);
    // "%d%s%d %2dR %s": meeting, place letter, day of the meeting, race
    // number and the race-name column.
    static std::string print_item(int meeting, int place, int meeting_day, int race, std::string_view name);
    static std::string_view no_memory();
    static std::string_view title();
    static std::string_view options_title();
    static std::string_view about_caption();
    static std::string_view about_item();
    static std::string_view product();
    static std::string_view version();
    // The labels and buttons of the main dialog and the options dialog, by
    // control id.
    static std::string_view control(int id);
    static std::string_view options_control(int id);
    static std::string_view direction_item(int i); // 横組み, 縦組み
    static std::string_view colour_item(int i);    // 白黒, カラー
};

} // namespace qv::print

#endif
