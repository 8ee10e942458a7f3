#include "net/http_transfer_watch.h"

#include <cerrno>

namespace hemo {

TransferWatch::TransferWatch(std::chrono::milliseconds silence_limit, const std::atomic<bool> *cancel,
                             std::size_t max_body_bytes)
    : silence_limit_(silence_limit), cancel_(cancel), last_activity_(std::chrono::steady_clock::now()),
      max_body_bytes_(max_body_bytes)
{
}

// libcurl reports the header lines of every response it reads: interim 1xx answers and each
// step of a redirect chain. Only the last response counts, so a status line starts afresh.
size_t TransferWatch::on_header(char *data, size_t size, size_t count, void *user)
{
    auto &watch = *static_cast<TransferWatch *>(user);
    std::string line(data, size * count);
    watch.mark_activity();
    if (line.compare(0, 5, "HTTP/") == 0) {
        watch.headers_.clear();
        watch.body_.clear();
        watch.status_seen_ = true;
        watch.headers_done_ = false;
    } else if (watch.headers_done_ || !watch.status_seen_) {
        return size * count;  // trailers after a chunked body are not part of the header block
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    watch.headers_done_ = line.empty();
    watch.headers_ += line + "\r\n";
    return size * count;
}

size_t TransferWatch::on_body(char *data, size_t size, size_t count, void *user)
{
    auto &watch = *static_cast<TransferWatch *>(user);
    watch.mark_activity();
    // Stopped while it arrives: a service that sends without end must not fill the memory.
    if (watch.max_body_bytes_ > 0 && watch.body_.size() + size * count > watch.max_body_bytes_) {
        watch.too_large_ = true;
        std::string().swap(watch.body_);
        return 0;  // fewer bytes than given: libcurl ends the transfer with a write error
    }
    watch.body_.append(data, size * count);
    return size * count;
}

// A time-out here measures silence, not the whole exchange: a long download that keeps moving
// must not be cut, while a server that stops sending (or never answers) must be.
int TransferWatch::on_progress(void *user, curl_off_t, curl_off_t dl_now, curl_off_t, curl_off_t ul_now)
{
    auto &watch = *static_cast<TransferWatch *>(user);
    if (watch.cancel_requested())
        return 1;
    if (dl_now != watch.last_dl_ || ul_now != watch.last_ul_) {
        watch.last_dl_ = dl_now;
        watch.last_ul_ = ul_now;
        watch.mark_activity();
    }
    watch.silence_expired_ = std::chrono::steady_clock::now() - watch.last_activity_ > watch.silence_limit_;
    return watch.silence_expired_ ? 1 : 0;
}

bool TransferWatch::cancel_requested()
{
    cancelled_ = cancelled_ || (cancel_ && cancel_->load());
    return cancelled_;
}

HttpFailure TransferWatch::failure_for(CURLcode code, bool request_sent) const
{
    if (cancelled_)
        return HttpFailure::cancelled;
    if (too_large_)
        return HttpFailure::read;
    if (code == CURLE_OK)
        return HttpFailure::none;
    if (code == CURLE_TOO_MANY_REDIRECTS)
        return HttpFailure::no_response;
    // A redirect that may not be followed (another scheme, a bad target) leaves its own answer.
    if (headers_done_ && (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT))
        return HttpFailure::none;
    if (headers_done_)
        return HttpFailure::read;
    // Redirects are followed while the response is awaited, so a failure after any status line
    // is still "no response".
    if (status_seen_ || request_sent)
        return HttpFailure::no_response;
    return HttpFailure::send;
}

NetworkCause TransferWatch::cause_for(CURLcode code, long os_error) const
{
    if (cancelled_ || code == CURLE_OK)
        return NetworkCause::none;
    if (too_large_)
        return NetworkCause::too_large;
    if (silence_expired_ || code == CURLE_OPERATION_TIMEDOUT)
        return NetworkCause::timed_out;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return NetworkCause::unresolved;
    case CURLE_COULDNT_CONNECT:
        return os_error == ECONNREFUSED ? NetworkCause::refused : NetworkCause::unreachable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return NetworkCause::certificate;
    // The host was reached, then the exchange broke off.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return NetworkCause::broken;
    default: return status_seen_ ? NetworkCause::broken : NetworkCause::unreachable;
    }
}

}  // namespace hemo
