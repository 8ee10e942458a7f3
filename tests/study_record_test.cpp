// The study record: the review schedule as the record keeps it (the box view, the due list, the
// children's review settings and fitted parameters), migrations, damaged files, two writers at
// once, CSV export and import, and the lists the window and the command line read.

#include "study/fsrs_fit.h"
#include "study/record_word.h"
#include "study/review_boxes.h"
#include "study/study_csv.h"
#include "study/study_record.h"
#include "study/study_schema.h"

#include "common/user_folders.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace hemo;

namespace {

// Day 0 of every test below; answers, due dates and summaries are all given as days counted from
// here.
const QDate monday(2026, 3, 2);

// Timestamps default to 19:00 so that an answer on a given day falls well before a "now" one day
// later, and tests can pick an earlier or later hour to order answers within one day.
QDateTime at(int day, int hour = 19)
{
    return QDateTime(monday.addDays(day), QTime(hour, 0));
}

// Builds one dictation answer; tests that need another way of studying write the StudyResult out
// in full.
StudyResult answer(const QString &word, int day, bool right, int hour = 19)
{
    return {word, at(day, hour), right, StudyHow::dictation};
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one in the checks that use this.
QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fatal assertion returns only from this helper, not from the calling test, so a failed open
// shows as a failure but the test goes on.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each due word becomes "word ISO-date percent%", with the recall rounded to a whole percent (a
// recall of 0.766 prints as 77%), so whole due lists compare in one expectation.
QStringList due_texts(const std::vector<DueWord> &due)
{
    QStringList texts;
    for (const DueWord &word : due)
        texts << QStringLiteral("%1 %2 %3%")
                     .arg(word.word, word.due.toString(Qt::ISODate))
                     .arg(qRound(word.recall * 100));
    return texts;
}

// Fixture giving each test a record path inside its own temporary folder.
class StudyRecordTest : public ::testing::Test {
protected:
    // The record sits one folder below the temporary folder, so opening it must create that folder
    // first.
    QString path() const { return folder_.filePath(QStringLiteral("hemo/study.sqlite")); }
    // Id of the first child the record lists.
    qint64 first_child(StudyRecord &record) { return record.children().at(0).id; }

    // Removed with everything in it when the test ends, so no test sees another's record, backups
    // or broken copies.
    QTemporaryDir folder_;
};

}  // namespace

// One row of the box-view table: a named answer sequence and the box and due day it must end in.
struct ScheduleCase {
    const char *name;
    std::vector<std::pair<int, bool>> answers;  // day after Monday, right
    int box;
    int due_day;  // days after Monday; -1 when mastered
};

// Traced from the cases: a wrong answer always goes to box 1, due the next day. Rights climb the
// boxes with gaps of 2, 4, 7, 15 and 30 days, so right on days 0, 2, 6, 13 and 28 ends in box 6
// due on day 58. Another right there masters the word, and a later wrong drops it back to box 1.
TEST(BoxView, AnswerSequencesGiveBoxAndItsReviewDay)
{
    const ScheduleCase cases[] = {
        {"wrong first", {{0, false}}, 1, 1},
        {"right first", {{0, true}}, 2, 2},
        {"wrong then right", {{0, false}, {1, true}}, 2, 3},
        {"up to box 4", {{0, true}, {2, true}, {6, true}}, 4, 13},
        {"wrong in box 4 starts again", {{0, true}, {2, true}, {6, true}, {13, false}}, 1, 14},
        {"box 6 after five rights", {{0, true}, {2, true}, {6, true}, {13, true}, {28, true}}, 6, 58},
        {"right in box 6 masters",
         {{0, true}, {2, true}, {6, true}, {13, true}, {28, true}, {58, true}},
         6,
         -1},
        {"mastered stays mastered",
         {{0, true}, {2, true}, {6, true}, {13, true}, {28, true}, {58, true}, {90, true}},
         6,
         -1},
        {"wrong after mastery",
         {{0, true}, {2, true}, {6, true}, {13, true}, {28, true}, {58, true}, {90, false}},
         1,
         91},
    };
    for (const ScheduleCase &c : cases) {
        std::vector<ReviewAnswer> answers;
        for (const auto &[day, right] : c.answers)
            answers.push_back({monday.addDays(day), right});
        const BoxState state = box_state_after(answers);
        // A mastered word is expected with a null due date and the mastered flag set; any other
        // word is expected with its due day and the flag clear.
        const BoxState expected{c.box, c.due_day < 0 ? QDate() : monday.addDays(c.due_day), c.due_day < 0};
        EXPECT_EQ(state, expected) << c.name << ": box " << state.box << " due "
                                   << state.due.toString(Qt::ISODate).toStdString();
    }
}

// Calls returning StudyError are falsy on success, so EXPECT_FALSE means the call worked and
// EXPECT_TRUE means it was refused.
TEST_F(StudyRecordTest, ANewFileGetsTheTablesAndOneChildAndKeepsWhatItSaves)
{
    {
        // Scoped so the first record is closed before the same file is opened again below, which
        // shows the data reached the file.
        StudyRecord record(path());
        ASSERT_TRUE(record.ready()) << record.problem().toStdString();
        ASSERT_EQ(record.children(), (std::vector<StudyChild>{{1, QStringLiteral("孩子1")}}));
        // The spaces around the new name are dropped, as the reopened record's child list shows.
        EXPECT_FALSE(record.rename_child(1, QStringLiteral(" 小明 ")));
        // Adding the same name a second time is refused, and so is a name of only spaces; only one
        // child is added.
        EXPECT_FALSE(record.add_child(QStringLiteral("小红")));
        EXPECT_TRUE(record.add_child(QStringLiteral("小红")));  // a name once only
        EXPECT_TRUE(record.add_child(QStringLiteral("  ")));
        EXPECT_FALSE(record.record(
            1, {answer(QStringLiteral("春天"), 0, false), answer(QStringLiteral("夏天"), 0, true)},
            at(0, 20)));
    }
    // A new StudyRecord on the same path reads back the children and answers saved by the first
    // one.
    StudyRecord again(path());
    ASSERT_TRUE(again.ready());
    EXPECT_EQ(again.children(),
              (std::vector<StudyChild>{{1, QStringLiteral("小明")}, {2, QStringLiteral("小红")}}));
    // On day 1 only the word answered wrong on day 0 is due. By day 5 its recall has fallen from
    // 77% to 61%, and the word answered right is due from day 2.
    EXPECT_EQ(due_texts(again.due_words(1, monday.addDays(1))),
              QStringList{QStringLiteral("春天 2026-03-03 77%")});
    EXPECT_EQ(due_texts(again.due_words(1, monday.addDays(5))),
              (QStringList{QStringLiteral("春天 2026-03-03 61%"), QStringLiteral("夏天 2026-03-04 84%")}));
    // The three counts hold one word each for the two due dates and none for the third day.
    EXPECT_EQ(again.due_in_next_days(1, monday, 3), (std::vector<int>{1, 1, 0}));
    // Answers belong to one child only: the second child has nothing due.
    EXPECT_TRUE(again.due_words(2, monday.addDays(5)).empty());

    // A separate named connection reads the file directly, to check write-ahead logging and the
    // stored schema version without going through StudyRecord.
    QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    check.setDatabaseName(path());
    ASSERT_TRUE(check.open());
    QSqlQuery query(check);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), study_schema_version);
    // The query and the connection handle are released before removeDatabase; Qt warns if a
    // connection is removed while still in use.
    query = QSqlQuery();
    check.close();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// A file in the version-1 layout, with no "how" column and a doubled row, must open as a ready
