/*
 * Tests the word-meaning lookup end to end. It covers the request URL and headers, how each kind
 * of reply becomes text and a found flag, and concurrent lookups that keep row order, honour a
 * limit and stop on request. It also covers the SQLite answer cache with expiry and recovery from
 * a damaged or busy file, the related settings, and offline entries with a reason for each
 * failure. Most tests run against a FakeDictionary whose per-word answers, delays and recorded
 * requests let a test both shape the service and check what was asked. The helpers in the
 * anonymous namespace build the services, word lists and option sets the tests share.
 */
#include "config/database_files.h"
#include "meaning/meaning_cache.h"
#include "meaning/meaning_lookups.h"
#include "meaning/meaning_parser.h"
#include "meaning/meaning_request.h"
#include "meaning/meaning_source.h"
#include "meaning/offline_entry.h"

#include "common/fake_dictionary.h"
#include "common/gbk.h"
#include "common/user_folders.h"

#include <QDateTime>
#include <QTcpServer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace hemo;
using namespace hemo::test;
using namespace std::chrono_literals;

namespace {

// With https the test CA file goes in the second field so the client accepts the fake's
// certificate; otherwise that field is an empty string, and the third field stays default in both
// cases.
MeaningService service_of(const FakeDictionary &dictionary, bool https = false)
{
    return {dictionary.base_url(), https ? test_certificates().ca_file.string() : std::string(), {}};
}

// Each word is GBK "词" followed by its number, 1 to count, so every word gets its own answer key;
// a count of 0 or less gives an empty vector.
std::vector<std::string> numbered_words(int count)
{
    std::vector<std::string> words;
    for (int i = 1; i <= count; ++i)
        words.push_back(gbk("词") + std::to_string(i));
    return words;
}

// Builds a page of just over a megabyte with no line break: repeated antonym links, then one
// synonym link at the very end, which the expected text in the test below shows is still reached.
std::string one_line_page()
{
    std::string page = "<html><body>";
    // The loop stops once the size reaches 1,000,000, so the last link lands past the first
    // megabyte.
    while (page.size() < 1'000'000)
        page += "<a href=\"/zici/s?wd=x&cf=antonym&ptype=term\">反</a>";
    return page + "<a href=\"/zici/s?wd=s&cf=synonym&ptype=term\">甲</a>";
}

// A loopback address where nothing listens: the connection is refused.
std::string closed_port_url()
{
    // Listening without a port lets the system pick a free one; closing the server right after
    // leaves that port with nothing listening.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port);
}

// Only the base URL is set; the cache path is left at its default, and tests that want a cache set
// it afterwards.
MeaningOptions uncached(std::string url)
{
    MeaningOptions options;
    options.service = {std::move(url), {}, {}};
    return options;
}

// Each word's failure text, in the words' order ("" for an answer).
std::vector<QString> failure_texts(const std::vector<MeaningAnswer> &answers)
{
    std::vector<QString> texts;
    for (const MeaningAnswer &answer : answers)
        texts.push_back(lookup_failure_text(answer.outcome));
    return texts;
}

}  // namespace

TEST(MeaningRequest, AsksWithTheWordTwiceFullyEncodedAndTheMobileUserAgent)
{
    // gbk() gives GBK bytes, yet the URL holds %E4%BD%A0, the UTF-8 bytes of 你, so the word is
    // converted before encoding; even the ASCII 'a' and '1' are percent-encoded, and both wd and
    // query carry it.
    EXPECT_EQ(meaning_url("https://dict.example", gbk("你a1")),
              "https://dict.example/zici/s?wd=%E4%BD%A0%61%31&query=%E4%BD%A0%61%31");
    // The same request checks run once against a plain fake and once against a TLS fake.
    for (bool https : {false, true}) {
        SCOPED_TRACE(https ? "https" : "http");
        FakeDictionary dictionary(https);
        const MeaningAnswer answer = lookup_word_meaning(gbk("你a1"), service_of(dictionary, https));
        // Exactly one request: the lookup neither retries nor asks a second page.
        ASSERT_EQ(dictionary.requests().size(), 1u);
        const ReceivedRequest request = dictionary.requests()[0];
        EXPECT_EQ(request.request_line, "GET /zici/s?wd=%E4%BD%A0%61%31&query=%E4%BD%A0%61%31 HTTP/1.1");
        EXPECT_EQ(request.header("User-Agent"), meaning_user_agent);
        EXPECT_EQ(dictionary.malformed_requests(), 0);
        EXPECT_TRUE(answer.found);
        // The fake's default answer for a word gives the pinyin "zì" and the word followed by
        // 的意思。, as the expected text shows.
        EXPECT_EQ(answer.text, gbk("【你a1】【拼音】【\"zì\"】<br>\"你a1的意思。\"<br>"));
    }
}

