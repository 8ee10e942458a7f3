#pragma once
// Splitting a request URL into the parts a transfer needs.

#include <optional>
#include <string>
#include <string_view>

namespace hemo {

struct UrlParts {
    std::string scheme;        // "http" or "https"
    std::string host;          // as written; an IPv6 address keeps its brackets
    int port = 0;              // the scheme's default when the URL names none
    std::string request_path;  // path and query ("/" for an empty path); never the fragment
    bool secure = false;

    // The URL the transfer asks for: no user name or password (credentials travel apart), no
    // fragment, the port always written out.
    std::string transfer_url() const;
};

// Splits an absolute http or https URL (UTF-8 or ASCII bytes). Anything else, a relative URL
// or another scheme included, gives nothing.
std::optional<UrlParts> split_url(std::string_view url);

}  // namespace hemo
