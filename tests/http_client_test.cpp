/*
 * Drives http_request against local HttpTestServer instances, which record each request they
 * receive and answer through a scripted handler. Each test then checks two things: what went out
 * (request line, header block, body, cookies) through server.requests().back(), and what came back
 * through the HttpRequest fields the call fills in (status_text, response_bytes, returned_headers,
 * returned_cookies, location). The helpers build a fixed reply handler, a request with a short
 * time-out, and a loopback port with no listener. Reading requests().back() right after a call
 * relies on http_request having finished the exchange before it returns.
 */
#include "common/http_test_server.h"
#include "net/http_client.h"
#include "support/text/codec.h"

#include "common/gbk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace hemo;
using namespace hemo::test;
using namespace std::chrono_literals;

namespace {

using test::gbk;

// The handler ignores the request and sends raw exactly as given, with no framing added. raw is
// captured by value so the reply outlives the argument.
Handler answer(std::string raw)
{
    return [raw](ServerConnection &c, const ReceivedRequest &) { c.send(raw); };
}

// Two seconds keeps the failure cases quick. Every other field keeps its default, so each test
// sets only what it checks.
HttpRequest request_for(std::string url)
{
    HttpRequest r;
    r.url = std::move(url);
    r.timeout_seconds = 2;
    return r;
}

// A loopback port that nothing listens on: bound once to learn a free number, then released.
int closed_port()
{
    // sin_port stays zero, so bind lets the system pick a free port. getsockname reads that number
    // back, and close frees it, leaving a port nothing listens on.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr *>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

const std::string ua = "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
// These are the default header lines expected right after User-Agent when complete_headers is on.
// SendsExactlyTheHeaderBlock splices them after the User-Agent line that an extra header
// overrides.
const std::string defaults_after_ua[] = {"Accept: text/html, application/xhtml+xml, */*",
                                         "Accept-Encoding: gbk, GB2312", "Accept-Language: zh-cn",
                                         "Cache-Control: no-cache"};

}  // namespace

// The method numbers map to verbs as the cases show: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5
// DELETE, 6 TRACE. Unknown values 8 and -1 fall back to GET.
TEST(HttpClient, VerbsAndBodies)
{
    HttpTestServer server(answer(http_answer("200 OK", "hi")));
    struct Case {
        int method;
        std::string body_text;
        std::string body_bytes;
        std::string request_line;
        std::string sent_body;
        std::string content_length;  // empty: none sent
        std::string content_type;
    };
    const std::string form = "application/x-www-form-urlencoded";
    // body_bytes wins over body_text, as the "text" case sends the six raw bytes with their NUL.
    // Only POST adds the form Content-Type, and POST sends "Content-Length: 0" even when empty. A
    // GET with a body sends it with its length.
    const Case cases[] = {
        {0, "", "", "GET / HTTP/1.1", "", "", ""},
        {1, "q=1", "", "POST / HTTP/1.1", "q=1", "3", form},
        {1, "text", std::string("by\0tes", 6), "POST / HTTP/1.1", std::string("by\0tes", 6), "6", form},
        {1, "", "", "POST / HTTP/1.1", "", "0", form},
        {2, "", "", "HEAD / HTTP/1.1", "", "", ""},
        {3, "x", "", "PUT / HTTP/1.1", "x", "1", ""},
        {4, "", "", "OPTIONS / HTTP/1.1", "", "", ""},
        {5, "", "", "DELETE / HTTP/1.1", "", "", ""},
        {6, "", "", "TRACE / HTTP/1.1", "", "", ""},
        {8, "", "", "GET / HTTP/1.1", "", "", ""},
        {-1, "", "", "GET / HTTP/1.1", "", "", ""},
        {0, "b", "", "GET / HTTP/1.1", "b", "1", ""},
    };
    for (const Case &c : cases) {
        HttpRequest r = request_for(server.url());
        r.method = c.method;
        r.body_text = c.body_text;
        r.body_bytes = c.body_bytes;
        const std::string result = http_request(r);
        EXPECT_EQ(r.status_text, "200 OK") << c.method;
        // A HEAD answer carries no body, so the call returns empty even though the handler sent
        // "hi".
        EXPECT_EQ(result, c.method == 2 ? "" : "hi") << c.method;
        const ReceivedRequest seen = server.requests().back();
        EXPECT_EQ(seen.request_line, c.request_line);
        EXPECT_EQ(seen.body, c.sent_body) << c.method;
        EXPECT_EQ(seen.header("Content-Length"), c.content_length) << c.method;
        EXPECT_EQ(seen.header("Content-Type"), c.content_type) << c.method;
        // Counting the headers, not just reading one, checks that a Content-Type is never sent
        // twice.
        EXPECT_EQ(seen.header_count("Content-Type"), c.content_type.empty() ? 0 : 1) << c.method;
    }
}

// A percent-escaped query is passed through unchanged, a URL without a path asks for "/", and the
// fragment never reaches the server.
TEST(HttpClient, PathAndQueryReachTheServer)
{
    HttpTestServer server(answer(http_answer("200 OK", "")));
    const std::pair<std::string, std::string> cases[] = {
        {server.url("/a/b?x=1&y=%E5%AD%97"), "GET /a/b?x=1&y=%E5%AD%97 HTTP/1.1"},
        {"http://127.0.0.1:" + std::to_string(server.port()), "GET / HTTP/1.1"},
        {server.url("/p#fragment"), "GET /p HTTP/1.1"},
    };
    for (const auto &[url, line] : cases) {
        HttpRequest r = request_for(url);
        http_request(r);
        EXPECT_EQ(server.requests().back().request_line, line);
    }
}

TEST(HttpClient, SendsExactlyTheHeaderBlock)
{
    HttpTestServer server(answer(http_answer("200 OK", "")));
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port());