// record in the current layout.
TEST_F(StudyRecordTest, AVersionOneFileIsMigratedWithItsResultsAndBoxes)
{
    // The folder is made by hand because the old file is written with plain SQL before any
    // StudyRecord exists.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(path());
        ASSERT_TRUE(old.open());
        QSqlQuery query(old);
        // Builds the version-1 schema and rows one statement at a time, stopping at the first
        // statement SQLite refuses.
        for (const char16_t *sql :
             {u"CREATE TABLE schema_version (version INTEGER NOT NULL)",
              u"INSERT INTO schema_version VALUES (1)",
              u"CREATE TABLE children (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
              u"CREATE TABLE results (id INTEGER PRIMARY KEY, child_id INTEGER NOT NULL REFERENCES children "
              u"(id), "
              u"word TEXT NOT NULL, at TEXT NOT NULL, right INTEGER NOT NULL)",
              u"INSERT INTO children (name) VALUES ('小明')",
              u"INSERT INTO results (child_id, word, at, right) VALUES (1, '春天', '2026-03-02T19:00:00', 1)",
              u"INSERT INTO results (child_id, word, at, right) VALUES (1, '春天', '2026-03-04T19:00:00', 1)",
              // the same answer twice, as a version-1 import could leave it
              u"INSERT INTO results (child_id, word, at, right) VALUES (1, '秋天', '2026-03-04T19:00:00', 0)",
              u"INSERT INTO results (child_id, word, at, right) VALUES (1, '秋天', '2026-03-04T19:00:00', "
              u"0)"})
            ASSERT_TRUE(query.exec(QString::fromUtf16(sql))) << query.lastError().text().toStdString();
        // All handles to the old connection are let go so it can be removed before StudyRecord
        // opens the same file.
        query = QSqlQuery();
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    StudyRecord record(path());
    ASSERT_TRUE(record.ready()) << record.problem().toStdString();
    EXPECT_EQ(record.children(), (std::vector<StudyChild>{{1, QStringLiteral("小明")}}));
    // The doubled version-1 row survives the migration as a single answer.
    EXPECT_EQ(record.history(1, QStringLiteral("秋天")).size(), 1u);
    const std::optional<WordStatus> spring = record.word_status(1, QStringLiteral("春天"), monday.addDays(2));
    ASSERT_TRUE(spring);
    // Two rights, on days 0 and 2, give a schedule due on day 13 with a stability near 10.96 days.
    // The box view keeps its own schedule: box 3, due on day 6.
    EXPECT_EQ(spring->due, monday.addDays(13));
    EXPECT_NEAR(spring->memory.stability, 10.9643, 5e-5);
    EXPECT_EQ(spring->box, (BoxState{3, monday.addDays(6), false}));
    // On day 14 the word answered wrong (54%) comes before the older but better-known word (89%).
    EXPECT_EQ(due_texts(record.due_words(1, monday.addDays(14))),
              (QStringList{QStringLiteral("秋天 2026-03-05 54%"), QStringLiteral("春天 2026-03-15 89%")}));
    // Migrated answers, which had no way of studying stored, read back as dictation.
    EXPECT_EQ(record.history(1).front().how, StudyHow::dictation);
}

