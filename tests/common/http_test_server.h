#pragma once
// A loopback HTTP(S) server for network tests: it listens on 127.0.0.1 at a free port, reads one
// request per connection, records it, and lets the test's handler answer however it likes,
// misbehaving included. It serves for a bounded time and stops by itself; the destructor stops
// it at once and interrupts a handler that is pausing.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace hemo::test {

struct ReceivedRequest {
    std::string request_line;  // "GET /a?b=1 HTTP/1.1"
    std::vector<std::string> header_lines;
    std::string body;

    // The value of the first header with this name (any letter case), or empty text.
    std::string header(std::string_view name) const;
    // How many header lines bear this name (any letter case).
    int header_count(std::string_view name) const;
};

class ServerConnection {
public:
    ServerConnection(int socket, SSL *ssl, const std::atomic<bool> &stopping);
    // Writes all bytes; false when the peer went away or the server is stopping.
    bool send(std::string_view bytes);
    // Waits, unless the server stops first; false when it does.
    bool pause(std::chrono::milliseconds duration);
    // Acts as a tunnelling proxy: connects to 127.0.0.1:port and copies bytes both ways until
    // either side closes.
    void relay_to(int port);

private:
    int socket_;
    SSL *ssl_;
    const std::atomic<bool> &stopping_;
};

using Handler = std::function<void(ServerConnection &, const ReceivedRequest &)>;

// A complete answer with a Content-Length; `headers` are extra CR LF-ended lines.
std::string http_answer(std::string_view status, std::string_view body, std::string_view headers = {});

// A CA and a server certificate for 127.0.0.1 and localhost, generated with openssl once per
// test process into a temporary folder that is removed at exit.
struct TestCertificates {
    std::filesystem::path ca_file;
    std::filesystem::path certificate_file;
    std::filesystem::path key_file;
    bool ok = false;
};
const TestCertificates &test_certificates();

class HttpTestServer {
public:
    // Plain HTTP.
    explicit HttpTestServer(Handler handler);
    // HTTPS with the given certificate and key.
    HttpTestServer(Handler handler, const TestCertificates &certificates);
    // Plain HTTP or, with certificates, HTTPS; with `concurrent` every connection is served on a
    // thread of its own, so slow answers overlap as a real service's do.
    HttpTestServer(Handler handler, const TestCertificates *certificates, bool concurrent);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path, or https for a TLS server.
    std::string url(std::string_view path = "/") const;
    std::vector<ReceivedRequest> requests() const;

private:
    void start();
    void serve();
    void serve_connection(int socket);
    void use_certificates(const TestCertificates &certificates);

    Handler handler_;
    SSL_CTX *tls_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
    bool concurrent_ = false;
    std::vector<std::thread> connection_threads_;  // concurrent mode; joined when serving ends
};

}  // namespace hemo::test
