#pragma once
// The dictionary request for one word: a thin layer that fetches the service's page and hands
// its bytes to parse_meaning_page.

#include "meaning/lookup_failure.h"
#include "net/http_client.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace hemo {

// Where the dictionary service is, from the deployment settings.
struct MeaningService {
    std::string base_url;       // scheme, host and optional port, e.g. "https://hanyu.baidu.com"
    std::string extra_ca_file;  // PEM file of CAs trusted besides the system's; empty: none
    std::string extra_ca_certificates;  // that file's text as the settings read it once; wins over the file
};

// A word's meaning text, and whether the service answered it (a 2xx answer with a body). A
// lookup that did not get an answer says why and still has its pinyin line, or the offline
// entry once look_up_meanings has made it.
struct MeaningAnswer {
    std::string text;
    bool found = false;
    LookupOutcome outcome;  // why not found
    bool offline = false;   // `text` is the offline entry
};

// The most bytes an answer may have: a dictionary page is some tens of kilobytes. Past it the
// answer is not read further and the lookup fails (a service sending without end must not take
// the memory, nor a huge text reach page 2 or the cache).
inline constexpr std::size_t meaning_answer_max_bytes = 2 * 1024 * 1024;

// The mobile browser the service is asked as; its pages for that browser carry the data block.
extern const char *const meaning_user_agent;

// base_url + "/zici/s?wd=" + word + "&query=" + word, the word as percent-encoded UTF-8.
std::string meaning_url(std::string_view base_url, std::string_view word);

// The request for `word`: GET with the User-Agent header, every other member at its default.
HttpRequest meaning_request(const MeaningService &service, std::string_view word,
                            const std::atomic<bool> *cancel = nullptr);

// What became of a request made for a lookup, from its out members.
LookupOutcome lookup_outcome(const HttpRequest &request, const std::atomic<bool> *cancel);

// Asks the service and parses the answer. Never fails: whatever goes wrong gives a shorter text.
// An answer that is no UTF-8 text, or from which no pronunciation and no meaning is parsed, is
// not found (unreadable): it must not be cached as the word's meaning.
MeaningAnswer lookup_word_meaning(std::string_view word, const MeaningService &service,
                                  const std::atomic<bool> *cancel = nullptr);

}  // namespace hemo