// The due list is ordered by recall, not by due date.
TEST_F(StudyRecordTest, TheDueListPutsTheWordMostLikelyForgottenFirst)
{
    StudyRecord record(path());
    // 春天 is well known and due since day 195; 夏天 was missed on day 250 and is due since 251.
    std::vector<StudyResult> answers;
    // Four rights spread over 50 days give the first word a long stability; the second word has a
    // single self-check miss.
    for (const int day : {0, 2, 12, 50})
        answers.push_back(answer(QStringLiteral("春天"), day, true));
    answers.push_back({QStringLiteral("夏天"), at(250), false, StudyHow::self_check});
    ASSERT_FALSE(record.record(1, answers, at(260)));
    // On day 260 the first word has been due for longer (since day 195) yet comes second, because
    // its 87% recall is above the 55% of the word missed on day 250.
    const std::vector<DueWord> due = record.due_words(1, monday.addDays(260));
    EXPECT_EQ(due_texts(due),
              (QStringList{QStringLiteral("夏天 %1 55%").arg(monday.addDays(251).toString(Qt::ISODate)),
                           QStringLiteral("春天 %1 87%").arg(monday.addDays(195).toString(Qt::ISODate))}));
    const StudySummary summary = record.summary(1, monday.addDays(260));
    EXPECT_EQ(summary.words_mastered, 1);  // 春天's stability is 145 days
}

// Each settings change must reschedule the stored word at once, with no new answer recorded.
TEST_F(StudyRecordTest, TheChildsRetentionMovesEveryReview)
{
    StudyRecord record(path());
    ASSERT_FALSE(record.record(
        1, {answer(QStringLiteral("春天"), 0, true), answer(QStringLiteral("春天"), 2, true)}, at(3)));
    // Re-reads the word's status on every call, so each check sees the schedule after the latest
    // settings change.
    auto due = [&record] { return record.word_status(1, QStringLiteral("春天"), monday)->due; };
    EXPECT_EQ(due(), monday.addDays(13));
    // Traced from two rights, on days 0 and 2: a retention of 0.8 puts the due day at 38 and 0.95
    // pulls it to 6. A maximum interval of 7 caps it at day 9 (day 2 plus 7), and the default 0.9
    // with 365 gives back day 13. A missing value in a row is passed as nullopt.
    const struct {
        std::optional<double> retention;
        std::optional<int> max_interval;
        int due_day;
    } changes[] = {{0.8, std::nullopt, 38}, {0.95, std::nullopt, 6}, {0.8, 7, 9}, {0.9, 365, 13}};
    for (const auto &change : changes) {
        ASSERT_FALSE(record.set_review_settings(1, change.retention, change.max_interval));
        EXPECT_EQ(due(), monday.addDays(change.due_day)) << *change.retention;
    }
    // After 0.85 is accepted, the refusals below must leave it and the 365-day maximum in place,
    // as the final checks show.
    ASSERT_FALSE(record.set_review_settings(1, 0.85));
    // 0.5, 0.98 and NaN are each refused with a message naming the 70% bound.
    for (const double refused : {0.5, 0.98, std::nan("")})
        EXPECT_TRUE(record.set_review_settings(1, refused).message.contains(QStringLiteral("70%")))
            << refused;
    // A maximum interval of zero days is refused.
    EXPECT_TRUE(record.set_review_settings(1, std::nullopt, 0));
    EXPECT_TRUE(record.set_review_settings(99, 0.8).message.contains(QStringLiteral("没有这个孩子")));
    const ChildSettings kept = record.child_settings(1);
    EXPECT_EQ(kept.retention, 0.85);
    EXPECT_EQ(kept.max_interval, 365);
    EXPECT_EQ(record.child_settings(2).retention, 0.9);  // no such child yet: the defaults
}

// The per-child fit runs only when the child's answer count reaches 100 in this test: 99 answers
// give no fit and the 100th brings one.
TEST_F(StudyRecordTest, TheStartingStabilitiesAreFittedOnceTheChildHasEnoughAnswers)
{
    StudyRecord record(path());
    // Fifty words, each answered twice a week apart; most are right both times.
    std::vector<StudyResult> answers;
    // Words with w % 10 below 7 are right at first (35 of 50) and those below 8 are right a week
    // later (40 of 50). Odd words are self-checked on the second pass.
    for (int w = 0; w < 50; ++w) {
        const QString word = QStringLiteral("字%1").arg(w);
        answers.push_back(answer(word, 0, w % 10 < 7));
        answers.push_back({word, at(7), w % 10 < 8, w % 2 ? StudyHow::self_check : StudyHow::dictation});
    }
    // All but the last answer, so the first call records 99 answers.
    const std::vector<StudyResult> first(answers.begin(), answers.end() - 1);
    ASSERT_FALSE(record.record(1, first, at(8)));
    EXPECT_FALSE(record.child_settings(1).fitted);  // 99 answers
    // The one remaining answer, recorded alone, brings the count to 100 and triggers the fit.
    ASSERT_FALSE(record.record(1, {answers.back()}, at(8)));
    const ChildSettings settings = record.child_settings(1);
    ASSERT_TRUE(settings.fitted);
    EXPECT_EQ(settings.fitted_answers, 100);
    EXPECT_EQ((*settings.fitted)[0], fsrs_default_weights[0]);  // 15 words first wrong: too few to judge
    // Weight 2 moves away from its default with this data, showing the fit took effect.
    EXPECT_NE((*settings.fitted)[2], fsrs_default_weights[2]);

    // Every word's schedule is the fitted one.
    for (const QString &word : {QStringLiteral("字0"), QStringLiteral("字9")}) {
        // Rebuilds the word's history from the stored answers and schedules it afresh with the
        // fitted settings; the stored status must match exactly, so earlier schedules were redone
        // after the fit.
        WordHistory history;
        for (const StudyResult &result : record.history(1, word))
            history.push_back({result.at.date(), result.right});
        const WordSchedule expected = word_schedule(history, settings.schedule());
        EXPECT_EQ(record.word_status(1, word, monday)->memory.stability, expected.memory.stability);
        EXPECT_EQ(record.word_status(1, word, monday)->due, expected.due);
    }
}

