// The request to the speech service against a loopback fake service that answers with a short
// MP3 and records what it was asked; request ids; the engines' verdicts on what comes back.

#include "dictation/speech_engine.h"
#include "dictation/speech_request.h"

#include "common/gbk.h"
#include "common/http_test_server.h"

#include <QFile>

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace hemo;
using namespace hemo::test;
using namespace std::string_literals;

namespace {

// 0.6 s of a 440 Hz tone, 16 kHz mono, 24 kbit/s; made once with
// `sox -n -r 16000 -c 1 -b 16 tone.wav synth 0.6 sine 440 vol 0.5 && lame -b 24 -m m tone.wav tone.mp3`.
std::string mp3_fixture()
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/audio/tone.mp3"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

Handler answer(std::string status, std::string body, std::string headers = "Content-Type: audio/mpeg\r\n")
{
    return [=](ServerConnection &c, const ReceivedRequest &) { c.send(http_answer(status, body, headers)); };
}

std::string path_of(const ReceivedRequest &request)
{
    const std::regex line("GET (\\S+) HTTP/1\\.1");
    std::smatch match;
    return std::regex_match(request.request_line, match, line) ? match[1].str() : "not a GET: " + request.request_line;
}

// The path with its request id replaced by "ID", so the rest can be compared exactly.
std::string path_without_id(const ReceivedRequest &request)
{
    return std::regex_replace(path_of(request), std::regex("reqid=[^&]*"), "reqid=ID");
}

}  // namespace

TEST(SpeechRequest, ServiceIsAskedWithTheExactPathParametersAndUserAgent)
{
    const std::string mp3 = mp3_fixture();
    HttpTestServer server(answer("200 OK", mp3));
    const SpeechService service{server.url(""), {}, {}};

    // The toolbar's call: speed choice 1, time value 0. The text goes as it was typed, commas too.
    SpeechAnswer toolbar = speak_text(service, gbk("春天,ab 1"), 1, 0);
    EXPECT_EQ(toolbar.body, mp3);  // raw bytes, not text cut at a zero byte
    EXPECT_EQ(toolbar.status_text, "200 OK");
    EXPECT_TRUE(toolbar.answered);
    // Nothing given: tim "0", sp "1". A time value goes as its decimal text.
    speak_text(service, gbk("字"));
    speak_text(service, gbk("字"), 5, 37);

    const std::vector<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(path_without_id(requests[0]),
              "/api/tts/streamv2?reqid=ID&text=%E6%98%A5%E5%A4%A9%2C%61%62%20%31&tim=0&sp=0.5");
    EXPECT_EQ(path_without_id(requests[1]), "/api/tts/streamv2?reqid=ID&text=%E5%AD%97&tim=0&sp=1");
    EXPECT_EQ(path_without_id(requests[2]), "/api/tts/streamv2?reqid=ID&text=%E5%AD%97&tim=37&sp=1.5");
    for (const ReceivedRequest &request : requests) {
        EXPECT_EQ(request.header_count("User-Agent"), 1);  // the client adds none of its own
        EXPECT_EQ(request.header("User-Agent"), speech_user_agent);
        EXPECT_TRUE(request.body.empty());
    }
    EXPECT_NE(path_of(requests[1]), path_of(requests[2]));  // a fresh id per request
}

TEST(SpeechRequest, SpeedChoicesFollowTheSpeedTable)
{
    HttpTestServer server(answer("200 OK", "ID3"));
    const std::pair<std::optional<int>, std::string> table[] = {
        {std::nullopt, "1"}, {1, "0.5"}, {2, "0.75"}, {3, "1"}, {4, "1.25"},
        {5, "1.5"},          {0, ""},    {6, ""},     {-1, ""},
    };
    for (const auto &[choice, sp] : table)
        speak_text({server.url(""), {}, {}}, "a", choice);
    const std::vector<ReceivedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(table));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(speed_parameter(table[i].first), table[i].second);
        const std::string path = path_of(requests[i]);
        const std::string ending = "&tim=0&sp=" + table[i].second;
        EXPECT_EQ(path.substr(path.size() - ending.size()), ending);  // 6 gives a path ending in "&sp="
    }
}

