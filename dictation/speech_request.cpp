/*
 * Builds and sends the request to the speech service. speak_text assembles the URL from
 * speed_parameter and a fresh id from make_request_id, adds the fixed user agent and the extra
 * CAs, and runs the blocking HTTP call with the cancel flag. The id's characters come from
 * random_alnum, which makes every random choice through random_between.
 */
#include "dictation/speech_request.h"

#include "net/http_client.h"
#include "net/param_set.h"
#include "net/text_utils.h"

#include <QRandomGenerator>

#include <climits>

namespace hemo {

std::string speed_parameter(std::optional<int> speed_choice)
{
    if (!speed_choice)
        return "1";
    switch (*speed_choice) {
    case 1: return "0.5";
    case 2: return "0.75";
    case 3: return "1";
    case 4: return "1.25";
    case 5: return "1.5";
    default: return {};
    }
}

std::string speech_url(std::string_view base_url, std::string_view request_id, std::string_view text,
                       std::optional<int> speed_choice, std::optional<int> time_value)
{
    std::string url(base_url);
    url += "/api/tts/streamv2?reqid=";
    url += request_id;
    url += "&text=" + url_encode(text, false, true);
    url += "&tim=" + std::to_string(time_value.value_or(0));
    url += "&sp=" + speed_parameter(speed_choice);
    return url;
}

SpeechAnswer speak_text(const SpeechService &service, std::string_view text, std::optional<int> speed_choice,
                        std::optional<int> time_value, const std::atomic<bool> *cancel)
{
    ParamSet headers;
    headers.add("User-Agent", speech_user_agent);
    HttpRequest request;
    request.url = speech_url(service.base_url, make_request_id(), text, speed_choice, time_value);
    request.method = 0;
    request.extra_headers = headers.to_header_block();
    request.extra_ca_file = service.extra_ca_file;
    request.extra_ca_certificates = service.extra_ca_certificates;
    request.cancel = cancel;
    http_request(request);
    // A response counts as answered once any headers came back, whatever its status. Without
    // headers, status_text holds the client's reason for failing.
    const bool answered = !request.returned_headers.empty();
    return {std::move(request.response_bytes), std::move(request.status_text), answered};
}

std::string make_request_id()
{
    // 8+1+4+1+4+1+4+1+12 = 36 characters; the fixed '4' follows the second dash, at index 14.
    std::string id = random_alnum(8) + "-" + random_alnum(4) + "-4" + random_alnum(3) + "-" + random_alnum(4) + "-" +
                     random_alnum(12);
    // Folding capitals into small letters makes each character a letter two times in three and a
    // digit one time in three.
    for (char &c : id)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return id;
}

std::string random_alnum(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        // Choosing the kind first gives each kind a third, so a given digit (1 in 30) is likelier
        // than a given capital or small letter (1 in 78).
        const int kind = random_between(1, 3);
        // The ASCII codes of '0'-'9', 'A'-'Z' and 'a'-'z'.
        const int code = kind == 1 ? random_between(48, 57) : kind == 2 ? random_between(65, 90) : random_between(97, 122);
        text += char(code);
    }
    return text;
}

int random_between(int low, int high)
{
    if (high == 0)
        high = INT_MAX;
    // An empty range returns low: random_between(9, 3) is always 9.
    if (high < low)
        return low;
    // The system's generator, not a counter-derived value: the ids must not repeat.
    const quint64 span = quint64(qint64(high) - qint64(low)) + 1;
    return int(qint64(low) + qint64(QRandomGenerator::system()->bounded(span)));
}

}  // namespace hemo