// A damaged or foreign file is never overwritten on open. It is copied beside the record, the
// record reports itself broken and refuses writes, and only start_new replaces it.
TEST_F(StudyRecordTest, ADamagedFileIsCopiedAsideByteForByteAndReplacedOnlyWhenAsked)
{
    // A real record whose first page was overwritten, and a file that never was a database.
    {
        StudyRecord record(path());
        ASSERT_FALSE(record.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1)));
    }
    // Bytes of a real saved record, damaged below by overwriting 40 bytes from offset 16.
    QByteArray damaged = file_bytes(path());
    ASSERT_GT(damaged.size(), 100);
    damaged.replace(16, 40, QByteArray(40, '\xee'));
    const QByteArray not_a_database = QByteArrayLiteral("word,result,date\n春天,right,2026-03-02\n");
    // An empty file is no new record either: something emptied the family's record.
    for (const QByteArray &bytes : {damaged, not_a_database, QByteArray()}) {
        // The folder is wiped each round so the count of broken copies below sees only this
        // round's file.
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(path()).absolutePath());
        write_file(path(), bytes);
        StudyRecord first(path());
        // In every case the original stays as it was, the copy matches it byte for byte, and the
        // message names the copy in the platform's separators.
        EXPECT_EQ(first.state(), StudyRecord::State::broken) << first.problem().toStdString();
        EXPECT_TRUE(first.problem().contains(QDir::toNativeSeparators(first.broken_copy())));
        EXPECT_EQ(file_bytes(path()), bytes);
        EXPECT_EQ(file_bytes(first.broken_copy()), bytes);
        EXPECT_TRUE(first.children().empty());
        EXPECT_TRUE(first.record(1, {answer(QStringLiteral("夏天"), 0, true)}, at(1)));

        // Opened again (a second window, another run): the same bytes are not copied again.
        StudyRecord second(path());
        // The second open finds a copy with the same bytes and reuses its name instead of making
        // another one.
        ASSERT_EQ(second.state(), StudyRecord::State::broken);
        EXPECT_EQ(second.broken_copy(), first.broken_copy());
        EXPECT_TRUE(second.problem().contains(QStringLiteral("以前已复制到"))) << second.problem().toStdString();
        EXPECT_EQ(QDir(QFileInfo(path()).absolutePath())
                      .entryList({QStringLiteral("study.sqlite.broken-*")}, QDir::Files)
                      .size(),
                  1);
        EXPECT_EQ(file_bytes(first.broken_copy()), bytes);

        // start_new gives a fresh record with one child, and the copy made earlier is still intact
        // afterwards.
        ASSERT_TRUE(second.start_new()) << second.problem().toStdString();
        EXPECT_EQ(second.children().size(), 1u);
        EXPECT_EQ(file_bytes(first.broken_copy()), bytes);
    }
}

// Another connection holding the write lock must make record() fail as busy with nothing half
// written.
TEST_F(StudyRecordTest, ALockedRecordIsWaitedForThenRefusedWithoutChange)
{
    StudyRecord record(path());
    ASSERT_TRUE(record.ready());
    {
        // An outside connection standing in for another program with the same file open.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path());
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback below.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        // Called while the lock is held; the expected failure is busy, with a message about
        // another program.
        const StudyError error = record.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1));
        EXPECT_EQ(error.failure, StudyFailure::busy);
        EXPECT_TRUE(error.message.contains(QStringLiteral("另一个程序"))) << error.message.toStdString();
        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
        hold = QSqlQuery();
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Nothing from the refused call was kept.
    EXPECT_TRUE(record.history(1).empty());
    // Once the lock is released, the same answer is recorded.
    EXPECT_FALSE(record.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1)));  // free again
}

// Two threads, each with its own StudyRecord and so its own connection, write at the same time;
// both must succeed in full.
TEST_F(StudyRecordTest, TwoWritersAtOnceLoseNoResult)
{
    {
        StudyRecord made(path());
        ASSERT_TRUE(made.ready());
    }
    // 15 batches of 20 per writer, 600 answers in all.
    constexpr int batches = 15;
    // Word names carry the writer's prefix and a running number, so no answer of one writer
    // matches any other answer, and every one must be kept.
    auto save = [this](const QString &prefix, int *failures) {
        StudyRecord record(path());
        for (int batch = 0; batch < batches; ++batch) {
            std::vector<StudyResult> results;
            for (int i = 0; i < 20; ++i)
                results.push_back(
                    answer(QStringLiteral("%1%2").arg(prefix).arg(batch * 20 + i), 0, i % 3 != 0));
            *failures += bool(record.record(1, results, at(1)));
        }
    };
    // Each writer counts its own failures, so the two threads never write to the same integer.
    int failures_a = 0, failures_b = 0;
    std::thread a(save, QStringLiteral("甲"), &failures_a);
    std::thread b(save, QStringLiteral("乙"), &failures_b);
    a.join();
    b.join();
    EXPECT_EQ(failures_a + failures_b, 0);
    StudyRecord record(path());
    // 600 answers and 600 distinct words: no result was lost or merged.
    EXPECT_EQ(record.history(1).size(), size_t(2 * batches * 20));
    EXPECT_EQ(record.summary(1, monday).words_practised, 2 * batches * 20);
}

