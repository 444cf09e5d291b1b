// The download commands: the newest files, the files the registration history
// lacks, the one differential archive, and the newest files followed by a
// registration run.
#include "qvloader/downloads.h"

#include "qvloader/loader_texts.h"
#include "qvloader/members.h"

#include "qvbase/records.h"
#include "qvdial/qvdial.h"
#include "qvfetch/qvfetch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace qv::loader {

namespace {

// The flows under way: the network libraries' callback is a C function.
LoaderDocument *g_doc = nullptr;
// Survives from one command to the next, as begin() does not reset it: a text equal to the last
// one logged is skipped even in a freshly cleared log.
std::string g_last_text; // the text DownloadProgress logged last, program-wide

constexpr const char *kSabunName = "k-data.lzh";
constexpr const char *kSabunUrl = "http://guest.zol.example.jp/zol/k-data.lzh";

// The 42-byte download-history entry.
using dl = qv::base::rec::dlhistrec;

// Kinds whose names list_new_files() looks up in the registration history. Kinds 14 and 16 have
// tests of their own there, and the remaining kinds are listed unfiltered.
bool history_checked_kind(int kind)
{
    return kind == 3 || kind == 4 || kind == 6 || kind == 8 || kind == 10 || kind == 11 || kind == 15;
}

// A name may fill its whole field with no terminator, so the length is bounded by the field size.
std::string row_name(const ZAD_FILEREC &row) { return std::string(row.name, strnlen(row.name, sizeof row.name)); }

} // namespace

// "1.10" gives 110 and a text without a dot, such as "2", gives 200.
int fetch_version_number()
{
    char text[32] = {};
    ZAD_GetVersion(text, sizeof text);
    int major = qv::to_int(text);
    const char *dot = std::strchr(text, '.');
    int minor = dot ? qv::to_int(dot + 1) : 0;
    return major * 100 + minor;
}

// Works on a copy: "ab12" gives "az12", and "aB12" also gives "az12", as the replacement is always
// lower case. A name shorter than two characters, or with another second letter, comes back
// unchanged.
std::string twin_edition(const std::string &name)
{
    std::string twin = name;
    if (twin.size() >= 2) {
        char &c = twin[1];
        if (c == 'b' || c == 'B')
            c = 'z';
        else if (c == 'z' || c == 'Z')
            c = 'b';
    }
    return twin;
}

std::string sabun_url(const Profile &profile) { return profile.get_string("OPTION", "SABUNURL", kSabunUrl); }

DownloadFlows::DownloadFlows(LoaderDocument &doc, qv::SecretStore &secrets) : doc_(doc), secrets_(secrets) {}

DownloadFlows::~DownloadFlows()
{
    // Another instance may have started a flow on its own document since; its pointer must stay.
    if (g_doc == &doc_)
        g_doc = nullptr;
}

void DownloadFlows::reset_last_text() { g_last_text.clear(); }

// Runs inside the library calls of a flow and reports back through the document that begin() put
// in g_doc. The result is 1 once an interrupt was requested, else 0.
int32_t DownloadFlows::progress(int32_t code, int32_t done, int32_t total, const char *text)
{
    if (!g_doc)
        return 0;
    LoaderHost &host = g_doc->host();
    // The counts are read as unsigned, so one past 2147483647, which arrives as a negative int32,
    // still gives a proper percentage.
    host.set_progress(total == 0 ? 0
                                 : percent_of(static_cast<long long>(static_cast<uint32_t>(done)),
                                              static_cast<long long>(static_cast<uint32_t>(total))));
    std::string t = text ? text : "";
    // A transfer can report the same text many times; only a change of text gets a log line.
    if (t != g_last_text) {
        host.append_log(t);
        g_last_text = t;
    }
    // Events are handled before the flag is read, so an interrupt command arriving in this very
    // call already counts. They can also bring in other commands, which is why the flows test
    // busy() first.
    host.pump_events();
    return g_doc->interrupt_requested() ? 1 : 0;
}

std::string DownloadFlows::download_folder() const
{
    std::error_code ec;
    // The error code form keeps a failure from throwing; the path is returned either way, and a
    // folder that can't be used shows up as a failed download.
    std::filesystem::create_directories(doc_.paths().download_dir, ec);
    return qv::utf8_to_cp932(doc_.paths().download_dir);
}