TEST(MeaningRequest, EveryAnswerGivesTextAndOnlyRealAnswersCount)
{
    struct Case {
        const char *name;
        DictionaryAnswer answer;
        bool found;
        const char *text;  // UTF-8
    };
    // Built once before the table because the page is about a megabyte.
    const std::string long_page = one_line_page();
    const Case cases[] = {
        {"data block", {"200 OK", meaning_fixture("data_one_reading.html"), {}}, true,
         "【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>"},
        {"slow answer", {"200 OK", meaning_fixture("data_one_reading.html"), 700ms}, true,
         "【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>"},
        {"1 MB one line", {"200 OK", long_page, {}}, true, "【你】【拼音】<br>【近义词】甲 <br>"},
        // No UTF-8 text, or nothing a dictionary page holds: unreadable, never taken as a meaning.
        {"not UTF-8", {"200 OK", gbk("<dt class=\"pinyin\">ni</dt></div>你"), {}}, false, "【你】【拼音】<br>"},
        {"invalid JSON", {"200 OK", meaning_fixture("data_invalid_json.html"), {}}, false, "【你】【拼音】<br>"},
        {"empty body", {"200 OK", "", {}}, false, "【你】【拼音】<br>"},
        {"HTTP 500", {"500 Internal Server Error", "<dt class=\"pinyin\">x</dt></div>", {}}, false,
         "【你】【拼音】x<br>"},
    };
    // One fake serves every case; each case replaces the answer for 你, keyed by its UTF-8 form
    // while the lookup is given GBK.
    FakeDictionary dictionary;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dictionary.answer("你", c.answer);
        const MeaningAnswer answer = lookup_word_meaning(gbk("你"), service_of(dictionary));
        // The 500 case shows that a pinyin line found in an error page still appears in the text,
        // while the answer does not count as found.
        EXPECT_EQ(answer.found, c.found);
        EXPECT_EQ(answer.text, gbk(c.text));
    }
    // No service at all: the pinyin line, not found, and why.
    const MeaningAnswer nowhere = lookup_word_meaning(gbk("你"), {closed_port_url(), {}, {}});
    EXPECT_FALSE(nowhere.found);
    EXPECT_EQ(nowhere.text, gbk("【你】【拼音】<br>"));
    // A refused connection is reported as a network failure with the refused cause, not merely as
    // not found.
    EXPECT_EQ(nowhere.outcome, (LookupOutcome{LookupFailure::network, NetworkCause::refused}));
}

TEST(MeaningLookups, AnswersKeepRowOrderWhateverOrderTheyArrive)
{
    // Later words answer sooner: the last word first, the first word last.
    FakeDictionary dictionary;
    const std::vector<std::string> words = numbered_words(20);
    for (int i = 0; i < 20; ++i)
        dictionary.answer(codec::gbk_to_utf8(words[size_t(i)]),
                          {"200 OK", data_block_page("p" + std::to_string(i + 1), {"d"}), std::chrono::milliseconds(20 * (20 - i))});
    const MeaningService service = service_of(dictionary);
    std::mutex mutex;
    std::vector<std::string> finished;
    // The lookups run on several threads, so the finishing order is recorded under the mutex.
    const WordLookup lookup = [&](std::string_view word, const std::atomic<bool> *cancel) {
        MeaningAnswer answer = lookup_word_meaning(word, service, cancel);
        const std::lock_guard lock(mutex);
        finished.emplace_back(word);
        return answer;
    };
    std::vector<int> progress;
    // meaning_texts puts entries 1 to 10 in the left text and 11 to 20 in the right one.
    const MeaningTexts texts = meaning_texts(
        look_up_concurrently(words, lookup, nullptr, [&progress](int done, int total) {
            EXPECT_EQ(total, 20);
            progress.push_back(done);
        }));

    std::string left, right;
    // Each expected entry is 【n】 followed by that word's answer text, appended with no separator.
    for (int i = 1; i <= 20; ++i)
        (i <= 10 ? left : right) += gbk("【") + std::to_string(i) + gbk("】【") + words[size_t(i - 1)] +
                                     gbk("】【拼音】【\"p") + std::to_string(i) + gbk("\"】<br>\"d\"<br>");
    EXPECT_EQ(texts.meanings_left, left);
    EXPECT_EQ(texts.meanings_right, right);
    EXPECT_EQ(texts.failed, 0);
    // Progress is reported once per finished word, with done counting 1 to 20 in order, whichever
    // word finished.
    EXPECT_EQ(progress, [] { std::vector<int> v(20); for (int i = 0; i < 20; ++i) v[size_t(i)] = i + 1; return v; }());
    const auto finished_at = [&finished](const std::string &word) {
        return std::find(finished.begin(), finished.end(), word) - finished.begin();
    };
    // Word 10 waits 200 ms and word 1 waits 400 ms, so word 10 finishing first shows the two ran
    // at the same time.
    EXPECT_LT(finished_at(words[9]), finished_at(words[0])) << "word 10 was answered before word 1";
}