// One bad answer makes the whole batch fail; none of the good answers beside it are kept.
TEST_F(StudyRecordTest, BadAnswersChangeNothing)
{
    StudyRecord record(path());
    const std::vector<StudyResult> with_future = {answer(QStringLiteral("春天"), 0, true),
                                                  answer(QStringLiteral("夏天"), 3, true)};
    // An answer on day 3 with "now" on day 1 is in the future, so the valid day-0 answer in the
    // same batch is refused as well.
    const StudyError future = record.record(1, with_future, at(1));
    EXPECT_TRUE(future.message.contains(QStringLiteral("将来"))) << future.message.toStdString();
    const StudyError unknown = record.record(99, {answer(QStringLiteral("春天"), 0, true)}, at(1));
    EXPECT_TRUE(unknown.message.contains(QStringLiteral("没有这个孩子"))) << unknown.message.toStdString();
    // An empty word is refused.
    EXPECT_TRUE(record.record(1, {answer(QString(), 0, true)}, at(1)));
    // None of the three refused calls left an answer behind.
    EXPECT_TRUE(record.history(1).empty());
}

// Exported answers, imported elsewhere twice and then merged with an overlapping file, must give
// each answer once and the same schedule on both computers.
TEST_F(StudyRecordTest, CsvRoundTripAndMergeKeepEveryAnswerOnce)
{
    StudyRecord record(path());
    const std::vector<StudyResult> answers = {answer(QStringLiteral("春天"), 0, false),
                                              {QStringLiteral("春天"), at(1), true, StudyHow::self_check},
                                              answer(QStringLiteral("夏天"), 1, true),
                                              {QStringLiteral("夏"), at(1, 20), false, StudyHow::writing}};
    ASSERT_FALSE(record.record(1, answers, at(2)));
    const QByteArray exported = study_csv(record.history(1));
    // The export starts with a UTF-8 byte order mark and a header with a "how" column, with CRLF
    // line ends.
    EXPECT_TRUE(exported.startsWith("\xef\xbb\xbfword,result,date,how\r\n"));

    // On a second computer: the import, then the same file again and a file that overlaps it.
    QTemporaryDir other_folder;
    StudyRecord other(other_folder.filePath(QStringLiteral("study.sqlite")));
    const ParsedStudyCsv parsed = parse_study_csv(exported, at(2));
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    // Parsing the export gives back every field, including the time of day and the way of
    // studying.
    EXPECT_EQ(parsed.results, answers);
    ASSERT_FALSE(other.record(1, parsed.results, at(2)));
    // Importing the same file again adds nothing, as the history check below shows.
    ASSERT_FALSE(other.record(1, parse_study_csv(exported, at(2)).results, at(2)));
    // A file typed by hand, with no "how" column. Its first line repeats the day-1 19:00 answer
    // already imported; its second line has a date only.
    const ParsedStudyCsv typed = parse_study_csv(
        QStringLiteral("word,result,date\n夏天,对,2026-03-03T19:00:00\n秋天,错,2026-03-03\n").toUtf8(),
        at(2));
    ASSERT_TRUE(typed.error.isEmpty()) << typed.error.toStdString();
    ASSERT_FALSE(other.record(1, typed.results, at(2)));
    // The date-only line reads as midnight and as dictation. Ordered by time, it falls between the
    // day-0 answer and the day-1 19:00 answer, at index 1.
    std::vector<StudyResult> expected = answers;
    expected.insert(expected.begin() + 1,
                    StudyResult{QStringLiteral("秋天"), at(1, 0), false, StudyHow::dictation});
    EXPECT_EQ(other.history(1), expected);
    // Both records hold the same answers for this word, so its due date and stability must agree.
    const std::optional<WordStatus> here = record.word_status(1, QStringLiteral("春天"), at(2).date());
    const std::optional<WordStatus> there = other.word_status(1, QStringLiteral("春天"), at(2).date());
    ASSERT_TRUE(here && there);
    EXPECT_EQ(there->due, here->due);
    EXPECT_EQ(there->memory.stability, here->memory.stability);
}

