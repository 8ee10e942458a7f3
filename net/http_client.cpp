#include "net/http_client.h"

#include "net/http_cookies.h"
#include "net/http_headers.h"
#include "net/http_response.h"
#include "net/http_transfer.h"
#include "net/http_url.h"
#include "support/text/codec.h"

namespace hemo {
namespace {

constexpr int default_timeout_ms = 30000;

std::string fail(HttpRequest &request, HttpFailure failure)
{
    if (failure != HttpFailure::cancelled)
        request.status_text = http_failure_message(failure);
    return {};
}

TransferRequest transfer_for(const HttpRequest &request, UrlParts url)
{
    TransferRequest t;
    t.url = std::move(url);
    t.method = request.method;
    t.body = request.body_bytes.empty() ? request.body_text : request.body_bytes;
    const HeaderBlockOptions options{request.method, request.complete_headers, request.normalize_header_names};
    t.header_lines = transfer_header_lines(build_header_block(request.extra_headers, request.cookies, options));
    t.proxy = request.proxy;
    t.user_name = request.user_name;
    t.password = request.password;
    t.proxy_user = request.proxy_user;
    t.proxy_password = request.proxy_password;
    t.timeout_ms = request.timeout_seconds > 0 ? request.timeout_seconds * 1000 : default_timeout_ms;
    t.no_redirect = request.no_redirect;
    t.extra_ca_file = request.extra_ca_file;
    t.extra_ca_certificates = request.extra_ca_certificates;
    t.cancel = request.cancel;
    t.max_body_bytes = request.max_response_bytes;
    return t;
}

// Everything that follows an answer: status, cookies, redirect target, body.
std::string take_response(HttpRequest &request, TransferResult &result)
{
    request.returned_headers = result.headers;
    request.status_text = status_text_of(request.returned_headers);
    read_response_headers(request.returned_headers, request.returned_cookies, request.location);
    if (request.merge_cookies && !request.cookies.empty())
        request.returned_cookies = merge_cookie_texts(request.cookies, request.returned_cookies);
    request.response_bytes = std::move(result.body);
    return response_text(request.response_bytes);
}

}  // namespace

std::string http_request(HttpRequest &request)
{
    if (!transfer_library_ready())
        return fail(request, HttpFailure::unsupported);
    // The URL reaches the network as UTF-8, the encoding servers expect in a request line.
    auto url = split_url(codec::gbk_to_utf8(request.url));
    if (!url)
        return fail(request, HttpFailure::bad_url);
    TransferResult result = run_transfer(transfer_for(request, std::move(*url)));
    if (result.failure != HttpFailure::none && result.failure != HttpFailure::cancelled)
        request.network_cause = result.cause;
    // A body cut at the limit is no answer at all: half a page would be taken for a whole one.
    if (result.failure != HttpFailure::none &&
        (result.failure != HttpFailure::read || result.cause == NetworkCause::too_large))
        return fail(request, result.failure);
    // A broken body is reported, then the status line of what did arrive replaces the report.
    if (result.failure == HttpFailure::read)
        request.status_text = http_failure_message(HttpFailure::read);
    if (result.headers.empty())
        return {};
    return take_response(request, result);
}

}  // namespace hemo
