#pragma once
// What the transfer callbacks see of an exchange in flight: the header block and body of the
// response being received, how far the exchange got, and the watchdog that ends it on a
// cancellation or a silence longer than the time-out.

#include "net/http_messages.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace hemo {

class TransferWatch {
public:
    // `max_body_bytes`: past it the body callback refuses, which ends the transfer; 0: no limit.
    TransferWatch(std::chrono::milliseconds silence_limit, const std::atomic<bool> *cancel,
                  std::size_t max_body_bytes = 0);

    // libcurl callbacks; `user` is the TransferWatch.
    static size_t on_header(char *data, size_t size, size_t count, void *user);
    static size_t on_body(char *data, size_t size, size_t count, void *user);
    static int on_progress(void *user, curl_off_t dl_total, curl_off_t dl_now, curl_off_t ul_total,
                           curl_off_t ul_now);

    // Checked between rounds of the transfer too, so a cancellation is seen in every phase.
    bool cancel_requested();

    // Which step an ended transfer failed in, given libcurl's verdict and whether the request
    // had been handed to the server (connection and TLS done).
    HttpFailure failure_for(CURLcode code, bool request_sent) const;
    // The cause of such a failure as a user would name it; `os_error` is the system's errno of
    // the connection attempt.
    NetworkCause cause_for(CURLcode code, long os_error) const;

    std::string &headers() { return headers_; }
    std::string &body() { return body_; }

private:
    void mark_activity() { last_activity_ = std::chrono::steady_clock::now(); }

    std::chrono::milliseconds silence_limit_;
    const std::atomic<bool> *cancel_;
    std::chrono::steady_clock::time_point last_activity_;
    curl_off_t last_dl_ = 0;
    curl_off_t last_ul_ = 0;
    bool cancelled_ = false;
    std::size_t max_body_bytes_ = 0;
    bool too_large_ = false;  // the body passed max_body_bytes_
    bool silence_expired_ = false;  // the watchdog ended a silent exchange
    bool status_seen_ = false;   // a status line arrived (of any response in a redirect chain)
    bool headers_done_ = false;  // the current response's header block is complete
    std::string headers_;
    std::string body_;
};

}  // namespace hemo
