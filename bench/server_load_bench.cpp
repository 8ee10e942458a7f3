// Figures of hemo-server under a family's and a classroom's load, on loopback only:
// - the idle server's memory (resident set) after start and pairing;
// - a word's sound when not yet made (the local voice speaks it);
// - 50 clients at once, each fetching words' sounds and saving answers, for 30 s (or the
//   seconds given as the first argument): p50 and p99 of each kind of request, the server's
//   memory after it, and whether every answer the server confirmed is in the record.
// The server runs as its own process in user folders made for the run.

#include "study/study_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Fifty client threads run client_loop at once against the one server, and all of them save
// answers for the same child.
constexpr int clients = 50;

// Shared by every client thread; client_loop holds `mutex` while it records one round's timings
// and failures. `failures` counts both sounds and saves that did not come back with status 200.
struct Latencies {
    std::mutex mutex;
    std::vector<double> audio_ms, save_ms;
    int failures = 0;
};

// Takes the values by copy, so sorting leaves the caller's vector as it was. The index is p times
// the count, capped at the last element: 200 values at p 0.99 give index 198, and 20 values at p
// 0.5 give index 10. An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Reads the VmRSS line of Linux's /proc status file, which is given in kB, and divides by 1024 for
// MB. It returns -1 when the file cannot be opened or has no such line, as after the process has
// ended.
double resident_mb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const auto match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

double elapsed_ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// start_server fills `port` and `code` from the server's startup output; `port` stays 0 if they
// never appear.
struct RunningServer {
    QProcess process;
    int port = 0;
    QString code;
};

