/*
 * Parses a URL with libcurl's URL parser and keeps the parts a transfer needs. split_url owns the
 * parser handle through a unique_ptr with UrlDeleter, so the handle is released on every return
 * path. url_part copies each part into a std::string and then frees libcurl's buffer.
 */
#include "net/http_url.h"

#include "net/curl_library.h"

#include <memory>

namespace hemo {
namespace {

struct UrlDeleter {
    void operator()(CURLU *url) const { curl::url_cleanup(url); }
};

// A part that is absent or cannot be read comes back as nothing, never as an empty string.
std::optional<std::string> url_part(CURLU *url, CURLUPart which, unsigned flags = 0)
{
    char *value = nullptr;
    if (curl::url_get(url, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string text(value);
    curl::free_text(value);
    return text;
}

}  // namespace

std::string UrlParts::transfer_url() const
{
    return scheme + "://" + host + ":" + std::to_string(port) + request_path;
}

std::optional<UrlParts> split_url(std::string_view url)
{
    std::unique_ptr<CURLU, UrlDeleter> handle(curl::url());
    if (!handle || curl::url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    const auto scheme = url_part(handle.get(), CURLUPART_SCHEME);
    const auto host = url_part(handle.get(), CURLUPART_HOST);
    // CURLU_DEFAULT_PORT fills in the scheme's default port when the URL names none, so every
    // accepted URL has a port part.
    const auto port = url_part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    const auto path = url_part(handle.get(), CURLUPART_PATH);
    if (!scheme || (*scheme != "http" && *scheme != "https") || !host || host->empty() || !port)
        return std::nullopt;
    parts.scheme = *scheme;
    parts.secure = *scheme == "https";
    parts.host = *host;
    parts.port = std::stoi(*port);
    parts.request_path = path && !path->empty() ? *path : "/";
    // The query is appended after "?"; the fragment is never read, so it is dropped.
    if (const auto query = url_part(handle.get(), CURLUPART_QUERY))
        parts.request_path += "?" + *query;
    return parts;
}

}  // namespace hemo
