// A small HTTP and HTTPS server on loopback for the download client's tests,
// with a test CA made at start. One port speaks both: a connection that
// opens with a TLS handshake is served over TLS, any other as plain HTTP, so
// that "http://" and "https://" before the same host:port both reach it. It
// serves a table of paths, records every request, and runs on a thread of
// the test process (nothing outlives the test).
#ifndef QVFETCH_TESTS_LOOPBACK_SERVER_H
#define QVFETCH_TESTS_LOOPBACK_SERVER_H

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace qv::test {

// A CA and a server certificate it signed for `names` (by default
// 127.0.0.1, 127.0.0.2 and localhost); EC P-256 keys, valid for a month.
class TestCa {
public:
    explicit TestCa(const char *names = "IP:127.0.0.1,IP:127.0.0.2,DNS:localhost");
    ~TestCa();
    TestCa(const TestCa &) = delete;
    TestCa &operator=(const TestCa &) = delete;

    // Writes the CA certificate as PEM.
    void write_ca(const std::string &path) const;
    SSL_CTX *server_context() const { return ctx_; }

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    SSL_CTX *ctx_ = nullptr;
};

struct HttpRequest {
    bool tls = false;
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;
    bool has_auth = false; // HTTP basic credentials, decoded
    std::string user;
    std::string password;
    std::string header(const std::string &name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool content_length = true; // send Content-Length (else the body ends at the close)
    long long announce = -1;    // a Content-Length other than the body's
    int stall_ms = 0;           // wait this long before answering
    std::string raw;            // when set, sent exactly as it is instead
    bool hang_up = false;       // close without answering
};

class LoopbackServer {
public:
    // Listens on a free port of 127.0.0.2 (127.0.0.1 where that is missing).
    explicit LoopbackServer(const TestCa &ca);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // "127.0.0.2:port"
    const std::string &host() const { return host_; }

    // The answer to a path (the request target less any query); unknown
    // paths answer 404. A handler, when set, answers instead of the table.
    void set(const std::string &path, HttpResponse response);
    void set_handler(std::function<HttpResponse(const HttpRequest &)> handler);
    // Forgets the table, the handler and the requests.
    void reset();

    std::vector<HttpRequest> requests() const;
    // The requests for one path.
    std::vector<HttpRequest> requests_for(const std::string &path) const;

private:
    void run();
    void serve(int fd);
    HttpResponse answer(const HttpRequest &request);

    SSL_CTX *ctx_;
    int listen_fd_ = -1;
    std::string host_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpResponse> routes_;
    std::function<HttpResponse(const HttpRequest &)> handler_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

} // namespace qv::test

#endif
