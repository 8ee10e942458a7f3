#pragma once
// The meaning cache: every word the dictionary service answered, with its meaning text and when
// it was fetched, in an SQLite database, so a sheet can be printed again without the network.
//
// The cache never fails a lookup: a database SQLite reports corrupt is moved aside (a
// time-stamped ".broken-" copy, earlier ones kept) and made anew, with one line on stderr; one
// that another program holds past a short wait, or that cannot be used at all, is left alone
// and this object does without it, with one line too. A connection belongs to the thread that made the cache object, so make
// and use it on one thread.

#include "config/database_files.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hemo {

// A meaning text comes from an answer of at most 2 MB, and GBK is never longer than the UTF-8
// it came from.
inline constexpr std::size_t meaning_cache_max_bytes = 2 * 1024 * 1024;

struct CachedMeaning {
    std::string text;       // GBK, as lookup_word_meaning returned it
    std::int64_t fetched = 0;  // seconds since the epoch
};

class MeaningCache {
public:
    explicit MeaningCache(const QString &path);
    ~MeaningCache();
    MeaningCache(const MeaningCache &) = delete;
    MeaningCache &operator=(const MeaningCache &) = delete;

    bool usable() const { return usable_; }
    // The word's entry; none for a text longer than meaning_cache_max_bytes, which no answer
    // read today can give: such an entry (from an older program) is asked for again.
    std::optional<CachedMeaning> find(std::string_view word) const;
    // Replaces the word's entry; `fetched` in seconds since the epoch. A text longer than
    // meaning_cache_max_bytes is not stored.
    void store(std::string_view word, std::string_view text, std::int64_t fetched);

private:
    DatabaseFault open();
    void close();

    QString path_;
    QString connection_;
    bool usable_ = false;
};

// Where the cache lives: the user's cache folder for hemo + "/meanings.sqlite".
QString default_meaning_cache_path();

}  // namespace hemo
