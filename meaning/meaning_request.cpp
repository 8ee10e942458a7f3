/*
 * Builds one word's request, runs it and turns the result into a MeaningAnswer: meaning_request
 * fills the HttpRequest, http_request fills its out members, and lookup_outcome sorts them. Only a
 * success whose body is valid UTF-8 and recognised by parse_meaning_answer is found; every other
 * path still returns the word's fallback text.
 */
#include "meaning/meaning_request.h"

#include "meaning/meaning_parser.h"
#include "net/param_set.h"
#include "net/text_utils.h"
#include "support/text/codec.h"

#include <cstdlib>

namespace hemo {

const char *const meaning_user_agent =
    "Mozilla/5.0 (Linux; U; Android 8.0.0; zh-cn; Mi Note 2 Build/OPR1.170623.032) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Version/4.0 Chrome/61.0.3163.128 Mobile Safari/537.36 XiaoMi/MiuiBrowser/10.1.1";

std::string meaning_url(std::string_view base_url, std::string_view word)
{
    const std::string encoded = url_encode(word, false, true);
    return std::string(base_url) + "/zici/s?wd=" + encoded + "&query=" + encoded;
}

HttpRequest meaning_request(const MeaningService &service, std::string_view word, const std::atomic<bool> *cancel)
{
    ParamSet headers;
    headers.add("User-Agent", meaning_user_agent);
    HttpRequest request;
    request.url = meaning_url(service.base_url, word);
    request.method = 0;
    request.extra_headers = headers.to_header_block();
    request.extra_ca_file = service.extra_ca_file;
    request.extra_ca_certificates = service.extra_ca_certificates;
    request.cancel = cancel;
    request.max_response_bytes = meaning_answer_max_bytes;
    return request;
}

LookupOutcome lookup_outcome(const HttpRequest &request, const std::atomic<bool> *cancel)
{
    // The cancel flag is checked first, so a lookup abandoned mid-transfer reports cancelled
    // rather than whatever network error the abort left behind.
    if (cancel && cancel->load())
        return {LookupFailure::cancelled};
    // No returned headers means no response arrived, even when no network cause was recorded.
    if (request.returned_headers.empty() || request.network_cause != NetworkCause::none)
        return {LookupFailure::network, request.network_cause};
    // atoi reads only the leading digits, so a status text of "404 Not Found" gives 404.
    if (!request.status_text.starts_with('2'))
        return {LookupFailure::http_error, NetworkCause::none, std::atoi(request.status_text.c_str())};
    if (request.response_bytes.empty())
        return {LookupFailure::empty};
    return {};
}

MeaningAnswer lookup_word_meaning(std::string_view word, const MeaningService &service,
                                  const std::atomic<bool> *cancel)
{
    HttpRequest request = meaning_request(service, word, cancel);
    http_request(request);  // only the raw body is used; the decoded text is not
    const LookupOutcome outcome = lookup_outcome(request, cancel);
    if (outcome.failure != LookupFailure::none)
        return {parse_meaning_page(word, request.response_bytes), false, outcome};
    if (!codec::is_valid_utf8(request.response_bytes))
        return {parse_meaning_page(word, {}), false, {LookupFailure::unreadable}};
    ParsedMeaning parsed = parse_meaning_answer(word, request.response_bytes);
    if (!parsed.recognised)
        return {parse_meaning_page(word, {}), false, {LookupFailure::unreadable}};
    // Only this path sets found.
    return {std::move(parsed.text), true, outcome};
}

}  // namespace hemo
