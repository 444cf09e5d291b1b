// A small HTTP and HTTPS server on loopback for the download client's tests,
// with a test CA made at start.
#include "qvfetch/tests/loopback_server.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {
namespace {

// Makes a throwaway CA with a server certificate and answers HTTP and TLS requests on one loopback
// port. A single thread accepts a connection, peeks at its first byte to choose plain or TLS,
// reads one request, records it, and sends what the handler or the route table gives. Test code
// talks to that thread through the table, the handler and the request list, which share one mutex.
// The TestCa owns the TLS context that the server borrows, so it has to outlive the server.
constexpr int io_timeout_s = 10;
constexpr std::size_t max_head = 64 * 1024;

[[noreturn]] void fail(const char *what)
{
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
}

// The context names both certificates because values such as "hash" and "keyid:always" are worked
// out from their keys and not taken from the text.
void add_ext(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1))
        fail("certificate extension");
    X509_EXTENSION_free(ext);
}

// A certificate for key, signed by issuer_key (itself when issuer is null).
X509 *make_cert(EVP_PKEY *key, const char *cn, X509 *issuer, EVP_PKEY *issuer_key, const char *names)
{
    static long serial = 1;
    X509 *cert = X509_new();
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    // Mixing in the process id keeps serials apart between test runs, since the CA name is the
    // same each time. Process 1000 gives its first certificate 16001 and its second 16002.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()) * 16 + serial++);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : cert;
    // Needs the public key set above, which it hashes. On the CA it also has to exist before a
    // server certificate is made, because "keyid:always" copies it from the issuer.
    add_ext(cert, signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        add_ext(cert, signer, NID_key_usage, "critical,digitalSignature");
        add_ext(cert, signer, NID_ext_key_usage, "serverAuth");
        add_ext(cert, signer, NID_subject_alt_name, names);
        add_ext(cert, signer, NID_authority_key_identifier, "keyid:always");
    } else {
        add_ext(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_ext(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields and extensions set before.
    if (!X509_sign(cert, issuer_key ? issuer_key : key, EVP_sha256()))
        fail("signing");
    return cert;
}

// One side of a connection, plain or TLS.
struct Channel {
    // Not closed by the destructor: run() closes it after serve() returns, so the TLS shutdown
    // still has an open socket to write to.
    int fd;
    SSL *ssl = nullptr;
    ~Channel()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    long read(char *buffer, std::size_t n)
    {
        if (ssl) {
            int r = SSL_read(ssl, buffer, static_cast<int>(n));
            // End of stream, timeout and error all become -1; callers treat them alike and drop
            // the connection.
            return r > 0 ? r : -1;
        }
        ssize_t r = ::recv(fd, buffer, n, 0);
        return r > 0 ? static_cast<long>(r) : -1;
    }
    bool write(const std::string &data)
    {
        std::size_t at = 0;
        // One call may take just part of the data, so the loop goes on from the first unsent byte.
        while (at < data.size()) {
            long w = ssl ? SSL_write(ssl, data.data() + at, static_cast<int>(data.size() - at))
                         : static_cast<long>(::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL));
            if (w <= 0)
                return false;
            at += static_cast<std::size_t>(w);
        }
        return true;
    }
};

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string &s)
{
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

void decode_basic(HttpRequest &request)
{
    std::string auth = request.header("authorization");
    if (auth.rfind("Basic ", 0) != 0)
        return;
    std::string coded = trim(auth.substr(6));
    std::string plain(coded.size(), '\0');
    // The decoder returns three bytes for each four characters and counts padding as zero bytes,
    // which are cut off below. "user01:pass" has 11 bytes and is coded in 16 characters with one
    // "="; the decoder reports 12, and 12 - 1 gives 11 again.
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(plain.data()),
                            reinterpret_cast<const unsigned char *>(coded.data()), static_cast<int>(coded.size()));
    if (n < 0)
        return;
    std::size_t pad = coded.size() - coded.find_last_not_of('=') - 1;
    plain.resize(static_cast<std::size_t>(n) - pad);
    // The first colon splits the pair, so a password may contain colons but a user name may not.
    std::size_t colon = plain.find(':');
    if (colon == std::string::npos)
        return;
    request.has_auth = true;
    request.user = plain.substr(0, colon);
    request.password = plain.substr(colon + 1);
}

const char *reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

struct TestCa::Keys {
    EVP_PKEY *ca_key = nullptr;
    X509 *ca = nullptr;
    EVP_PKEY *server_key = nullptr;
    X509 *server = nullptr;
    ~Keys()
    {
        X509_free(server);
        EVP_PKEY_free(server_key);
        X509_free(ca);
        EVP_PKEY_free(ca_key);
    }
};

TestCa::TestCa(const char *names) : keys_(std::make_unique<Keys>())
{
    keys_->ca_key = EVP_EC_gen("P-256");
    keys_->server_key = EVP_EC_gen("P-256");
    if (!keys_->ca_key || !keys_->server_key)
        fail("key generation");
    // The CA comes first, signed with its own key, because the server certificate takes its issuer
    // name and signature from it.
    keys_->ca = make_cert(keys_->ca_key, "qvfetch test CA", nullptr, nullptr, nullptr);
    keys_->server = make_cert(keys_->server_key, "127.0.0.2", keys_->ca, keys_->ca_key, names);
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_ || SSL_CTX_use_certificate(ctx_, keys_->server) != 1 ||
        SSL_CTX_use_PrivateKey(ctx_, keys_->server_key) != 1)
        fail("server context");
}