TEST(StudyCsv, ABadLineIsNamedAndNothingIsTaken)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    // Each case pairs a file with a fragment its error message must contain.
    const std::pair<const char *, const char16_t *> cases[] = {
        {"word,result,date\n春天,right,2026-03-01\n夏天,maybe,2026-03-01\n", u"第3行"},
        {"word,result,date\n春天,right,2026-03-01\n\n夏天,right,2026-03-11\n",
         u"第4行：日期 2026-03-11 在将来"},
        {"word,result,date\n春天,right,2026-13-01\n", u"第2行"},
        {"word,result,date\n春天,right\n", u"第2行：应有3列"},
        {"春天,right,2026-03-01\n", u"第1行：第一行应为"},
        {"", u"文件是空的"},
        {"word,result,date\n\xff\xfe", u"既不是 UTF-8 也不是 GBK"},
        {"word,result,date\n=1+1,right,2026-03-01\n", u"第2行：字词“=1+1”以“=”开头"},
        {"word,result,date\n春天,right,2026-03-01\n\"秋\t天\",right,2026-03-01\n", u"第3行：字词“秋�天”含有制表符"},
    };
    for (const auto &[text, expected] : cases) {
        const ParsedStudyCsv parsed = parse_study_csv(QByteArray(text), now);
        EXPECT_TRUE(parsed.results.empty()) << text;
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf16(expected)))
            << text << " -> " << parsed.error.toStdString();
    }
}

// Answers before the last 30 days count towards words practised but not towards the 30-day totals,
// and writing answers are counted on their own.
TEST_F(StudyRecordTest, SummaryCountsTheLastThirtyDays)
{
    StudyRecord record(path());
    // Traced: the day -40 answer is outside the window. The three dictation answers left (two
    // right) make the 30-day totals, and the two writing answers (one right) make the writing
    // totals. Three distinct words make words practised.
    ASSERT_FALSE(
        record.record(1,
                      {answer(QStringLiteral("春天"), -40, true), answer(QStringLiteral("春天"), -1, false),
                       answer(QStringLiteral("夏天"), -1, true), answer(QStringLiteral("夏天"), 0, true, 8),
                       {QStringLiteral("夏"), at(-1), false, StudyHow::writing},
                       {QStringLiteral("夏"), at(0, 7), true, StudyHow::writing}},
                      at(0)));
    const StudySummary summary = record.summary(1, monday);
    EXPECT_EQ(summary.words_practised, 3);
    // Written characters are counted apart from the dictation's answers.
    EXPECT_EQ(summary.writing_30_days, 2);
    EXPECT_EQ(summary.writing_right_30_days, 1);
    EXPECT_EQ(summary.answers_30_days, 3);
    EXPECT_EQ(summary.right_30_days, 2);
    ASSERT_EQ(summary.days.size(), 30u);
    // The daily list ends on the summary's day, and only dictation answers are counted in it: day
    // -1 has one right and one wrong, while the writing miss on that day is not counted.
    EXPECT_EQ(summary.days.back().day, monday);
    EXPECT_EQ(summary.days.back().right, 1);
    EXPECT_EQ(summary.days[28].wrong, 1);
    EXPECT_EQ(summary.days[28].right, 1);
}

// Backups are made at most once a day and the seven with the latest names are kept.
TEST_F(StudyRecordTest, DailyBackupsKeepTheLastSeven)
{
    StudyRecord record(path());
    ASSERT_FALSE(record.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1)));
    // Nine days of backups; the two oldest (days 0 and 1) are pruned.
    for (int day = 0; day < 9; ++day)
        ASSERT_FALSE(record.back_up_daily(monday.addDays(day)));
    // A second backup on the same day succeeds and makes no new file.
    ASSERT_FALSE(record.back_up_daily(monday.addDays(8)));  // once a day
    const QDir backups(QFileInfo(path()).absolutePath() + QStringLiteral("/backups"));
    const QStringList kept = backups.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 7);
    // Names sort by their ISO dates, so the oldest kept is day 2's.
    EXPECT_EQ(kept.front(), QStringLiteral("study-2026-03-04.sqlite"));
    // The newest backup opens as a record with the saved answer.
    StudyRecord restored(backups.filePath(kept.back()));
    EXPECT_EQ(restored.history(1).size(), 1u);
}

// A broken copy is matched by its bytes: changed bytes in the same file get a new copy, and the
// old copy is kept as it was.
TEST_F(StudyRecordTest, ADamagedFileChangedSinceItsCopyIsCopiedAgain)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    write_file(path(), QByteArrayLiteral("not a database, first bytes"));
    // The temporary record is destroyed at once; only the name of its copy is kept.
    const QString first = StudyRecord(path()).broken_copy();
    write_file(path(), QByteArrayLiteral("not a database, other bytes"));
    const QString second = StudyRecord(path()).broken_copy();
    EXPECT_NE(first, second);
    EXPECT_EQ(file_bytes(first), QByteArrayLiteral("not a database, first bytes"));
    EXPECT_EQ(file_bytes(second), QByteArrayLiteral("not a database, other bytes"));
}

// Two records backing up the same day at once must both succeed and leave one whole backup and no
// part files.
TEST_F(StudyRecordTest, BackupsMadeAtOnceByTwoProgramsGiveOneWholeBackup)
{
    {
        StudyRecord made(path());
        ASSERT_FALSE(made.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1)));
    }
    const QDir backups(QFileInfo(path()).absolutePath() + QStringLiteral("/backups"));
    for (int round = 0; round < 10; ++round) {
        const QDate day = monday.addDays(round);
        // One error slot per thread, each written only by its own thread.
        StudyError errors[2];
        {
            // std::jthread joins when destroyed, so leaving this block waits for both backups to
            // finish before the checks below.
            std::vector<std::jthread> programs;
            for (StudyError &error : errors)
                programs.emplace_back([&error, day, this] {
                    StudyRecord record(path());
                    error = record.back_up_daily(day);
                });
        }
        for (const StudyError &error : errors)
            EXPECT_FALSE(error) << error.message.toStdString();
        const QString name = QStringLiteral("study-%1.sqlite").arg(day.toString(Qt::ISODate));
        StudyRecord backup(backups.filePath(name));
        EXPECT_EQ(backup.history(1).size(), 1u) << name.toStdString();
    }
    // No partly written backup file is left behind in any round.
    EXPECT_TRUE(backups.entryList({QStringLiteral("*.part*")}, QDir::Files).isEmpty());
}