TEST(MeaningLookups, AtMostTwentyAtOnceEachWordOnce)
{
    std::mutex mutex;
    std::condition_variable started_one;
    int running = 0, most = 0, started = 0, total = 0;
    bool twenty_ran = false;
    std::vector<std::string> asked;
    // Each lookup keeps its place until twenty run at once or every word has started, so the
    // count seen is the most the lookups allow, however slowly a loaded machine starts threads.
    const WordLookup lookup = [&](std::string_view word, const std::atomic<bool> *) {
        // The shared counters are read and written only under the mutex, since up to twenty
        // lookups run at once.
        std::unique_lock lock(mutex);
        most = std::max(most, ++running);
        twenty_ran = twenty_ran || running >= 20;
        ++started;
        asked.emplace_back(word);
        started_one.notify_all();
        // With 25 words the first twenty wait until the twentieth sets twenty_ran, then all go on;
        // the last five find it already set. The 10 s bound ends the wait if the limit never lets
        // twenty run.
        started_one.wait_for(lock, 10s, [&] { return twenty_ran || started == total; });
        --running;
        // Only w3 is reported not found, which is why the failed count below is 1.
        return MeaningAnswer{"m:" + std::string(word), word != "w3", {}};
    };
    std::vector<std::string> words;
    for (int i = 1; i <= 25; ++i)
        words.push_back("w" + std::to_string(i));
    // total is set before any lookup starts because the wait's predicate reads it.
    total = 25;
    const MeaningTexts texts = meaning_texts(look_up_concurrently(words, lookup));
    EXPECT_EQ(most, 20);
    // Sorting makes the comparison independent of start order; equal lists show each word was
    // asked once and none was skipped.
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(asked, sorted);
    // Even w3, which was not found, keeps its 【3】 slot in row order.
    EXPECT_TRUE(texts.meanings_left.starts_with(gbk("【1】m:w1【2】m:w2【3】")));
    EXPECT_TRUE(texts.meanings_left.ends_with(gbk("【10】m:w10")));
    EXPECT_TRUE(texts.meanings_right.starts_with(gbk("【11】m:w11")));
    EXPECT_TRUE(texts.meanings_right.ends_with(gbk("【25】m:w25")));
    EXPECT_EQ(texts.failed, 1);
    // Eleven words: word 11 alone on the right.
    started = 0;
    total = 11;
    twenty_ran = false;
    const MeaningTexts eleven = meaning_texts(look_up_concurrently({words.begin(), words.begin() + 11}, lookup));
    // Ten entries fill the left text, so the eleventh stands alone on the right.
    EXPECT_EQ(eleven.meanings_right, gbk("【11】m:w11"));
}

TEST(MeaningLookups, StopCancelsTheRequestsUnderWay)
{
    FakeDictionary dictionary;
    // Every request is held for 30 s while the stop flag is set after 200 ms.
    dictionary.delay_all(30s);
    const MeaningService service = service_of(dictionary);
    std::atomic<bool> stop = false;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(200ms);
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // The stop flag is passed both to look_up_concurrently and, through cancel, to each request.
    look_up_concurrently(numbered_words(20), [&service](std::string_view word, const std::atomic<bool> *cancel) {
        return lookup_word_meaning(word, service, cancel);
    }, &stop);
    stopper.join();
    // The 5 s bound is far below the 30 s delay, so requests already sent must be abandoned, not
    // waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "a cancelled request ends soon";
    // At most one request per word reaches the fake.
    EXPECT_LE(dictionary.requests().size(), 20u) << "no new lookup after the stop";
}

// The cache, through the same call the preview makes.
class MeaningCacheTest : public ::testing::Test {
protected:
    MeaningOptions options() const
    {
        MeaningOptions o;
        o.service = service_of(dictionary_);
        // The cache sits in a sub folder that does not exist beforehand, so the first lookup has
        // to make it.
        o.cache_path = folder_.filePath(QStringLiteral("sub/meanings.sqlite"));
        return o;
    }
    // now defaults to the current time; tests that check expiry pass their own. The lambda
    // captures the service by value and the last two arguments stay empty.
    std::vector<MeaningAnswer> look_up(const std::vector<std::string> &words, const MeaningOptions &o,
                                       std::int64_t now = QDateTime::currentSecsSinceEpoch())
    {
        const MeaningService service = o.service;
        return look_up_meanings(words, o, [service](std::string_view w, const std::atomic<bool> *c) {
            return lookup_word_meaning(w, service, c);
        }, now, nullptr, {});
    }

    // Removed when the fixture ends, so each test starts without a cache file.
    QTemporaryDir folder_;
    FakeDictionary dictionary_;
};

