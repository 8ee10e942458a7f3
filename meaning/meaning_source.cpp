/*
 * Builds a meaning answer for each word in two passes. First, plan_lookups checks the cache to
 * decide which words the service must be asked for. Every word then gets a fallback answer (its
 * cached text, its offline entry, or the pinyin line), and `ready` reports it at once. Next, only
 * the planned words are fetched concurrently; answers the service found replace the fallbacks and
 * are stored in the cache. Plan::to_ask maps positions in the asked list back to word indexes for
 * the callbacks and the merge. retry_failed_lookups reruns this path on the words whose outcome is
 * worth retrying.
 */
#include "meaning/meaning_source.h"

#include "meaning/meaning_cache.h"
#include "meaning/meaning_parser.h"
#include "meaning/offline_entry.h"

#include <QDateTime>
#include <QFile>

#include <memory>
#include <optional>

namespace hemo {
namespace {

// 86400; with cache_days 30 an entry stays fresh for 2,592,000 seconds.
constexpr std::int64_t seconds_per_day = 24 * 60 * 60;

// `cached` has one slot per word. `to_ask` holds word indexes in ascending order, and position k
// in it matches position k in the asked list.
struct Plan {
    std::vector<std::optional<CachedMeaning>> cached;  // per word
    std::vector<size_t> to_ask;                        // indexes of the words the service is asked for
};

bool is_offline(const MeaningOptions &options)
{
    // A service with an empty base URL counts as offline, so no word is ever asked.
    return options.offline || options.service.base_url.empty();
}

Plan plan_lookups(const std::vector<std::string> &words, const MeaningCache *cache, const MeaningOptions &options,
                  std::int64_t now)
{
    Plan plan;
    plan.cached.resize(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        if (cache)
            plan.cached[i] = cache->find(words[i]);
        // Example: cache_days 30 and fetched 3,000,000 seconds ago gives not fresh, so the word is
        // asked again, yet its stale entry stays in `cached` as the fallback.
        const bool fresh = plan.cached[i] && now - plan.cached[i]->fetched < options.cache_days * seconds_per_day;
        // A "?" stands for a character GBK cannot hold (it is never part of a double-byte
        // character): no dictionary has the word it replaced.
        const bool replaced = words[i].find('?') != std::string::npos;
        // A word is asked only when it has no fresh entry, the run is online, and it holds no "?".
        if (!fresh && !is_offline(options) && !replaced)
            plan.to_ask.push_back(i);
    }
    return plan;
}

// What a word gets when the service gives nothing new: its cached text, else its offline entry,
// else the pinyin line.
MeaningAnswer without_service(const std::string &word, const std::optional<CachedMeaning> &cached,
                              const LookupOutcome &why)
{
    // A cached entry wins over the offline entry even when it is stale.
    if (cached)
        return {cached->text, true, {}};
    if (std::optional<std::string> entry = offline_meaning(word))
        return {std::move(*entry), false, why, true};
    return {parse_meaning_page(word, {}), false, why};
}

WordLookup service_lookup(const MeaningService &service)
{
    // The service is captured by copy, so the lookup does not depend on the options object living
    // on.
    return [service](std::string_view word, const std::atomic<bool> *cancel) {
        return lookup_word_meaning(word, service, cancel);
    };
}

}  // namespace

MeaningOptions meaning_options_from(const Settings &settings)
{
    MeaningOptions options;
    // The CA file path is converted with QFile::encodeName, the local 8-bit file-name encoding,
    // before it goes to the transfer code.
    options.service = {settings.dictionary_base_url, QFile::encodeName(settings.extra_ca_file).toStdString(),
                       settings.extra_ca_certificates};
    options.cache_days = settings.meaning_cache_days;
    options.deadline_ms = settings.meaning_timeout_ms;
    // With cache_days 0 there is no path, so no cache file is opened.
    options.cache_path = options.cache_days > 0 ? default_meaning_cache_path() : QString();
    return options;
}

std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const WordLookup &lookup, std::int64_t now,
                                            const std::atomic<bool> *stop, const LookupProgress &progress,
                                            const AnswerReady &ready)
{
    std::unique_ptr<MeaningCache> cache;
    // Without a cache, plan_lookups finds nothing cached and every eligible word is asked.
    if (!options.cache_path.isEmpty() && options.cache_days > 0)
        cache = std::make_unique<MeaningCache>(options.cache_path);
    const Plan plan = plan_lookups(words, cache.get(), options, now);

    std::vector<MeaningAnswer> answers(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        // The outcome not_asked stays only on words the service is never asked for; asked words
        // get the service's outcome later.
        answers[i] = without_service(words[i], plan.cached[i], {LookupFailure::not_asked});
        if (ready)
            ready(i, answers[i]);
    }
    // Example: 10 words with 3 to ask reports 7 of 10 at once. Nothing is reported when no word is
    // known.
    const int known = int(words.size() - plan.to_ask.size());
    if (progress && known > 0)
        progress(known, int(words.size()));

    std::vector<std::string> asked;
    for (size_t i : plan.to_ask)
        asked.push_back(words[i]);
    // Shifts the concurrent run's progress by the known words: 2 of 3 fetched reports 9 of 10. The
    // run's own total is ignored.
    const auto progress_of_all = [&](int done, int) {
        if (progress)
            progress(known + done, int(words.size()));
    };
    const auto deadline = std::chrono::milliseconds(options.deadline_ms);
    // Only a real answer replaces what the word already shows.
    const auto answered = [&](size_t k, const MeaningAnswer &answer) {
        // k indexes `asked`; to_ask[k] turns it into the word's index.
        if (ready && answer.found)
            ready(plan.to_ask[k], answer);
    };
    const std::vector<MeaningAnswer> fetched =
        look_up_concurrently(asked, lookup, stop, progress_of_all, options.at_once, deadline, answered);
    for (size_t k = 0; k < fetched.size(); ++k) {
        const size_t i = plan.to_ask[k];
        if (!fetched[k].found) {
            // An old answer is better than none; else the offline entry, which says why.
            answers[i] = without_service(asked[k], plan.cached[i], fetched[k].outcome);
            continue;
        }
        answers[i] = fetched[k];
        // Only found answers are stored, stamped with `now`, which restarts their cache_days
        // window.
        if (cache)
            cache->store(asked[k], fetched[k].text, now);
    }
    return answers;
}

