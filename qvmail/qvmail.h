// qvmail: sends a plain-text Japanese mail to an SMTP server, in one mail or
// split into numbered parts over one connection, and converts texts between
// Shift-JIS (CP932) and ISO-2022-JP.
//
// Contract:
// - One logic thread; the last error and the settings below are
//   process-wide. Every network call blocks, each for at most the timeout;
//   the progress callback runs on the caller's thread.
// - Mail_SendMail and Mail_SendMail_ex return 1 sent, 0 failed with one
//   number of qvmail_error in Mail_GetLastError. The server's replies are
//   examined: a refused command fails the call (100006).
// - The caller's texts are read, never changed. The envelope always comes
//   from the sender and recipient arguments; the header record changes only
//   the header.
// - The conversion functions return 0 (jisdecode a byte count) and -1 when
//   the output buffer is too small or the input is refused (100005); with a
//   null output buffer they return the size needed.
// - Nothing here shows anything or throws.
#ifndef QVMAIL_QVMAIL_H
#define QVMAIL_QVMAIL_H

#include "platform/network_types.h"

#include <cstdint>
#include <functional>

extern "C" {

// Last-error numbers.
enum qvmail_error {
    MAIL_ERR_STARTUP = 100001,          // the socket layer could not be started (not produced here)
    MAIL_ERR_HOST = 100002,             // the server's host name was not found
    MAIL_ERR_SOCKET = 100003,           // opening the socket failed
    MAIL_ERR_CONNECT = 100004,          // the connection to the server failed
    MAIL_ERR_ARGUMENT = 100005,         // an argument is wrong
    MAIL_ERR_EXCHANGE = 100006,         // stopped by the callback, or a failed or refused exchange
    MAIL_ERR_MEMORY = 100007,           // out of memory
    MAIL_ERR_SPLIT = 100008,            // the body cannot be split at the given size
    MAIL_ERR_SPLIT_UNEXPECTED = 100009, // reserved; never produced
    MAIL_ERR_TOO_MANY_PARTS = 100010,   // the split would give more than 100 parts
};

// Optional header fields, each a zero-terminated CP932 text; an empty field
// is not given. From, To and Cc hold an address or a comma-separated list of
// "address" or "display name <address>" items.
typedef struct MAILHEADERREC {
    char szFrom[256];
    char szTo[256];
    char szCc[256]; // written into the header only: adds no recipients
    char szSubject[256];
    char szReplyTo[256];
    char szXMailer[256];
} MAILHEADERREC;

static_assert(sizeof(MAILHEADERREC) == 1536, "callers fill this layout");

// Sends one mail. server: the SMTP host; sender: "address" or "name
// <address>"; recipients: a comma-separated list of such items; header:
// required (zeroed for no optional fields); body: CP932 with LF or CR LF line
// ends; callback: may be null (code 200001 with "初期化処理", "接続処理",
// "メール送信処理", "終了化"; a non-zero answer stops with 100006, also at
// "終了化" when the mail was already sent).
int Mail_SendMail(const char *server, const char *sender, const char *recipients, const MAILHEADERREC *header,
                  const char *body, NETPROGRESSPROC callback);

// The same with the converted body cut into parts of at most split_size
// bytes, each sent as a mail of its own numbered "(i/n)" (before the
// subject when n > 1, before the body when there is no subject) over one
// connection, with a report (200001, i, n, "分割メール送信") before each.
// More than 100 parts: 100010, before any connection.
int Mail_SendMail_ex(const char *server, const char *sender, const char *recipients, const MAILHEADERREC *header,
                     const char *body, int split_size, NETPROGRESSPROC callback);

// The last error number, 0 when nothing failed yet.
int Mail_GetLastError(void);

// CP932 to ISO-2022-JP: double-byte and half-width katakana characters in
// ESC $ B runs (half-width ones as full-width, a following voiced mark
// combined), characters without a JIS X 0208 code as "〓", a LF not after
// CR as CR LF. out_size counts the terminator.
int SJisToJis(const char *sjis, char *out, int out_size);

// ISO-2022-JP to CP932 (ESC $ B and ESC ( B switch; a LF not after CR
// becomes CR LF).
int JisToSJis(const char *jis, char *out, int out_size);

// The encoded word "=?ISO-2022-JP?B?<Base64 of jis>?=" of an ISO-2022-JP
// text, zero-terminated.
int jisencode(const char *jis, char *out, int out_size);

// Decodes Base64 groups of four characters into three bytes each ("="
// counts as 0) without adding a terminator; returns the number of bytes.
// A character outside the alphabet or a last group of fewer than four
// characters is refused.
int jisdecode(const char *base64, char *out, int out_size);

} // extern "C"

namespace qv::mail {

// Local time as the Date and Message-Id headers write it.
struct LocalTime {
    int year, month, day; // month 1 to 12
    int hour, minute, second;
    int weekday;            // 0 Sunday to 6 Saturday
    int utc_offset_minutes; // local time minus UTC
};

// Settings for programs and tests; each setter with its default argument
// restores the default.
void set_port(int port = 0);                                 // 0: the service "mail", else 25
void set_timeout_ms(int ms = 30000);                         // connect, each send and each reply
void set_clock(std::function<LocalTime()> clock = {});       // default: the system's local time
void set_random(std::function<std::uint32_t()> random = {}); // default: seeded with the current time

} // namespace qv::mail

#endif