TEST_F(MeaningCacheTest, CachedAnswersNeedNoService)
{
    const std::vector<std::string> words = {gbk("山"), gbk("水"), gbk("火")};
    // 火 gets a 500 so its lookup fails and, as the second pass shows, is not stored.
    dictionary_.answer("火", {"500 Internal Server Error", "", {}});
    const MeaningTexts first = meaning_texts(look_up(words, options()));
    EXPECT_EQ(first.failed, 1);
    EXPECT_EQ(dictionary_.requests().size(), 3u);

    // The service is gone: the two answered words come from the cache, the failed one was
    // not stored and has its pinyin line only.
    MeaningOptions gone = options();
    // A loopback address the fake does not serve, so any word missing from the cache would have to
    // fail.
    gone.service.base_url = "http://127.0.0.1:9";
    const MeaningTexts second = meaning_texts(look_up(words, gone));
    // Equal left texts mean 山 and 水 came from the cache; 火 had no answer in either run.
    EXPECT_EQ(second.meanings_left, first.meanings_left);
    EXPECT_EQ(second.failed, 1);
    // Still three requests: the second run sent nothing to the fake.
    EXPECT_EQ(dictionary_.requests().size(), 3u);

    MeaningOptions offline = options();
    offline.offline = true;
    EXPECT_EQ(meaning_texts(look_up(words, offline)).meanings_left, first.meanings_left);
    // Offline still reads the cache, so the text is the same without any request.
    EXPECT_EQ(dictionary_.requests().size(), 3u) << "offline asks nobody";
}

TEST_F(MeaningCacheTest, OldEntriesAreRefreshedAndKeptWhenTheRefreshFails)
{
    // Entries are stored 29 and 31 days old, on either side of the expiry these options use.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::int64_t day = 24 * 60 * 60;
    {
        MeaningCache cache(options().cache_path);
        ASSERT_TRUE(cache.usable());
        cache.store(gbk("新"), "fresh", now - 29 * day);
        cache.store(gbk("旧"), "old", now - 31 * day);
        cache.store(gbk("坏"), "kept", now - 31 * day);
    }
    dictionary_.answer("坏", {"500 Internal Server Error", "", {}});
    const std::vector<MeaningAnswer> answers = look_up({gbk("新"), gbk("旧"), gbk("坏")}, options(), now);
    EXPECT_EQ(answers[0].text, "fresh");
    EXPECT_EQ(answers[1].text, gbk("【旧】【拼音】【\"zì\"】<br>\"旧的意思。\"<br>"));
    EXPECT_EQ(answers[2].text, "kept");
    EXPECT_TRUE(answers[2].found) << "an old meaning is still a meaning";
    // Only 旧 and 坏 were asked; 新 came from the cache.
    EXPECT_EQ(dictionary_.words_asked().size(), 2u);

    MeaningCache cache(options().cache_path);
    // A refreshed entry takes the new time, while the failed refresh left 坏's old time and text in
    // place.
    EXPECT_EQ(cache.find(gbk("旧"))->fetched, now);
    EXPECT_EQ(cache.find(gbk("坏"))->fetched, now - 31 * day);

    // Zero days: no cache at all, every word asked.
    MeaningOptions off = options();
    // With zero days even the fresh 新 is asked again.
    off.cache_days = 0;
    look_up({gbk("新")}, off, now);
    EXPECT_EQ(dictionary_.words_asked().size(), 3u);
}

TEST_F(MeaningCacheTest, ACorruptDatabaseIsMovedAsideAndMadeAnew)
{
    const QString path = options().cache_path;
    const QDir folder = QFileInfo(path).dir();
    const QStringList broken_copies = {QStringLiteral("meanings.sqlite.broken-*")};
    // This first lookup makes a good database for the loop to damage.
    look_up({gbk("山")}, options());
    // Damaged twice: each copy is kept under a name of its own.
    for (int damaged = 1; damaged <= 2; ++damaged) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 'x' bytes replace the file, so it is no longer a database.
        file.write(QByteArray(4096, 'x'));
        file.close();

        testing::internal::CaptureStderr();
        const std::vector<MeaningAnswer> answers = look_up({gbk("山")}, options());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(answers[0].found) << "the lookup went ahead";
        // Each damage is reported on exactly one line of standard error.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // The count grows by one each round, so the second copy did not replace the first.
        EXPECT_EQ(folder.entryList(broken_copies, QDir::Files).size(), damaged);
        EXPECT_TRUE(MeaningCache(path).find(gbk("山")).has_value()) << "the new database holds the new answer";
    }

    // A cache that cannot be made at all is simply not used.
    MeaningOptions nowhere = options();
    // A plain file is made here so that the path below it cannot become a folder.
    nowhere.cache_path = folder_.filePath(QStringLiteral("file"));
    QFile blocker(nowhere.cache_path);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    nowhere.cache_path += QStringLiteral("/meanings.sqlite");  // below a file: no folder can be made
    testing::internal::CaptureStderr();
    // The lookup is still answered by the service; the captured error output is dropped.
    EXPECT_TRUE(look_up({gbk("水")}, nowhere)[0].found);
    testing::internal::GetCapturedStderr();
}

TEST_F(MeaningCacheTest, WordsWithCharactersThatBecameQuestionMarksAreNotLookedUp)
{
    // "?" and "春?" contain question marks, so they are expected not found and never sent to the
    // service.
    const std::vector<MeaningAnswer> answers = look_up({gbk("山"), "?", gbk("春?")}, options());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].found);
    EXPECT_FALSE(answers[1].found);
    EXPECT_FALSE(answers[2].found);
    // words_asked holds UTF-8, so the one request is for 山.
    EXPECT_EQ(dictionary_.words_asked(), std::vector<std::string>{"山"});
}

