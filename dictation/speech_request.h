#pragma once
// The request to the online speech service: one GET that carries the text, whose answer body
// is the spoken audio (MP3).

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace hemo {

// The speech service as the deployment names it: scheme, host and optional port.
struct SpeechService {
    std::string base_url;
    std::string extra_ca_file;  // PEM file of CAs trusted besides the system's; may be empty
    std::string extra_ca_certificates;  // that file's text as the settings read it once; wins over the file
};

// The answer as it came: the raw body and the client's status text ("200 OK", or why it failed).
struct SpeechAnswer {
    std::string body;
    std::string status_text;  // GBK
    bool answered = false;    // a response arrived (status_text then holds its status)
};

// The service's own phone browser identification, sent with every request.
inline constexpr std::string_view speech_user_agent =
    "Mozilla/5.0 (Linux; U; Android 8.0.0; zh-cn; Mi Note 2 Build/OPR1.170623.032) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Version/4.0 Chrome/61.0.3163.128 Mobile Safari/537.36 XiaoMi/MiuiBrowser/10.1.1";

// "1" when no choice is given, "0.5", "0.75", "1", "1.25", "1.5" for the choices 1 to 5, empty
// for any other value.
std::string speed_parameter(std::optional<int> speed_choice);

// base_url + "/api/tts/streamv2?reqid=…&text=…&tim=…&sp=…": the GBK text goes as UTF-8 with
// every byte percent-escaped, tim is "0" when no time value is given.
std::string speech_url(std::string_view base_url, std::string_view request_id, std::string_view text,
                       std::optional<int> speed_choice, std::optional<int> time_value);

// Asks the service to speak `text` (GBK). Blocks; honours `cancel`.
SpeechAnswer speak_text(const SpeechService &service, std::string_view text, std::optional<int> speed_choice = {},
                        std::optional<int> time_value = {}, const std::atomic<bool> *cancel = nullptr);

// A fresh request id in the 8-4-4-4-12 pattern of a version-4 UUID, "4" at position 15, made of
// digits and small letters (any a to z, not only hexadecimal ones).
std::string make_request_id();
// n characters, each a digit, a capital or a small letter with equal chance, then a random
// one of that kind.
std::string random_alnum(int n);
// A random integer from low to high inclusive; a high of 0 stands for 2147483647.
int random_between(int low, int high);

}  // namespace hemo
