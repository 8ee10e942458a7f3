// The local web server as a browser and an attacker on the network meet it: pairing and its
// lock, sessions and CSRF tokens, bounded bodies, unknown paths, a slow client, and the study
// loop's routes over a study record the desktop writes at the same time.

#include "server/pairing.h"
#include "server/sessions.h"
#include "server/web_server.h"
#include "study/study_record.h"

#include <QDir>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>

using namespace hemo;
using nlohmann::json;

namespace {

// Used for requests that carry neither a session cookie nor a CSRF token.
const httplib::Headers no_headers;

// Each test gets a fresh temporary folder holding the study record, plus at most one server. The
// log callback and log() both take log_mutex_, so lines added while the test reads are never seen
// half-written.
class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString record_path() const { return folder_.filePath(QStringLiteral("study.sqlite")); }

    WebServerConfig config()
    {
        WebServerConfig config;
        // Port 0 lets the system pick a free port. client() reads it back through server_->port().
        config.port = 0;
        config.record_path = record_path();
        config.data_folder = QStringLiteral(HEMO_BIN_DIR "/data");
        // The slow client test lowers this to 2 so that one held connection matters.
        config.workers = 4;
        config.log = [this](const QString &line) {
            const std::lock_guard lock(log_mutex_);
            log_.push_back(line);
        };
        return config;
    }

    // Because start returns void, a failing ASSERT here leaves only this helper, not the calling
    // test.
    void start(WebServerConfig settings)
    {
        server_ = std::make_unique<WebServer>(std::move(settings));
        QString error;
        ASSERT_TRUE(server_->start(&error)) << error.toStdString();
    }
    void start() { start(config()); }

    httplib::Client client() const
    {
        httplib::Client http("127.0.0.1", server_->port());
        // The generous read time-out keeps slow answers, such as a PDF or the slow client test,
        // from being cut off on the client side.
        http.set_read_timeout(std::chrono::seconds(20));
        return http;
    }

    // Pairs with the shown code; the cookie goes with every later request of `headers`.
    std::string pair(httplib::Headers &headers)
    {
        httplib::Client http = client();
        const auto answer = http.Post("/api/pair", json{{"code", server_->pairing().code().toStdString()}}.dump(),
                                      "application/json");
        EXPECT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        const std::string cookie = answer->get_header_value("Set-Cookie");
        headers.emplace("Cookie", cookie.substr(0, cookie.find(';')));
        return json::parse(answer->body)["csrf"].get<std::string>();
    }

    httplib::Headers paired()
    {
        httplib::Headers headers;
        headers.emplace("X-CSRF-Token", pair(headers));
        return headers;
    }

    std::vector<QString> log()
    {
        // The log is returned as a copy made under the lock, so the caller can read it while the
        // server keeps logging.
        const std::lock_guard lock(log_mutex_);
        return log_;
    }

    QTemporaryDir folder_;
    std::unique_ptr<WebServer> server_;
    std::mutex log_mutex_;
    std::vector<QString> log_;
};

struct Route {
    const char *method;
    const char *path;
    const char *body;
};

// Any method other than GET is sent as a POST with a JSON body.
httplib::Result send(httplib::Client &http, const Route &route, const httplib::Headers &headers)
{
    if (std::string_view(route.method) == "GET")
        return http.Get(route.path, headers);
    return http.Post(route.path, headers, route.body, "application/json");
}

// These routes only read. A session cookie alone is enough for them.
const Route reading_routes[] = {
    {"GET", "/api/session", ""},      {"GET", "/api/children", ""},
    {"GET", "/api/due?child=1", ""},  {"GET", "/api/lessons", ""},
    {"GET", "/api/lesson?id=0", ""},  {"GET", "/api/audio?word=%E6%98%A5", ""},
    {"GET", "/sheet.pdf?kind=trace&words=%E6%98%A5", ""},
};

