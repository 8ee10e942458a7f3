#pragma once
// libcurl's calls, from its library loaded when the first transfer or URL needs it. Linked in,
// libcurl and the TLS, LDAP, SSH and compression libraries it brings were loaded and bound at
// the start of every run of the programs, most of which make no request. When the library
// cannot be loaded each call fails as libcurl itself fails (a null handle, an error code).

#include <curl/curl.h>

namespace hemo::curl {

// Function pointers of the calls used here, all set once the library is loaded.
struct Calls {
    decltype(&curl_global_init) global_init;
    decltype(&curl_version_info) version_info;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_free) free;
};

// The calls; null when the library or one of its calls is missing. Loaded on the first call,
// from whichever thread asks first.
const Calls *calls();

CURLcode global_init(long flags);
curl_version_info_data *version_info(CURLversion version);
CURL *easy_init();
void easy_cleanup(CURL *handle);
CURLM *multi_init();
CURLMcode multi_cleanup(CURLM *multi);
CURLMcode multi_add_handle(CURLM *multi, CURL *handle);
CURLMcode multi_remove_handle(CURLM *multi, CURL *handle);
CURLMcode multi_perform(CURLM *multi, int *running);
CURLMcode multi_poll(CURLM *multi, curl_waitfd extra[], unsigned extra_count, int timeout_ms, int *events);
CURLMsg *multi_info_read(CURLM *multi, int *left);
curl_slist *slist_append(curl_slist *list, const char *line);
void slist_free_all(curl_slist *list);
CURLU *url();
void url_cleanup(CURLU *handle);
CURLUcode url_set(CURLU *handle, CURLUPart part, const char *content, unsigned flags);
CURLUcode url_get(CURLU *handle, CURLUPart part, char **content, unsigned flags);
void free_text(char *text);

template <typename T>
CURLcode easy_setopt(CURL *handle, CURLoption option, T value)
{
    const Calls *c = calls();
    return c ? c->easy_setopt(handle, option, value) : CURLE_FAILED_INIT;
}

template <typename T>
CURLcode easy_getinfo(CURL *handle, CURLINFO info, T *value)
{
    const Calls *c = calls();
    return c ? c->easy_getinfo(handle, info, value) : CURLE_FAILED_INIT;
}

}  // namespace hemo::curl