// Backups named for future days must not push out today's backup, and an empty backup for today
// must be written again.
TEST_F(StudyRecordTest, AnEmptyBackupIsReplacedAndFutureDatesNeverPushOutToday)
{
    StudyRecord record(path());
    ASSERT_FALSE(record.record(1, {answer(QStringLiteral("春天"), 0, true)}, at(1)));
    QDir backups(QFileInfo(path()).absolutePath() + QStringLiteral("/backups"));
    ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
    // A clock once set years ahead left these; today's backup was cut short to nothing.
    for (int year = 2030; year < 2038; ++year)
        write_file(backups.filePath(QStringLiteral("study-%1-01-01.sqlite").arg(year)), QByteArrayLiteral("x"));
    const QString today = backups.filePath(QStringLiteral("study-2026-03-02.sqlite"));
    write_file(today, QByteArray());
    // Filled by back_up_daily with a message about the computer's date.
    QString warning;
    // Nine files compete for seven places: eight future-dated ones and today's. Today's is kept
    // and rewritten, and at least the earliest future file is dropped.
    ASSERT_FALSE(record.back_up_daily(monday, &warning));
    EXPECT_TRUE(warning.contains(QStringLiteral("电脑的日期可能不对"))) << warning.toStdString();
    EXPECT_GT(QFileInfo(today).size(), 0);
    EXPECT_EQ(StudyRecord(today).history(1).size(), 1u);
    const QStringList kept = backups.entryList({QStringLiteral("study-*.sqlite")}, QDir::Files, QDir::Name);
    EXPECT_EQ(kept.size(), 7);
    EXPECT_TRUE(kept.contains(QStringLiteral("study-2026-03-02.sqlite")));
    EXPECT_FALSE(kept.contains(QStringLiteral("study-2030-01-01.sqlite")));
}

// The same word check refuses a bad word both when asked directly and when recording, and names
// with control characters are refused when adding a child.
TEST_F(StudyRecordTest, WordsAndNamesThatAreNoWordsAreRefusedEverywhere)
{
    StudyRecord record(path());
    // Words starting with =, +, - or @, words holding a tab, newline or control character, and a
    // word of 33 characters are all refused.
    const QString not_words[] = {QStringLiteral("=1+1"), QStringLiteral("+SUM(A1)"), QStringLiteral("-2+3"),
                                 QStringLiteral("@SUM(A1)"), QStringLiteral("=cmd|'/c calc'!A1"),
                                 QStringLiteral("春\t天"), QStringLiteral("春\n天"), QStringLiteral("春\x01天"),
                                 QString(33, QChar(0x6625))};
    for (const QString &word : not_words) {
        EXPECT_FALSE(record_word_problem(word).isEmpty()) << word.toStdString();
        EXPECT_TRUE(record.record(1, {{word, at(1), true, StudyHow::dictation}}, at(2))) << word.toStdString();
    }
    // Quote marks and a hyphen inside a word are accepted.
    for (const QString &word : {QStringLiteral("春天"), QStringLiteral("\"春天\""), QStringLiteral("a-b")})
        EXPECT_TRUE(record_word_problem(word).isEmpty()) << word.toStdString();
    EXPECT_TRUE(record.history(1).empty());
    // Names with a newline, tab or DEL character are refused, so the record keeps only its first
    // child.
    for (const QString &name : {QStringLiteral("小\n明"), QStringLiteral("小\t明"), QStringLiteral("小\x7f明")})
        EXPECT_TRUE(record.add_child(name)) << name.toStdString();
    EXPECT_EQ(record.children().size(), 1u);
}

// Rows written by plain SQL skip the word check. The export still quotes and guards them.
TEST_F(StudyRecordTest, TheExportIsQuotedAndSafeInASpreadsheet)
{
    // Words an older program let in, written as they stand in the file.
    {
        StudyRecord made(path());
        ASSERT_TRUE(made.ready());
    }
    {
        // Writes straight into the results table, so words that record() would refuse reach the
        // file.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path());
        ASSERT_TRUE(raw.open());
        QSqlQuery insert(raw);
        // Each single quote is doubled so the word fits inside the SQL string literal.
        for (const QString &word : {QStringLiteral("=1+1"), QStringLiteral("@SUM(A1)"), QStringLiteral("\"春天\""),
                                    QStringLiteral("春,天")})
            ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO results (child_id, word, at, right, how) VALUES "
                                                   "(1, '%1', '2026-03-02T19:00:00', 1, 'dictation')")
                                        .arg(QString(word).replace(QLatin1Char('\''), QStringLiteral("''")))));
        insert = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    StudyRecord record(path());
    const QByteArray exported = study_csv(record.history(1));
    // A word starting with = or @ gets a leading apostrophe. A word with quote marks is wrapped in
    // quotes with each inner quote doubled, and a word with a comma is wrapped in quotes.
    EXPECT_EQ(exported.toStdString(), "\xEF\xBB\xBF" + QStringLiteral("word,result,date,how\r\n"
                                                            "'=1+1,right,2026-03-02T19:00:00,dictation\r\n"
                                                            "'@SUM(A1),right,2026-03-02T19:00:00,dictation\r\n"
                                                            "\"\"\"春天\"\"\",right,2026-03-02T19:00:00,dictation\r\n"
                                                            "\"春,天\",right,2026-03-02T19:00:00,dictation\r\n")
                                                 .toStdString());
    // The quoted words come back as they were.
    const ParsedStudyCsv quoted = parse_study_csv(study_csv({record.history(1)[2], record.history(1)[3]}), at(2));
    // Only the two quoted words are exported again here, so the apostrophe-guarded ones cannot
    // make the parse fail. The quoting must undo to the exact stored words.
    ASSERT_TRUE(quoted.error.isEmpty()) << quoted.error.toStdString();
    EXPECT_EQ(quoted.results[0].word, QStringLiteral("\"春天\""));
    EXPECT_EQ(quoted.results[1].word, QStringLiteral("春,天"));
}