// These routes change the record, so they need the session's CSRF token as well as its cookie.
const Route changing_routes[] = {
    {"POST", "/api/children", R"({"name":"小红"})"},
    {"POST", "/api/answers", R"({"child":1,"answers":[{"word":"春天","right":true}]})"},
    {"POST", "/api/pinyin", R"({"words":["春天"]})"},
};

}  // namespace

TEST_F(WebServerTest, EveryRouteButThePairingPageNeedsASession)
{
    start();
    httplib::Client http = client();
    for (const Route &route : reading_routes)
        EXPECT_EQ(send(http, route, no_headers)->status, 401) << route.path;
    for (const Route &route : changing_routes)
        EXPECT_EQ(send(http, route, no_headers)->status, 401) << route.path;
    // A cookie that names no session this server opened is refused just like no cookie at all.
    const httplib::Headers forged{{"Cookie", "hemo_session=00000000000000000000000000000000"}};
    EXPECT_EQ(http.Get("/api/children", forged)->status, 401);
    // The pairing page and its assets are served without a session, since pairing happens from
    // them.
    for (const char *open : {"/", "/app.js", "/style.css"})
        EXPECT_EQ(http.Get(open)->status, 200) << open;
}

TEST_F(WebServerTest, AChangeWithoutTheSessionsCsrfTokenIsForbidden)
{
    start();
    httplib::Headers headers;
    const std::string csrf = pair(headers);
    httplib::Client http = client();
    httplib::Headers wrong = headers;
    // The wrong token has the right length, so only its content differs from the real one.
    wrong.emplace("X-CSRF-Token", std::string(csrf.size(), '0'));
    for (const Route &route : changing_routes) {
        EXPECT_EQ(send(http, route, headers)->status, 403) << route.path;
        EXPECT_EQ(send(http, route, wrong)->status, 403) << route.path;
    }
    // Reading the record file directly shows that none of the refused posts added a child.
    StudyRecord record(record_path());
    EXPECT_FALSE(record.child_named(QStringLiteral("小红")));
}

TEST_F(WebServerTest, FiveWrongCodesLockTheAddressForAMinuteAndTheLockIsLogged)
{
    start();
    httplib::Client http = client();
    const std::string right = server_->pairing().code().toStdString();
    // This picks a wrong code that cannot equal the right one, even if the real code happens to be
    // "000000".
    const std::string wrong = right == "000000" ? "000001" : "000000";
    for (int i = 0; i < Pairing::tries_before_lock - 1; ++i)
        EXPECT_EQ(http.Post("/api/pair", json{{"code", wrong}}.dump(), "application/json")->status, 403);
    // The try that reaches tries_before_lock locks the address and is itself answered 429, not
    // 403.
    EXPECT_EQ(http.Post("/api/pair", json{{"code", wrong}}.dump(), "application/json")->status, 429);
    // The sixth try is refused even with the right code.
    const auto sixth = http.Post("/api/pair", json{{"code", right}}.dump(), "application/json");
    EXPECT_EQ(sixth->status, 429);
    EXPECT_FALSE(sixth->has_header("Set-Cookie"));
    // The lock is logged once, with the client's address.
    ASSERT_EQ(log().size(), 1u);
    EXPECT_TRUE(log()[0].contains(QStringLiteral("127.0.0.1")));
}

