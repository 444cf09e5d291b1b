// Mail_SendMail and Mail_SendMail_ex: checks, conversion, the cut into
// parts, and the SMTP dialogue in which every reply is examined.
#include "qvmail/jis.h"
#include "qvmail/mail_state.h"
#include "qvmail/message.h"
#include "qvmail/smtp.h"
#include "qvmail/split.h"

#include "qvutil/boundary.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace qv::mail {

namespace {

constexpr int phase_code = 200001;

// One mail of the dialogue: its subject (CP932, empty for none) and its
// converted body.
struct Mail {
    std::string subject;
    std::string body;
};

struct Request {
    std::string server, sender, recipients;
    std::string from, to, cc, subject, reply_to, x_mailer; // the header record's fields
    std::string body;
    int split_size = 0; // 0: one mail, as it is
    NETPROGRESSPROC callback = nullptr;
};

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool stopped(const Request &r, const char *text, int done = 0, int total = 0)
{
    return r.callback && r.callback(phase_code, done, total, text) != 0;
}

// The client's own host name for HELO.
std::string own_host_name()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0] || std::strpbrk(name, " \t\r\n"))
        return "localhost";
    return name;
}

// Reads the arguments into r; false (100005) when one is missing or would
// carry a line break into the envelope or the header.
bool read_arguments(Request &r, const char *server, const char *sender, const char *recipients,
                    const MAILHEADERREC *header, const char *body, int split_size, bool split)
{
    if (!server || !*server || !recipients || !*recipients || !body || !*body || !header)
        return false;
    if (split && split_size <= 0)
        return false;
    r.server = server;
    r.sender = sender ? sender : "";
    r.recipients = recipients;
    r.body = body;
    r.split_size = split ? split_size : 0;
    if (!header_field(header->szFrom, r.from) || !header_field(header->szTo, r.to) ||
        !header_field(header->szCc, r.cc) || !header_field(header->szSubject, r.subject) ||
        !header_field(header->szReplyTo, r.reply_to) || !header_field(header->szXMailer, r.x_mailer))
        return false;
    for (const std::string *text :
         {&r.server, &r.sender, &r.recipients, &r.from, &r.to, &r.cc, &r.subject, &r.reply_to, &r.x_mailer})
        if (has_line_break(*text))
            return false;
    return !list_items(r.recipients).empty();
}

// The mails of a request: one, or one per part with "(i/n)" before the
// subject (only when there are several parts) or, without a subject, before
// the body. 0 or the split's error.
int make_mails(const Request &r, std::vector<Mail> &mails)
{
    std::string body = sjis_to_jis(r.body);
    if (r.split_size == 0) {
        mails.push_back({r.subject, std::move(body)});
        return 0;
    }
    std::vector<std::string> parts;
    if (int rc = split_body(body, r.split_size, parts))
        return rc;
    const std::size_t n = parts.size();
    for (std::size_t i = 0; i < n; i++) {
        std::string number = "(" + std::to_string(i + 1) + "/" + std::to_string(n) + ")";
        if (r.subject.empty())
            mails.push_back({"", number + parts[i]});
        else
            mails.push_back({n > 1 ? number + r.subject : r.subject, std::move(parts[i])});
    }
    return 0;
}

bool positive(int code) { return code >= 200 && code < 300; }

// One command and its reply, which must be positive.
bool command(SmtpConnection &smtp, const std::string &line) { return smtp.send(line) && positive(smtp.reply()); }

bool send_one(SmtpConnection &smtp, const Request &r, const Mail &mail)
{
    if (!command(smtp, "MAIL FROM:<" + parse_mailbox(r.sender).address + ">\r\n"))
        return false;
    for (const std::string &item : list_items(r.recipients))
        if (!command(smtp, "RCPT TO:<" + parse_mailbox(item).address + ">\r\n"))
            return false;
    int code = 0;
    if (!smtp.send("DATA\r\n") || (code = smtp.reply()) < 300 || code >= 400)
        return false;

    HeaderInput in;
    in.time = local_time();
    in.random = random_number();
    in.server = r.server;
    in.sender = r.sender;
    in.from = r.from.empty() ? r.sender : r.from;
    in.to = r.to.empty() ? r.recipients : r.to;
    in.cc = r.cc;
    in.subject = mail.subject;
    in.reply_to = r.reply_to;
    in.x_mailer = r.x_mailer;
    in.body_has_kanji = has_kanji_run(mail.body);
    // The header, the body and the end of the data go out in one write: a
    // write per line waits for delayed acknowledgements.
    std::string data;
    for (const std::string &line : header_lines(in))
        data += line;
    data += dot_stuffed(mail.body);
    data += "\r\n.\r\n";
    return command(smtp, data);
}

// A refused or broken exchange: a polite QUIT, then the connection closes;
// after a timeout the silent server is not waited for again.
int refused(SmtpConnection &smtp)
{
    if (!smtp.timed_out() && smtp.send("QUIT\r\n"))
        smtp.reply();
    return fail(MAIL_ERR_EXCHANGE, 0);
}

int send_mail(const Request &r)
{
    if (stopped(r, "初期化処理"))
        return fail(MAIL_ERR_EXCHANGE, 0);
    std::vector<Mail> mails;
    if (int rc = make_mails(r, mails))
        return fail(rc, 0);
    if (stopped(r, "接続処理"))
        return fail(MAIL_ERR_EXCHANGE, 0);

    SmtpConnection smtp;
    if (int rc = smtp.open(r.server, smtp_port(), timeout_setting()))
        return fail(rc, 0);
    if (smtp.reply() != 220)
        return refused(smtp);
    if (stopped(r, "メール送信処理"))
        return fail(MAIL_ERR_EXCHANGE, 0);
    if (!command(smtp, "HELO " + own_host_name() + "\r\n"))
        return refused(smtp);
    const int n = static_cast<int>(mails.size());
    for (int i = 0; i < n; i++) {
        if (r.split_size && stopped(r, "分割メール送信", i + 1, n))
            return fail(MAIL_ERR_EXCHANGE, 0);
        if (!send_one(smtp, r, mails[static_cast<std::size_t>(i)]))
            return refused(smtp);
    }
    // A stop here closes without QUIT and fails, although the mail is sent.
    if (stopped(r, "終了化"))
        return fail(MAIL_ERR_EXCHANGE, 0);
    if (smtp.send("QUIT\r\n"))
        smtp.reply();
    return 1;
}

int send_request(const char *server, const char *sender, const char *recipients, const MAILHEADERREC *header,
                 const char *body, int split_size, bool split, NETPROGRESSPROC callback)
{
    int result = qv::no_throw(
        [&] {
            Request r;
            if (!read_arguments(r, server, sender, recipients, header, body, split_size, split))
                return fail(MAIL_ERR_ARGUMENT, 0);
            r.callback = callback;
            return send_mail(r);
        },
        -1);
    return result == -1 ? fail(MAIL_ERR_MEMORY, 0) : result;
}

} // namespace

} // namespace qv::mail

int Mail_SendMail(const char *server, const char *sender, const char *recipients, const MAILHEADERREC *header,
                  const char *body, NETPROGRESSPROC callback)
{
    return qv::mail::send_request(server, sender, recipients, header, body, 0, false, callback);
}

int Mail_SendMail_ex(const char *server, const char *sender, const char *recipients, const MAILHEADERREC *header,
                     const char *body, int split_size, NETPROGRESSPROC callback)
{
    return qv::mail::send_request(server, sender, recipients, header, body, split_size, true, callback);
}
