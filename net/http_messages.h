#pragma once
// The failures an HTTP request reports, and their fixed message texts. Callers never show these
// texts; they only tell a failed request from an answered one.

#include <string>

namespace hemo {

enum class HttpFailure {
    none,
    unsupported = 700,   // the transfer library lacks HTTP
    bad_url = 701,       // the URL does not split into scheme, host, port and path
    session = 702,       // no transfer handle
    connection = 703,    // the target host is refused by the transfer library
    request = 704,       // the verb or path is refused
    timeouts = 705,      // the time-outs are refused
    credentials = 707,   // server or proxy credentials are refused
    certificate = 1,     // the certificate options are refused (a message without a number)
    cookies = 708,       // the cookie options are refused
    redirects = 709,     // the redirect options are refused
    headers = 710,       // the request header lines are refused
    send = 711,          // the host cannot be resolved or reached, or the request not sent
    no_response = 712,   // no (valid) response arrived
    read = 713,          // the body broke off; what arrived is still processed
    cancelled = 2,       // the caller's cancellation flag was raised
};

// Why no answer came, in the terms a user understands; set beside the failure steps above,
// which say how far the exchange got.
enum class NetworkCause {
    none,
    refused,      // the host answered the connection with a refusal: nothing listens there
    unresolved,   // the host name is unknown
    unreachable,  // no route to the host, or the connection attempt failed otherwise
    timed_out,    // the host stayed silent longer than the time-out
    certificate,  // the TLS handshake or the certificate check failed
    broken,       // the connection broke off while the answer came
    too_large,    // the answer grew past the request's limit and was not read further
};

// The GBK message for a failure; empty for none and cancelled.
std::string http_failure_message(HttpFailure failure);

}  // namespace hemo