// Must come before the first library call that is given progress(), which does nothing while g_doc
// is null. It raises both the busy and the download flag, and each way out of a flow has to lower
// both again.
void DownloadFlows::begin()
{
    g_doc = &doc_;
    doc_.set_download_running(true);
    doc_.set_current_index(0);
    // A request left over from an earlier run would make the first progress callback return 1.
    doc_.clear_interrupt();
    doc_.set_view_update_mode(1);
    doc_.host().clear_log();
    doc_.set_busy(true);
}

void DownloadFlows::end_without_connection()
{
    doc_.set_busy(false);
    doc_.set_download_running(false);
}

// Looks at the folder, not at this flow's counter, so archives that arrived before a failure, or
// were left by an earlier attempt, are imported too.
void DownloadFlows::post_import_when_waiting()
{
    if (doc_.has_downloaded_archives())
        doc_.host().post_command(kCmdImport);
}

// The common end for a failure with nothing left to disconnect: callers close an open connection
// first, and build the text before doing so.
void DownloadFlows::failure_end(const std::string &text)
{
    doc_.host().append_log(text);
    doc_.host().set_progress(0);
    doc_.set_busy(false);
    doc_.set_download_running(false);
    post_import_when_waiting();
}

// The connection settings of the profile; a missing one is told in a
// message box and ends the command before anything is connected.
bool DownloadFlows::settings_checked(Connection &c)
{
    const Profile &p = doc_.profile();
    LoaderHost &host = doc_.host();
    auto missing = [&](std::string_view text) {
        host.message_box(LoaderTexts::caption(), text, LoaderHost::Icon::information);
        end_without_connection();
        return false;
    };
    // The default of -1 keeps an unset type apart from 0, which means LAN. The dial-up name is
    // read for both types but may be empty only for LAN.
    c.connecttype = p.get_int("OPTION", "CONNECTTYPE", -1);
    c.dialup = p.get_string("OPTION", "DIALUPNAME");
    if (c.connecttype == 1) {
        c.mode = ZAD_MODE_DIALUP;
        if (c.dialup.empty())
            return missing(LoaderTexts::no_dialup_name());
    } else if (c.connecttype == 0) {
        c.mode = ZAD_MODE_LAN;
    } else {
        return missing(LoaderTexts::no_connect_type());
    }
    return true;
}

