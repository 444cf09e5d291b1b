// qvfetch: the download client of the data service. Connects (over an
// optional dial-up connection), fetches the service's settings text over
// HTTPS, classes the user as member or guest through the provider's
// authentication page, hands out the notice and the archive lists of the
// settings text and downloads archives into a folder.
//
// Contract:
// - One caller thread; the state (connection, settings text, last error) is
//   process-wide and unguarded. Every call blocks until it is done; the
//   progress callback runs on the caller's thread between steps and after
//   every piece of at most 1023 bytes, and a non-zero answer stops the
//   operation (error 2021).
// - Results: 1 for done and 0 for failed, or a count or length (-1 for
//   failed) as given per function; a null buffer asks for the count or size.
//   Every failure stores one number in ZAD_GetLastError (qvfetch_error
//   below; 10000 + an HTTP status; 20000 + a libcurl error code); success
//   leaves it as it was.
// - Texts are CP932 bytes; folders are CP932 with "/" or "\" separators.
// - TLS peers are always verified (settings: CABundle). Credentials travel
//   only over HTTPS and never in a URL; the log never holds a password.
// - Nothing here throws.
#ifndef QVFETCH_QVFETCH_H
#define QVFETCH_QVFETCH_H

#include "platform/network_types.h"

#include <stdint.h>

extern "C" {

// Last-error numbers.
enum qvfetch_error {
    ZAD_ERR_DIALUP_STATE = 2003,  // reading the state of the dial-up connections failed
    ZAD_ERR_NOT_CONNECTED = 2004, // not connected
    ZAD_ERR_DIALUP_NAMES = 2006,  // reading the dial-up entry names failed
    ZAD_ERR_DIALUP = 2008,        // the dial-up connection failed
    ZAD_ERR_HANG_UP = 2009,       // the hang-up failed
    ZAD_ERR_NOT_FOUND = 2010,     // no file at the URL (HTTP 404), or none listed under that name
    ZAD_ERR_CREATE_FILE = 2011,   // creating the local file failed
    ZAD_ERR_WRITE_FILE = 2012,    // writing the local file failed
    ZAD_ERR_KIND = 2016,          // the data kind is not one of 1 to 16
    ZAD_ERR_MEMORY = 2017,        // out of memory, a buffer of size 0 or too small, a settings text too large
    ZAD_ERR_UNEXPECTED = 2019,    // an HTTP status not handled, a URL that does not parse, no site information
    ZAD_ERR_WRONG_USER = 2020,    // wrong id or password (HTTP 401)
    ZAD_ERR_STOPPED = 2021,       // stopped by the progress callback
    ZAD_ERR_CONNECTED = 2022,     // already connected
    ZAD_ERR_DIALUP_EXISTS = 2023, // a dial-up connection already exists
    ZAD_ERR_ARGUMENT = 2024,      // an argument is wrong
    ZAD_ERR_PROVIDER = 2025,      // the provider is neither 1001 nor 1002
    ZAD_ERR_HTTP_STATUS = 10000,  // + the member check's HTTP status
    ZAD_ERR_TRANSFER = 20000,     // + the libcurl error code
};

// Connection modes and providers.
enum { ZAD_MODE_DIALUP = 101, ZAD_MODE_LAN = 102 };
enum { ZAD_ISP_BIGLOBE = 1001, ZAD_ISP_NIFTY = 1002 };

// One archive of a list: its file name (terminated) and its price for the
// connected user's class.
typedef struct ZAD_FILEREC {
    char name[16];
    int32_t price;
} ZAD_FILEREC;

// Connects: dials `entry` first in mode 101, fetches the settings text and
// runs the member check with `user` and `password`. 1 connected, 0 failed.
int ZAD_ConnectNetwork(int mode, int provider, const char *entry, const char *user, const char *password,
                       NETPROGRESSPROC callback);
// Ends the connection (mode 0 or 1; both hang up only this library's own
// dial-up connection). 1 done, 0 failed (2004 when not connected).
int ZAD_DisconnectNetwork(int mode);
int ZAD_GetLastError(void);

// The version text "1.2.0.0": null buffer 10; size 0: 2017 and 0; size up to
// 10: size - 1 characters, 2017 and the size; else 10.
int ZAD_GetVersion(char *buffer, int size);
// The provider codes 1001 and 1002: null 2; count 0: 2017 and 0; count 1:
// 2017 and -1; else 2.
int ZAD_GetSupportISPList(int32_t *codes, int count);
// The dial-up phonebook's entry names: null the number of entries; else
// min(entries, count) rows; count 0: 2017 and 0; -1 on failure.
int ZAD_GetDialupName(DIALUPNAMEREC *rows, int count);

// The service's notice (section [INFO]) while connected: null its length;
// else copied, terminated, cut to size - 1 bytes when it does not fit (then
// the size is returned). -1 not connected; 0 for size 0.
int ZAD_GetZOLInformation(char *buffer, int size);
// The newest archives of a data kind 1 to 16 (DAYS x venues rows), or every
// archive: the number of rows (written when rows is non-null, at most
// count); 0 when the kind's section is absent; -1 on failure.
int ZAD_GetFileName_New(int kind, ZAD_FILEREC *rows, int count);
int ZAD_GetFileName_All(int kind, ZAD_FILEREC *rows, int count);
// Replaces the settings URL of the next connect (https, or http when the
// setting AllowHttpSettings is on; at most 1023 bytes).
void ZAD_SetSetteiText(const char *url);

// Downloads the listed archive `name` of a kind into `folder` (null or empty:
// the current folder). 1 downloaded, 0 failed (2010 none on the server,
// 2021 stopped). The file appears under its name only when complete.
int ZAD_GetZOLDataFile(int kind, const char *name, const char *folder, NETPROGRESSPROC callback);
// Downloads `url` (http or https, no connection needed) as `name` into
// `folder`. 1 downloaded, 0 failed.
int ZAD_GetZOLSabunFile(const char *url, const char *name, const char *folder, NETPROGRESSPROC callback);
// From now on an HTTP answer of the protocol choice counts as HTTPS.
void ZAD_SetProtocolIsAllwaysHTTPS(void);

} // extern "C"

