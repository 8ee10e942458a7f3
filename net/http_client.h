#pragma once
// The program's one way onto the network: a synchronous HTTP or HTTPS request.
//
// A request is a struct whose members are the call's parameters, each with its default. The
// in/out and out members are rewritten by the call as described beside them; every other member
// is only read. Texts are GBK byte strings; byte buffers are std::string too.
//
// The call blocks its thread, never touches the user interface, and keeps nothing between calls:
// each opens its own connection and closes it. Certificates and host names are verified against
// the system's store, plus `extra_ca_file` when given.

#include "net/http_messages.h"

#include <atomic>
#include <cstddef>
#include <string>

namespace hemo {

struct HttpRequest {
    std::string url;                  // absolute http or https URL
    int method = 0;                   // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT; else GET
    std::string body_text;            // sent when body_bytes is empty
    std::string cookies;              // in/out: "name=value; ..." to send; rewritten by the cookie merge
    std::string returned_cookies;     // in/out: the response's Set-Cookie values are appended
    std::string extra_headers;        // request header lines separated by CR LF
    std::string returned_headers;     // out: the final response's raw header lines, status line first
    bool no_redirect = false;         // true: a redirect answer is returned instead of followed
    std::string user_name;            // Basic credentials for the server, used when both are given
    std::string password;
    std::string proxy;                // "host:port" of an HTTP proxy; empty: none
    std::string proxy_user;           // Basic credentials for the proxy, used when both are given
    std::string proxy_password;
    int timeout_seconds = 0;          // for resolving, connecting, and each wait while sending or receiving; <= 0: 30
    std::string location;             // out: the target of the response's "Location: " line
    std::string status_text;          // out: "200 OK" after a response, else a failure message
    NetworkCause network_cause = NetworkCause::none;  // out: why no (whole) answer came; none after an answer
    std::string response_bytes;       // out: the complete raw body
    bool merge_cookies = true;        // merge cookies and the received ones into returned_cookies
    bool complete_headers = true;     // add the default request headers extra_headers lacks
    std::string body_bytes;           // request body; wins over body_text when not empty
    bool normalize_header_names = true;  // "content-type" is sent as "Content-Type"

    // Beyond the request itself: what the deployment and the worker threads need.
    std::string extra_ca_file;                 // PEM file of CAs trusted besides the system's
    std::string extra_ca_certificates;         // PEM text of such CAs, as the settings read it once; wins over the file
    const std::atomic<bool> *cancel = nullptr;  // raised by another thread: the call ends soon, empty
    // The most body bytes taken; past it the transfer stops and fails as a read failure with the
    // cause too_large, keeping none of the body. 0: no limit.
    std::size_t max_response_bytes = 0;
};

// Performs the request and returns the body as GBK text: up to its first zero byte, decoded
// from the charset a page's meta tag names. Any failure gives empty text and a message in
// status_text, with the other out members untouched, except a body that broke off: what
// arrived is processed as a whole body would be. A cancelled call touches no member at all.
std::string http_request(HttpRequest &request);

}  // namespace hemo