TestCa::~TestCa() { SSL_CTX_free(ctx_); }

void TestCa::write_ca(const std::string &path) const
{
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f || !PEM_write_X509(f, keys_->ca))
        throw std::runtime_error("cannot write " + path);
    std::fclose(f);
}

LoopbackServer::LoopbackServer(const TestCa &ca) : ctx_(ca.server_context())
{
    // MSG_NOSIGNAL covers just the plain sends; writes made inside OpenSSL need the signal ignored
    // for the whole process.
    std::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the test
    for (const char *address : {"127.0.0.2", "127.0.0.1"}) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so the system picks a free one; getsockname then reads it back for
        // host_.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &sa.sin_addr);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0 && ::listen(fd, 16) == 0) {
            socklen_t len = sizeof sa;
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
            listen_fd_ = fd;
            host_ = std::string(address) + ":" + std::to_string(ntohs(sa.sin_port));
            break;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (listen_fd_ < 0)
        throw std::runtime_error("no loopback port");
    // Started last, since run() uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    // run() sees the flag after at most one 50 ms poll when idle. The join comes before the close
    // so that the thread can't use a descriptor that is already closed.
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
}

void LoopbackServer::set(const std::string &path, HttpResponse response)
{
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

void LoopbackServer::set_handler(std::function<HttpResponse(const HttpRequest &)> handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void LoopbackServer::reset()
{
    std::lock_guard lock(mutex_);
    routes_.clear();
    handler_ = nullptr;
    requests_.clear();
}

std::vector<HttpRequest> LoopbackServer::requests() const
{
    // The caller gets a copy made under the lock, so it can walk the list while the server thread
    // adds to it.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<HttpRequest> LoopbackServer::requests_for(const std::string &path) const
{
    std::vector<HttpRequest> out;
    for (const HttpRequest &r : requests())
        if (r.target.substr(0, r.target.find('?')) == path)
            out.push_back(r);
    return out;
}

void LoopbackServer::run()
{
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The short timeout is what lets the loop notice stop_ when no client connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Limits each blocking receive and send, so a silent client can't hold the only server
        // thread forever.
        timeval tv{io_timeout_s, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Connections are served one at a time; a stalled answer also delays the clients waiting
        // behind it.
        serve(fd);
        ::close(fd);
    }
}

HttpResponse LoopbackServer::answer(const HttpRequest &request)
{
    // Held while the handler runs. The mutex is not recursive, so a handler must not call set(),
    // reset() or requests() on this server.
    std::lock_guard lock(mutex_);
    // Recorded before the answer is chosen, so requests that end in a 404, a stall or a hang-up
    // are listed too.
    requests_.push_back(request);
    if (handler_)
        return handler_(request);
    // Without a "?" find gives npos and substr keeps the whole target; "/a?x=1" is looked up as
    // "/a".
    auto it = routes_.find(request.target.substr(0, request.target.find('?')));
    if (it != routes_.end())
        return it->second;
    HttpResponse missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

void LoopbackServer::serve(int fd)
{
    Channel channel{fd};
    unsigned char first = 0;
    // Peeking leaves the byte in the socket, where the TLS handshake or the plain read still needs
    // it.
    if (::recv(fd, &first, 1, MSG_PEEK) != 1)
        return;
    HttpRequest request;
    // 0x16 is the record type of a TLS handshake; an HTTP method starts with a letter instead.
    if (first == 0x16) {
        channel.ssl = SSL_new(ctx_);
        SSL_set_fd(channel.ssl, fd);
        if (SSL_accept(channel.ssl) != 1) {
            // The error queue belongs to the thread and would carry this failure over to later
            // connections. A client that refuses the certificate during the handshake ends here,
            // with no request recorded.
            ERR_clear_error();
            return;
        }
        request.tls = true;
    }

    std::string data;
    char buffer[4096];
    std::size_t head_end;
    // The head may arrive in pieces, so the whole of the data is searched again after each read.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        long n = channel.read(buffer, sizeof buffer);
        if (n <= 0 || data.size() > max_head)
            return;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    std::string head = data.substr(0, head_end);
    std::size_t line_end = head.find("\r\n");
    std::string first_line = head.substr(0, line_end);
    std::size_t sp1 = first_line.find(' ');
    std::size_t sp2 = first_line.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return;
    request.method = first_line.substr(0, sp1);
    request.target = first_line.substr(sp1 + 1, sp2 - sp1 - 1);
    // Here at stands on the CRLF before a header line, and at + 2 is where the line starts. In
    // "GET / HTTP/1.1" followed by one header, line_end is 14 and the header begins at 16; no
    // further CRLF is found, so next is npos and the loop ends after it.
    for (std::size_t at = line_end; at != std::string::npos && at < head.size();) {
        std::size_t next = head.find("\r\n", at + 2);
        std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        std::size_t colon = line.find(':');
        // A line without a colon is skipped, and a repeated header keeps its last value.
        if (colon != std::string::npos)
            request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
        at = next;
    }
    decode_basic(request);
    // A missing header yields an empty string, which atoll turns into 0, so no body is waited for.
    std::size_t want = static_cast<std::size_t>(std::atoll(request.header("content-length").c_str()));
    // The reads above may have taken the start of the body along with the head; those bytes count
    // towards want.
    request.body = data.substr(head_end + 4);
    while (request.body.size() < want) {
        long n = channel.read(buffer, sizeof buffer);
        // A body that breaks off early is neither recorded nor answered.
        if (n <= 0)
            return;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }

    HttpResponse response = answer(request);
    // Waits in steps of 10 ms so that the destructor can cut a long stall short. A stall_ms of 25
    // takes three steps, about 30 ms.
    for (int waited = 0; waited < response.stall_ms && !stop_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (response.hang_up)
        return;
    if (!response.raw.empty()) {
        channel.write(response.raw);
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // An announce of zero or more replaces the true size: 10 with a body of 5 bytes leaves the
    // client waiting for 5 that don't come before the close.
    if (response.content_length)
        out +=
            "Content-Length: " +
            std::to_string(response.announce >= 0 ? response.announce : static_cast<long long>(response.body.size())) +
            "\r\n";
    // run() closes the socket after this one answer, which also marks the end of a body sent
    // without a length.
    out += "Connection: close\r\n\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (request.method != "HEAD")
        out += response.body;
    channel.write(out);
}

} // namespace qv::test