std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const std::atomic<bool> *stop, const LookupProgress &progress,
                                            const AnswerReady &ready)
{
    // One clock reading serves both the freshness test and the stored timestamps.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    return look_up_meanings(words, options, service_lookup(options.service), now, stop, progress, ready);
}

std::vector<MeaningAnswer> retry_failed_lookups(const std::vector<std::string> &words,
                                               std::vector<MeaningAnswer> answers,
                                               const MeaningOptions &options,
                                               const WordLookup &lookup, std::int64_t now,
                                               const std::atomic<bool> *stop, const LookupProgress &progress,
                                               const AnswerReady &ready)
{
    std::vector<size_t> failed;
    std::vector<std::string> again;
    // Bounded by both sizes, so mismatched vectors are never read past their ends.
    for (size_t i = 0; i < answers.size() && i < words.size(); ++i) {
        if (worth_retrying(answers[i].outcome)) {
            failed.push_back(i);
            again.push_back(words[i]);
        }
    }
    // k is a position in `again`; failed[k] is the word's index in `words`.
    const auto ready_again = [&](size_t k, const MeaningAnswer &answer) {
        if (ready)
            ready(failed[k], answer);
    };
    // The full path runs again: the caller's `ready` first sees each retried word's fallback, then
    // any new answer. Progress counts only the retried words.
    const std::vector<MeaningAnswer> fresh = look_up_meanings(again, options, lookup, now, stop, progress, ready_again);
    for (size_t k = 0; k < fresh.size(); ++k)
        answers[failed[k]] = fresh[k];
    return answers;
}

std::vector<MeaningAnswer> retry_failed_lookups(const std::vector<std::string> &words,
                                               std::vector<MeaningAnswer> answers,
                                               const MeaningOptions &options,
                                               const std::atomic<bool> *stop, const LookupProgress &progress,
                                               const AnswerReady &ready)
{
    return retry_failed_lookups(words, std::move(answers), options, service_lookup(options.service),
                                QDateTime::currentSecsSinceEpoch(), stop, progress, ready);
}

}  // namespace hemo
