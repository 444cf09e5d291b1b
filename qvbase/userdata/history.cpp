// The registration manager's histories: what was registered from which
// archive on which race day, what was downloaded, and register_zol, through
// which every data file of an archive reaches the database.
//
// Both histories live in memory between init_history_data and term_db_ex.
// Once marked for writing they are also written after every change (each
// registered file, each download), so a crash of the program loses nothing.
// A history file that cannot be read stays unloaded and is never written, so
// a damaged file is kept for repair rather than replaced by an empty one.
#include "qvbase/userdata/history.h"
#include "qvbase/userdata/instance.h"
#include "qvbase/state.h"
#include "qvbase/userdata/user_files.h"

#include "qvutil/boundary.h"
#include "qvstore/qvstore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace qv::base {

namespace {

using dl = qv::base::rec::dlhistrec;
using nu = qv::base::rec::noupdaterec;

constexpr char kDaysFile[] = "zolhist.dat";
constexpr char kDownloadsFile[] = "dlhist.dat";
// Registrations before this year are not kept.
constexpr int kFirstYear = 2001;

// Archive-name prefixes by history index (make_zol_filename).
constexpr const char *kIndexPrefixes[] = {"hz", "hb", "j", "ib", "kd", "d", "e", "g", "f", "mb", "lb", "ab", "nd"};
constexpr char kIndexChars[] = "0123456789ABC";
constexpr int kIndexes = 13;

State::Histories &histories() { return state().histories; }

std::string history_file(const char *name) { return folder_file(histories().folder.c_str(), name); }

// The akind of an import type when no archive names the registration.
int akind_of_type(int type)
{
    switch (type) {
    case 4: return 0;
    case 5: return 3;
    case 7: return 4;
    case 10: return 1;
    case 13: return 2;
    default: return -1;
    }
}

// Archives of kinds whose files hold no races: their registrations are not
// kept at all.
bool raceless_archive(const std::string &key)
{
    static constexpr std::string_view kFixed[] = {"dkis", "ekyu", "gsyu", "fket"};
    for (std::string_view f : kFixed)
        if (key == f)
            return true;
    if (key.compare(0, 2, "nd") == 0)
        return true;
    return key.size() == 7 && std::strchr("degf", key[0]) && qv::digits_at(key.data() + 1, 6);
}

HistoryDay &day_of(int date)
{
    std::vector<HistoryDay> &days = histories().days;
    auto it =
        std::lower_bound(days.begin(), days.end(), date, [](const HistoryDay &d, int value) { return d.date < value; });
    if (it == days.end() || it->date != date) {
        HistoryDay d;
        d.date = date;
        it = days.insert(it, d);
    }
    return *it;
}

const HistoryDay *find_day(int date)
{
    const std::vector<HistoryDay> &days = histories().days;
    auto it =
        std::lower_bound(days.begin(), days.end(), date, [](const HistoryDay &d, int value) { return d.date < value; });
    return it != days.end() && it->date == date ? &*it : nullptr;
}

// Reads a history file under its lock: missing is an empty history.
bool load(const std::string &path, std::string &bytes)
{
    bytes.clear();
    FileLock lock(path);
    if (!lock.held())
        return false;
    ReadResult r = read_file(path, bytes);
    return r == ReadResult::ok || r == ReadResult::missing;
}

bool store(const std::string &path, const std::string &bytes)
{
    FileLock lock(path);
    return lock.held() && replace_file(path, bytes);
}

bool write_days()
{
    State::Histories &h = histories();
    if (!h.days_loaded || !h.days_dirty || h.held)
        return true;
    if (!store(history_file(kDaysFile), format_history(h.days)))
        return false;
    h.days_dirty = false;
    return true;
}

bool write_downloads()
{
    State::Histories &h = histories();
    if (!h.downloads_loaded || !h.downloads_dirty)
        return true;
    std::string bytes;
    bytes.reserve(h.downloads.size() * dl::kSize);
    for (const DownloadEntry &e : h.downloads)
        bytes.append(e.data(), e.size());
    if (!store(history_file(kDownloadsFile), bytes))
        return false;
    h.downloads_dirty = false;
    return true;
}

// The race-added callback of the import: the race's day and place get the
// archive it came from.
void race_added(const char *date, const char *place, const char *kai, const char *day, const char * /*race*/)
{
    qv::no_throw_void([&] {
        State::Histories &h = histories();
        if (!h.days_loaded || !date || !place || !kai || !day)
            return;
        if (!qv::digits_at(date, 8) || !qv::digits_at(place, 2))
            return;
        int yyyymmdd = mui(date, 8), where = mui(place, 2);
        if (where >= kPlaces || yyyymmdd / 10000 < kFirstYear)
            return;
        int akind = -1;
        std::string name(kNoArchive);
        if (!h.archive.empty()) {
            if (raceless_archive(h.archive))
                return;
            akind = archive_kind(h.archive);
            if (archive_slot_key(h.archive))
                name = h.archive;
        }
        if (akind < 0)
            akind = akind_of_type(h.import_type);
        if (akind < 0)
            return;
        HistoryPlace &p = day_of(yyyymmdd).places[static_cast<std::size_t>(where)];
        p.present = true;
        p.kai = mui(kai, 2);
        p.kaisai = mui(day, 2);
        p.slot[static_cast<std::size_t>(akind)] = name;
        h.days_dirty = true;
    });
}

// The race-added callback of one import type: inside an archive the reports
// come when the archive commits, after register_zol has returned, so each
// carries its file's type itself.
template <int Type>
void race_added_as(const char *date, const char *place, const char *kai, const char *day, const char *race)
{
    State::Histories &h = histories();
    const int before = h.import_type;
    h.import_type = Type;
    race_added(date, place, kai, day, race);
    h.import_type = before;
}

QVB_RACEADDED race_added_of(int type)
{
    switch (type) {
    case 4: return race_added_as<4>;
    case 5: return race_added_as<5>;
    case 7: return race_added_as<7>;
    case 10: return race_added_as<10>;
    default: return race_added_as<13>;
    }
}

// Type 11: the race calendar's days merged into the registration history;
// a file that cannot be read or is damaged changes nothing.
int register_calendar(const char *path)
{
    std::string bytes;
    if (read_file(qv::native_path(path), bytes) != ReadResult::ok)
        return -1;
    std::vector<CalendarDay> calendar;
    if (!parse_calendar(bytes, calendar))
        return -1;
    State::Histories &h = histories();
    if (!h.days_loaded)
        return 0;
    for (const CalendarDay &c : calendar) {
        if (c.date / 10000 < kFirstYear)
            continue;
        HistoryDay &d = day_of(c.date);
        // The newest calendar of a day replaces what an earlier one said.
        for (HistoryPlace &p : d.places)
            p.races = 0;
        for (const CalendarMeeting &m : c.meetings) {
            HistoryPlace &p = d.places[static_cast<std::size_t>(m.place)];
            p.races = m.races;
            p.kai = m.kai;
            p.kaisai = m.kaisai;
        }
        h.days_dirty = true;
    }
    return 0;
}

// The entry's key in the order of the download history.
bool download_before(const DownloadEntry &a, const DownloadEntry &b)
{
    qv::ConstRecord x(a.data()), y(b.data());
    if (int c = x.bytes(dl::DATE).compare(y.bytes(dl::DATE)))
        return c < 0;
    return x.bytes(dl::FILE) < y.bytes(dl::FILE);
}

bool same_download(const DownloadEntry &a, const DownloadEntry &b)
{
    qv::ConstRecord x(a.data()), y(b.data());
    for (qv::Field f : {dl::DATE, dl::FILE, dl::ISP})
        if (x.bytes(f) != y.bytes(f))
            return false;
    return true;
}

void *block_of(const std::vector<const DownloadEntry *> &entries)
{
    qv::Block block = qv::Block::alloc(dl::kSize, static_cast<int>(entries.size()));
    if (!block)
        return nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::memcpy(block.record(static_cast<int>(i)), entries[i]->data(), dl::kSize);
    return block.release();
}

} // namespace

