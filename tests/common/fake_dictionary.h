#pragma once
// A loopback stand-in for the dictionary service, over HttpTestServer (plain HTTP or HTTPS with
// the test CA). It answers "/zici/s?wd=<word>&query=<word>" with what the test set for that
// word, and by default with a data-block page of one reading. Every request is checked as the
// real service would see it: path, both query values equal and fully percent-encoded UTF-8,
// and the program's User-Agent.

#include "common/http_test_server.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hemo::test {

struct DictionaryAnswer {
    std::string status = "200 OK";
    std::string body;                      // sent as it is (UTF-8 for a well-behaved page)
    std::chrono::milliseconds delay{0};    // before the answer is sent
};

// A page with the service's data block: one reading with these definitions (UTF-8).
std::string data_block_page(const std::string &pinyin, const std::vector<std::string> &definitions);

// The bytes of tests/fixtures/meaning/<name>.
std::string meaning_fixture(const char *name);

class FakeDictionary {
public:
    explicit FakeDictionary(bool https = false);

    // What the word (UTF-8) is answered with from now on.
    void answer(const std::string &word, DictionaryAnswer answer);
    // Every word's answer waits this long first.
    void delay_all(std::chrono::milliseconds delay);

    std::string base_url() const;
    std::vector<ReceivedRequest> requests() const { return server_->requests(); }
    // Words (UTF-8) asked for, in the order the requests arrived.
    std::vector<std::string> words_asked() const;
    // Requests that were not what the program should send.
    int malformed_requests() const { return malformed_; }

private:
    void serve(ServerConnection &connection, const ReceivedRequest &request);

    mutable std::mutex mutex_;
    std::map<std::string, DictionaryAnswer> answers_;
    std::chrono::milliseconds delay_all_{0};
    std::atomic<int> malformed_{0};
    std::unique_ptr<HttpTestServer> server_;
};

// The word of a well-formed request, UTF-8; empty when the request is not well formed.
std::string word_of_request(const ReceivedRequest &request);

}  // namespace hemo::test
