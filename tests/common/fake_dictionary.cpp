/*
 * Plays the dictionary service for tests on a concurrent HttpTestServer. Each request is parsed by
 * word_of_request, which returns an empty word unless the line, both query values and the
 * User-Agent are all as expected. serve answers malformed requests with 400 and counts them. A
 * valid word gets the answer registered with answer(), or else a default one-reading page. The
 * registered answers and the global delay are shared with the test thread under mutex_, and serve
 * copies them out before it waits.
 */
#include "common/fake_dictionary.h"

#include "meaning/meaning_request.h"

#include <QByteArray>
#include <QFile>

namespace hemo::test {
namespace {

// The exact start of a valid request line; what follows up to " HTTP/1.1" is the query.
constexpr std::string_view path_start = "GET /zici/s?wd=";

// "%XX" for every byte, as the program encodes a word (letters and digits included).
bool fully_encoded(std::string_view text)
{
    // Each byte is three characters "%XX", so "%41%42" (size 6) passes, while "A%42" or an empty
    // value fails.
    if (text.empty() || text.size() % 3 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 3)
        if (text[i] != '%' || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
    return true;
}

}  // namespace

std::string data_block_page(const std::string &pinyin, const std::vector<std::string> &definitions)
{
    std::string list;
    // Joins the definitions as quoted JSON strings, so {"a","b"} gives "a","b" inside the array.
    for (const std::string &d : definitions)
        list += (list.empty() ? "\"" : ",\"") + d + "\"";
    return "<html><body><script>window.xxx = {\"ret_array\":[{\"add_mean\":[{\"pinyin\":\"" + pinyin +
           "\",\"definition\":[" + list + "]}]}]}</script></body></html>";
}

std::string meaning_fixture(const char *name)
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/meaning/") + QString::fromUtf8(name));
    // A fixture that cannot be opened yields an empty string rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string word_of_request(const ReceivedRequest &request)
{
    const std::string &line = request.request_line;
    if (!line.starts_with(path_start) || !line.ends_with(" HTTP/1.1"))
        return {};
    // 9 is the length of " HTTP/1.1", so the query is what lies between the prefix and that
    // suffix.
    const std::string query = line.substr(path_start.size(), line.size() - path_start.size() - 9);
    const size_t split = query.find("&query=");
    if (split == std::string::npos)
        return {};
    // 7 skips "&query="; the part before it is the wd value and the part after it must repeat it.
    const std::string wd = query.substr(0, split), again = query.substr(split + 7);
    // A request passes only with exactly one User-Agent line equal to meaning_user_agent.
    if (wd != again || !fully_encoded(wd) || request.header("User-Agent") != meaning_user_agent ||
        request.header_count("User-Agent") != 1)
        return {};
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(wd)).toStdString();
}

FakeDictionary::FakeDictionary(bool https)
{
    Handler handler = [this](ServerConnection &c, const ReceivedRequest &r) { serve(c, r); };
    // The server is always concurrent, so delayed answers for different words overlap. With https
    // it uses the process-wide test CA.
    server_ = std::make_unique<HttpTestServer>(handler, https ? &test_certificates() : nullptr, true);
}

void FakeDictionary::answer(const std::string &word, DictionaryAnswer answer)
{
    const std::lock_guard lock(mutex_);
    // A later call for the same word replaces the earlier answer.
    answers_[word] = std::move(answer);
}

void FakeDictionary::delay_all(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(mutex_);
    delay_all_ = delay;
}

std::string FakeDictionary::base_url() const
{
    std::string url = server_->url("/");
    // Removes the trailing '/' of url("/"), leaving scheme, host and port only.
    url.pop_back();
    return url;
}

std::vector<std::string> FakeDictionary::words_asked() const
{
    std::vector<std::string> words;
    // A malformed request adds an empty string, so positions still line up with requests().
    for (const ReceivedRequest &r : requests())
        words.push_back(word_of_request(r));
    return words;
}

void FakeDictionary::serve(ServerConnection &connection, const ReceivedRequest &request)
{
    const std::string word = word_of_request(request);
    // A well-formed request always decodes to a non-empty word, because the encoded value must be
    // non-empty.
    if (word.empty()) {
        ++malformed_;
        connection.send(http_answer("400 Bad Request", ""));
        return;
    }
    DictionaryAnswer answer;
    std::chrono::milliseconds delay{0};
    {
        const std::lock_guard lock(mutex_);
        const auto found = answers_.find(word);
        answer = found != answers_.end() ? found->second
                                         : DictionaryAnswer{"200 OK", data_block_page("zì", {word + "的意思。"}), {}};
        delay = delay_all_;
    }
    // The wait is the global delay plus this answer's own, e.g. 100 ms + 50 ms = 150 ms. When the
    // server stops meanwhile, nothing is sent.
    if (!connection.pause(delay + answer.delay))
        return;
    connection.send(http_answer(answer.status, answer.body, "Content-Type: text/html; charset=utf-8\r\n"));
}

}  // namespace hemo::test
