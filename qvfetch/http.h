// One HTTP(S) exchange through libcurl, as every request of the library
// makes it: TLS verified (with the CABundle setting), no redirect followed,
// connect and low-speed timeouts, the system proxy from the environment,
// credentials only over https, and the body of a 200 answer handed on in
// pieces of at most 1023 bytes.
// Private to qvfetch and its tests.
#ifndef QVFETCH_HTTP_H
#define QVFETCH_HTTP_H

#include <cstddef>
#include <string>
#include <vector>

namespace qv::fetch {

constexpr std::size_t piece_size = 1023;

enum class Verb { get, head, post };

// Receives the body of a 200 answer.
class BodySink {
public:
    virtual ~BodySink() = default;
    // Before the first piece, or at the end of an empty body: the announced
    // length (-1 when none). false stops the transfer.
    virtual bool begin(long long length) = 0;
    // One piece of at most piece_size bytes. false stops the transfer.
    virtual bool piece(const char *data, std::size_t n) = 0;
};

struct Request {
    std::string url;
    Verb verb = Verb::get;
    std::vector<std::string> headers;
    // HTTP basic credentials; sent only when the URL is https.
    const std::string *user = nullptr;
    const std::string *password = nullptr;
};

struct Response {
    int curl_code = 0;    // 0, or the libcurl error that ended the exchange
    long status = 0;      // the HTTP status; 0 when none arrived
    bool stopped = false; // the sink stopped the transfer
};

// Runs one request. With a sink, the body of a 200 answer goes to it; a body
// of any other status, or any body without a sink, is not read.
Response perform(const Request &request, BodySink *sink);

// The lower-case scheme of an absolute URL; empty when it does not parse.
std::string url_scheme(const std::string &url);

// The request headers of the settings fetch and the archive downloads.
std::vector<std::string> agent_headers(const char *agent);

} // namespace qv::fetch

#endif