// Another program holding the database is no damage: this run does without the cache, says so
// once, and the file is left with everything in it.
TEST_F(MeaningCacheTest, ABusyDatabaseIsLeftAloneAndTheRunGoesOnWithoutIt)
{
    const QString path = options().cache_path;
    // Stores 山 so the test can later check that the busy file kept it.
    look_up({gbk("山")}, options());
    {
        // A separate named connection, so it does not share the cache's own connection.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        // An exclusive transaction keeps every other connection out of the file until COMMIT.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << hold.lastError().text().toStdString();

        testing::internal::CaptureStderr();
        const std::vector<MeaningAnswer> answers = look_up({gbk("山"), gbk("水")}, options());
        const std::string errors = testing::internal::GetCapturedStderr();
        // Both words, 山 included, are answered by the service because the cache cannot be opened.
        EXPECT_TRUE(answers[0].found && answers[1].found) << "the lookups went ahead, from the service";
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("in use by another program"), std::string::npos) << errors;
        // Committing releases the lock before the connection is closed.
        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
        holder.close();
    }
    // Removing the connection after its objects are out of scope keeps Qt from finding it still in
    // use.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    const QStringList beside = QFileInfo(path).dir().entryList(QDir::Files);
    // No broken copy was made: a busy file is not treated as damaged.
    EXPECT_TRUE(beside.filter(QStringLiteral("broken")).isEmpty()) << beside.join(u' ').toStdString();
    MeaningCache cache(path);
    EXPECT_TRUE(cache.find(gbk("山")).has_value()) << "the earlier answer is still there";
}