TEST(Pairing, TheCodeLastsTenMinutesAndALockOneMinute)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    int locks = 0;
    // The injected clock lets the test move time, and the lock callback counts how many locks are
    // made.
    Pairing pairing([&](const QString &) { ++locks; }, [&] { return now; });
    const QString code = pairing.code();
    EXPECT_EQ(code.size(), 6);
    now += std::chrono::minutes(9);
    EXPECT_EQ(pairing.code(), code);
    for (int i = 0; i < Pairing::tries_before_lock; ++i)
        pairing.try_code("10.0.0.9", QStringLiteral("wrong"));
    EXPECT_EQ(pairing.try_code("10.0.0.9", code), PairingAnswer::locked);
    // Locks are kept per address, so another address still pairs with the same code.
    EXPECT_EQ(pairing.try_code("10.0.0.8", code), PairingAnswer::paired);  // other addresses go on
    // The clock now reads 10 min 1 s after the code was made: 9 min plus 61 s. That is past both
    // the code lifetime and the one-minute lock.
    now += std::chrono::seconds(61);
    EXPECT_EQ(locks, 1);
    // Ten minutes after it was made the code is gone, and so is the lock.
    pairing.code();
    // Since the clock does not move after the new code is made, its time left is the full
    // lifetime.
    EXPECT_EQ(pairing.code_time_left(), Pairing::code_lifetime);
    EXPECT_EQ(pairing.try_code("10.0.0.9", pairing.code()), PairingAnswer::paired);
}

TEST(Sessions, EndAfterThirtyIdleDaysOrWhenAllAreClosed)
{
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    Sessions sessions([&] { return now; });
    const ServerSession kept = sessions.open();
    const ServerSession idle = sessions.open();
    EXPECT_EQ(kept.token.size(), 32u);  // 128 bits in hexadecimal
    EXPECT_NE(kept.token, idle.token);
    // After 29 days both sessions are alive. The find below refreshes kept's idle time.
    now += std::chrono::hours(24 * 29);
    EXPECT_TRUE(sessions.find(kept.token));
    // Here kept has been idle 48 h since its last find, while idle has been idle 31 days, so only
    // idle has ended.
    now += std::chrono::hours(48);
    EXPECT_TRUE(sessions.find(kept.token));
    EXPECT_FALSE(sessions.find(idle.token));
    sessions.close_all();
    EXPECT_FALSE(sessions.find(kept.token));
    // An empty token never matches a session.
    EXPECT_FALSE(sessions.find(""));
}

TEST_F(WebServerTest, TheSessionCookieIsHttpOnlyStrictAndEveryAnswerCarriesTheContentPolicy)
{
    start();
    httplib::Client http = client();
    const auto answer = http.Post("/api/pair", json{{"code", server_->pairing().code().toStdString()}}.dump(),
                                  "application/json");
    const std::string cookie = answer->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;
    // 2592000 s is 30 × 86400, the same thirty days as the session idle limit.
    EXPECT_NE(cookie.find("Max-Age=2592000"), std::string::npos) << cookie;
    // The policy header comes on the page, on a refused API call and on an unknown path.
    for (const char *path : {"/", "/api/children", "/nothing"})
        EXPECT_EQ(http.Get(path)->get_header_value("Content-Security-Policy"), "default-src 'self'") << path;
}

TEST_F(WebServerTest, ABodyOverSixtyFourKilobytesIsRefused)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const std::string megabyte(1024 * 1024, 'a');
    // A megabyte body is refused on a changing route and on pairing alike.
    EXPECT_EQ(http.Post("/api/answers", headers, megabyte, "application/json")->status, 413);
    EXPECT_EQ(http.Post("/api/pair", megabyte, "application/json")->status, 413);
    // After both refusals the server still answers this session's requests.
    EXPECT_EQ(http.Get("/api/session", headers)->status, 200);
}

TEST_F(WebServerTest, OnlyKnownRoutesExist)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    // Traversal forms, encoded slashes, a NUL, files that are not routes and subpaths of real
    // routes all get 404, even with a valid session.
    for (const char *path : {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc%2fpasswd",
                             "/index.html", "/server/app.js", "/app.js/../../study.sqlite", "/%2fetc%2fpasswd",
                             "/api", "/api/children/1", "/style.css%00.js"})
        EXPECT_EQ(http.Get(path, headers)->status, 404) << path;
    // Unsupported methods on a known path also give 404.
    EXPECT_EQ(http.Put("/api/children", headers, "{}", "application/json")->status, 404);
    EXPECT_EQ(http.Delete("/api/children", headers)->status, 404);
}