// On true the network is connected, the notice is loaded and the choice is empty; the caller then
// owes the disconnect and the lowering of both flags. On false that is already done, or another
// job was busy and nothing was touched, so callers just return.
bool DownloadFlows::common_start(Connection &c)
{
    // Tested before begin(), which would wipe the log and the interrupt request of the job under
    // way.
    if (doc_.busy())
        return false;
    begin();
    const Profile &p = doc_.profile();
    LoaderHost &host = doc_.host();
    c.showinfo = p.get_int("OPTION", "SHOWINFO", 1) != 0;
    c.version = fetch_version_number();
    if (!settings_checked(c))
        return false;
    auto missing = [&](std::string_view text) {
        host.message_box(LoaderTexts::caption(), text, LoaderHost::Icon::information);
        end_without_connection();
        return false;
    };
    c.isp = p.get_string("OPTION", "ISP");
    if (c.isp == "@nifty")
        c.isp_code = ZAD_ISP_NIFTY;
    else if (c.isp == "BIGLOBE")
        c.isp_code = ZAD_ISP_BIGLOBE;
    else
        return missing(LoaderTexts::no_isp());
    c.id = p.get_string("OPTION", "ID");
    if (c.id.empty())
        return missing(LoaderTexts::no_user_id());
    // A password that is absent from the store and one stored empty are treated alike.
    c.password = secrets_.lookup(kPasswordKey).value_or("");
    if (c.password.empty())
        return missing(LoaderTexts::no_password());
    // Has to precede the connect below. With the option at 0 no call is made at all.
    if (p.get_int("OPTION", "HTTPS", 0) != 0)
        ZAD_SetProtocolIsAllwaysHTTPS();

    host.append_log(LoaderTexts::connect_start());
    int ok = ZAD_ConnectNetwork(c.mode, c.isp_code, c.dialup.c_str(), c.id.c_str(), c.password.c_str(), progress);
    // Only this error is offered a second attempt; a refusal ends the flow with the same error's
    // text. c.connecttype stays 1 through the retry, and that is what download_chosen() records.
    if (!ok && ZAD_GetLastError() == ZAD_ERR_DIALUP_EXISTS) {
        if (!host.ask_yes_no(LoaderTexts::dialup_exists_caption(), LoaderTexts::dialup_exists_text())) {
            failure_end(LoaderTexts::error_text(ZAD_ERR_DIALUP_EXISTS));
            return false;
        }
        // On over the connection that is up; the history still says dial-up.
        ok = ZAD_ConnectNetwork(ZAD_MODE_LAN, c.isp_code, c.dialup.c_str(), c.id.c_str(), c.password.c_str(), progress);
    }
    // Catches a failed first attempt as well as a failed retry.
    if (!ok) {
        failure_end(LoaderTexts::error_text(ZAD_GetLastError()));
        return false;
    }

    // Dropped before the fetch, so a failure below can't leave the previous download's notice in
    // place.
    doc_.notice.reset();
    // The call without a buffer only asks for the length; the second call fills a buffer one byte
    // longer, for the terminator.
    int length = ZAD_GetZOLInformation(nullptr, 0);
    if (length < 0) {
        // The error text is taken before the disconnect, which could replace the last error.
        std::string text = LoaderTexts::error_text(ZAD_GetLastError());
        ZAD_DisconnectNetwork(0);
        failure_end(text);
        return false;
    }
    std::string notice(static_cast<std::size_t>(length) + 1, '\0');
    if (ZAD_GetZOLInformation(notice.data(), length + 1) < 0) {
        std::string text = LoaderTexts::error_text(ZAD_GetLastError());
        ZAD_DisconnectNetwork(0);
        failure_end(text);
        return false;
    }
    // Cuts the string at its first zero byte, removing the terminator and any unused tail.
    notice.resize(std::strlen(notice.c_str()));
    doc_.notice = std::move(notice);
    doc_.choice.clear();
    return true;
}

// Adds to counter without resetting it, so latest() can compare it before and after a call to
// learn whether a listing added anything. An empty listing is a success.
bool DownloadFlows::list_new_files(int kind, int &counter)
{
    auto error = [this]() {
        doc_.host().append_log(LoaderTexts::error_text(ZAD_GetLastError()));
        return false;
    };
    int n = ZAD_GetFileName_New(kind, nullptr, 0);
    if (n < 0)
        return error();
    // When kind 8 has nothing new, kind 6 is listed instead. The variable itself changes, so the
    // fetch and the filters below work with 6 too.
    if (n == 0 && kind == 8) {
        kind = 6;
        n = ZAD_GetFileName_New(kind, nullptr, 0);
        if (n < 0)
            return error();
    }
    if (n == 0)
        return true;
    std::vector<ZAD_FILEREC> rows(static_cast<std::size_t>(n));
    int got = ZAD_GetFileName_New(kind, rows.data(), n);
    // A count above n would mean more rows than the buffer holds, so it is refused; a smaller one
    // shrinks the vector.
    if (got < 0 || got > n)
        return error();
    rows.resize(static_cast<std::size_t>(got));

    LoaderServices &s = doc_.services();
    for (const ZAD_FILEREC &row : rows) {
        std::string name = row_name(row);
        if (history_checked_kind(kind)) {
            if (s.is_history_exist_file(name) != 0)
                continue;
            // For kinds 6 and 8 either edition in the history is enough: with "ab12" registered,
            // "az12" is not offered.
            if ((kind == 6 || kind == 8) && s.is_history_exist_file(twin_edition(name)) != 0)
                continue;
        }
        if (kind == 16 && s.is_dl_hist(name))
            continue;
        // Kept only if an archive already chosen starts with 'h' and agrees in characters three to
        // eight: "hb123456" admits "cz123456" but not "cz123457". The kind 6 or 8 listing must
        // therefore have run before. The length tests also keep compare() from throwing on short
        // names.
        if (kind == 14) {
            bool with_cards = std::any_of(doc_.choice.begin(), doc_.choice.end(), [&](const DownloadChoice &c) {
                return !c.name.empty() && c.name[0] == 'h' && c.name.size() >= 8 && name.size() >= 8 &&
                       c.name.compare(2, 6, name, 2, 6) == 0;
            });
            if (!with_cards)
                continue;
        }
        doc_.choice.push_back({name, LoaderTexts::price_text(row.price)});
        ++counter;
    }
    return true;
}