TEST(DatabaseFiles, BusyIsNoDamageAndCopiesAsideNeverReplaceEachOther)
{
    // An empty code is none and a non-number such as "x" is other; the rest pin which codes count
    // as busy, corrupt or other.
    const std::pair<const char *, DatabaseFault> codes[] = {
        {"", DatabaseFault::none},       {"5", DatabaseFault::busy},     {"261", DatabaseFault::busy},
        {"6", DatabaseFault::busy},      {"11", DatabaseFault::corrupt}, {"26", DatabaseFault::corrupt},
        {"14", DatabaseFault::other},    {"8", DatabaseFault::other},    {"x", DatabaseFault::other},
    };
    for (const auto &[code, fault] : codes)
        EXPECT_EQ(database_fault(QString::fromLatin1(code)), fault) << code;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.sqlite"));
    // A fixed time makes the copy names predictable, and both rounds use the same second.
    const QDateTime now(QDate(2026, 3, 1), QTime(8, 5, 9));
    for (int i = 0; i < 2; ++i) {
        // Each round writes the database and its -wal file with the round number, then moves both
        // aside.
        for (const QString &name : {path, path + QStringLiteral("-wal")}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::number(i));
        }
        move_database_aside(path, now);
    }
    // The second move in the same second adds -2, and the -wal file follows its database's name;
    // no original file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("record.sqlite.broken-20260301-080509"),
                           QStringLiteral("record.sqlite.broken-20260301-080509-2"),
                           QStringLiteral("record.sqlite.broken-20260301-080509-2-wal"),
                           QStringLiteral("record.sqlite.broken-20260301-080509-wal")}));
    QFile first(dir.filePath(QStringLiteral("record.sqlite.broken-20260301-080509")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The first copy still holds round 0's content, so the second move did not replace it.
    EXPECT_EQ(first.readAll(), "0");
}

TEST(MeaningSettings, CacheDaysAreReadAndChecked)
{
    QString problem;
    EXPECT_EQ(parse_settings("[services]\nmeaning_cache_days = 7\n", &problem).meaning_cache_days, 7);
    EXPECT_TRUE(problem.isEmpty());
    // With no setting the cache keeps entries 30 days.
    EXPECT_EQ(parse_settings("", &problem).meaning_cache_days, 30);
    for (const char *bad : {"[services]\nmeaning_cache_days = -1\n", "[services]\nmeaning_cache_days = soon\n"}) {
        problem.clear();
        // A negative or non-numeric value is refused: the default stays and a problem is reported.
        EXPECT_EQ(parse_settings(bad, &problem).meaning_cache_days, 30) << bad;
        EXPECT_FALSE(problem.isEmpty()) << bad;
    }
    Settings settings;
    settings.meaning_cache_days = 0;
    // Zero days gives an empty cache path, which means no cache is used.
    EXPECT_TRUE(meaning_options_from(settings).cache_path.isEmpty());
}

TEST(MeaningSettings, TheDeadlineAndTheServiceSwitchAreReadAndChecked)
{
    struct Case {
        const char *file;
        int deadline_ms;
        const char *dictionary;
        const char *problem;  // part of the message; empty: none
    };
    // Each case is a settings file, the deadline it should give in milliseconds, the dictionary
    // URL (the default address or empty for off) and part of the expected problem.
    const Case cases[] = {
        {"", 8000, "https://hanyu.baidu.com", ""},
        {"[services]\nmeaning_timeout = 3\n", 3000, "https://hanyu.baidu.com", ""},
        {"[services]\nmeaning_timeout = 0.5\n", 500, "https://hanyu.baidu.com", ""},
        {"[services]\nmeaning_timeout = 0\n", 8000, "https://hanyu.baidu.com", "not a number of seconds"},
        {"[services]\nmeaning_timeout = soon\n", 8000, "https://hanyu.baidu.com", "not a number of seconds"},
        // Below a tenth of a second no answer can come; 0.0001 once rounded to no deadline at all.
        {"[services]\nmeaning_timeout = 0.0001\n", 8000, "https://hanyu.baidu.com", "not a number of seconds (0.1 to 600)"},
        {"[services]\nmeaning_timeout = 0.05\n", 8000, "https://hanyu.baidu.com", "not a number of seconds"},
        {"[services]\nmeaning_timeout = 0.1\n", 100, "https://hanyu.baidu.com", ""},
        {"[services]\ndictionary = off\n", 8000, "", ""},
        // A service address that is no URL: the user may have meant "off", so the service is off.
        {"[services]\ndictionary = hanyu\n", 8000, "", "the dictionary service is off until it is corrected"},
        // One bad line refuses that key alone.
        {"[services]\ndictionary = off\nmeaning_timeout = 8s\n", 8000, "", "hemo.ini line 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QString problem;
        const Settings settings = parse_settings(c.file, &problem);
        // Seconds become milliseconds: 3 gives 3000 and 0.5 gives 500; values outside 0.1 to 600
        // keep the 8000 default.
        EXPECT_EQ(meaning_options_from(settings).deadline_ms, c.deadline_ms);
        EXPECT_EQ(settings.dictionary_base_url, c.dictionary);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << problem.toStdString();
        // A problem must appear exactly when the case expects one.
        EXPECT_EQ(problem.isEmpty(), *c.problem == 0);
    }
}

// What page 2 holds when the service fails in each way: every word not answered gets its
// offline entry and the reason; the answered ones keep the dictionary's text.
TEST(MeaningFailures, EachFailureGivesTheOfflineEntryAndItsReason)
{
    // Gives the test its own user folders for as long as it runs.
    const TemporaryUserFolders folders;
    const std::vector<std::string> words = {gbk("春天"), gbk("绿色")};
    // The expected reasons: connection refused, no reply (timeout), error 500 and an answer cut
    // off.
    const QString refused = QStringLiteral("无法连接词典服务（连接被拒绝）");
    const QString late = QStringLiteral("词典服务无应答（超时）");
    const QString error500 = QStringLiteral("词典服务返回错误 500");
    const QString broken = QStringLiteral("词典服务的回答中断了");
    struct Case {
        const char *name;
        std::function<void(FakeDictionary &)> set_up;
        bool down;  // nothing listens at the service's address
        std::vector<QString> reasons;
    };
    const Case cases[] = {
        {"down", [](FakeDictionary &) {}, true, {refused, refused}},
        {"slow past the deadline", [](FakeDictionary &d) { d.delay_all(30s); }, false, {late, late}},
        {"HTTP 500", [](FakeDictionary &d) { d.answer("绿色", {"500 Internal Server Error", "x", {}}); }, false,
         {QString(), error500}},
        {"half answered", [](FakeDictionary &d) { d.answer("春天", {"200 OK", data_block_page("p", {"d"}), 30s}); },
         false, {late, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDictionary dictionary;
        c.set_up(dictionary);
        // The down case points at the closed port; the others point at the fake.
        MeaningOptions options = uncached(c.down ? closed_port_url() : dictionary.base_url());
        // A 500 ms deadline makes the 30 s delays fail as timeouts quickly.
        options.deadline_ms = 500;
        const std::vector<MeaningAnswer> answers = look_up_meanings(words, options);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(failure_texts(answers), c.reasons);
        for (size_t i = 0; i < 2; ++i) {
            // An empty reason marks an answered word: found, not offline, and its text from the
            // dictionary.
            const bool failed = !c.reasons[i].isEmpty();
            EXPECT_EQ(answers[i].found, !failed);
            EXPECT_EQ(answers[i].offline, failed);
            if (failed) {
                // A failed word's text is exactly its offline entry.
                EXPECT_EQ(answers[i].text, *offline_meaning(words[i]));
            }
        }
    }
    // A server that closes the connection without a word.
    HttpTestServer mute([](ServerConnection &, const ReceivedRequest &) {});
    EXPECT_EQ(failure_texts(look_up_meanings({gbk("春")}, uncached(mute.url("")))),
              std::vector<QString>{broken});
}

TEST(MeaningFailures, OfflineAndNoServiceGiveEveryWordItsOfflineEntry)
{
    const TemporaryUserFolders folders;
    FakeDictionary dictionary;
    MeaningOptions offline = uncached(dictionary.base_url());
    offline.offline = true;
    // An empty base URL means no service at all, handled like offline.
    const MeaningOptions no_service = uncached("");
    for (const MeaningOptions &options : {offline, no_service}) {
        const std::vector<MeaningAnswer> answers = look_up_meanings({gbk("江"), gbk("abc")}, options);
        EXPECT_EQ(answers[0].text, *offline_meaning(gbk("江")));
        EXPECT_TRUE(answers[0].offline);
        // Nothing known of it: the pinyin line of a word without an answer.
        EXPECT_EQ(answers[1].text, gbk("【abc】【拼音】<br>"));
        // Both words get the offline reason, even abc, which has no entry.
        EXPECT_EQ(failure_texts(answers), std::vector<QString>(2, QStringLiteral("未查询词典服务（离线）")));
    }
    // Neither setting sends a request.
    EXPECT_TRUE(dictionary.requests().empty());
}

TEST(MeaningFailures, RetryAsksOnlyTheFailedWordsAndAnAnswerReplacesTheOfflineEntry)
{
    const TemporaryUserFolders folders;
    FakeDictionary dictionary;
    const std::vector<std::string> words = {gbk("春天"), gbk("绿色"), gbk("江")};
    dictionary.answer("绿色", {"500 Internal Server Error", "x", {}});
    MeaningOptions options = uncached(dictionary.base_url());
    options.cache_path = folders.cache() + QStringLiteral("/meanings.sqlite");
    const std::vector<MeaningAnswer> first = look_up_meanings(words, options);
    EXPECT_TRUE(first[1].offline);
    EXPECT_EQ(dictionary.words_asked().size(), 3u);

    dictionary.answer("绿色", {"200 OK", data_block_page("lǜ sè", {"像草的颜色"}), {}});
    // Given the first answers, only 绿色, the one that failed, is asked again.
    const std::vector<MeaningAnswer> second = retry_failed_lookups(words, first, options);
    const std::vector<std::string> asked = dictionary.words_asked();
    // The first three asks came from the first pass, so everything after them is the retry.
    EXPECT_EQ(std::vector<std::string>(asked.begin() + 3, asked.end()), std::vector<std::string>{"绿色"});
    EXPECT_TRUE(second[1].found);
    EXPECT_FALSE(second[1].offline);
    EXPECT_EQ(second[1].text, gbk("【绿色】【拼音】【\"lǜ sè\"】<br>\"像草的颜色\"<br>"));
    // The words answered the first time keep their text unchanged.
    EXPECT_EQ(second[0].text, first[0].text);
    EXPECT_EQ(second[2].text, first[2].text);

    // Failed lookups were not cached; the answer given on retry is.
    MeaningOptions cache_only = options;
    cache_only.offline = true;
    // Offline reads only the cache, so matching the retry's text shows the retry answer was
    // stored.
    EXPECT_EQ(look_up_meanings(words, cache_only)[1].text, second[1].text);
}

// Every word's answer as it stands is handed on before the service is asked (its offline entry
// here), then each answer the service gives, as it comes; a failed lookup hands nothing more.
TEST(MeaningFailures, AnswersAreHandedOnAsTheyStandThenAsTheyCome)
{
    const TemporaryUserFolders folders;
    FakeDictionary dictionary;
    dictionary.answer("绿色", {"500 Internal Server Error", "x", {}});
    MeaningOptions options = uncached(dictionary.base_url());
    const std::vector<std::string> words = {gbk("春天"), gbk("绿色")};
    std::vector<std::pair<size_t, MeaningAnswer>> handed;
    const std::vector<MeaningAnswer> answers = look_up_meanings(
        words, options, nullptr, {}, [&handed](size_t index, const MeaningAnswer &answer) { handed.emplace_back(index, answer); });
    // Three hand-overs: both offline entries first, then 春天's answer; 绿色's failure hands nothing
    // more.
    ASSERT_EQ(handed.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(handed[i].first, i);
        EXPECT_TRUE(handed[i].second.offline);
        EXPECT_EQ(handed[i].second.text, *offline_meaning(words[i]));
    }
    EXPECT_EQ(handed[2].first, 0u);
    EXPECT_TRUE(handed[2].second.found);
    EXPECT_EQ(handed[2].second.text, answers[0].text);
    EXPECT_TRUE(answers[1].offline) << "绿色 keeps its offline entry";
}

// A service gone wrong: an answer without end, random bytes, a page that is no dictionary's.
// Each is a failed lookup with its reason, gets the offline entry, and is never cached, so the
// next run against a good service asks again.
TEST(MeaningFailures, AHugeOrUnreadableAnswerFailsAndIsNeverCached)
{
    const TemporaryUserFolders folders;
    FakeDictionary dictionary;
    std::string random_bytes(4096, '\0');
    // Fills 4096 bytes with a fixed, repeatable pattern.
    for (size_t i = 0; i < random_bytes.size(); ++i)
        random_bytes[i] = char((i * 2654435761u) >> 13);
    // The pinyin alone is meaning_answer_max_bytes long, so the whole answer is over the limit.
    const std::string huge = "<script>window.xxx = {\"ret_array\":[{\"add_mean\":[{\"pinyin\":\"" +
                             std::string(meaning_answer_max_bytes, 'a') + "\"}]}]}</script>";
    dictionary.answer("春天", {"200 OK", huge, {}});
    dictionary.answer("绿色", {"200 OK", random_bytes, {}});
    dictionary.answer("江", {"200 OK", "<html><body>维护中</body></html>", {}});
    // Two bytes that are never valid UTF-8 come before an otherwise good page, which makes the
    // whole answer unreadable.
    dictionary.answer("花", {"200 OK", "\xff\xfe" + data_block_page("huā", {"植物的花"}), {}});
    const std::vector<std::string> words = {gbk("春天"), gbk("绿色"), gbk("江"), gbk("花")};
    MeaningOptions options = uncached(dictionary.base_url());
    options.cache_path = folders.cache() + QStringLiteral("/meanings.sqlite");
    const std::vector<MeaningAnswer> answers = look_up_meanings(words, options);
    const QString unreadable = QStringLiteral("词典服务的回答无法识别");
    // Only the oversized answer has its own reason; the other three are unreadable.
    EXPECT_EQ(failure_texts(answers),
              (std::vector<QString>{QStringLiteral("词典服务的回答过大，已停止接收"), unreadable, unreadable, unreadable}));
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_FALSE(answers[i].found);
        // Under 10000 bytes, so none of the huge body is carried into the text.
        EXPECT_LT(answers[i].text.size(), 10000u);
        // None of these failures is counted as worth retrying.
        EXPECT_FALSE(worth_retrying(answers[i].outcome));
    }
    EXPECT_TRUE(answers[2].offline);
    {
        const MeaningCache cache(options.cache_path);
        for (const std::string &word : words)
            EXPECT_FALSE(cache.find(word)) << word;
    }

    // The service mended: the words are asked again and their answers kept.
    for (const char *word : {"春天", "绿色", "江", "花"})
        dictionary.answer(word, {"200 OK", data_block_page("p", {"d"}), {}});
    for (const MeaningAnswer &answer : look_up_meanings(words, options))
        EXPECT_TRUE(answer.found);
    // Four words asked in each run, eight in all, since nothing was cached the first time.
    EXPECT_EQ(dictionary.words_asked().size(), 8u);
}

// A cache an older program filled with a huge text must not stall page 2: the entry is asked
// for again (or given its offline entry offline), and no entry lays out more than its bound.
TEST(MeaningCache, AHugeEntryIsNotUsedAndPageTwoEntriesAreBounded)
{
    const TemporaryUserFolders folders;
    const QString path = folders.cache() + QStringLiteral("/meanings.sqlite");
    { MeaningCache made(path); }
    {
        // A raw connection inserts a 20 MiB text directly, past whatever store() checks.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        QSqlQuery insert(raw);
        insert.prepare(QStringLiteral("INSERT INTO meanings (word, text, fetched) VALUES (?, ?, ?)"));
        insert.addBindValue(QByteArray::fromStdString(gbk("江")));
        insert.addBindValue(QByteArray(20 * 1024 * 1024, 'a'));
        insert.addBindValue(QDateTime::currentSecsSinceEpoch());
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        // The query is released before the connection closes so nothing still uses it.
        insert = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    // With no service, the cache or the offline entry is the only source; the huge entry is
    // skipped and the offline entry is used.
    MeaningOptions options = uncached("");
    options.cache_path = path;
    const std::vector<MeaningAnswer> answers = look_up_meanings({gbk("江")}, options);
    EXPECT_EQ(answers[0].text, *offline_meaning(gbk("江")));

    const std::string long_text = std::string(3000, 'a') + "<br>" + std::string(3000, 'x');
    const std::string entry = meaning_entry(1, long_text);
    // 3000 'a's cut to 2000, followed by the ellipsis; the text after <br> is never reached.
    EXPECT_EQ(entry, gbk("【1】") + std::string(2000, 'a') + gbk("……"));
    // Never cut inside a tag: the cut moves to before it.
    const std::string tagged = std::string(1998, 'a') + "<br>" + std::string(100, 'b');
    // A cut at 2000 would fall inside the <br> that starts at 1998, so only the 1998 'a's are
    // kept.
    EXPECT_EQ(meaning_entry(2, tagged), gbk("【2】") + std::string(1998, 'a') + gbk("……"));
    // 2500 copies of one two-byte GBK character make 5000 bytes; 4000 bytes, that is 2000
    // characters, are kept, so the bound counts characters and no character is split.
    const std::string chinese = gbk(QString(2500, QChar(0x6c5f)).toStdString().c_str());
    EXPECT_EQ(meaning_entry(3, chinese), gbk("【3】") + chinese.substr(0, 4000) + gbk("……"));
    // A short text is kept whole, with no ellipsis.
    EXPECT_EQ(meaning_entry(4, gbk("短")), gbk("【4】短"));
}
