// hemo-sheets' study commands, run as a user runs them: --record-results, --due (lines and
// sheets), their refusals, and two programs recording at once.

#include "study/study_record.h"

#include "common/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// Outcome of one hemo-sheets run; finish leaves exit_code at -1 when the process did not exit
// normally, so a crash never passes as exit code 0, 1 or 2.
struct ToolRun {
    int exit_code = -1;
    QString out;
    QString errors;
};

// Each test gets a fresh temporary folder as the user's home, and every process it starts sees
// only that folder, so records, backups and broken copies made by one test never reach another or
// the real user's files.
class StudyCommandLine : public ::testing::Test {
protected:
    // Every user folder in the test's own place: a machine where the program never ran.
    QProcessEnvironment environment() const
    {
        // Starts from the system environment so PATH and the rest still hold, then points each of
        // the four folders at a subfolder of home_ named after the variable, e.g. XDG_DATA_HOME
        // becomes <home>/XDG_DATA_HOME.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(name), home_.filePath(QString::fromLatin1(name)));
        return environment;
    }
    // Follows from XDG_DATA_HOME above: the tests expect the tool to keep its study record at
    // hemo/study.sqlite inside that folder, and read or damage it there directly.
    QString record_path() const { return home_.filePath(QStringLiteral("XDG_DATA_HOME/hemo/study.sqlite")); }

    // Returns without waiting, so two processes can run at once; the caller owns the QProcess and
    // must hand it to finish, which deletes it.
    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"), arguments);
        return process;
    }

    static ToolRun finish(QProcess *process)
    {
        // Output is read only after the wait, with stdout and stderr decoded as UTF-8 and kept
        // apart so tests can check the out text exactly and look for messages in errors.
        process->waitForFinished(120000);
        ToolRun run{process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                    QString::fromUtf8(process->readAllStandardOutput()),
                    QString::fromUtf8(process->readAllStandardError())};
        delete process;
        return run;
    }

    // start and finish in one: the call returns only after the process has ended.
    ToolRun run(const QStringList &arguments) { return finish(start(arguments)); }

    // Writes text as UTF-8 under name in home_, replacing any earlier file of that name (bad.csv
    // and formula.csv are rewritten in loops); the QFile closes when it leaves scope, so the
    // content is on disk before the path is used.
    QString csv(const QString &name, const QString &text)
    {
        const QString path = home_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    // Dates relative to today in ISO form, so results stay in the past and the due arithmetic
    // holds whatever day the tests run.
    static QString days_ago(int days) { return QDate::currentDate().addDays(-days).toString(Qt::ISODate); }

    QTemporaryDir home_;
};

}  // namespace

TEST_F(StudyCommandLine, RecordedResultsComeBackAsTheDueListMostLikelyForgottenFirst)
{
    // Before any record exists, --due for a child fails with exit 1: reading never creates the
    // child.
    const ToolRun unknown = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due")});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("没有孩子“小明”"))) << unknown.errors.toStdString();

    // Both result spellings are accepted: 错 and wrong are failures, right a success. 春天 failed 10
    // days ago, 夏天 3 days ago, 秋天 succeeded yesterday.
    const QString results = csv(QStringLiteral("results.csv"),
                                QStringLiteral("word,result,date\n夏天,错,%1\n春天,wrong,%2\n秋天,right,%3\n")
                                    .arg(days_ago(3), days_ago(10), days_ago(1)));
    const ToolRun recorded =
        run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"), results});
    ASSERT_EQ(recorded.exit_code, 0) << recorded.errors.toStdString();
    EXPECT_TRUE(recorded.errors.contains(QStringLiteral("3 条结果")));

    const ToolRun due = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due")});
    ASSERT_EQ(due.exit_code, 0) << due.errors.toStdString();
    EXPECT_EQ(due.out, QStringLiteral("春天\n夏天\n"));  // 秋天 was right: due tomorrow

    // Sheets of them: a copybook page with the due words.
    const QString pdf = home_.filePath(QStringLiteral("due.pdf"));
    // The same --due with --pdf makes a sheet instead of printing lines; pdftotext then shows
    // which words it carries.
    const ToolRun sheets = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due"),
                                QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(sheets.exit_code, 0) << sheets.errors.toStdString();
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("春")) && text.contains(QStringLiteral("夏")) &&
                !text.contains(QStringLiteral("秋")))
        << text.toStdString();
    // After one recording and two reads, the backups folder beside the record holds exactly one
    // file.
    EXPECT_EQ(QDir(QFileInfo(record_path()).absolutePath() + QStringLiteral("/backups"))
                  .entryList(QDir::Files)
                  .size(),
              1);
}