// Stops at the first failure; archives fetched before it stay in the folder and in the download
// history. Disconnecting and lowering the flags are left to the caller.
bool DownloadFlows::download_chosen(int connect_type, const std::string &isp, int &counter)
{
    LoaderHost &host = doc_.host();
    auto stop = [&host](const std::string &text) {
        host.append_log(text);
        host.set_progress(0);
        return false;
    };
    std::string folder = download_folder();
    for (const DownloadChoice &c : doc_.choice) {
        ArchiveName an = archive_kind_of_name(c.name);
        if (!an.valid)
            return stop(LoaderTexts::invalid_name(c.name));
        if (!ZAD_GetZOLDataFile(an.download_kind, c.name.c_str(), folder.c_str(), progress)) {
            int code = ZAD_GetLastError();
            if (code == ZAD_ERR_NOT_FOUND && (an.download_kind == 14 || an.download_kind == 15))
                continue; // a comment archive the server does not have
            return stop(code == ZAD_ERR_NOT_FOUND ? LoaderTexts::not_on_server(c.name) : LoaderTexts::error_text(code));
        }
        // Recorded only after the file has arrived, so a failed transfer leaves no history entry.
        // The price travels in the choice as text and becomes a number again here.
        if (doc_.services().add_dl_hist(c.name, isp, connect_type == 0, an.history_index, qv::to_int(c.price)) < 0)
            return stop(std::string(LoaderTexts::history_failed()));
        ++counter;
    }
    return true;
}

void DownloadFlows::download_and_finish(Connection &c, int &counter)
{
    LoaderHost &host = doc_.host();
    if (c.showinfo)
        host.open_notice();
    // Until here the counter held the archives listed; from now on it counts those downloaded.
    counter = 0;
    // An empty choice is no failure: it goes on to the normal disconnect and the "nothing
    // downloaded" text.
    if (!doc_.choice.empty() && !download_chosen(c.connecttype, c.isp, counter)) {
        doc_.choice.clear();
        ZAD_DisconnectNetwork(0);
        doc_.set_busy(false);
        doc_.set_download_running(false);
        post_import_when_waiting();
        if (c.showinfo)
            host.close_notice();
        return;
    }
    doc_.choice.clear();
    post_import_when_waiting();
    host.set_progress(0);
    // A failed disconnect drops the notice and skips storing the last archive, but the downloaded
    // files remain and their import is already posted.
    if (ZAD_DisconnectNetwork(0)) {
        host.append_log(counter ? LoaderTexts::downloaded(counter) : std::string(LoaderTexts::nothing_downloaded()));
        host.set_progress(0);
        doc_.set_busy(false);
        doc_.store_last_archive();
    } else {
        doc_.notice.reset();
        host.append_log(LoaderTexts::error_text(ZAD_GetLastError()));
        doc_.set_busy(false);
    }
    doc_.set_download_running(false);
    if (c.showinfo)
        host.close_notice();
}

