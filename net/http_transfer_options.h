#pragma once
// The libcurl options of one request, set in the order a request's steps run.

#include "net/http_messages.h"
#include "net/http_transfer.h"
#include "net/http_transfer_watch.h"

#include "net/curl_library.h"

#include <memory>

namespace hemo {

struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl::slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Sets every option of the request on a fresh handle; `list` receives the header lines, which
// must outlive the transfer. Returns the failure of the first step libcurl refuses, or none.
HttpFailure configure_transfer(CURL *handle, const TransferRequest &request, TransferWatch &watch, HeaderList &list);

}  // namespace hemo