void term_history()
{
    State::Histories &h = histories();
    if (h.write_back) {
        write_days();
        write_downloads();
    }
    h = State::Histories{};
}

} // namespace qv::base

extern "C" {

using namespace qv::base;

int init_history_data(const char *data_folder)
{
    return qv::no_throw(
        [&]() -> int {
            State::Histories &h = histories();
            bool write_back = h.write_back;
            h = State::Histories{};
            h.write_back = write_back;
            if (!data_folder || !*data_folder)
                return -1;
            h.folder = data_folder;
            std::string bytes;
            h.days_loaded = load(history_file(kDaysFile), bytes) && parse_history(bytes, h.days);
            h.downloads_loaded = load(history_file(kDownloadsFile), bytes) && parse_downloads(bytes, h.downloads);
            if (h.downloads_loaded)
                std::stable_sort(h.downloads.begin(), h.downloads.end(), download_before);
            return h.days_loaded && h.downloads_loaded ? 0 : -1;
        },
        -1);
}

void set_history_write() { histories().write_back = true; }

int hold_history_write(int hold)
{
    return qv::no_throw(
        [&]() -> int {
            State::Histories &h = histories();
            if (hold == 1) {
                if (!h.held) {
                    h.held = true;
                    h.days_before = h.days;
                    h.days_dirty_before = h.days_dirty;
                }
                return 0;
            }
            if (!h.held)
                return 0;
            h.held = false;
            if (hold != 0) {
                // The run's data did not stay: its days are forgotten.
                h.days = std::move(h.days_before);
                h.days_dirty = h.days_dirty_before;
            }
            h.days_before.clear();
            if (h.write_back && !write_days())
                return -1;
            return 0;
        },
        -1);
}

void set_arcfilename(const char *path)
{
    qv::no_throw_void([&] {
        State::Histories &h = histories();
        // The races of the archive before, reported when it committed.
        if (h.write_back)
            write_days();
        if (path && *path) {
            h.archive = archive_key(path);
            // A run that cannot take the lock still registers: only a second
            // registration manager could hold it, and it cannot start.
            take_registration_lock();
        } else {
            h.archive.clear();
            release_registration_lock();
        }
    });
}

int register_zol(int type, const char *path, QvRegisterProgress progress)
{
    return qv::no_throw(
        [&]() -> int {
            int result = -1;
            switch (type) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 6:
            case 8:
            case 9:
            case 12:
            case 14:
            case 15:
            case 99: result = QVB_register(type, path, progress, nullptr); break;
            case 4:
            case 5:
            case 7:
            case 10:
            case 13: result = QVB_register(type, path, progress, race_added_of(type)); break;
            case 11: result = path ? register_calendar(path) : -1; break;
            default: return -1;
            }
            if (histories().write_back)
                write_days();
            return result;
        },
        -1);
}