void DownloadFlows::latest()
{
    Connection c;
    if (!common_start(c))
        return;
    const Profile &p = doc_.profile();
    auto on = [&p](const char *key) { return p.get_int("OPTION", key, 0) != 0; };
    int counter = 0;
    bool results = false, cards = false;
    // One listing; whether it added anything.
    auto list = [&](int kind, bool &added) {
        int before = counter;
        bool ok = list_new_files(kind, counter);
        added = counter > before;
        return ok;
    };
    bool unused = false;
    // Each term is true when its option is off, and the chain stops at the first failed listing.
    // Order matters: the first listing sets results and the kind 6 or 8 listing sets cards, which
    // later terms read. With SEICOM on but no new results, for example, kind 15 is not asked for.
    bool ok = list(on("SEISEKI") ? 11 : 10, results) && (!on("KODDS") || list(4, unused)) &&
              list(on("SUNDAY") ? 8 : 6, cards) && (!on("YODDS") || list(3, unused)) &&
              (!(on("SYUCOM") && cards && c.version >= 2) || list(14, unused)) &&
              (!(on("SEICOM") && results && c.version >= 2) || list(15, unused)) &&
              (!(on("KISYU") && (results || cards)) || list(1, unused)) &&
              (!(on("KYUSYA") && results) || list(2, unused)) && (!(on("KETTOU") && cards) || list(13, unused)) &&
              (!(on("SYUBO") && results) || list(12, unused)) && (!on("TOKUBETU") || list(16, unused));
    // The listing has logged its error already, so failure_end() would add a second text.
    if (!ok) {
        doc_.choice.clear();
        ZAD_DisconnectNetwork(0);
        doc_.set_busy(false);
        doc_.set_download_running(false);
        post_import_when_waiting();
        return;
    }
    // DLLIST skips the dialog and takes everything listed. A cancelled dialog empties the choice,
    // yet the flow goes on, since the connection still has to be closed.
    if (!on("DLLIST") && !doc_.host().choose_downloads(doc_.choice))
        doc_.choice.clear();
    download_and_finish(c, counter);
}

// Starts from the records the registration history reports as lacking a file, builds the name each
// should have, and chooses those the server's full listing contains.
void DownloadFlows::past()
{
    Connection c;
    if (!common_start(c))
        return;
    const Profile &p = doc_.profile();
    const char flags[3] = {1, 1, 1};
    int t = qv::today();
    qv::Block missing = doc_.services().check_no_updatefile(t, flags, 3);
    // A null block is a failure, whereas a block with no records just means that nothing is
    // lacking.
    if (!missing) {
        ZAD_DisconnectNetwork(0);
        failure_end(std::string(LoaderTexts::out_of_memory()));
        return;
    }
    int counter = 0;
    if (missing.count() > 0) {
        bool seiseki = p.get_int("OPTION", "SEISEKI", 0) != 0;
        struct Look {
            int kind, index, flag;
        };
        // Each look pairs the server's listing kind with the index for make_zol_filename() and the
        // byte of the record that flags the file as lacking. SEISEKI swaps the first pair from 10
        // and 3 to 11 and 11; the flag byte stays 8.
        const Look looks[] = {{seiseki ? 11 : 10, seiseki ? 11 : 3, 8}, {4, 4, 9}, {15, 10, 10}};
        for (const Look &look : looks) {
            auto fail = [&](const std::string &text) {
                doc_.choice.clear();
                ZAD_DisconnectNetwork(0);
                doc_.host().append_log(text);
                doc_.set_busy(false);
                doc_.set_download_running(false);
                post_import_when_waiting();
            };
            int n = ZAD_GetFileName_All(look.kind, nullptr, 0);
            if (n < 0)
                return fail(LoaderTexts::error_text(ZAD_GetLastError()));
            std::vector<ZAD_FILEREC> rows(static_cast<std::size_t>(n));
            int got = n ? ZAD_GetFileName_All(look.kind, rows.data(), n) : 0;
            if (got < 0)
                return fail(LoaderTexts::error_text(ZAD_GetLastError()));
            rows.resize(static_cast<std::size_t>(got));
            for (int i = 0; i < missing.count(); ++i) {
                const char *row = missing.record(i);
                // The flag counts both as the number 1 and as the character '1'.
                if (row[look.flag] != 1 && row[look.flag] != '1')
                    continue;
                std::string name = doc_.services().make_zol_filename(row, look.index);
                // A name the server doesn't list is passed over silently; the break keeps a
                // repeated listing row from being chosen twice for one record.
                for (const ZAD_FILEREC &r : rows)
                    if (row_name(r) == name) {
                        doc_.choice.push_back({name, LoaderTexts::price_text(r.price)});
                        ++counter;
                        break;
                    }
            }
        }
    }
    if (!doc_.host().choose_downloads(doc_.choice))
        doc_.choice.clear();
    download_and_finish(c, counter);
}

