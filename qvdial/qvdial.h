// qvdial: dial-up connections for the programs that need the network: the
// phonebook entry list, a dial of one entry, and the hang-up of the
// library's own connection or of every connection.
//
// Contract:
// - One logic thread; the state (last error, own connection) is
//   process-wide. Dialling blocks the caller until the connection is up or
//   has failed; the progress callback runs on the caller's thread.
// - Results: QV_GetDialupName a count, -1 on failure; QV_ConnectNetwork and
//   QV_DisconnectNetwork 1 done, 0 failed. Every failure sets one number of
//   qvdial_error (QV_GetLastError); success leaves the number as it was.
// - A connection that was up before QV_ConnectNetwork is never the library's
//   own: it is not dialled again and mode 0 never hangs it up.
// - The library runs over a qv::DialupBackend (platform/dialup_backend.h);
//   until a program installs one, there is no dial-up networking: no
//   entries, no connections.
// - It shows nothing and writes no log. Nothing here throws.
#ifndef QVDIAL_QVDIAL_H
#define QVDIAL_QVDIAL_H

#include "platform/network_types.h"

extern "C" {

// Last-error numbers (shared in meaning with the download client).
enum qvdial_error {
    QVDIAL_ERR_STATE = 2003,    // reading the state of the dial-up connections failed
    QVDIAL_ERR_ENTRIES = 2006,  // reading the dial-up entry names failed
    QVDIAL_ERR_DIAL = 2008,     // the dial-up connection failed
    QVDIAL_ERR_HANG_UP = 2009,  // the hang-up failed
    QVDIAL_ERR_MEMORY = 2017,   // out of memory
    QVDIAL_ERR_STOPPED = 2021,  // stopped by the progress callback
    QVDIAL_ERR_ARGUMENT = 2024, // an argument is wrong
};

// The phonebook entry names. With null rows: the number of entries. With
// rows: writes min(entries, count) rows in phonebook order (bytes 0 to 256
// zeroed, then the name; bytes 257 to 263 untouched) and returns that
// number; a count of 0 gives 0. -1 on failure (2017, 2006; 2024 for a
// negative count).
int QV_GetDialupName(DIALUPNAMEREC *rows, int count);

// Brings up a dial-up connection of the phonebook entry. Returns 1 at once
// when a dial-up connection is already up (nothing dialled). Otherwise
// reports 3001 "ダイヤルアップ接続を開始します。" (a non-zero answer: 2021,
// nothing dialled), dials, reports 3001 "ダイヤルアップ接続に成功しました。"
// (a non-zero answer hangs the new connection up: 2021) and keeps the
// connection as its own. Errors: 2024 null or empty entry, 2003, 2008, 2017.
int QV_ConnectNetwork(const char *entry, NETPROGRESSPROC callback);

// Mode 0 hangs up the library's own connection (one retry after 3000 ms),
// mode 1 every connection (waiting 3000 ms after each). Without an own
// connection: 1 and nothing hung up, for either mode. Errors: 2024 another
// mode, 2009.
int QV_DisconnectNetwork(int mode);

// The last error number, 0 when nothing failed yet.
int QV_GetLastError(void);

} // extern "C"

namespace qv {
class DialupBackend;
}

namespace qv::dial {

// Installs the backend the exports run over; the library borrows it until
// another is installed. Null restores the default (no dial-up networking).
void set_backend(qv::DialupBackend *backend);

} // namespace qv::dial

#endif
