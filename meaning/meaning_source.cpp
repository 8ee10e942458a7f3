#include "meaning/meaning_source.h"

#include "meaning/meaning_cache.h"
#include "meaning/meaning_parser.h"

#include <QDateTime>
#include <QFile>

#include <memory>
#include <optional>

namespace hemo {
namespace {

constexpr std::int64_t seconds_per_day = 24 * 60 * 60;

struct Plan {
    std::vector<std::optional<CachedMeaning>> cached;  // per word
    std::vector<size_t> to_ask;                        // indexes of the words the service is asked for
};

Plan plan_lookups(const std::vector<std::string> &words, const MeaningCache *cache, const MeaningOptions &options,
                  std::int64_t now)
{
    Plan plan;
    plan.cached.resize(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        if (cache)
            plan.cached[i] = cache->find(words[i]);
        const bool fresh = plan.cached[i] && now - plan.cached[i]->fetched < options.cache_days * seconds_per_day;
        // A "?" stands for a character GBK cannot hold (it is never part of a double-byte
        // character): no dictionary has the word it replaced.
        const bool replaced = words[i].find('?') != std::string::npos;
        if (!fresh && !options.offline && !replaced)
            plan.to_ask.push_back(i);
    }
    return plan;
}

// What a word gets when the service gives nothing new: its cached text, else the pinyin line.
MeaningAnswer without_service(const std::string &word, const std::optional<CachedMeaning> &cached)
{
    return cached ? MeaningAnswer{cached->text, true} : MeaningAnswer{parse_meaning_page(word, {}), false};
}

}  // namespace

MeaningOptions meaning_options_from(const Settings &settings)
{
    MeaningOptions options;
    options.service = {settings.dictionary_base_url, QFile::encodeName(settings.extra_ca_file).toStdString(),
                       settings.extra_ca_certificates};
    options.cache_days = settings.meaning_cache_days;
    options.cache_path = options.cache_days > 0 ? default_meaning_cache_path() : QString();
    return options;
}

std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const WordLookup &lookup, std::int64_t now,
                                            const std::atomic<bool> *stop, const LookupProgress &progress)
{
    std::unique_ptr<MeaningCache> cache;
    if (!options.cache_path.isEmpty() && options.cache_days > 0)
        cache = std::make_unique<MeaningCache>(options.cache_path);
    const Plan plan = plan_lookups(words, cache.get(), options, now);

    std::vector<MeaningAnswer> answers(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        answers[i] = without_service(words[i], plan.cached[i]);
    const int ready = int(words.size() - plan.to_ask.size());
    if (progress && ready > 0)
        progress(ready, int(words.size()));

    std::vector<std::string> asked;
    for (size_t i : plan.to_ask)
        asked.push_back(words[i]);
    const auto progress_of_all = [&](int done, int) {
        if (progress)
            progress(ready + done, int(words.size()));
    };
    const std::vector<MeaningAnswer> fetched = look_up_concurrently(asked, lookup, stop, progress_of_all, options.at_once);
    for (size_t k = 0; k < fetched.size(); ++k) {
        const size_t i = plan.to_ask[k];
        if (!fetched[k].found && plan.cached[i])
            continue;  // an old answer is better than none
        answers[i] = fetched[k];
        if (!fetched[k].found)
            continue;
        if (cache)
            cache->store(asked[k], fetched[k].text, now);
    }
    return answers;
}

std::vector<MeaningAnswer> look_up_meanings(const std::vector<std::string> &words, const MeaningOptions &options,
                                            const std::atomic<bool> *stop, const LookupProgress &progress)
{
    const MeaningService service = options.service;
    const WordLookup lookup = [service](std::string_view word, const std::atomic<bool> *cancel) {
        return lookup_word_meaning(word, service, cancel);
    };
    return look_up_meanings(words, options, lookup, QDateTime::currentSecsSinceEpoch(), stop, progress);
}

}  // namespace hemo