// RecordedCount splits answers into newly added and already present. replace_earlier swaps in a
// corrected verdict for answers of the same word and time.
TEST_F(StudyRecordTest, AnswersAlreadyThereAreCountedAndACorrectedKeyReplacesItsAnswers)
{
    StudyRecord record(path());
    const std::vector<StudyResult> key = {answer(QStringLiteral("春天"), 0, true), answer(QStringLiteral("夏天"), 0, true)};
    RecordedCount count;
    // First recording of the key: both answers are new.
    ASSERT_FALSE(record.record(1, key, at(1), &count));
    EXPECT_EQ(count.added, 2);
    EXPECT_EQ(count.already, 0);

    // The same key corrected: 夏天 was wrong after all.
    std::vector<StudyResult> corrected = key;
    corrected[1].right = false;
    // The corrected key replaces the two earlier answers rather than adding beside them, so the
    // history equals the corrected key and both count as already present.
    ASSERT_FALSE(record.record(1, corrected, at(1), &count, RecordMode::replace_earlier));
    EXPECT_EQ(record.history(1), corrected);
    EXPECT_EQ(count.added, 0);
    EXPECT_EQ(count.already, 2);

    // An import of the first key's file cannot bring the old verdict back beside the new one.
    ASSERT_FALSE(record.record(1, parse_study_csv(study_csv(key), at(1)).results, at(1), &count));
    // Importing the uncorrected key finds an answer of the same word and time already present and
    // leaves the stored verdict as it is.
    EXPECT_EQ(record.history(1), corrected);
    EXPECT_EQ(count.already, 2);
    // The count text names the child and both counts.
    EXPECT_EQ(recorded_count_text(QStringLiteral("小明"), count),
              QStringLiteral("已为小明记录 0 条结果，另有 2 条已在记录中，没有重复记录"));
}

// The CSV reader takes GBK as well as UTF-8, and refuses files over the byte limit, things that
// are not regular files, and files that do not exist.
TEST_F(StudyRecordTest, ACsvFileIsReadWithinItsLimitsInGbkOrUtf8)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    QTemporaryDir folder;
    const QString gbk_file = folder.filePath(QStringLiteral("gbk.csv"));
    // "word,result,date\n春天,对,2026-03-01\n" as a spreadsheet program on Chinese Windows saves it.
    write_file(gbk_file, QByteArray("word,result,date\r\n\xb4\xba\xcc\xec,\xb6\xd4,2026-03-01\r\n"));
    // The GBK bytes are decoded to the same word and a right answer.
    const ParsedStudyCsv gbk = read_study_csv_file(gbk_file, now);
    ASSERT_TRUE(gbk.error.isEmpty()) << gbk.error.toStdString();
    ASSERT_EQ(gbk.results.size(), 1u);
    EXPECT_EQ(gbk.results[0].word, QStringLiteral("春天"));
    EXPECT_TRUE(gbk.results[0].right);

    const QString large = folder.filePath(QStringLiteral("large.csv"));
    QFile sparse(large);
    // resize extends the file to one byte over the limit without writing its contents, so the size
    // check can be tested without writing 64 MB.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(study_csv_byte_limit + 1));
    sparse.close();
    // Each refused path with the message fragment expected for it: the large file, a device, a
    // folder and a missing file.
    const std::pair<QString, const char16_t *> refused[] = {
        {large, u"超过 64 MB"},
        {QStringLiteral("/dev/zero"), u"不是普通文件"},
        {folder.path(), u"不是普通文件"},
        {folder.filePath(QStringLiteral("none.csv")), u"不存在"},
    };
    for (const auto &[path, message] : refused) {
        const ParsedStudyCsv parsed = read_study_csv_file(path, now);
        EXPECT_TRUE(parsed.results.empty());
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf16(message))) << parsed.error.toStdString();
    }
}

// The default record path is the hemo/study.sqlite file inside the user's data folder.
TEST(StudyRecordPlace, TheRecordLivesInTheUsersDataFolder)
{
    // Points the user folders at temporary ones for this test, so the expected path can be built
    // from user.data().
    test::TemporaryUserFolders user;
    EXPECT_EQ(default_study_record_path(), user.data() + QStringLiteral("/hemo/study.sqlite"));
}
