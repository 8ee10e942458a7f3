#pragma once
// One HTTP exchange over libcurl: a fresh handle and connection, the given header lines sent as
// they are, the final response's raw header block and body collected.

#include "net/http_messages.h"
#include "net/http_url.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

struct TransferRequest {
    UrlParts url;
    int method = 0;                         // verb index, see http_verb
    std::string_view body;                  // sent with a Content-Length when not empty (always for POST, PUT)
    std::vector<std::string> header_lines;  // sent in this order, nothing added that changes their meaning
    std::string proxy;                      // "host:port" of an HTTP proxy; empty: none, whatever the environment says
    std::string user_name, password;        // Basic, sent only when both are given
    std::string proxy_user, proxy_password; // Basic for the proxy, the same rule
    int timeout_ms = 30000;                 // resolve and connect, and the longest silence while sending or receiving
    bool no_redirect = false;
    std::string extra_ca_file;              // trusted besides the system's certificates; unreadable: ignored
    std::string extra_ca_certificates;      // the same as PEM text; wins over the file
    const std::atomic<bool> *cancel = nullptr;
    std::size_t max_body_bytes = 0;          // past it the transfer stops, failing with too_large; 0: none
};

struct TransferResult {
    // none, or the step that failed. After `read` the fields below hold what arrived.
    HttpFailure failure = HttpFailure::none;
    NetworkCause cause = NetworkCause::none;  // why, when the failure lies in the network
    std::string headers;  // the final response's header lines, each ended by CR LF, then an empty line
    std::string body;
};

// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT" for 0 to 7; "GET" otherwise.
std::string_view http_verb(int method);

// Whether the transfer library is usable and speaks HTTP and HTTPS.
bool transfer_library_ready();

TransferResult run_transfer(const TransferRequest &request);

}  // namespace hemo