TEST_F(StudyCommandLine, ABadFileOrCommandLineRecordsNothing)
{
    // A first good recording gives 小红 one due word, so the check after the refusals shows they
    // added nothing.
    const QString good =
        csv(QStringLiteral("good.csv"), QStringLiteral("word,result,date\n春天,错,%1\n").arg(days_ago(2)));
    ASSERT_EQ(
        run({QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--record-results"), good})
            .exit_code,
        0);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const struct {
        QString text;
        const char16_t *message;
    } bad_files[] = {
        {QStringLiteral("word,result,date\n夏天,错,%1\n秋天,maybe,%1\n").arg(days_ago(1)), u"第3行"},
        {QStringLiteral("word,result,date\n夏天,错,%1\n秋天,对,%2\n").arg(days_ago(1), tomorrow),
         u"第3行：日期"},
    };
    // Each bad file has a valid 夏天 row before the bad one; the --due check below proves the whole
    // file was refused, not just its bad line.
    for (const auto &bad : bad_files) {
        const ToolRun refused =
            run({QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--record-results"),
                 csv(QStringLiteral("bad.csv"), bad.text)});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_TRUE(refused.errors.contains(QString::fromUtf16(bad.message))) << refused.errors.toStdString();
    }
    EXPECT_EQ(run({QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--due")}).out,
              QStringLiteral("春天\n"));

    // Contradictory or incomplete command lines exit with 2, apart from the 1 of refused content:
    // --due without --child, --child with no command, --due combined with --words,
    // --record-results or --export-results, and --export-results with an empty path.
    const QStringList wrong_lines[] = {
        {QStringLiteral("--due")},
        {QStringLiteral("--child"), QStringLiteral("小红")},
        {QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--due"),
         QStringLiteral("--words"), QStringLiteral("春天")},
        {QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--due"),
         QStringLiteral("--record-results"), good},
        {QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--due"),
         QStringLiteral("--export-results"), QStringLiteral("-")},
        {QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--export-results"), QString()},
    };
    for (const QStringList &arguments : wrong_lines)
        EXPECT_EQ(run(arguments).exit_code, 2) << arguments.join(u' ').toStdString();
}

TEST_F(StudyCommandLine, TwoProgramsRecordingAtOnceLoseNoResult)
{
    // Distinct words per file (甲0…甲299 and 乙0…乙299), so 600 history entries are expected only if
    // neither program overwrites or drops the other's results.
    constexpr int lines = 300;
    QString first = QStringLiteral("word,result,date\n"), second = first;
    for (int i = 0; i < lines; ++i) {
        first += QStringLiteral("甲%1,对,%2\n").arg(i).arg(days_ago(1));
        second += QStringLiteral("乙%1,错,%2\n").arg(i).arg(days_ago(1));
    }
    // Both processes start before either is waited on, so their recordings overlap.
    QProcess *a = start({QStringLiteral("--child"), QStringLiteral("小明"),
                         QStringLiteral("--record-results"), csv(QStringLiteral("a.csv"), first)});
    QProcess *b = start({QStringLiteral("--child"), QStringLiteral("小明"),
                         QStringLiteral("--record-results"), csv(QStringLiteral("b.csv"), second)});
    const ToolRun ran_a = finish(a), ran_b = finish(b);
    ASSERT_EQ(ran_a.exit_code, 0) << ran_a.errors.toStdString();
    ASSERT_EQ(ran_b.exit_code, 0) << ran_b.errors.toStdString();

    StudyRecord record(record_path());
    ASSERT_TRUE(record.ready());
    ASSERT_EQ(record.children().size(), 2u);  // 孩子1 and 小明, made once although both asked
    EXPECT_EQ(record.history(record.child_named(QStringLiteral("小明"))->id).size(), size_t(2 * lines));
}

TEST_F(StudyCommandLine, WordStatusAsOfAndRetention)
{
    // 春天 succeeded 5 days ago and 秋天 failed 3 days ago; the expected status shows 春天 due two days
    // after its answer and 秋天 one day after.
    const QString results =
        csv(QStringLiteral("results.csv"),
            QStringLiteral("word,result,date\n春天,对,%1\n秋天,错,%2\n").arg(days_ago(5), days_ago(3)));
    ASSERT_EQ(
        run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"), results})
            .exit_code,
        0);
    const QStringList status = {QStringLiteral("--child"), QStringLiteral("小明"),
                                QStringLiteral("--word-status")};
    const ToolRun listed = run(status);
    ASSERT_EQ(listed.exit_code, 0) << listed.errors.toStdString();
    // word, next due, chance of recall today, stability, difficulty: a first right answer starts
    // at w2 = 2.3065 days, a first wrong one at w0 = 0.212.
    EXPECT_EQ(listed.out, QStringLiteral("春天\t%1\t0.839\t2.31\t2.12\n秋天\t%2\t0.660\t0.21\t6.41\n")
                              .arg(days_ago(3), days_ago(2)));

    // As of 4 days ago nothing is due yet, 3 days ago only 春天, today both, with 秋天 first for its
    // lower recall chance (0.660 against 0.839).
    const struct {
        int days_ago;
        QString due;
    } as_of[] = {{4, QString()}, {3, QStringLiteral("春天\n")}, {0, QStringLiteral("秋天\n春天\n")}};
    for (const auto &day : as_of) {
        const ToolRun due = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due"),
                                 QStringLiteral("--as-of"), days_ago(day.days_ago)});
        EXPECT_EQ(due.exit_code, 0) << due.errors.toStdString();
        EXPECT_EQ(due.out, day.due) << day.days_ago;
    }

    // A stricter retention target of 97% is stored for the child and reported on stderr;
    // afterwards 春天 falls due one day after its answer instead of two.
    const ToolRun retention = run({QStringLiteral("--child"), QStringLiteral("小明"),
                                   QStringLiteral("--retention"), QStringLiteral("0.97")});
    ASSERT_EQ(retention.exit_code, 0) << retention.errors.toStdString();
    EXPECT_TRUE(retention.errors.contains(QStringLiteral("记得的把握 97%")))
        << retention.errors.toStdString();
    EXPECT_TRUE(run(status).out.startsWith(QStringLiteral("春天\t%1\t").arg(days_ago(4))));

    // Refused with exit 2: a retention of 0.5, a retention that is not a number, an impossible
    // calendar date for --as-of, --retention with --as-of, and --word-status with --due.
    const QStringList wrong_lines[] = {
        {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--retention"),
         QStringLiteral("0.5")},
        {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--retention"),
         QStringLiteral("nan")},
        {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due"),
         QStringLiteral("--as-of"), QStringLiteral("2026-02-30")},
        {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--retention"),
         QStringLiteral("0.8"), QStringLiteral("--as-of"), days_ago(1)},
        {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--word-status"),
         QStringLiteral("--due")},
    };
    for (const QStringList &arguments : wrong_lines)
        EXPECT_EQ(run(arguments).exit_code, 2) << arguments.join(u' ').toStdString();
    // --word-status for a child the record lacks exits 1, as --due does.
    EXPECT_EQ(
        run({QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--word-status")}).exit_code,
        1);
}

TEST_F(StudyCommandLine, ResultsFilesThatAreNoSmallRegularFilesAreRefusedUnread)
{
    // A named pipe, which blocks a reader until a writer appears, and below a sparse file one byte
    // over 64 MiB; with /dev/zero and /dev/urandom, reading any of them would hang or run away, so
    // the refusal has to come from the file's type or size before reading.
    const QString fifo = home_.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    const QString large = home_.filePath(QStringLiteral("large.csv"));
    QFile sparse(large);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(64 * 1024 * 1024 + 1));  // costs no disk
    sparse.close();
    const std::pair<QString, const char16_t *> refused[] = {
        {QStringLiteral("/dev/zero"), u"不是普通文件"},
        {QStringLiteral("/dev/urandom"), u"不是普通文件"},
        {fifo, u"不是普通文件"},
        {large, u"超过 64 MB"},
    };
    // Each refusal exits 1, names its reason and ends with the note that no result was recorded.
    for (const auto &[path, message] : refused) {
        const ToolRun run_ = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"), path});
        EXPECT_EQ(run_.exit_code, 1) << path.toStdString();
        EXPECT_TRUE(run_.errors.contains(QString::fromUtf16(message))) << run_.errors.toStdString();
        EXPECT_TRUE(run_.errors.contains(QStringLiteral("\n没有记录任何结果。"))) << run_.errors.toStdString();
    }
}

TEST_F(StudyCommandLine, ExportedResultsAreTheWindowsCsvAndASecondImportSaysWhatWasThere)
{
    // CSV quoting: the first word is 春天 wrapped in literal double quotes, the second contains a
    // comma; both must survive import and export unchanged.
    const QString results =
        csv(QStringLiteral("results.csv"),
            QStringLiteral("word,result,date\n\"\"\"春天\"\"\",对,%1\n\"春,天\",错,%1\n").arg(days_ago(2)));
    const QStringList record = {QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"),
                                results};
    ASSERT_EQ(run(record).exit_code, 0);
    // Importing the same file again records nothing and says how many rows were already there, so
    // duplicate results are recognised, not added twice.
    const ToolRun again = run(record);
    ASSERT_EQ(again.exit_code, 0) << again.errors.toStdString();
    EXPECT_TRUE(again.errors.contains(QStringLiteral("已为小明记录 0 条结果，另有 2 条已在记录中")))
        << again.errors.toStdString();

    // Exported to stdout: CRLF line ends, an extra how column (dictation for these), results
    // written as right or wrong whatever spelling was imported, and each date extended to
    // midnight, as time shows.
    const ToolRun exported =
        run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--export-results"), QStringLiteral("-")});
    ASSERT_EQ(exported.exit_code, 0) << exported.errors.toStdString();
    const QString time = days_ago(2) + QStringLiteral("T00:00:00");
    // As text, the byte order mark is gone: the decoder takes it as the mark it is.
    EXPECT_EQ(exported.out, QStringLiteral("word,result,date,how\r\n\"\"\"春天\"\"\",right,%1,dictation\r\n"
                                           "\"春,天\",wrong,%1,dictation\r\n")
                                .arg(time));
    // Exporting for a child with no record exits 1.
    EXPECT_EQ(run({QStringLiteral("--child"), QStringLiteral("小红"), QStringLiteral("--export-results"),
                   QStringLiteral("-")})
                  .exit_code,
              1);
}

TEST_F(StudyCommandLine, FormulaWordsAreRefusedAtTheirLine)
{
    // Words starting with =, + , - or @ are refused at their line, each on its own run with a
    // valid 春天 line before it.
    for (const QString &word : {QStringLiteral("=1+1"), QStringLiteral("+SUM(A1)"), QStringLiteral("-2+3"),
                                QStringLiteral("@SUM(A1)"), QStringLiteral("=cmd|'/c calc'!A1")}) {
        const QString file = csv(QStringLiteral("formula.csv"),
                                 QStringLiteral("word,result,date\n春天,对,%1\n%2,对,%1\n").arg(days_ago(1), word));
        const ToolRun refused =
            run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"), file});
        EXPECT_EQ(refused.exit_code, 1) << word.toStdString();
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("第3行：字词“%1”以").arg(word))) << refused.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(record_path()));  // nothing was recorded, not even the child
}

TEST_F(StudyCommandLine, ReadingWritesNothingAndWaitsForNoWriter)
{
    const QString results =
        csv(QStringLiteral("results.csv"), QStringLiteral("word,result,date\n春天,错,%1\n").arg(days_ago(2)));
    ASSERT_EQ(run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--record-results"), results})
                  .exit_code,
              0);
    // Kept to compare after the reads: a read that wrote anything would change the file's time or
    // size.
    const QFileInfo before(record_path());
    // Another program is in the middle of a save.
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    holder.setDatabaseName(record_path());
    ASSERT_TRUE(holder.open());
    {
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO children (name) VALUES ('小红')")));
        // Both --due and --export-results succeed with empty stderr while the writer holds the
        // lock, and see only committed data: 春天, not the pending 小红.
        const ToolRun due = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due")});
        EXPECT_EQ(due.exit_code, 0) << due.errors.toStdString();
        EXPECT_EQ(due.out, QStringLiteral("春天\n"));
        EXPECT_TRUE(due.errors.isEmpty()) << due.errors.toStdString();
        const ToolRun exported = run({QStringLiteral("--child"), QStringLiteral("小明"),
                                      QStringLiteral("--export-results"), home_.filePath(QStringLiteral("out.csv"))});
        EXPECT_EQ(exported.exit_code, 0) << exported.errors.toStdString();
        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    }
    holder.close();
    // The handle is released before removeDatabase, since Qt warns and keeps the connection while
    // a QSqlDatabase still refers to it.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(QFileInfo(record_path()).lastModified(), before.lastModified());
    EXPECT_EQ(QFileInfo(record_path()).size(), before.size());
}

TEST_F(StudyCommandLine, ADamagedRecordIsCopiedAsideOnceHoweverOftenItIsRun)
{
    QDir().mkpath(QFileInfo(record_path()).absolutePath());
    // Two damaged records: 64 KiB of 'x', and an empty file; before each, the record folder is
    // removed and remade so copies from the first case do not count in the second.
    for (const QByteArray &bytes : {QByteArray(64 * 1024, 'x'), QByteArray()}) {
        QDir(QFileInfo(record_path()).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(record_path()).absolutePath());
        QFile damaged(record_path());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
        damaged.close();
        // Three runs on the same damage: each exits 1, the first reports copying the file aside,
        // the later ones that it was copied before.
        for (int i = 0; i < 3; ++i) {
            const ToolRun due = run({QStringLiteral("--child"), QStringLiteral("小明"), QStringLiteral("--due")});
            EXPECT_EQ(due.exit_code, 1);
            EXPECT_TRUE(due.errors.contains(i == 0 ? QStringLiteral("已原样复制到") : QStringLiteral("以前已复制到")))
                << due.errors.toStdString();
        }
        // One study.sqlite.broken-* copy however often the tool ran, and the damaged record itself
        // is left byte for byte as it was.
        EXPECT_EQ(QDir(QFileInfo(record_path()).absolutePath())
                      .entryList({QStringLiteral("study.sqlite.broken-*")}, QDir::Files)
                      .size(),
                  1);
        QFile kept(record_path());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
}

TEST_F(StudyCommandLine, AChildNameWithControlCharactersIsRefused)
{
    const QString results =
        csv(QStringLiteral("results.csv"), QStringLiteral("word,result,date\n春天,错,%1\n").arg(days_ago(2)));
    // Newline, tab and escape in a child's name are each refused with exit 1 before anything is
    // recorded.
    for (const QString &name : {QStringLiteral("小\n明"), QStringLiteral("小\t明"), QStringLiteral("小\x1b明")}) {
        const ToolRun refused =
            run({QStringLiteral("--child"), name, QStringLiteral("--record-results"), results});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("孩子的名字不能含有"))) << refused.errors.toStdString();
    }
}