TEST_F(WebServerTest, ASlowClientHoldsItsConnectionWhileOthersAreServed)
{
    WebServerConfig settings = config();
    settings.workers = 2;
    // The short read time-out bounds how long the slow connection can hold its worker.
    settings.read_timeout = std::chrono::milliseconds(1500);
    start(std::move(settings));
    // Half a request, then nothing: its worker waits for the rest until the read time-out.
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), quint16(server_->port()));
    ASSERT_TRUE(slow.waitForConnected(5000));
    slow.write("GET /api/children HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    ASSERT_TRUE(slow.waitForBytesWritten(5000));
    // With one of two workers held waiting for the rest of the headers, these ten requests still
    // get answers.
    httplib::Client http = client();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(http.Get("/style.css")->status, 200);
    // The server lets the slow client go in the end.
    EXPECT_TRUE(slow.waitForDisconnected(30000) || slow.state() == QAbstractSocket::UnconnectedState);
}

TEST_F(WebServerTest, BadJsonAndUnfitWordsAreRefused)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const char *bodies[] = {
        "not json", "[]", R"({"child":1})", R"({"child":1,"answers":[]})",
        R"({"child":1,"answers":[{"word":"=HYPERLINK","right":false}]})",
        R"({"child":1,"answers":[{"word":"春\t天","right":false}]})",
        R"({"child":1,"answers":[{"word":"春天","right":"yes"}]})",
        R"({"child":"1","answers":[{"word":"春天","right":true}]})",
    };
    for (const char *body : bodies) {
        const auto answer = http.Post("/api/answers", headers, body, "application/json");
        // Either status counts as a refusal.
        EXPECT_TRUE(answer->status == 400 || answer->status == 404) << body << " " << answer->status;
    }
    // A JSON body sent under another content type is refused with 415.
    EXPECT_EQ(http.Post("/api/answers", headers, R"({"child":1})", "text/plain")->status, 415);
    StudyRecord record(record_path());
    // The record's first child has no history, so no refused body saved anything.
    EXPECT_TRUE(record.history(record.children().front().id).empty());
}

TEST_F(WebServerTest, ALessonsWordsComeWithTheirPinyin)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const json lessons = json::parse(http.Get("/api/lessons", headers)->body)["lessons"];
    ASSERT_FALSE(lessons.empty());
    EXPECT_EQ(lessons[0]["title"], "统编版 一年级上册 识字1");
    const json lesson = json::parse(http.Get("/api/lesson?id=0", headers)->body);
    // Words of a lesson come with their pinyin, and typed words get theirs from /api/pinyin.
    EXPECT_EQ(lesson["words"][0], (json{{"word", "天"}, {"pinyin", "tiān"}}));
    EXPECT_EQ(http.Get("/api/lesson?id=99999", headers)->status, 404);
    const json typed = json::parse(http.Post("/api/pinyin", headers, R"({"words":["音乐"]})", "application/json")->body);
    EXPECT_EQ(typed["words"][0]["pinyin"], "yīn yuè");
}

TEST_F(WebServerTest, SavedAnswersMakeTheWrongWordDueTomorrow)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const json child = json::parse(http.Post("/api/children", headers, R"({"name":"小明"})", "application/json")->body);
    const json save = {{"child", child["id"]},
                       {"answers", {{{"word", "春天"}, {"right", false}}, {{"word", "夏天"}, {"right", true}}}}};
    const auto saved = http.Post("/api/answers", headers, save.dump(), "application/json");
    ASSERT_EQ(saved->status, 200) << saved->body;
    const json due = json::parse(http.Get("/api/due?child=" + child["id"].dump(), headers)->body);
    // A wrong answer makes its word due tomorrow, not today. The due answer also lists next_days
    // with seven entries.
    EXPECT_TRUE(due["words"].empty());
    EXPECT_EQ(due["next_days"].size(), 7u);
    StudyRecord record(record_path());
    std::vector<QString> tomorrow;
    for (const DueWord &word : record.due_words(child["id"].get<qint64>(), QDate::currentDate().addDays(1)))
        tomorrow.push_back(word.word);
    // Only the wrong word is due tomorrow. The word answered right is not.
    EXPECT_EQ(tomorrow, std::vector<QString>{QStringLiteral("春天")});
}

