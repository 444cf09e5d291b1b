// The download commands: the newest files, the files the registration
// history lacks, the one differential archive, and the newest files
// followed by a registration run. They fetch into the download folder
// through the download client and the dial-up library, extend the download
// history, and hand the archives to the import of the download folder.
// Private to qvloader and its tests.
#ifndef QVLOADER_DOWNLOADS_H
#define QVLOADER_DOWNLOADS_H

#include "qvloader/document.h"

#include "platform/secret_store.h"
#include "qvutil/qvutil.h"

#include <string>
#include <vector>

namespace qv::loader {

class DownloadFlows {
public:
    DownloadFlows(LoaderDocument &doc, qv::SecretStore &secrets);
    ~DownloadFlows();

    void latest();         // 32788
    void past();           // 32800
    void sabun();          // 32802
    void latest_and_run(); // 32792

    // Appends the listable newest archives of one download kind to the
    // choice (ListNewFiles). false on a failed listing (its text logged).
    bool list_new_files(int kind, int &counter);
    // Downloads the chosen archives (DownloadChosenFiles); false when they
    // stopped (the reason logged).
    bool download_chosen(int connect_type, const std::string &isp, int &counter);

    // The progress callback given to the network libraries.
    static int32_t progress(int32_t code, int32_t done, int32_t total, const char *text);
    // Tests: forget the text logged last.
    static void reset_last_text();

private:
    struct Connection {
        int connecttype = -1;
        int mode = 0;
        int isp_code = 0;
        std::string isp, dialup, id, password;
        bool showinfo = true;
        int version = 0;
    };
    bool common_start(Connection &c);
    bool settings_checked(Connection &c);
    void begin();
    void end_without_connection();
    void failure_end(const std::string &text);
    void post_import_when_waiting();
    void download_and_finish(Connection &c, int &counter);
    std::string download_folder() const;

    LoaderDocument &doc_;
    qv::SecretStore &secrets_;
};

// The library's version number: the first number of its version text × 100
// plus the second.
int fetch_version_number();

// The twin edition of a race-card archive name: its second character b <-> z.
std::string twin_edition(const std::string &name);

// ---- Download history views ----

// The rows of the download-history pane, newest first: date, kind name,
// file name, ISP name, connection, count, price.
std::vector<std::vector<std::string>> history_rows(const qv::Block &history);

struct TotalsRow {
    std::string name;
    int count = 0;
    long long amount = 0;
};
// The totals dialog's rows: one per kind in history-index order, then the
// sum ("合計"), over the entries dated from..to (yyyymmdd, both included).
std::vector<TotalsRow> download_totals(const qv::Block &history, int from, int to);

// The differential archive's address: OPTION/SABUNURL, else the built-in one.
std::string sabun_url(const Profile &profile);

} // namespace qv::loader

#endif
