#include "net/http_transfer_options.h"

#include "support/text/gbk_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hemo {
namespace {

constexpr int post_method = 1;
constexpr int head_method = 2;
constexpr int put_method = 3;
constexpr int max_method = 7;
constexpr long max_redirects = 10;

template <typename T>
bool set(CURL *handle, CURLoption option, T value)
{
    return curl::easy_setopt(handle, option, value) == CURLE_OK;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A CA file that is a directory, a device or a FIFO would fail, grow without bound or hang the
// request: only a regular file of certificate size counts.
std::string read_ca_file(const std::string &path)
{
    constexpr std::uintmax_t max_bytes = 1024 * 1024;
    std::error_code error;
    const bool usable = std::filesystem::is_regular_file(path, error) &&
                        std::filesystem::file_size(path, error) <= max_bytes && !error;
    return usable ? read_file(path) : std::string();
}

// Without a proxy an empty name is set on purpose: it keeps the environment's proxy variables
// out, as the request names its proxy itself. With one, no host bypasses it.
bool set_proxy(CURL *h, const TransferRequest &r)
{
    if (r.proxy.empty())
        return set(h, CURLOPT_PROXY, "");
    // An http URL goes to the proxy as a forwarded request, an https URL through a CONNECT
    // tunnel: the proxy serves both schemes and sees only the host of an https request.
    return set(h, CURLOPT_PROXY, r.proxy.c_str()) && set(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP)) &&
           set(h, CURLOPT_NOPROXY, "") && set(h, CURLOPT_HTTPPROXYTUNNEL, 0L) &&
           set(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

bool set_timeouts(CURL *h, const TransferRequest &r)
{
    return set(h, CURLOPT_CONNECTTIMEOUT_MS, long(r.timeout_ms)) && set(h, CURLOPT_NOSIGNAL, 1L);
}

// Every call gets its own connection, closed afterwards, and speaks HTTP/1.1.
bool set_target(CURL *h, const TransferRequest &r)
{
    const std::string url = r.url.transfer_url();
    return set(h, CURLOPT_URL, url.c_str()) && set(h, CURLOPT_PROTOCOLS_STR, "http,https") &&
           set(h, CURLOPT_PATH_AS_IS, 1L) && set(h, CURLOPT_FORBID_REUSE, 1L) &&
           set(h, CURLOPT_FRESH_CONNECT, 1L) && set(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
}

// POST and PUT always carry a Content-Length (0 for no body); other verbs only with a body.
// HEAD never waits for a body.
bool set_verb(CURL *h, const TransferRequest &r)
{
    const int method = r.method >= 0 && r.method <= max_method ? r.method : 0;
    if (method == head_method)
        return set(h, CURLOPT_NOBODY, 1L);
    const bool with_body = !r.body.empty() || method == post_method || method == put_method;
    if (with_body && !(set(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size())) &&
                       set(h, CURLOPT_POSTFIELDS, r.body.data())))
        return false;
    if (method == post_method)
        return true;
    if (!with_body && method == 0)
        return set(h, CURLOPT_HTTPGET, 1L);
    return set(h, CURLOPT_CUSTOMREQUEST, std::string(http_verb(method)).c_str());
}

bool set_credentials(CURL *h, const TransferRequest &r)
{
    bool ok = true;
    if (!r.user_name.empty() && !r.password.empty())
        ok = set(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC)) && set(h, CURLOPT_USERNAME, r.user_name.c_str()) &&
             set(h, CURLOPT_PASSWORD, r.password.c_str());
    if (ok && !r.proxy_user.empty() && !r.proxy_password.empty())
        ok = set(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC)) &&
             set(h, CURLOPT_PROXYUSERNAME, r.proxy_user.c_str()) &&
             set(h, CURLOPT_PROXYPASSWORD, r.proxy_password.c_str());
    return ok;
}

// Certificates and host names are checked. An extra CA file joins the system's store rather
// than replacing it: both go in as one in-memory bundle.
bool set_certificates(CURL *h, const TransferRequest &r)
{
    if (!set(h, CURLOPT_SSL_VERIFYPEER, 1L) || !set(h, CURLOPT_SSL_VERIFYHOST, 2L))
        return false;
    const std::string extra = !r.extra_ca_certificates.empty() ? r.extra_ca_certificates
                              : r.extra_ca_file.empty()          ? std::string()
                                                                 : read_ca_file(r.extra_ca_file);
    if (extra.empty())
        return true;
    char *system_bundle = nullptr;
    curl::easy_getinfo(h, CURLINFO_CAINFO, &system_bundle);
    std::string bundle = system_bundle ? read_file(system_bundle) : std::string();
    bundle += "\n" + extra;
    curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
    return set(h, CURLOPT_CAINFO_BLOB, &blob);
}

// libcurl would add headers of its own that change what the server does: a form Content-Type
// on every body, and "Expect: 100-continue" on a large one (a pause before the body). An empty
// line for either keeps it out unless the block names the header itself.
bool set_headers(CURL *h, const TransferRequest &r, HeaderList &list)
{
    std::vector<std::string> lines = r.header_lines;
    for (const std::string_view name : {"Content-Type:", "Expect:"}) {
        bool named = false;
        for (const std::string &line : lines)
            named = named || find_text(line, name.substr(0, name.size() - 1), 1, true) == 1;
        if (!named)
            lines.emplace_back(name);
    }
    for (const std::string &line : lines) {
        curl_slist *grown = curl::slist_append(list.get(), line.c_str());
        if (!grown)
            return false;
        list.release();
        list.reset(grown);
    }
    return set(h, CURLOPT_HTTPHEADER, list.get());
}

bool set_redirects(CURL *h, const TransferRequest &r)
{
    // An https page is never followed to plain http; its redirect answer is returned instead.
    return set(h, CURLOPT_FOLLOWLOCATION, r.no_redirect ? 0L : 1L) && set(h, CURLOPT_MAXREDIRS, max_redirects) &&
           set(h, CURLOPT_REDIR_PROTOCOLS_STR, r.url.secure ? "https" : "http,https");
}

bool set_callbacks(CURL *h, TransferWatch &watch)
{
    return set(h, CURLOPT_HEADERFUNCTION, &TransferWatch::on_header) && set(h, CURLOPT_HEADERDATA, &watch) &&
           set(h, CURLOPT_WRITEFUNCTION, &TransferWatch::on_body) && set(h, CURLOPT_WRITEDATA, &watch) &&
           set(h, CURLOPT_XFERINFOFUNCTION, &TransferWatch::on_progress) && set(h, CURLOPT_XFERINFODATA, &watch) &&
           set(h, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

HttpFailure configure_transfer(CURL *h, const TransferRequest &r, TransferWatch &watch, HeaderList &list)
{
    if (!set_proxy(h, r) || !set_callbacks(h, watch))
        return HttpFailure::session;
    if (!set_timeouts(h, r))
        return HttpFailure::timeouts;
    if (!set_target(h, r))
        return HttpFailure::connection;
    if (!set_verb(h, r))
        return HttpFailure::request;
    if (!set_credentials(h, r))
        return HttpFailure::credentials;
    if (!set_certificates(h, r))
        return HttpFailure::certificate;
    // libcurl's cookie engine stays off unless a cookie file is named, and none ever is.
    if (!set_redirects(h, r))
        return HttpFailure::redirects;
    if (!set_headers(h, r, list))
        return HttpFailure::headers;
    return HttpFailure::none;
}

}  // namespace hemo