TEST(SpeechRequest, RequestIdsHaveTheUuidShapeInDigitsAndSmallLetters)
{
    std::set<std::string> seen;
    std::set<char> characters;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = make_request_id();
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t at = 0; at < id.size(); ++at) {
            const char c = id[at];
            if (at == 8 || at == 13 || at == 18 || at == 23)
                ASSERT_EQ(c, '-') << id;
            else if (at == 14)
                ASSERT_EQ(c, '4') << id;
            else
                ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << id;
            characters.insert(c);
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
    // Every digit and every small letter turns up, not only the hexadecimal ones.
    EXPECT_EQ(characters.size(), 10u + 26u + 1u);
}

TEST(SpeechRequest, RandomNumbersStayWithinTheirBounds)
{
    const std::pair<int, int> ranges[] = {{1, 3}, {48, 57}, {7, 7}, {-5, 5}, {2147483640, 2147483647}};
    for (const auto &[low, high] : ranges) {
        std::set<int> values;
        for (int i = 0; i < 500; ++i) {
            const int v = random_between(low, high);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            values.insert(v);
        }
        EXPECT_EQ(values.size(), size_t(high - low + 1)) << low << ".." << high;  // all reached
    }
    for (int i = 0; i < 100; ++i)
        ASSERT_GE(random_between(0, 0), 0);  // high 0 stands for the largest int
}

TEST(SpeechEngine, ServiceAnswersThatAreNotAudioAreFailures)
{
    const std::string mp3 = mp3_fixture();
    struct Case {
        const char *what;
        std::string status, body, headers;
        QString error;  // empty: audio expected
    };
    const Case cases[] = {
        {"mp3", "200 OK", mp3, "Content-Type: audio/mpeg\r\n", {}},
        {"wav", "200 OK", "RIFF\x24\0\0\0WAVEfmt "s, "", {}},
        {"error page", "200 OK", "<html>quota exceeded</html>", "Content-Type: text/html\r\n",
         QStringLiteral("语音服务的回答不是音频")},
        {"empty body", "200 OK", "", "", QStringLiteral("语音服务的回答不是音频")},
        {"not found", "404 Not Found", mp3, "", QStringLiteral("语音服务回答 404 Not Found")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpTestServer server(answer(c.status, c.body, c.headers));
        const SpeechResult result = ServiceSpeechEngine({server.url(""), {}, {}}).speak(gbk("春天"), 1, nullptr);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.audio.isEmpty(), !c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_EQ(result.audio.toStdString(), c.body);
        }
    }

    // Nothing listens: the failure says the service cannot be reached.
    std::string url;
    {
        HttpTestServer gone(answer("200 OK", mp3));
        url = gone.url("");
    }
    const SpeechResult unreachable = ServiceSpeechEngine({url, {}, {}}).speak("a", 1, nullptr);
    EXPECT_TRUE(unreachable.audio.isEmpty());
    EXPECT_TRUE(unreachable.error.startsWith(QStringLiteral("语音服务无法访问"))) << unreachable.error.toStdString();
}

TEST(SpeechEngine, AudioIsRecognisedByItsFirstBytes)
{
    const std::pair<QByteArray, bool> table[] = {
        {QByteArray("ID3\x04\0", 5), true},       {QByteArray("\xFF\xFB\x90\x00", 4), true},
        {QByteArray("\xFF\xF3\x38\xC4", 4), true}, {QByteArray("RIFF\0\0\0\0WAVE", 12), true},
        {QByteArray("RIFF\0\0\0\0AVI ", 12), false}, {QByteArray("OggS\0", 5), true},
        {QByteArray("<!DOCTYPE html>"), false},    {QByteArray("{\"err\":1}"), false},
        {QByteArray(), false},                     {QByteArray("\xFF\x00\x00\x00", 4), false},
    };
    for (const auto &[bytes, audio] : table)
        EXPECT_EQ(looks_like_audio(bytes), audio) << bytes.toHex().toStdString();
}
