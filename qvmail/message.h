// The parts of a mail other than its transport: addresses, the header lines
// and the body as it goes onto the wire.
// Private to qvmail and its tests.
#ifndef QVMAIL_MESSAGE_H
#define QVMAIL_MESSAGE_H

#include "qvmail/qvmail.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::mail {

// One "address" or "display name <address>" item.
struct Mailbox {
    std::string display; // the text before "<", trailing blanks removed
    std::string address; // between "<" and ">", else the whole item
};

// The items of a comma-separated list, leading blanks skipped; empty items
// are dropped.
std::vector<std::string> list_items(std::string_view list);
Mailbox parse_mailbox(std::string_view item);

// The text of a header field, or empty when the field is not given. False
// when the field is not terminated within its 256 bytes.
bool header_field(const char (&field)[256], std::string &text);

// What the header of one mail is made of.
struct HeaderInput {
    LocalTime time;
    std::uint32_t random = 0;
    std::string server;
    std::string sender;  // the sender argument (for the Message-Id)
    std::string from;    // the From items: the header's field if given, else the sender
    std::string to;      // the To items: the header's field if given, else the recipients
    std::string cc;      // empty: no Cc header
    std::string subject; // CP932; empty: no Subject header
    std::string reply_to;
    std::string x_mailer;
    bool body_has_kanji = false;
};

// The header lines in order, each with its CR LF (folded lines inside one
// entry), ending with the empty line.
std::vector<std::string> header_lines(const HeaderInput &in);

// The body with a dot doubled at the start of every line that begins with
// one, so that no line of it ends the data.
std::string dot_stuffed(std::string_view body);

} // namespace qv::mail

#endif