    HttpRequest r = request_for(server.url());
    // With complete_headers on by default, "user-agent: x" replaces the default User-Agent in
    // place and takes its capitalised name. "x-empty:" becomes "X-Empty:", the Connection line in
    // the middle is missing from the expected block, and the Cookie line comes last.
    r.extra_headers = "user-agent: x\r\nConnection: keep-alive\r\nx-empty:";
    r.cookies = "a=1";
    http_request(r);
    std::vector<std::string> expected = {host, "User-Agent: x", "X-Empty:"};
    expected.insert(expected.end(), std::begin(defaults_after_ua), std::end(defaults_after_ua));
    expected.push_back("Cookie: a=1");
    EXPECT_EQ(server.requests().back().header_lines, expected);

    // A name without ": " does not stand for the default; a keep-alive line that ends the
    // block survives.
    r = request_for(server.url());
    r.extra_headers = "User-Agent:x\r\nConnection: keep-alive";
    r.complete_headers = false;
    http_request(r);
    EXPECT_EQ(server.requests().back().header_lines,
              (std::vector<std::string>{host, "Accept: */*", "User-Agent:x", "Connection: keep-alive"}));

    r = request_for(server.url());
    r.extra_headers = "User-Agent:x";
    http_request(r);
    // "User-Agent:x" lacks ": ", so with completion on it does not replace the default, and two
    // User-Agent lines are sent.
    EXPECT_EQ(server.requests().back().header_count("User-Agent"), 2);

    // A large body without a Content-Type goes out without one and without waiting for a
    // "100 Continue".
    r = request_for(server.url());
    r.method = 1;
    r.complete_headers = false;
    // This is a 1.5 MiB body. The check below proves it all arrived with neither Content-Type nor
    // Expect.
    r.body_bytes.assign(1536 * 1024, 'b');
    http_request(r);
    const ReceivedRequest post = server.requests().back();
    EXPECT_EQ(post.header_count("Content-Type") + post.header_count("Expect"), 0);
    EXPECT_EQ(post.body.size(), r.body_bytes.size());
}

TEST(HttpClient, BasicCredentialsOnlyWithBothParts)
{
    HttpTestServer server(answer(http_answer("200 OK", "")));
    HttpRequest r = request_for(server.url());
    r.user_name = "user";
    r.password = "pw";
    http_request(r);
    // "dXNlcjpwdw==" is the Base64 of "user:pw". Below, a user name alone sends no Authorization
    // header at all.
    EXPECT_EQ(server.requests().back().header("Authorization"), "Basic dXNlcjpwdw==");
    r = request_for(server.url());
    r.user_name = "user";
    http_request(r);
    EXPECT_EQ(server.requests().back().header_count("Authorization"), 0);
}