int is_history_exist_file(const char *name)
{
    return qv::no_throw(
        [&]() -> int {
            if (!histories().days_loaded || !name)
                return -1;
            std::string key = archive_key(name);
            int akind = archive_kind(key);
            // Race-card comments have no answer here.
            if (akind < 0 || akind == 5)
                return -1;
            const HistoryDay *d = find_day(archive_date(key, akind));
            if (!d)
                return -1;
            if (d->race_count() <= 0)
                return 1;
            if (akind <= 2)
                return d->registered(akind) ? 1 : 0;
            // Race cards and forecast odds: that very archive (one edition of
            // the day's race cards does not stand for the other).
            for (const HistoryPlace &p : d->places)
                if (p.slot[static_cast<std::size_t>(akind)] == key)
                    return 1;
            return 0;
        },
        -1);
}

void *check_no_updatefile(const char *today, const char *flags, int n)
{
    return qv::no_throw(
        [&]() -> void * {
            const State::Histories &h = histories();
            if (!h.days_loaded || !today || !qv::digits_at(today, 8))
                return nullptr;
            int until = mui(today, 8);
            bool asked[kArchiveKinds] = {};
            for (int k = 0; flags && k < n && k < kArchiveKinds; ++k)
                asked[k] = flags[k] != 0 && flags[k] != '0';

            std::vector<std::array<char, nu::kSize>> rows;
            for (auto it = h.days.rbegin(); it != h.days.rend(); ++it) {
                const HistoryDay &d = *it;
                if (d.date > until || d.race_count() <= 0)
                    continue;
                int last_missing = -1;
                bool missing[kArchiveKinds] = {};
                for (int k = 0; k < kArchiveKinds; ++k) {
                    missing[k] = asked[k] && !d.registered(k);
                    if (missing[k])
                        last_missing = k;
                }
                if (last_missing < 0)
                    continue;
                // In this year a later day at one of its racecourses that has
                // the last missing kind stands for it: the data came later.
                bool covered = false;
                if (d.date / 10000 == until / 10000) {
                    for (auto later = it.base(); later != h.days.end() && !covered; ++later) {
                        if (later->date > until || later->date / 10000 != d.date / 10000)
                            break;
                        for (int p = 0; p < kPlaces && !covered; ++p)
                            covered = d.runs(p) && !later->places[static_cast<std::size_t>(p)]
                                                        .slot[static_cast<std::size_t>(last_missing)]
                                                        .empty();
                    }
                }
                if (covered)
                    continue;
                std::array<char, nu::kSize> row{};
                qv::Record r(row.data());
                r.assign(nu::DATE, qv::format("%08d", d.date));
                char *flag = r.at(nu::FLAGS); // one byte per archive kind
                for (int k = 0; k < kArchiveKinds; ++k)
                    flag[k] = missing[k] ? 1 : 0;
                rows.push_back(row);
            }
            qv::Block block = qv::Block::alloc(nu::kSize, static_cast<int>(rows.size()));
            if (!block)
                return nullptr;
            for (std::size_t i = 0; i < rows.size(); ++i)
                std::memcpy(block.record(static_cast<int>(i)), rows[i].data(), nu::kSize);
            return block.release();
        },
        nullptr);
}

