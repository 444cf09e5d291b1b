// The open-child requests of the main program (private to qvdesk): one typed
// request that a window sends to the main frame in place of the open-child
// window messages, the checks of their codes and request texts, and the kind
// each request looks up. Plain data, no Qt; the main frame answers them
// (main_frame.h) with the Part's int: 1 a new window, 0 activated or
// refused, -1 a failed horse-name search.
#ifndef QVDESK_OPEN_REQUEST_H
#define QVDESK_OPEN_REQUEST_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CSearchDlg;
class ZHorseList;
class ZSireList;
class ZJockeyList;
class ZStableList;
class ZRaceList;

namespace qv::desk {

// The messages, by their window-message numbers (WM_USER + n).
enum class OpenMessage : int {
    Horse = 0x401,
    Sire = 0x402,
    Jockey = 0x403,
    Stable = 0x404,
    Denma = 0x405,
    Race = 0x406,
    Find = 0x407,
    Yosou = 0x408,
    SpDenma = 0x40F,
    HorseByName = 0x411,
    Index = 0x412,
    Comment = 0x413,
    TokuReg = 0x414,
    DenmaTotal = 0x415,
    ByKind = 0x465,
};

// One request. What text and data point at need only live for the call:
// the main frame copies what it keeps.
//  - Horse..Race, DenmaTotal: text the record code; data the list row (or,
//    for DenmaTotal, the _tagSPDENMA) or null.
//  - Find: data the CSearchDlg. Comment: data the comment conditions.
//  - Yosou: text the prediction request; going and pace.
//  - SpDenma: data the record block of one _tagSPDENMA, released by the
//    main frame on every path.
//  - HorseByName: text the name. Index: text the index request, data the
//    96-byte parameter block. TokuReg: data one 360-byte _tagRACEDREC.
//  - ByKind: kind the kind character '0'..'5', text the code.
struct OpenChild {
    OpenMessage message{};
    const char *text = nullptr;
    const void *data = nullptr;
    int kind = 0;
    int going = 0;
    int pace = 0;

    static OpenChild horse(const char *code, const ZHorseList *row = nullptr);
    static OpenChild sire(const char *code, const ZSireList *row = nullptr);
    static OpenChild jockey(const char *code, const ZJockeyList *row = nullptr);
    static OpenChild stable(const char *code, const ZStableList *row = nullptr);
    static OpenChild denma(const char *race_code, const ZRaceList *row = nullptr);
    static OpenChild race(const char *race_code, const ZRaceList *row = nullptr);
    static OpenChild find(CSearchDlg *dialog);
    static OpenChild yosou(const char *request, int going = 0, int pace = 0);
    static OpenChild spdenma(void *block);
    static OpenChild horse_by_name(const char *name);
    static OpenChild index(const char *request, const void *parameters);
    static OpenChild comment(const void *conditions);
    static OpenChild tokureg(const char *record);
    static OpenChild denma_total(const char *race_code, const void *spdenma = nullptr);
    static OpenChild by_kind(int kind_char, const char *code);
};

// The record request of a grid's link cell: link kind 1 horse, 2 sire, 3
// jockey, 4 stable, 6 race result, with the cell's code; none for another.
std::optional<OpenChild> grid_link_request(int link, const char *code);

// The frame kind a request looks up and opens (0 for one without a look-up
// kind: Find, Yosou, HorseByName, Index, Comment; ByKind by its character).
int kind_of(const OpenChild &request);
// The record message a memo kind character stands for ('0' Horse, '1' Sire,
// '2' Jockey, '3' Stable, '4' Race, '5' Denma); none for another.
std::optional<OpenMessage> message_of_kind_char(int kind_char);
// The length of a record code of a kind (7 horse and sire, 5 jockey and
// stable, 12 race kinds), 0 for other kinds.
int code_length(int kind);
// True when code is exactly the kind's length of ASCII digits: a code that is
// not what it must be opens nothing (a 12-digit race code may end in "00").
bool valid_code(int kind, const char *code);

// A prediction request: the race code, the source ('0' race card, '1' race
// result, '2' special-registration race) and the theory (0: ask).
struct YosouRequest {
    std::string race_code;
    char source = 0;
    int theory = 0;
    bool ask_theory = false;
};
// 13 bytes (code and source, the theory asked for), or 17 ending in four
// digits (the theory); a race code of 12 digits. Anything else: none.
std::optional<YosouRequest> parse_yosou(const char *text);

// An index request: the card kind digit '0'..'2' and a 12-digit race code.
struct IndexRequest {
    int card_kind = 0;
    std::string race_code;
};
// Exactly 13 bytes: none for another length, kind or code.
std::optional<IndexRequest> parse_index(const char *text);

// The look-up key of a special-registration record: its first 12 bytes.
std::string tokureg_key(const char *record);

} // namespace qv::desk

#endif
