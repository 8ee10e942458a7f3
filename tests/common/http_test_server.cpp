/*
 * Runs a loopback HTTP or HTTPS server for tests on a background thread. start binds a free port
 * and launches serve. serve polls and accepts, and hands each socket to serve_connection, inline
 * or on its own thread in concurrent mode. serve_connection optionally performs the TLS handshake,
 * reads one request, records it under mutex_ and passes it to the handler through a
 * ServerConnection. The atomic stopping_ is shared with every ServerConnection; setting it in the
 * destructor ends sends, pauses, relays and the accept loop. TLS material comes from
 * test_certificates, generated once per process with the openssl command.
 */
#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace hemo::test {
namespace {

using namespace std::chrono_literals;

// Bounds that keep a test from hanging on a client that misbehaves in turn.
constexpr auto server_lifetime = 60s;
// Set on every accepted socket, so a client that stops sending makes recv fail after 5 s rather
// than block forever.
constexpr auto socket_timeout = 5s;
constexpr auto relay_lifetime = 10s;
// A head with no blank line within 64 KiB is rejected; a larger Content-Length is cut to 16 MiB.
constexpr size_t max_request_head = 64 * 1024;
constexpr size_t max_request_body = 16 * 1024 * 1024;

bool same_name(std::string_view line, std::string_view name)
{
    // The colon must follow the name directly: "content-length: 5" matches "Content-Length", while
    // "Content-Lengths: 5" does not.
    if (line.size() <= name.size() || line[name.size()] != ':')
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

void set_timeouts(int socket)
{
    timeval tv{std::chrono::duration_cast<std::chrono::seconds>(socket_timeout).count(), 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port when binding.
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

long read_some(int socket, SSL *ssl, char *buffer, size_t size)
{
    // Returns 0 or less on close, error or timeout, which callers treat as the end of the request.
    return ssl ? SSL_read(ssl, buffer, int(size)) : recv(socket, buffer, size, 0);
}

// Reads the request head and, by its Content-Length, the body. False when the client sent no
// complete request.
bool read_request(int socket, SSL *ssl, ReceivedRequest &request)
{
    std::string data;
    char buffer[16384];
    size_t head_end = std::string::npos;
    // Reads until the blank line appears or the limit is passed; data can overshoot the limit by
    // up to one buffer.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos && data.size() < max_request_head) {
        const long n = read_some(socket, ssl, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, size_t(n));
    }
    if (head_end == std::string::npos)
        return false;
    // The head keeps its last CR LF, so the loop below finds the end of every line, the last
    // header included.
    std::string head = data.substr(0, head_end + 2);
    // Bytes read past the blank line already belong to the body.
    request.body = data.substr(head_end + 4);
    for (size_t start = 0, end; (end = head.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (start == 0)
            request.request_line = head.substr(0, end);
        else
            request.header_lines.push_back(head.substr(start, end - start));
    }
    const std::string length_text = request.header("Content-Length");
    // Without Content-Length the body is whatever arrived with the head.
    const size_t length = length_text.empty() ? 0 : std::min<size_t>(std::stoul(length_text), max_request_body);
    while (request.body.size() < length) {
        const long n = read_some(socket, ssl, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        request.body.append(buffer, size_t(n));
    }
    return true;
}

struct CertificateFolder {
    TestCertificates files;
    std::filesystem::path folder;
    // The holder is static, so the folder with its keys is removed at process exit.
    ~CertificateFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
};

bool run_quietly(const std::string &command)
{
    // Output is discarded; success means exit status 0 only.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TestCertificates make_certificates(const std::filesystem::path &dir)
{
    const std::string d = dir.string();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::ofstream(dir / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                         "basicConstraints=CA:FALSE\n"
                                         "extendedKeyUsage=serverAuth\n";
    TestCertificates c{dir / "ca.pem", dir / "server.pem", dir / "server.key", false};
    // The && chain skips later steps once one fails, so ok is true only when the CA, key and
    // signed certificate all exist.
    c.ok = run_quietly("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
                       "/ca.pem -days 2 -subj '/CN=Hemo Test CA'") &&
           run_quietly("openssl req" + ec + " -keyout " + d + "/server.key -out " + d +
                       "/server.csr -subj '/CN=127.0.0.1'") &&
           run_quietly("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
                       "/ca.key -CAcreateserial -days 2 -out " + d + "/server.pem -extfile " + d + "/server.ext");
    return c;
}

}  // namespace

std::string ReceivedRequest::header(std::string_view name) const
{
    for (const std::string &line : header_lines) {
        if (same_name(line, name)) {
            // Spaces after the colon are skipped: "Host:  a" gives "a", and a value of only spaces
            // gives empty text.
            const size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

int ReceivedRequest::header_count(std::string_view name) const
{
    int count = 0;
    for (const std::string &line : header_lines)
        count += same_name(line, name);
    return count;
}

ServerConnection::ServerConnection(int socket, SSL *ssl, const std::atomic<bool> &stopping)
    : socket_(socket), ssl_(ssl), stopping_(stopping)
{
}

bool ServerConnection::send(std::string_view bytes)
{
    while (!bytes.empty() && !stopping_) {
        // TLS writes go in chunks of at most 1 MiB because SSL_write takes an int length. Plain
        // sends use MSG_NOSIGNAL so a closed peer gives an error rather than a signal.
        const long n = ssl_ ? SSL_write(ssl_, bytes.data(), int(std::min<size_t>(bytes.size(), 1 << 20)))
                            : ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        // A partial write removes what was sent and loops for the rest.
        bytes.remove_prefix(size_t(n));
    }
    return bytes.empty();
}

bool ServerConnection::pause(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // Sleeping in 10 ms steps lets a stop end the pause within about 10 ms.
    while (!stopping_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return !stopping_;
}

void ServerConnection::relay_to(int port)
{
    const int target = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    if (target < 0 || connect(target, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (target >= 0)
            close(target);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + relay_lifetime;
    // Copies raw socket bytes in both directions with recv and send, without going through ssl_.
    pollfd fds[2] = {{socket_, POLLIN, 0}, {target, POLLIN, 0}};
    char buffer[16384];
    bool open = true;
    while (open && !stopping_ && std::chrono::steady_clock::now() < end) {
        // The 50 ms poll timeout lets the loop notice a stop or the deadline.
        if (poll(fds, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2 && open; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const long n = recv(fds[i].fd, buffer, sizeof buffer, 0);
            // A closed or failed read, or a short send, on either side ends the relay for both
            // directions.
            open = n > 0 && ::send(fds[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL) == n;
        }
    }
    close(target);
}

std::string http_answer(std::string_view status, std::string_view body, std::string_view headers)
{
    // http_answer("200 OK", "hi") gives "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi".
    return "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(headers) + "\r\n" + std::string(body);
}

const TestCertificates &test_certificates()
{
    // A function-local static, so the certificates are generated once, on first use, even with
    // several threads.
    static CertificateFolder holder = [] {
        CertificateFolder h;
        std::string pattern = (std::filesystem::temp_directory_path() / "hemo-tls-XXXXXX").string();
        // If no temporary folder can be made, the files stay empty and ok stays false.
        if (mkdtemp(pattern.data())) {
            h.folder = pattern;
            h.files = make_certificates(h.folder);
        }
        return h;
    }();
    return holder.files;
}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler))
{
    start();
}

HttpTestServer::HttpTestServer(Handler handler, const TestCertificates &certificates)
    : handler_(std::move(handler))
{
    use_certificates(certificates);
    start();
}

HttpTestServer::HttpTestServer(Handler handler, const TestCertificates *certificates, bool concurrent)
    : handler_(std::move(handler)), concurrent_(concurrent)
{
    if (certificates)
        use_certificates(*certificates);
    start();
}

void HttpTestServer::use_certificates(const TestCertificates &certificates)
{
    tls_ = SSL_CTX_new(TLS_server_method());
    // If the certificate or key fails to load, tls_ is reset to null and the server runs as plain
    // HTTP, which url() then reports.
    if (tls_ && (SSL_CTX_use_certificate_chain_file(tls_, certificates.certificate_file.c_str()) != 1 ||
                 SSL_CTX_use_PrivateKey_file(tls_, certificates.key_file.c_str(), SSL_FILETYPE_PEM) != 1)) {
        SSL_CTX_free(tls_);
        tls_ = nullptr;
    }
}

HttpTestServer::~HttpTestServer()
{
    // The flag ends the accept loop within one 50 ms poll, and serve joins the connection threads
    // before thread_ finishes.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        close(listener_);
    SSL_CTX_free(tls_);
}

std::string HttpTestServer::url(std::string_view path) const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> HttpTestServer::requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy under the lock, since connection threads may append concurrently.
    return requests_;
}

void HttpTestServer::start()
{
    // A client that hangs up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    // On any failure port_ stays 0 and no serving thread starts.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return;
    // getsockname reports the port the kernel actually assigned.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

void HttpTestServer::serve()
{
    // After 60 s the loop ends on its own even if the test never destroys the server.
    const auto end = std::chrono::steady_clock::now() + server_lifetime;
    pollfd fd{listener_, POLLIN, 0};
    while (!stopping_ && std::chrono::steady_clock::now() < end) {
        if (poll(&fd, 1, 50) <= 0)
            continue;
        const int socket = accept(listener_, nullptr, nullptr);
        if (socket < 0)
            continue;
        set_timeouts(socket);
        if (concurrent_) {
            connection_threads_.emplace_back([this, socket] {
                serve_connection(socket);
                close(socket);
            });
            continue;
        }
        // Sequentially, a slow handler holds up the next connection until it returns.
        serve_connection(socket);
        close(socket);
    }
    // Joining here means that once thread_ is joined, every connection thread has finished.
    for (std::thread &t : connection_threads_)
        t.join();
}

void HttpTestServer::serve_connection(int socket)
{
    SSL *ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_);
        // A failed handshake closes the connection without recording any request.
        if (!ssl || SSL_set_fd(ssl, socket) != 1 || SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return;
        }
    }
    ReceivedRequest request;
    // The request is recorded before the handler runs, so requests() already shows it while an
    // answer is still delayed.
    if (read_request(socket, ssl, request)) {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        ServerConnection connection(socket, ssl, stopping_);
        handler_(connection, request);
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

}  // namespace hemo::test
