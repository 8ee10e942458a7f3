/*
 * Merges a request's cookie text with its response's into one "name=value; ..." text, matching
 * cookies by the name cookie_name finds.
 */
#include "net/http_cookies.h"

#include "net/text_utils.h"
#include "support/text/gbk_text.h"

#include <algorithm>
#include <vector>

namespace hemo {
namespace {

// A text that ends in ";" gets the space that makes it split cleanly at "; ".
void tidy(std::string &cookies)
{
    cookies = trim_text(cookies);
    if (!cookies.empty() && cookies.back() == ';')
        cookies += ' ';
}

bool has_cookie_named(const std::vector<std::string> &cookies, const std::string &name)
{
    return std::any_of(cookies.begin(), cookies.end(),
                       [&](const std::string &c) { return cookie_name(c) == name; });
}

}  // namespace

std::string merge_cookie_texts(std::string &sent, std::string &received)
{
    tidy(sent);
    tidy(received);
    std::vector<std::string> merged = split_text(received, "; ");
    // Received cookies come first, and a sent one joins only if no received one has its name. Sent
    // "a=1; b=2" with received "b=3; c=deleted" gives b=3, c=deleted, a=1, and the filter below
    // leaves "b=3; a=1".
    for (std::string &cookie : split_text(sent, "; ")) {
        if (!has_cookie_named(merged, cookie_name(cookie)))
            merged.push_back(std::move(cookie));
    }
    sent.clear();
    for (const std::string &cookie : merged) {
        if (right_text(cookie, 8) != "=deleted")
            sent += cookie + "; ";
    }
    sent = left_text(sent, int(sent.size()) - 2);
    return remove_duplicates(sent, "; ", true);
}

std::string cookie_name(std::string_view cookie)
{
    const int equals = find_text(cookie, "=");
    // Positions count from 1: "sid=42" has "=" at 4, so the name is its first 3 bytes.
    return trim_text(equals > 0 ? cookie.substr(0, size_t(equals - 1)) : cookie);
}

}  // namespace hemo