TEST(HttpClient, CookiesAreCollectedAndMerged)
{
    // The sent cookies "a=1; c=3" are merged with the answer's Set-Cookie lines. b=2 is added
    // first with its path dropped, and a=deleted removes a, leaving "b=2; c=3" in both
    // returned_cookies and cookies.
    HttpTestServer server(answer(http_answer(
        "200 OK", "", "Set-Cookie: b=2; path=/\r\nSet-Cookie: a=deleted; expires=Thu, 01 Jan 1970 00:00:00 GMT\r\n")));
    HttpRequest r = request_for(server.url());
    r.cookies = "a=1; c=3";
    http_request(r);
    EXPECT_EQ(server.requests().back().header("Cookie"), "a=1; c=3");
    EXPECT_EQ(r.returned_cookies, "b=2; c=3");
    EXPECT_EQ(r.cookies, "b=2; c=3");

    r = request_for(server.url());
    r.cookies = "a=1; c=3";
    // With merging off, returned_cookies lists the answer's name=value pairs as they came,
    // a=deleted included, and cookies stays as sent.
    r.merge_cookies = false;
    http_request(r);
    EXPECT_EQ(r.returned_cookies, "b=2; a=deleted");
    EXPECT_EQ(r.cookies, "a=1; c=3");
}

TEST(HttpClient, RedirectsFollowedOrReturned)
{
    HttpTestServer server([](ServerConnection &c, const ReceivedRequest &request) {
        if (request.request_line.starts_with("GET /start "))
            c.send(http_answer("302 Found", "moved", "Location: /next\r\n"));
        else if (request.request_line.starts_with("GET /loop "))
            c.send(http_answer("302 Found", "", "Location: /loop\r\n"));
        else
            c.send(http_answer("200 OK", "done", "X-Final: yes\r\n"));
    });
    HttpRequest r = request_for(server.url("/start"));
    // With no_redirect, the 302 answer itself comes back, with its body and Location, after one
    // request.
    r.no_redirect = true;
    EXPECT_EQ(http_request(r), "moved");
    EXPECT_EQ(r.status_text, "302 Found");
    EXPECT_EQ(r.location, "/next");
    EXPECT_EQ(server.requests().size(), 1u);

    r = request_for(server.url("/start"));
    // When the redirect is followed, returned_headers and status_text describe only the final
    // answer, and location is cleared.
    EXPECT_EQ(http_request(r), "done");
    EXPECT_EQ(r.status_text, "200 OK");
    EXPECT_EQ(r.returned_headers, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nX-Final: yes\r\n\r\n");
    EXPECT_EQ(r.location, "");
    EXPECT_EQ(server.requests().back().request_line, "GET /next HTTP/1.1");

    r = request_for(server.url("/loop"));
    // A page that redirects to itself ends with an empty result and the 712 status rather than
    // looping forever.
    EXPECT_EQ(http_request(r), "");
    EXPECT_EQ(r.status_text, gbk("712 服务器未响应!"));
}

TEST(HttpClient, BodyTextDecodingAndRawBytes)
{
    const std::string page = "<meta charset=\"utf-8\">\xE5\xAD\x97";
    const std::string body = page + std::string(1, '\0') + "tail";
    // The body is decoded from its declared utf-8 into GBK text and ends at the NUL, while
    // response_bytes keeps every raw byte. A 404 still yields its body.
    HttpTestServer server(answer(http_answer("404 Not Found", body)));
    HttpRequest r = request_for(server.url());
    EXPECT_EQ(http_request(r), "<meta charset=\"utf-8\">" + gbk("字"));
    EXPECT_EQ(r.response_bytes, body);
    EXPECT_EQ(r.status_text, "404 Not Found");
}

TEST(HttpClient, FailuresLeaveOnlyAMessage)
{
    HttpTestServer stalls([](ServerConnection &c, const ReceivedRequest &) { c.pause(10s); });
    HttpTestServer garbage(answer("SOMETHING ELSE ENTIRELY\r\n\r\n"));
    HttpTestServer hangs_up(answer(""));
    struct Case {
        std::string url;
        const char *message;
    };
    // A refused connection gives 711. A stall, a reply that is no HTTP, or a hang-up gives 712. An
    // ftp URL or text that is no URL gives 701.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed_port()) + "/", "711 发送请求失败!"},
        {stalls.url(), "712 服务器未响应!"},
        {garbage.url(), "712 服务器未响应!"},
        {hangs_up.url(), "712 服务器未响应!"},
        {"ftp://127.0.0.1/", "701 解析URL地址失败!"},
        {"no url", "701 解析URL地址失败!"},
    };
    for (const Case &c : cases) {
        HttpRequest r = request_for(c.url);
        r.timeout_seconds = 1;
        // The "kept" values prove that a failure touches only status_text.
        r.response_bytes = r.returned_headers = r.location = "kept";
        EXPECT_EQ(http_request(r), "") << c.url;
        EXPECT_EQ(r.status_text, gbk(c.message)) << c.url;
        EXPECT_EQ(r.response_bytes + r.returned_headers + r.location, "keptkeptkept") << c.url;
    }
}