char *make_zol_filename(char *buffer, const _tagNOUPDATEREC *row, int kind)
{
    if (!buffer)
        return nullptr;
    buffer[0] = 0;
    if (!row || kind < 0 || kind >= kIndexes)
        return nullptr;
    // Only the dated kinds make a real archive name; the prefixes of the
    // fixed-name kinds (d, e, g, f) are kept as they are.
    std::snprintf(buffer, 13, "%s%.6s.lzh", kIndexPrefixes[kind], qv::ConstRecord(row->bytes).at(nu::YYMMDD));
    return buffer;
}

int get_dl_histitem(_tagDLHISTREC *entry, const char *file, const char *isp, int lan, int kind, int price)
{
    return qv::no_throw(
        [&]() -> int {
            if (!entry || kind < 0 || kind >= kIndexes)
                return -1;
            qv::Record r(entry->bytes);
            std::memset(entry->bytes, ' ', dl::kSize);
            r.put(dl::DATE, qv::format("%08d", qv::today()));
            r.put(dl::KIND, std::string(1, kIndexChars[kind]));
            r.put(dl::LAN, lan ? "1" : "0");
            r.put(dl::ISP, isp ? isp : "");
            r.put(dl::FILE, file ? file : "");
            r.put(dl::COUNT, "01");
            r.put(dl::PRICE, qv::format("%05d", std::clamp(price, 0, 99999)));
            r.put(dl::CRLF, "\r\n");
            return 0;
        },
        -1);
}

int set_dl_hist(const _tagDLHISTREC *entry)
{
    return qv::no_throw(
        [&]() -> int {
            if (!entry || !qv::ConstRecord(entry->bytes).digits(dl::DATE))
                return -1;
            State::Histories &h = histories();
            DownloadEntry e;
            std::memcpy(e.data(), entry->bytes, dl::kSize);
            auto same = std::find_if(h.downloads.begin(), h.downloads.end(),
                                     [&](const DownloadEntry &x) { return same_download(x, e); });
            if (same != h.downloads.end()) {
                qv::Record r(same->data());
                r.put(dl::COUNT, qv::format("%02d", std::min(r.number(dl::COUNT) + 1, 99)));
            } else {
                qv::Record(e.data()).put(dl::COUNT, "01");
                h.downloads.insert(std::upper_bound(h.downloads.begin(), h.downloads.end(), e, download_before), e);
            }
            h.downloads_dirty = true;
            // Written at once: a download is paid for, its record must last.
            if (h.write_back && !write_downloads())
                return -1;
            return 0;
        },
        -1);
}

void *get_dl_hist(const char *prefix)
{
    return qv::no_throw(
        [&]() -> void * {
            std::string_view p = prefix ? prefix : "";
            std::vector<const DownloadEntry *> found;
            for (const DownloadEntry &e : histories().downloads)
                if (p.size() <= e.size() && std::memcmp(e.data(), p.data(), p.size()) == 0)
                    found.push_back(&e);
            return block_of(found);
        },
        nullptr);
}

int is_dl_hist(const char *file)
{
    std::size_t n = file ? std::strlen(file) : 0;
    if (n == 0 || n > static_cast<std::size_t>(dl::FILE.width))
        return 0;
    for (const DownloadEntry &e : histories().downloads)
        if (qv::ConstRecord(e.data()).bytes(dl::FILE).substr(0, n) == std::string_view(file, n))
            return 1;
    return 0;
}

} // extern "C"
