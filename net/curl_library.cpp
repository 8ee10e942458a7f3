/*
 * Loads libcurl at run time through QLibrary and resolves each needed symbol into one Calls table.
 * Each wrapper goes through calls() and, when the table is null, returns libcurl's own failure
 * value (a null pointer, CURLE_FAILED_INIT, CURLM_BAD_HANDLE or CURLUE_BAD_HANDLE) or does
 * nothing. The table is built once, by a function-local static.
 */
#include "net/curl_library.h"

#include <QLibrary>

#include <optional>
#include <type_traits>

namespace hemo::curl {
namespace {

std::optional<Calls> load()
{
    // Left loaded for good: libcurl keeps its global state in it.
    QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load())
        return std::nullopt;
    Calls c{};
    bool all = true;
    // Casts QLibrary's untyped result to the member's own pointer type. Once any symbol is
    // missing, `all` stays false, but the rest are still resolved.
    const auto resolve = [&](auto &call, const char *name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        all = all && call;
    };
    resolve(c.global_init, "curl_global_init");
    resolve(c.version_info, "curl_version_info");
    resolve(c.easy_init, "curl_easy_init");
    resolve(c.easy_cleanup, "curl_easy_cleanup");
    resolve(c.easy_setopt, "curl_easy_setopt");
    resolve(c.easy_getinfo, "curl_easy_getinfo");
    resolve(c.multi_init, "curl_multi_init");
    resolve(c.multi_cleanup, "curl_multi_cleanup");
    resolve(c.multi_add_handle, "curl_multi_add_handle");
    resolve(c.multi_remove_handle, "curl_multi_remove_handle");
    resolve(c.multi_perform, "curl_multi_perform");
    resolve(c.multi_poll, "curl_multi_poll");
    resolve(c.multi_info_read, "curl_multi_info_read");
    resolve(c.slist_append, "curl_slist_append");
    resolve(c.slist_free_all, "curl_slist_free_all");
    resolve(c.url, "curl_url");
    resolve(c.url_cleanup, "curl_url_cleanup");
    resolve(c.url_set, "curl_url_set");
    resolve(c.url_get, "curl_url_get");
    resolve(c.free, "curl_free");
    // A partial table is rejected, so a non-null calls() always has every pointer set and the
    // wrappers need no per-pointer checks.
    if (!all)
        return std::nullopt;
    return c;
}

}  // namespace

const Calls *calls()
{
    // Initialised once and thread-safely by the language rules; a failed load is kept too, so it
    // is never tried again.
    static const std::optional<Calls> loaded = load();
    // Points into the static, which lives until the program exits.
    return loaded ? &*loaded : nullptr;
}

CURLcode global_init(long flags)
{
    // CURLE_FAILED_INIT is also what libcurl itself returns when it cannot initialise.
    return calls() ? calls()->global_init(flags) : CURLE_FAILED_INIT;
}

curl_version_info_data *version_info(CURLversion version)
{
    return calls() ? calls()->version_info(version) : nullptr;
}

CURL *easy_init()
{
    return calls() ? calls()->easy_init() : nullptr;
}

void easy_cleanup(CURL *handle)
{
    // Without the library no handle could have been made, so skipping the cleanup loses nothing.
    if (calls())
        calls()->easy_cleanup(handle);
}

CURLM *multi_init()
{
    return calls() ? calls()->multi_init() : nullptr;
}

CURLMcode multi_cleanup(CURLM *multi)
{
    // Multi-handle calls fail with CURLM_BAD_HANDLE when the library is missing.
    return calls() ? calls()->multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode multi_add_handle(CURLM *multi, CURL *handle)
{
    return calls() ? calls()->multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode multi_remove_handle(CURLM *multi, CURL *handle)
{
    return calls() ? calls()->multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode multi_perform(CURLM *multi, int *running)
{
    return calls() ? calls()->multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode multi_poll(CURLM *multi, curl_waitfd extra[], unsigned extra_count, int timeout_ms, int *events)
{
    return calls() ? calls()->multi_poll(multi, extra, extra_count, timeout_ms, events) : CURLM_BAD_HANDLE;
}

CURLMsg *multi_info_read(CURLM *multi, int *left)
{
    return calls() ? calls()->multi_info_read(multi, left) : nullptr;
}

curl_slist *slist_append(curl_slist *list, const char *line)
{
    return calls() ? calls()->slist_append(list, line) : nullptr;
}

void slist_free_all(curl_slist *list)
{
    if (calls())
        calls()->slist_free_all(list);
}

CURLU *url()
{
    return calls() ? calls()->url() : nullptr;
}

void url_cleanup(CURLU *handle)
{
    if (calls())
        calls()->url_cleanup(handle);
}

CURLUcode url_set(CURLU *handle, CURLUPart part, const char *content, unsigned flags)
{
    return calls() ? calls()->url_set(handle, part, content, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode url_get(CURLU *handle, CURLUPart part, char **content, unsigned flags)
{
    return calls() ? calls()->url_get(handle, part, content, flags) : CURLUE_BAD_HANDLE;
}

// Texts that url_get hands out must come back through here, so they are released by libcurl's own
// curl_free.
void free_text(char *text)
{
    if (calls())
        calls()->free(text);
}

}  // namespace hemo::curl