// A body that stops (stalling past the time-out, or cut off) still counts: what arrived is the
// body, and the status line replaces the read failure.
TEST(HttpClient, BrokenBodyKeepsWhatArrived)
{
    // The head promises 10 bytes but only 5 follow.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345";
    HttpTestServer stalls([&](ServerConnection &c, const ReceivedRequest &) {
        c.send(head);
        c.pause(10s);
    });
    HttpTestServer cuts(answer(head));
    for (HttpTestServer *server : {&stalls, &cuts}) {
        HttpRequest r = request_for(server->url());
        r.timeout_seconds = 1;
        EXPECT_EQ(http_request(r), "12345");
        EXPECT_EQ(r.response_bytes, "12345");
        EXPECT_EQ(r.status_text, "200 OK");
    }
}

// The time-out bounds each silence, not the exchange: a slow body that keeps coming is read
// to the end, and so is a large one.
TEST(HttpClient, LongHealthyTransfersAreNotCut)
{
    HttpTestServer trickles([](ServerConnection &c, const ReceivedRequest &) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
        // Eight bytes arrive 300 ms apart, 2.4 s in all. That is longer than the 1 s time-out, yet
        // every single gap is shorter.
        for (int i = 0; i < 8 && c.pause(300ms); ++i)
            c.send("x");
    });
    HttpRequest r = request_for(trickles.url());
    r.timeout_seconds = 1;
    EXPECT_EQ(http_request(r), "xxxxxxxx");

    // A 10 MiB body must also arrive whole with a 1 s time-out.
    const std::string big(10 * 1024 * 1024, 'a');
    HttpTestServer large(answer(http_answer("200 OK", big)));
    r = request_for(large.url());
    r.timeout_seconds = 1;
    EXPECT_EQ(http_request(r).size(), big.size());
    EXPECT_TRUE(r.response_bytes == big);
}

TEST(HttpClient, CancellationEndsTheCallEmpty)
{
    HttpTestServer stalls([](ServerConnection &c, const ReceivedRequest &) {
        // The handler waits 20 s before answering, so only cancellation can end the call well
        // inside its 30 s time-out.
        if (c.pause(20s))
            c.send(http_answer("200 OK", "late"));
    });
    std::atomic<bool> cancel{false};
    HttpRequest r = request_for(stalls.url());
    r.timeout_seconds = 30;
    r.cancel = &cancel;
    r.status_text = "untouched";
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    EXPECT_EQ(http_request(r), "");
    canceller.join();
    // After cancelling, status_text is not written, unlike the failures, which set a message.
    EXPECT_EQ(r.status_text, "untouched");
    EXPECT_EQ(r.response_bytes, "");

    // The flag is already true here, so this call returns at once and leaves status_text at its
    // empty default.
    HttpRequest early = request_for(stalls.url());
    early.cancel = &cancel;
    EXPECT_EQ(http_request(early), "");
    EXPECT_EQ(early.status_text, "");
}

