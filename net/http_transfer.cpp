/*
 * Runs one request through libcurl. run_transfer makes a fresh easy handle and has
 * configure_transfer set its options, with a TransferWatch as the callback target. It then drives
 * the handle in perform, lets the watch turn libcurl's code into a failure step and a network
 * cause, and moves the watch's header block and body into the result.
 */
#include "net/http_transfer.h"

#include "net/curl_library.h"
#include "net/http_transfer_options.h"
#include "net/http_transfer_watch.h"

#include <array>
#include <memory>

namespace hemo {
namespace {

constexpr std::array<std::string_view, 8> verbs = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE",
                                                   "CONNECT"};
constexpr long poll_interval_ms = 100;

struct EasyDeleter {
    void operator()(CURL *handle) const { curl::easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// Runs the transfer in short rounds so that a cancellation is noticed within one round even
// where libcurl calls no progress callback. Returns libcurl's verdict.
CURLcode perform(CURL *easy, TransferWatch &watch)
{
    CURLM *multi = curl::multi_init();
    if (!multi || curl::multi_add_handle(multi, easy) != CURLM_OK) {
        curl::multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    // If the loop ends on cancellation before libcurl reports the transfer done, this stays the
    // verdict.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running && !watch.cancel_requested()) {
        if (curl::multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running)
            curl::multi_poll(multi, nullptr, 0, poll_interval_ms, nullptr);
    }
    int left = 0;
    while (CURLMsg *message = curl::multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    }
    curl::multi_remove_handle(multi, easy);
    curl::multi_cleanup(multi);
    return code;
}

bool request_sent(CURL *easy)
{
    curl_off_t pretransfer = 0;
    // The pre-transfer time stays 0 until libcurl gets as far as starting the transfer;
    // failure_for uses this to tell send from no_response.
    return curl::easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK && pretransfer > 0;
}

}  // namespace

std::string_view http_verb(int method)
{
    return method >= 0 && method < int(verbs.size()) ? verbs[size_t(method)] : verbs[0];
}

bool transfer_library_ready()
{
    // The static makes global_init and the protocol check run once per process; both http and
    // https must be listed.
    static const bool ready = [] {
        if (curl::global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return false;
        const curl_version_info_data *info = curl::version_info(CURLVERSION_NOW);
        bool http = false, https = false;
        for (const char *const *p = info ? info->protocols : nullptr; p && *p; ++p) {
            http = http || std::string_view(*p) == "http";
            https = https || std::string_view(*p) == "https";
        }
        return http && https;
    }();
    return ready;
}

TransferResult run_transfer(const TransferRequest &request)
{
    TransferResult result;
    Easy easy(curl::easy_init());
    if (!easy) {
        result.failure = HttpFailure::session;
        return result;
    }
    TransferWatch watch(std::chrono::milliseconds(request.timeout_ms), request.cancel, request.max_body_bytes);
    HeaderList list;
    // The header list is owned here because libcurl reads it during perform, so it must outlive
    // the transfer.
    result.failure = configure_transfer(easy.get(), request, watch, list);
    if (result.failure != HttpFailure::none)
        return result;
    const CURLcode code = perform(easy.get(), watch);
    result.failure = watch.failure_for(code, request_sent(easy.get()));
    long os_error = 0;
    // The OS error lets cause_for tell a refused connection from an unreachable host.
    curl::easy_getinfo(easy.get(), CURLINFO_OS_ERRNO, &os_error);
    result.cause = watch.cause_for(code, os_error);
    result.headers = std::move(watch.headers());
    result.body = std::move(watch.body());
    return result;
}

}  // namespace hemo