TEST_F(WebServerTest, TheDesktopAndTheServerSaveAtOnceWithoutLosingAnAnswer)
{
    start();
    const httplib::Headers headers = paired();
    qint64 child = 0;
    {
        StudyRecord record(record_path());
        child = record.children().front().id;
    }
    constexpr int saves = 40;
    // The desktop writes through its own StudyRecord while the server writes through its own, both
    // to the same file.
    std::thread desktop([&] {
        StudyRecord record(record_path());
        // A second back: an answer may not be dated after the moment of its save.
        const QDateTime answered = QDateTime::currentDateTime().addSecs(-1);
        for (int i = 0; i < saves; ++i) {
            const StudyError error =
                record.record(child, {{QStringLiteral("桌面%1").arg(i), answered, true, StudyHow::self_check}});
            EXPECT_FALSE(error) << error.message.toStdString();
        }
    });
    httplib::Client http = client();
    // Every word differs on both sides, so a history of 2 × saves entries shows that no answer was
    // lost.
    for (int i = 0; i < saves; ++i) {
        const json save = {{"child", child}, {"answers", {{{"word", "手机" + std::to_string(i)}, {"right", false}}}}};
        EXPECT_EQ(http.Post("/api/answers", headers, save.dump(), "application/json")->status, 200);
    }
    desktop.join();
    StudyRecord record(record_path());
    EXPECT_EQ(record.history(child).size(), size_t(2 * saves));
}

TEST_F(WebServerTest, ASheetComesAsAPdf)
{
    start();
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const auto sheet = http.Get("/sheet.pdf?kind=pinyin-quiz&words=%E6%98%A5%E5%A4%A9,%E5%A4%8F%E5%A4%A9", headers);
    ASSERT_EQ(sheet->status, 200) << sheet->body;
    EXPECT_EQ(sheet->get_header_value("Content-Type"), "application/pdf");
    EXPECT_TRUE(sheet->body.starts_with("%PDF-"));
    // An unknown kind and an unfit word are both refused with 400.
    EXPECT_EQ(http.Get("/sheet.pdf?kind=poster&words=%E6%98%A5", headers)->status, 400);
    EXPECT_EQ(http.Get("/sheet.pdf?kind=trace&words=%3D1", headers)->status, 400);
}

TEST_F(WebServerTest, AWordsSoundComesFromTheVoiceOrSaysWhyNot)
{
    start();  // no voice configured
    const httplib::Headers headers = paired();
    httplib::Client http = client();
    const auto silent = http.Get("/api/audio?word=%E6%98%A5%E5%A4%A9", headers);
    EXPECT_EQ(silent->status, 503);
    EXPECT_NE(silent->body.find("没有可用的朗读声音"), std::string::npos);
    // An unfit word is refused with 400 even though no voice is configured.
    EXPECT_EQ(http.Get("/api/audio?word=%3DA1", headers)->status, 400);
}

TEST(WebServerAddress, OnlyLoopbackAddressesCountAsThisComputer)
{
    EXPECT_TRUE(is_loopback_address("127.0.0.1"));
    EXPECT_TRUE(is_loopback_address("::1"));
    EXPECT_TRUE(is_loopback_address("localhost"));
    // Neither the any-address form nor a local network address counts as this computer.
    EXPECT_FALSE(is_loopback_address("0.0.0.0"));
    EXPECT_FALSE(is_loopback_address("192.168.1.5"));
}
