#pragma once
// Where page 2's meanings come from: the meaning cache first, then the dictionary service, the
// words that need the service looked up side by side. Used the same way by the preview window
// and by hemo-sheets.

#include "config/settings.h"
#include "meaning/meaning_lookups.h"
#include "meaning/meaning_request.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hemo {

struct MeaningOptions {
    MeaningService service;
    QString cache_path;      // the SQLite file; empty: no cache
    int cache_days = 30;     // an entry younger than this is used without asking; 0: no cache
    bool offline = false;    // the cache and the offline entries only, never the network
    int at_once = meaning_lookups_at_once;
    int deadline_ms = 8000;  // for all lookups together; then the words left get the offline entry
};

// The options the deployment settings give, with the cache in the user's cache folder.
MeaningOptions meaning_options_from(const Settings &settings);

// The answers for `words`, in their order. A cached entry younger than cache_days is used as it
// is; an older one is asked for again and used when asking fails. Every answer the service gave
// is stored; failures are not. A word with no answer (offline, with no service configured, or
// when asking failed or passed the deadline) gets its offline entry, which says why. Runs on
// the calling thread (the cache is opened here) plus the lookup threads.
// `ready` gets every word's answer as it stands before the service is asked (the cached text or
// the offline entry, at once), then each answer of the service as it arrives, so a page can be
// shown whole from the start and mended word by word.
std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const std::atomic<bool> *stop = nullptr,
                                            const LookupProgress &progress = {}, const AnswerReady &ready = {});

// The same with `now` (seconds since the epoch) and the network lookup given, for tests.
std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const WordLookup &lookup, std::int64_t now,
                                            const std::atomic<bool> *stop, const LookupProgress &progress,
                                            const AnswerReady &ready = {});

// `answers` (of `words`, from look_up_meanings) with the words whose lookup failed in a way
// that asking again may mend looked up once more; only those are asked for. `ready` gets the
// answers of the words asked again, with their indexes in `words`.
std::vector<MeaningAnswer> retry_failed_lookups(const std::vector<std::string> &words,
                                               std::vector<MeaningAnswer> answers,
                                               const MeaningOptions &options,
                                               const std::atomic<bool> *stop = nullptr,
                                               const LookupProgress &progress = {}, const AnswerReady &ready = {});
// The same with the lookup and `now` given, for tests.
std::vector<MeaningAnswer> retry_failed_lookups(const std::vector<std::string> &words,
                                               std::vector<MeaningAnswer> answers,
                                               const MeaningOptions &options,
                                               const WordLookup &lookup, std::int64_t now,
                                               const std::atomic<bool> *stop, const LookupProgress &progress,
                                               const AnswerReady &ready = {});

}  // namespace hemo
