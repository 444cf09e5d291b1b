// Addresses and the header of a mail.
#include "qvmail/message.h"

#include "qvmail/encoded_word.h"
#include "qvmail/jis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv::mail {

namespace {

constexpr const char *weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The first c in text at a character boundary (a trail byte of a double-byte
// character may equal "@").
std::size_t find_char(std::string_view text, char c, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size();) {
        if (text[i] == c)
            return i;
        i += sjis_lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return std::string_view::npos;
}

std::string upper_ascii(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        if (sjis_lead(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
            i += 2;
            continue;
        }
        if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i++;
    }
    return out;
}

std::string format(const char *fmt, auto... args)
{
    char buf[256];
    int n = std::snprintf(buf, sizeof buf, fmt, args...);
    return std::string(buf, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// One mailbox after `lead` ("From: ", "To: " or " "): the display name as
// header words on folded lines, one blank, then the address in angle
// brackets, on a folded line of its own when the last line would grow past
// the limit.
std::string mailbox_line(std::string_view lead, const Mailbox &box)
{
    std::string line(lead);
    std::size_t line_start = 0;
    std::vector<std::string> words = header_words(box.display, max_line - lead.size());
    for (std::size_t k = 0; k < words.size(); k++) {
        if (k > 0) {
            line += "\r\n ";
            line_start = line.size() - 1;
        }
        line += words[k];
    }
    std::string address = "<" + box.address + ">";
    if (!words.empty()) {
        bool encoded = words.size() > 1 || words[0] != box.display;
        if (encoded && line.size() - line_start + 1 + address.size() > max_line)
            line += "\r\n";
        line += ' ';
    }
    return line + address + "\r\n";
}

// A From, To or Cc header: the first item after the name, every further one
// on a line of its own. A comma ends every line but the last: without it
// the unfolded header is no address list and readers find no address.
std::string mailbox_header(std::string_view name, std::string_view items)
{
    std::string out;
    std::vector<std::string> list = list_items(items);
    for (std::size_t k = 0; k < list.size(); k++) {
        if (k > 0)
            out.insert(out.size() - 2, ",");
        out += mailbox_line(k == 0 ? std::string(name) + ": " : std::string(" "), parse_mailbox(list[k]));
    }
    if (list.empty())
        out = std::string(name) + ": <>\r\n";
    return out;
}

} // namespace

std::vector<std::string> list_items(std::string_view list)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = find_char(list, ',', start);
        std::string_view item =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::size_t first = item.find_first_not_of(" \t");
        if (first != std::string_view::npos)
            items.emplace_back(item.substr(first));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return items;
}

Mailbox parse_mailbox(std::string_view item)
{
    Mailbox box;
    std::size_t open = find_char(item, '<');
    if (open == std::string_view::npos) {
        std::size_t last = item.find_last_not_of(" \t");
        box.address = item.substr(0, last == std::string_view::npos ? 0 : last + 1);
        return box;
    }
    std::string_view display = item.substr(0, open);
    std::size_t last = display.find_last_not_of(" \t");
    box.display = display.substr(0, last == std::string_view::npos ? 0 : last + 1);
    std::size_t close = find_char(item, '>', open + 1);
    box.address = item.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    return box;
}

bool header_field(const char (&field)[256], std::string &text)
{
    const void *end = std::memchr(field, 0, sizeof field);
    if (!end)
        return false;
    text.assign(field, static_cast<const char *>(end));
    return true;
}

std::vector<std::string> header_lines(const HeaderInput &in)
{
    std::vector<std::string> lines;
    const LocalTime &t = in.time;
    // The offset as sign, two digits of hours and two of minutes: -330 for
    // three and a half hours behind UTC.
    int magnitude = std::abs(t.utc_offset_minutes);
    int offset = (magnitude / 60 * 100 + magnitude % 60) * (t.utc_offset_minutes < 0 ? -1 : 1);
    lines.push_back(format("Date: %s, %02d %s %4d %02d:%02d:%02d %+05d\r\n", weekdays[(t.weekday % 7 + 7) % 7], t.day,
                           months[((t.month - 1) % 12 + 12) % 12], t.year, t.hour, t.minute, t.second, offset));
    lines.push_back(mailbox_header("From", in.from));
    lines.push_back(mailbox_header("To", in.to));
    if (!in.cc.empty())
        lines.push_back(mailbox_header("Cc", in.cc));
    if (!in.subject.empty()) {
        std::string subject = "Subject: ";
        std::vector<std::string> words = header_words(in.subject, max_line - subject.size());
        for (std::size_t k = 0; k < words.size(); k++)
            subject += (k ? "\r\n " : "") + words[k];
        lines.push_back(subject + "\r\n");
    }
    if (!in.reply_to.empty())
        lines.push_back("Reply-To: <" + in.reply_to + ">\r\n");

    std::string address = parse_mailbox(in.sender).address;
    std::size_t at = find_char(address, '@');
    std::string local = at == std::string::npos ? address : address.substr(0, at);
    std::string domain = at == std::string::npos ? in.server : address.substr(at + 1);
    if (local.empty())
        local = "QVMAIL";
    lines.push_back(format("Message-Id: <%d%02d%02d%02d%02d%02d.%X.", t.year, t.month, t.day, t.hour, t.minute,
                           t.second, in.random) +
                    upper_ascii(local) + "@" + domain + ">\r\n");
    lines.push_back("MIME-Version: 1.0\r\n");
    lines.push_back(in.body_has_kanji ? "Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n"
                                      : "Content-Type: text/plain; charset=US-ASCII\r\n");
    lines.push_back("Content-Transfer-Encoding: 7bit\r\n");
    if (!in.x_mailer.empty())
        lines.push_back("X-Mailer: " + in.x_mailer + "\r\n");
    lines.push_back("\r\n");
    return lines;
}

std::string dot_stuffed(std::string_view body)
{
    std::string out;
    out.reserve(body.size() + 16);
    bool line_start = true;
    for (char c : body) {
        if (line_start && c == '.')
            out += '.';
        out += c;
        line_start = c == '\n';
    }
    return out;
}

} // namespace qv::mail