static_assert(sizeof(ZAD_FILEREC) == 20, "callers allocate 20-byte rows");

#include <string>

namespace qv {
class DialupBackend;
}

namespace qv::fetch {

// The library's settings; docs/qvfetch.md gives their INI keys. Paths are
// native (UTF-8) paths.
struct Settings {
    std::string settings_url;         // the settings text's URL
    bool allow_http_settings = false; // accept an http settings URL
    bool always_https = true;         // downloads never go over plain http
    std::string ca_bundle;            // CA certificates (PEM); empty: the system's
    std::string log_file;             // empty: $XDG_STATE_HOME/Sorahane/zad_dld.log
    long log_max_bytes = 1 << 20;     // the log moves to <log>.1 beyond this
    long connect_timeout_s = 30;
    long low_speed_time_s = 60; // a transfer below 1 byte/s this long fails
};

// The built-in defaults, and those overlaid by section [Download] of
// $XDG_CONFIG_HOME/Sorahane/qvfetch.ini (what the library uses unless
// set_settings replaced them).
Settings default_settings();
Settings read_settings_file();
// The settings in force; set_settings replaces them (the always-HTTPS mark
// of ZAD_SetProtocolIsAllwaysHTTPS and a URL of ZAD_SetSetteiText stay).
Settings current_settings();
void set_settings(const Settings &settings);

// Installs the dial-up backend (null: none) and returns the previous one.
// The backend stays the caller's.
qv::DialupBackend *set_dialup_backend(qv::DialupBackend *backend);

// Tests: the state as at load (disconnected, no site URLs, last error 0,
// settings read again, no dial-up backend).
void reset_state();

} // namespace qv::fetch

#endif