bool start_server(RunningServer &server, const QTemporaryDir &home)
{
    // Each of the five variables points at a folder of its own under the temporary dir, so the
    // server's config, cache and data stay inside it. main later opens the study record from that
    // data folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"})
        environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"})
        QDir().mkpath(home.filePath(QString::fromLatin1(name)));
    server.process.setProcessEnvironment(environment);
    // Port 0 has the system pick a free port, and the port actually taken is read back from the
    // output.
    server.process.start(QStringLiteral(HEMO_BIN_DIR "/hemo-server"),
                         {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    QString output;
    // Matches the printed address and, anywhere after it (even on later lines, through [\s\S]*),
    // the six-digit pairing code after its label.
    const QRegularExpression address(QStringLiteral("127\\.0\\.0\\.1:(\\d+)/[\\s\\S]*配对码：(\\d{6})"));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // Output is accumulated across reads because the address and the code may arrive in separate
    // chunks. The loop ends after 30 s, or early once the process has exited.
    while (Clock::now() < deadline) {
        server.process.waitForReadyRead(1000);
        output += QString::fromUtf8(server.process.readAllStandardOutput());
        if (const auto match = address.match(output); match.hasMatch()) {
            server.port = match.captured(1).toInt();
            server.code = match.captured(2);
            return true;
        }
        if (server.process.state() == QProcess::NotRunning)
            break;
    }
    return false;
}

// Posts the pairing code and turns the reply into the headers that every later request sends: the
// session cookie, cut at the first ';' to keep only name=value, and the CSRF token from the JSON
// body. On failure it returns empty headers, which main checks.
httplib::Headers pair(int port, const QString &code)
{
    httplib::Client http("127.0.0.1", port);
    const auto answer = http.Post("/api/pair", json{{"code", code.toStdString()}}.dump(), "application/json");
    if (!answer || answer->status != 200) {
        std::fprintf(stderr, "pairing with %s: %d %s\n", code.toUtf8().constData(), answer ? answer->status : -1,
                     answer ? answer->body.c_str() : httplib::to_string(answer.error()).c_str());
        return {};
    }
    const std::string cookie = answer->get_header_value("Set-Cookie");
    return {{"Cookie", cookie.substr(0, cookie.find(';'))},
            {"X-CSRF-Token", json::parse(answer->body)["csrf"].get<std::string>()}};
}

// Asks for lessons 0 to 11, skipping any that fail, so the list can come back short or empty; main
// treats an empty list as failure.
std::vector<std::string> lesson_words(int port, const httplib::Headers &headers)
{
    httplib::Client http("127.0.0.1", port);
    std::vector<std::string> words;
    for (int lesson = 0; lesson < 12; ++lesson) {
        const auto answer = http.Get("/api/lesson?id=" + std::to_string(lesson), headers);
        if (!answer || answer->status != 200)
            continue;
        const json lesson_json = json::parse(answer->body);
        for (const json &word : lesson_json["words"])
            words.push_back(word["word"].get<std::string>());
    }
    return words;
}

// Sounds of words never asked before, one after the other: the voice's own time.
std::vector<double> uncached_sounds(int port, const httplib::Headers &headers, const std::vector<std::string> &words)
{
    httplib::Client http("127.0.0.1", port);
    std::vector<double> times;
    // Uses at most the first 20 words, before the load phase has fetched any sound. Only replies
    // with status 200 are timed, so failures shrink the count printed in main.
    for (size_t i = 0; i < std::min<size_t>(20, words.size()); ++i) {
        const auto started = Clock::now();
        const auto answer = http.Get("/api/audio?word=" + httplib::detail::encode_query_param(words[i]), headers);
        if (answer && answer->status == 200)
            times.push_back(elapsed_ms(started));
    }
    return times;
}

// One client: a word's sound, then an answer saved, until the time is up. Returns how many
// saves the server confirmed.
int client_loop(int port, const httplib::Headers &headers, qint64 child, int number,
                const std::vector<std::string> &words, Clock::time_point end, Latencies &latencies)
{
    httplib::Client http("127.0.0.1", port);
    // Allows up to 30 s for each reply before the request counts as failed.
    http.set_read_timeout(std::chrono::seconds(30));
    int saved = 0;
    for (int n = 0; Clock::now() < end; ++n) {
        // Each client starts at its own offset and moves one word per round, wrapping around the
        // list: client 3 begins at word 21 modulo the list size.
        const std::string &word = words[size_t(number * 7 + n) % words.size()];
        auto started = Clock::now();
        const auto sound = http.Get("/api/audio?word=" + httplib::detail::encode_query_param(word), headers);
        const double audio_ms = elapsed_ms(started);
        // The saved word is unique to this client and round (client 3's first is "练习3x0"), so the
        // record's count can be compared one for one with the confirmations. Every answer with n
        // divisible by 3 is saved as wrong.
        const json save = {{"child", child},
                           {"answers", {{{"word", "练习" + std::to_string(number) + "x" + std::to_string(n)},
                                         {"right", n % 3 != 0}}}}};
        started = Clock::now();
        const auto answer = http.Post("/api/answers", headers, save.dump(), "application/json");
        const double save_ms = elapsed_ms(started);
        // Both timings are taken before the lock, so waiting on other threads does not enter them.
        const std::lock_guard lock(latencies.mutex);
        if (sound && sound->status == 200)
            latencies.audio_ms.push_back(audio_ms);
        else
            ++latencies.failures;
        if (answer && answer->status == 200) {
            latencies.save_ms.push_back(save_ms);
            ++saved;
        } else {
            // The error is printed only if this is the first failure of any kind. The counter is
            // shared with failed sounds, so when a sound fails first, no save error is ever
            // printed.
            if (latencies.failures++ == 0)
                std::fprintf(stderr, "first failed save: %s\n",
                             answer ? (std::to_string(answer->status) + " " + answer->body).c_str()
                                    : httplib::to_string(answer.error()).c_str());
        }
    }
    return saved;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The load lasts the first argument in seconds, at least 1; a non-number reads as 0 and
    // becomes 1. With no argument it lasts 30 s.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir home;
    RunningServer server;
    if (!start_server(server, home)) {
        std::fprintf(stderr, "hemo-server did not start\n");
        return 1;
    }
    const qint64 pid = server.process.processId();
    const httplib::Headers headers = pair(server.port, server.code);
    const std::vector<std::string> words = lesson_words(server.port, headers);
    if (headers.empty() || words.empty()) {
        std::fprintf(stderr, "pairing or the lessons failed (port %d)\n", server.port);
        return 1;
    }
    httplib::Client http("127.0.0.1", server.port);
    const auto children = http.Get("/api/children", headers);
    // All answers go to the first child of the paired account; the reply is parsed without
    // checking its status.
    const qint64 child = json::parse(children->body)["children"][0]["id"].get<qint64>();
    // The idle figure is read one second after pairing and the lesson requests.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("idle server: %.1f MB resident\n", resident_mb(pid));

    const std::vector<double> uncached = uncached_sounds(server.port, headers, words);
    std::printf("a word's sound, not cached (%zu words): p50 %.1f ms, max %.1f ms\n", uncached.size(),
                percentile(uncached, 0.5), uncached.empty() ? 0.0 : *std::max_element(uncached.begin(), uncached.end()));

    Latencies latencies;
    std::atomic<int> confirmed{0};
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    double peak_mb = 0;
    {
        std::vector<std::jthread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] { confirmed += client_loop(server.port, headers, child, c, words, end, latencies); });
        while (Clock::now() < end) {
            peak_mb = std::max(peak_mb, resident_mb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    std::printf("%d clients for %d s: %zu sounds, p50 %.1f ms, p99 %.1f ms; %zu saves, p50 %.1f ms, p99 %.1f ms; "
                "%d failed\n",
                clients, seconds, latencies.audio_ms.size(), percentile(latencies.audio_ms, 0.5),
                percentile(latencies.audio_ms, 0.99), latencies.save_ms.size(), percentile(latencies.save_ms, 0.5),
                percentile(latencies.save_ms, 0.99), latencies.failures);
    std::printf("server memory under load: peak %.1f MB, after %.1f MB resident\n", peak_mb, resident_mb(pid));
    // The server is stopped and waited for (up to 10 s) before its record is opened directly.
    server.process.terminate();
    server.process.waitForFinished(10000);

    // The path combines the XDG_DATA_HOME folder set up in start_server with hemo/study.sqlite.
    hemo::StudyRecord record(home.filePath(QStringLiteral("XDG_DATA_HOME/hemo/study.sqlite")));
    const size_t recorded = record.history(child).size();
    std::printf("answers confirmed %d, in the record %zu: %s\n", confirmed.load(), recorded,
                recorded == size_t(confirmed.load()) ? "none lost" : "LOST OR EXTRA ANSWERS");
    // Exits with 1 when the record holds more or fewer answers than the server confirmed.
    return recorded == size_t(confirmed.load()) ? 0 : 1;
}
