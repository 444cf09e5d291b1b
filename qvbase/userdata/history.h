// The registration history and the download history of the registration
// manager: their data model, the text forms of their files and the rules of
// archive names. Internal to the library; the tests use it too.
//
// Registration history: one entry per race day, per place (0 to 9) what the
// calendar says and, per archive kind, the archive from which races of that
// place and day were registered. The archive kinds ("akinds") are 0 results
// (ib, ab), 1 confirmed odds (kd), 2 results comments (lb), 3 race cards (hz,
// hb), 4 forecast odds (j), 5 race-card comments (mb).
#ifndef QVBASE_HISTORY_H
#define QVBASE_HISTORY_H

#include "qvbase/records.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv::base {

inline constexpr int kPlaces = 10;
inline constexpr int kArchiveKinds = 6;
// An archive name in a slot: the name without extension, blank-padded.
inline constexpr int kSlotWidth = 8;
// The slot of a registration that came from no archive.
inline constexpr std::string_view kNoArchive = "*";

struct HistoryPlace {
    int kai = 0;
    int kaisai = 0;
    int races = -1;                              // races of the calendar; -1: no calendar for the day
    bool present = false;                        // races of the place were registered
    std::array<std::string, kArchiveKinds> slot; // archive names, "" empty
};

struct HistoryDay {
    int date = 0; // yyyymmdd
    std::array<HistoryPlace, kPlaces> places;
    bool has_calendar() const { return places[0].races >= 0; }
    // Calendar races of the day, or the places registered when no calendar
    // came: above 0 means the day has races.
    int race_count() const;
    // The place ran races that day (by the calendar, else by registrations).
    bool runs(int place) const;
    // Some place of the day has the akind's slot filled.
    bool registered(int akind) const;
};

// ---- zolhist.dat: one line per day, by date ----------------------------------------

// Line: "yyyymmdd", then per place "|KK DD RR P" (KAI, KAISAI, calendar races
// or "--" without a calendar, present "1" or "0") and six slot names of 8
// bytes (blanks when empty), then CR LF: 600 bytes.
inline constexpr int kPlaceWidth = 11 + kArchiveKinds * kSlotWidth;
inline constexpr int kHistoryLine = 8 + kPlaces * kPlaceWidth + 2;

std::string format_history(const std::vector<HistoryDay> &days);
// False for a file that is not whole lines of that form, dates not ascending
// or a field out of its range; days is then left empty.
bool parse_history(std::string_view bytes, std::vector<HistoryDay> &days);

// ---- dlhist.dat: 42-byte records ---------------------------------------------------

using DownloadEntry = std::array<char, rec::dlhistrec::kSize>;
// False for a length that is not whole records or a record without its CR LF
// or an 8-digit date.
bool parse_downloads(std::string_view bytes, std::vector<DownloadEntry> &entries);

// ---- The race calendar file (164-byte entries) -------------------------------------

struct CalendarMeeting {
    int place = 0, kai = 0, kaisai = 0, races = 0;
};
struct CalendarDay {
    int date = 0;
    std::vector<CalendarMeeting> meetings; // those with races, places 0 to 9
};
// The entries of a calendar file (a trailing part shorter than an entry is
// not read, as the importers do). False when an entry's date is not 8 digits
// or a meeting with races has fields that are not digits.
bool parse_calendar(std::string_view bytes, std::vector<CalendarDay> &days);

// ---- Archive names -----------------------------------------------------------------

// The file name of a path ("\" or "/"), in lower case, without extension,
// "ab" read as "ib".
std::string archive_key(std::string_view path);
// The akind of an archive key's prefix ("ib", "kd", "lb", "hz", "hb", "j",
// "mb"), or -1 for the kinds the history does not keep (d, e, g, f, nd and
// any other).
int archive_kind(std::string_view key);
// True for a key that is a whole archive name of a kept kind: its prefix and
// a valid yymmdd, nothing more (what a slot stores).
bool archive_slot_key(std::string_view key);
// The race date of an archive key: the yymmdd after its prefix (years above
// 79 are 19yy), or 0.
int archive_date(std::string_view key, int akind);

// The end of the histories (term_db_ex): writes back what was marked for
// writing and drops both.
void term_history();

} // namespace qv::base

#endif
