// The text forms of the history files and of the race calendar file, and
// the rules of archive names. Pure functions over bytes: the readers check
// every field and never read past what they are given.
#include "qvbase/userdata/history.h"

#include <cstring>

namespace qv::base {

namespace {

struct Prefix {
    std::string_view text;
    int akind;
};
// No text here begins another, so the order of the rows does not matter to the first-match search
// in archive_kind. "ab" needs no row because archive_key has already turned it into "ib".
constexpr Prefix kPrefixes[] = {{"ib", 0}, {"kd", 1}, {"lb", 2}, {"hz", 3}, {"hb", 3}, {"mb", 5}, {"j", 4}};

// A slot holds an archive key (lower-case letters and digits) or the mark
// of a registration without an archive.
bool valid_slot(std::string_view name)
{
    // The mark is neither a letter nor a digit, so it has to be accepted before the loop.
    if (name == kNoArchive)
        return true;
    for (char c : name)
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z'))
            return false;
    // An empty name passes too: it is a slot with nothing registered.
    return true;
}

// The number of exactly n digits at p, or -1.
int digits(std::string_view text, std::size_t at, int n)
{
    // The length test comes first, so digits_at never looks past the end of the text. Since only
    // digits are accepted, -1 cannot be mistaken for a value read.
    if (at + static_cast<std::size_t>(n) > text.size() || !qv::digits_at(text.data() + at, n))
        return -1;
    return qv::leading_digits(text.substr(at, static_cast<std::size_t>(n)));
}

// A day of the calendar with a four-digit year, as the files write it.
bool valid_date(int date) { return date >= 10000101 && qv::valid_date(date); }

// Zero-padded, 7 in width 2 giving "07". The value must not be negative or have more digits than
// width: the subtraction is unsigned and would wrap to a huge count.
void put_number(std::string &out, int value, int width)
{
    std::string digits = std::to_string(value);
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

} // namespace

// Place 0 decides for the whole day whether races are summed or present places counted, so races
// must be -1 in all places or in none; a mix would add -1 to the sum. Calendar races of 12 and 11
// give 23; without a calendar, two present places give 2.
int HistoryDay::race_count() const
{
    int n = 0;
    for (const HistoryPlace &p : places)
        n += has_calendar() ? p.races : (p.present ? 1 : 0);
    return n;
}

// A registration counts even where the calendar shows no races for the place.
bool HistoryDay::runs(int place) const
{
    const HistoryPlace &p = places[static_cast<std::size_t>(place)];
    return has_calendar() ? p.races > 0 || p.present : p.present;
}

// The "*" of a registration without an archive fills a slot like a name does.
bool HistoryDay::registered(int akind) const
{
    for (const HistoryPlace &p : places)
        if (!p.slot[static_cast<std::size_t>(akind)].empty())
            return true;
    return false;
}

std::string format_history(const std::vector<HistoryDay> &days)
{
    std::string out;
    out.reserve(days.size() * kHistoryLine);
    for (const HistoryDay &d : days) {
        put_number(out, d.date, 8);
        for (const HistoryPlace &p : d.places) {
            out += '|';
            put_number(out, p.kai, 2);
            out += ' ';
            put_number(out, p.kaisai, 2);
            out += ' ';
            // The -1 of a day without a calendar must not reach put_number, which takes no
            // negative value.
            if (p.races < 0)
                out += "--";
            else
                put_number(out, p.races, 2);
            out += ' ';
            out += p.present ? '1' : '0';
            for (const std::string &name : p.slot) {
                out += name;
                // Names must be no longer than kSlotWidth, or this unsigned difference wraps. What
                // archive_slot_key accepts has 7 or 8 characters.
                out.append(kSlotWidth - name.size(), ' ');
            }
        }
        out += "\r\n";
    }
    return out;
}

bool parse_history(std::string_view bytes, std::vector<HistoryDay> &days)
{
    days.clear();
    // An empty file passes and gives an empty history.
    if (bytes.size() % kHistoryLine != 0)
        return false;
    // Filled apart from days, so that a failure at a late line leaves no partial result.
    std::vector<HistoryDay> read;
    for (std::size_t at = 0; at < bytes.size(); at += kHistoryLine) {
        std::string_view line = bytes.substr(at, kHistoryLine);
        HistoryDay d;
        d.date = digits(line, 0, 8);
        // Equal dates are refused as well: day_of and find_day search by bisection and need one
        // entry per date, ascending. The -1 of an unreadable date fails valid_date.
        if (!valid_date(d.date) || (!read.empty() && read.back().date >= d.date))
            return false;
        if (line.substr(kHistoryLine - 2) != "\r\n")
            return false;
        // The races field of place 0, 7 bytes into its group, sets the form that the other places
        // must share.
        bool calendar = line.substr(8 + 7, 2) != "--";
        for (int i = 0; i < kPlaces; ++i) {
            // Groups are 59 bytes wide, so place 0 starts at 8 and place 1 at 67.
            std::size_t base = 8 + static_cast<std::size_t>(i) * kPlaceWidth;
            HistoryPlace &p = d.places[static_cast<std::size_t>(i)];
            if (line[base] != '|' || line[base + 3] != ' ' || line[base + 6] != ' ' || line[base + 9] != ' ')
                return false;
            p.kai = digits(line, base + 1, 2);
            p.kaisai = digits(line, base + 4, 2);
            bool no_calendar = line.substr(base + 7, 2) == "--";
            p.races = no_calendar ? -1 : digits(line, base + 7, 2);
            if (p.kai < 0 || p.kaisai < 0 || (!no_calendar && p.races < 0) || no_calendar == calendar)
                return false;
            if (line[base + 10] != '0' && line[base + 10] != '1')
                return false;
            p.present = line[base + 10] == '1';
            for (int k = 0; k < kArchiveKinds; ++k) {
                std::string_view name = line.substr(base + 11 + static_cast<std::size_t>(k) * kSlotWidth, kSlotWidth);
                // Only trailing blanks are padding: "j990105 " becomes "j990105", while a blank
                // before or inside a name fails valid_slot.
                std::size_t end = name.find_last_not_of(' ');
                name = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
                if (!valid_slot(name))
                    return false;
                p.slot[static_cast<std::size_t>(k)] = name;
            }
        }
        read.push_back(std::move(d));
    }
    days = std::move(read);
    return true;
}

bool parse_downloads(std::string_view bytes, std::vector<DownloadEntry> &entries)
{
    using dl = qv::base::rec::dlhistrec;
    // The order of the records is not checked here; init_history_data sorts them after loading.
    entries.clear();
    if (bytes.size() % dl::kSize != 0)
        return false;
    std::vector<DownloadEntry> read;
    for (std::size_t at = 0; at < bytes.size(); at += dl::kSize) {
        DownloadEntry e;
        std::memcpy(e.data(), bytes.data() + at, dl::kSize);
        qv::ConstRecord r(e.data());
        if (!r.digits(dl::DATE) || r.bytes(dl::CRLF) != "\r\n")
            return false;
        read.push_back(e);
    }
    entries = std::move(read);
    return true;
}

bool parse_calendar(std::string_view bytes, std::vector<CalendarDay> &days)
{
    using cal = rec::calendarrec;
    using meeting = rec::calendarmeeting;
    // The number a field holds when it is all digits, else -1.
    auto exact = [](qv::ConstRecord r, const qv::Field &f) { return r.digits(f) ? r.number(f) : -1; };
    days.clear();
    std::vector<CalendarDay> read;
    for (int i = 0; auto entry = qv::record_in<cal>(bytes, i); ++i) {
        CalendarDay d;
        d.date = exact(*entry, cal::DATE);
        if (!valid_date(d.date))
            return false;
        for (const qv::Field &group : cal::kMeeting) {
            qv::ConstRecord m = entry->inner<meeting>(group);
            // A group without races is no meeting, whatever else it holds.
            if (qv::to_int(m.bytes(meeting::RACES)) <= 0)
                continue;
            CalendarMeeting cm;
            cm.place = exact(m, meeting::BASYOCD);
            cm.kai = exact(m, meeting::KAI);
            cm.kaisai = exact(m, meeting::KAISAI);
            cm.races = exact(m, meeting::RACES);
            if (cm.place < 0 || cm.kai < 0 || cm.kaisai < 0 || cm.races < 0)
                return false;
            // register_calendar uses the place as an index into the day's places, so higher
            // numbers are dropped here. Their fields must still be digits, or the whole file is
            // refused.
            if (cm.place < kPlaces)
                d.meetings.push_back(cm);
        }
        // A day without meetings is kept: register_calendar then sets its races to 0, which
        // differs from having no calendar.
        read.push_back(std::move(d));
    }
    days = std::move(read);
    return true;
}

// For example, "C:\data\AB990105.LZH" gives "ib990105", so both spellings compare equal in slots
// and lookups.
std::string archive_key(std::string_view path)
{
    std::size_t slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    std::string key;
    const char *p = name.data(), *end = name.data() + name.size();
    while (p < end) {
        std::size_t n = qv::cp932_char_len(p, end);
        // Only single-byte letters fold: a trail byte may look like one.
        key += n == 1 && *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (n == 2)
            key += p[1];
        p += n;
    }
    if (key.compare(0, 2, "ab") == 0)
        key[0] = 'i';
    return key;
}

// Looks at the prefix alone, so a key with any ending gets a kind; archive_slot_key checks the
// rest.
int archive_kind(std::string_view key)
{
    for (const Prefix &p : kPrefixes)
        if (key.substr(0, p.text.size()) == p.text)
            return p.akind;
    return -1;
}

bool archive_slot_key(std::string_view key)
{
    int akind = archive_kind(key);
    // The length is 1 + 6 for "j" and 2 + 6 for the others. It needs its own test because
    // archive_date ignores whatever follows the six digits.
    return akind >= 0 && key.size() == (akind == 4 ? 7u : 8u) && archive_date(key, akind) != 0;
}

int archive_date(std::string_view key, int akind)
{
    std::size_t at = akind == 4 ? 1 : 2;
    int yymmdd = digits(key, at, 6);
    if (yymmdd < 0)
        return 0;
    int yy = yymmdd / 10000;
    // 990105 becomes 19990105 and 050109 becomes 20050109; 990230 is no calendar day and gives 0.
    int date = (yy > 79 ? 19000000 : 20000000) + yymmdd;
    return valid_date(date) ? date : 0;
}

} // namespace qv::base
