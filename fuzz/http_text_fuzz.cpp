// libFuzzer target for the HTTP texts that come from outside: a response's header block (status,
// Set-Cookie, Location), its body (meta charset, decoding), the caller's header lines and the
// cookie texts that are merged. Input: four parts separated by zero bytes. Checks, besides the
// sanitizers: no header line handed to the transfer can carry a line break (it would inject a
// header), and a decoded body holds no zero byte.

#include "fuzz/fuzz_checks.h"
#include "net/http_cookies.h"
#include "net/http_headers.h"
#include "net/http_response.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using hemo::fuzz::check;
using hemo::fuzz::next_part;

namespace {

void fuzz_request_headers(std::string_view extra_headers, std::string_view cookies, int method)
{
    for (const bool complete : {true, false}) {
        const hemo::HeaderBlockOptions options{method, complete, !complete};
        const std::string block = hemo::build_header_block(extra_headers, cookies, options);
        for (const std::string &line : hemo::transfer_header_lines(block))
            check(line.find_first_of("\r\n") == std::string::npos &&
                  (line.find(':') != std::string::npos || line.ends_with(';')));  // "Name;": an empty value
        hemo::header_value(block, "Content-Type");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string_view response_headers = next_part(rest);
    const std::string_view body = next_part(rest);
    const std::string_view extra_headers = next_part(rest);
    const std::string_view cookies = rest;

    hemo::status_text_of(response_headers);
    std::string returned_cookies(cookies);
    std::string location;
    hemo::read_response_headers(response_headers, returned_cookies, location);
    std::string sent(cookies);
    hemo::merge_cookie_texts(sent, returned_cookies);
    hemo::cookie_name(cookies);

    hemo::page_charset(body);
    check(hemo::response_text(body).find('\0') == std::string::npos);
    fuzz_request_headers(extra_headers, cookies, int(size % 9));
    return 0;
}
