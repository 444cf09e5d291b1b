// The logic of the option pages other than the bet patterns: prediction
// marks, search years, display columns, the betting terminal and mail; the
// ranges and limits every page keeps.
// Private to qvoption and its tests.
#ifndef QVOPTION_OPTION_PAGES_H
#define QVOPTION_OPTION_PAGES_H

#include "qvoption/qvoption.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::option {

// Limits in CP932 bytes and ranges of the number fields.
inline constexpr int kPatPathBytes = 1024;
inline constexpr int kPatUserBytes = 8;
inline constexpr int kPatPassBytes = 4;
inline constexpr int kMailPageBytes = 120;  // address and server on the page
inline constexpr int kMailFieldBytes = 127; // every text of the mail block
struct Range {
    int min, max;
    bool holds(int v) const { return v >= min && v <= max; }
};
inline constexpr Range kGapRange{1, 99};
inline constexpr Range kPatWaitRange{0, 1000};
inline constexpr Range kPatOpWaitRange{0, 99999};
inline constexpr Range kIntervalRange{1, 32767};
inline constexpr Range kMarginRange{0, 1000};
inline constexpr Range kSplitRange{0, 1048576};

// ---- Prediction marks -----------------------------------------------------------

inline constexpr int kMarkBytes = 256;   // the field
inline constexpr int kMarkedPlaces = 28; // places the page writes
inline constexpr int kMarkPresets = 3;
inline constexpr int kMarkSymbols = 8;

// The marks of places 1 to 5 of a preset, and a symbol of places 6 on (two
// blanks for index 0), as CP932 bytes.
std::string_view mark_preset(int index);
std::string_view mark_symbol(int index);

class MarksPage {
public:
    // Reads the page's choices from the 256-byte field.
    void load(const char *field);
    // Writes places 1 to 28 of the field; the bytes after them are kept.
    void save(char *field) const;

    // "Other" marks on or off; off sets the symbol back to none.
    void set_other(bool on);

    int preset = 0;     // 0 to 2
    bool other = false; // a symbol from place 6 on
    int last_place = 6; // 6 to 9
    int symbol = 0;     // 0 to 7
    bool lists_enabled() const { return other; }
};

// ---- Search years ---------------------------------------------------------------

// Four lists of the years with results, the last year first; the chosen
// index gives the year at once.
class SearchYearsPage {
public:
    SearchYearsPage(int first_year, int last_year, const int (&years)[4]);

    std::vector<int> items() const;
    // The index a kind's year shows, -1 when the year is outside the list.
    int index(int kind) const;
    void choose(int kind, int index);
    int year(int kind) const { return years_[kind]; }

private:
    int first_, last_;
    int years_[4];
};

// ---- Display columns ------------------------------------------------------------

inline constexpr int kHistoryBoxes = 25;        // characters 0 to 24 of HVOPTION
inline constexpr int kResultBoxes = 20;         // characters 0 to 19 of RVOPTION
inline constexpr int kHiddenHistoryColumn = 22; // never shown

// ---- Betting terminal -----------------------------------------------------------

// The member number, password, wait and guide check serve the automatic
// login and are enabled only while it is on.
inline bool login_fields_enabled(bool login) { return login; }

// ---- Mail -----------------------------------------------------------------------

class MailPage {
public:
    // Opening: the block's values (with dial-up off its entry name and the
    // hang-up are cleared), then the phonebook entries of qvdial.
    void open(const _tagOPMAILREC &block, int use_res_detail);
    // Writes the page into the block by the saving rules; disables the
    // dial-up check when no entry is chosen.
    void save(_tagOPMAILREC &block, int &use_res_detail);

    std::string address, server, from;
    bool add_from = false, add_subject = false, split = false;
    int split_bytes = 0;
    bool end_send = false, dial = false, hang_up = false, detailed = false;
    std::vector<std::string> entries;
    int selected = -1; // the chosen entry, -1 for none

    bool split_enabled() const { return split; }
    bool from_enabled() const { return add_from; }
    bool dial_enabled() const { return dial_check_enabled_; }
    bool entry_enabled() const { return dial; } // the list and the hang-up

private:
    std::string dupname_;
    bool dial_check_enabled_ = true;
};

// The text of a terminated field of the mail block.
std::string field_string(const char *field, std::size_t size);
// Copies a text into a field of size bytes: at most size - 1 bytes, cut at a
// character boundary, then zeros.
void put_field_string(char *field, std::size_t size, std::string_view text);

} // namespace qv::option

#endif