TEST(HttpClient, CertificatesAreVerified)
{
    const TestCertificates &certificates = test_certificates();
    ASSERT_TRUE(certificates.ok);
    HttpTestServer server(answer(http_answer("200 OK", "secret")), certificates);
    HttpRequest r = request_for(server.url("/s"));
    // The test server's certificate is not trusted by default, so the handshake fails with 711
    // before any request reaches the server.
    EXPECT_EQ(http_request(r), "");
    EXPECT_EQ(r.status_text, gbk("711 发送请求失败!"));
    EXPECT_TRUE(server.requests().empty());

    // TLS handshakes under the sanitizers on a busy machine can pass the usual 2 s.
    r = request_for(server.url("/s"));
    r.timeout_seconds = 20;
    r.extra_ca_file = certificates.ca_file.string();
    EXPECT_EQ(http_request(r), "secret") << r.status_text;
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().request_line, "GET /s HTTP/1.1");

    // A secure page is not followed to plain http: its redirect answer comes back instead.
    HttpTestServer plain(answer(http_answer("200 OK", "plain")));
    // This is an https server whose redirect points to plain http. The call must hand back the 302
    // and never contact plain.
    HttpTestServer downgrades(answer(http_answer("302 Found", "", "Location: " + plain.url() + "\r\n")),
                              certificates);
    r = request_for(downgrades.url());
    r.timeout_seconds = 20;
    r.extra_ca_file = certificates.ca_file.string();
    EXPECT_EQ(http_request(r), "");
    EXPECT_EQ(r.status_text, "302 Found");
    EXPECT_EQ(r.location, plain.url());
    EXPECT_TRUE(plain.requests().empty());
}

// An extra CA path that is no small regular file is passed over: a FIFO would hang the request,
// /dev/zero grow it without bound, a folder make it fail.
TEST(HttpClient, AnExtraCaPathThatIsNoSmallRegularFileIsIgnored)
{
    // The FIFO lives in a temporary folder that is removed when the test ends. Each odd path must
    // be passed over, so the request still returns "hi".
    QTemporaryDir folder;
    const std::string fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo.pem"))).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    HttpTestServer server(answer(http_answer("200 OK", "hi")));
    for (const std::string &path : {fifo, std::string("/dev/zero"), QFile::encodeName(folder.path()).toStdString()}) {
        HttpRequest r = request_for(server.url("/"));
        r.extra_ca_file = path;
        EXPECT_EQ(http_request(r), "hi") << path;
    }
}

TEST(HttpClient, ProxyForwardsHttpAndTunnelsHttps)
{
    HttpTestServer proxy(answer(http_answer("200 OK", "via proxy")));
    // The target port has no listener, so getting "via proxy" proves the request went only to the
    // proxy. Its request line carries the full URL.
    const std::string target = "http://127.0.0.1:" + std::to_string(closed_port()) + "/p?q=1";
    HttpRequest r = request_for(target);
    r.proxy = "127.0.0.1:" + std::to_string(proxy.port());
    r.proxy_user = "pu";
    r.proxy_password = "pp";
    EXPECT_EQ(http_request(r), "via proxy");
    EXPECT_EQ(proxy.requests().back().request_line, "GET " + target + " HTTP/1.1");
    // "cHU6cHA=" is the Base64 of "pu:pp".
    EXPECT_EQ(proxy.requests().back().header("Proxy-Authorization"), "Basic cHU6cHA=");

    const TestCertificates &certificates = test_certificates();
    ASSERT_TRUE(certificates.ok);
    HttpTestServer secure(answer(http_answer("200 OK", "tunnelled")), certificates);
    // The tunnel replies to CONNECT with 200 and then relays the bytes to the https server. That
    // server sees an ordinary path-only request line.
    HttpTestServer tunnel([&](ServerConnection &c, const ReceivedRequest &request) {
        if (request.request_line.starts_with("CONNECT ") && c.send("HTTP/1.1 200 Connection established\r\n\r\n"))
            c.relay_to(secure.port());
    });
    r = request_for(secure.url("/t"));
    r.proxy = "127.0.0.1:" + std::to_string(tunnel.port());
    r.extra_ca_file = certificates.ca_file.string();
    EXPECT_EQ(http_request(r), "tunnelled");
    EXPECT_EQ(tunnel.requests().back().request_line,
              "CONNECT 127.0.0.1:" + std::to_string(secure.port()) + " HTTP/1.1");
    EXPECT_EQ(secure.requests().back().request_line, "GET /t HTTP/1.1");
}