// Needs only the connection type and the dial-up name, not the provider, user ID or password. Over
// LAN no connect or disconnect call is made.
void DownloadFlows::sabun()
{
    if (doc_.busy())
        return;
    begin();
    Connection c;
    if (!settings_checked(c))
        return;
    LoaderHost &host = doc_.host();
    bool dialled = c.connecttype == 1;
    host.append_log(LoaderTexts::connect_start());
    if (dialled && !QV_ConnectNetwork(c.dialup.c_str(), progress)) {
        failure_end(LoaderTexts::error_text(QV_GetLastError()));
        return;
    }
    std::string folder = download_folder();
    if (ZAD_GetZOLSabunFile(sabun_url(doc_.profile()).c_str(), kSabunName, folder.c_str(), progress)) {
        post_import_when_waiting();
        host.set_progress(0);
        if (!dialled || QV_DisconnectNetwork(0)) {
            host.append_log(LoaderTexts::sabun_downloaded());
            host.set_progress(0);
            doc_.set_busy(false);
            doc_.store_last_archive();
            // Set only when the file arrived and any dial-up line was closed without error.
            doc_.profile().write_int("OPTION", "SABUN", 1);
        } else {
            doc_.notice.reset();
            host.append_log(LoaderTexts::error_text(QV_GetLastError()));
            doc_.set_busy(false);
        }
    } else {
        // Read before hanging up, so the message tells why the download failed.
        int code = ZAD_GetLastError();
        if (dialled)
            QV_DisconnectNetwork(0);
        failure_end(LoaderTexts::error_text(code));
    }
    doc_.set_download_running(false);
}

// The run follows whether or not the download succeeded. If another job was busy, both calls do
// nothing.
void DownloadFlows::latest_and_run()
{
    latest();
    doc_.run();
}

// ---- Download history views ----

std::vector<std::vector<std::string>> history_rows(const qv::Block &history)
{
    std::vector<std::vector<std::string>> rows;
    // A block of another record size can't be read with these field offsets, so it gives no rows.
    if (!history || history.record_size() != dl::kSize)
        return rows;
    // Walks from the last record to the first, which puts the newest on top as long as entries are
    // stored in the order they were added.
    for (int i = history.count() - 1; i >= 0; --i) {
        qv::ConstRecord r(history.record(i));
        // An unknown kind character still gets a row, with an empty kind name; download_totals()
        // leaves such entries out.
        const ArchiveKind *k = archive_kind_of_history_char(r.bytes(dl::KIND)[0]);
        rows.push_back({LoaderTexts::history_date(r.number(dl::DATE)), k ? k->name : "", r.text(dl::FILE),
                        r.text(dl::ISP), std::string(LoaderTexts::history_connection(r.bytes(dl::LAN)[0])),
                        qv::format("%2d", r.number(dl::COUNT)), qv::format("%7d", r.number(dl::PRICE))});
    }
    return rows;
}

std::vector<TotalsRow> download_totals(const qv::Block &history, int from, int to)
{
    std::vector<TotalsRow> rows;
    // Each kind gets a row even if nothing was downloaded. The rows are indexed by history_index
    // below, so archive_kinds() must be in that order without gaps.
    for (const ArchiveKind &k : archive_kinds())
        rows.push_back({k.name, 0, 0});
    TotalsRow sum{std::string(LoaderTexts::totals_sum()), 0, 0};
    if (history && history.record_size() == dl::kSize)
        for (int i = 0; i < history.count(); ++i) {
            qv::ConstRecord r(history.record(i));
            int date = r.number(dl::DATE);
            const ArchiveKind *k = archive_kind_of_history_char(r.bytes(dl::KIND)[0]);
            if (!k || date < from || date > to)
                continue;
            int count = r.number(dl::COUNT);
            // Widened before multiplying: 3 files at 1000000000 make 3000000000, more than an int
            // holds.
            long long amount = static_cast<long long>(count) * r.number(dl::PRICE);
            rows[static_cast<std::size_t>(k->history_index)].count += count;
            rows[static_cast<std::size_t>(k->history_index)].amount += amount;
            sum.count += count;
            sum.amount += amount;
        }
    // Appended last so that it doesn't shift the indexed rows; without a usable history it is all
    // zeros.
    rows.push_back(sum);
    return rows;
}

} // namespace qv::loader
