// Where hemo-sheets may write: a regular file is replaced only when complete, but a device or
// pipe (a FIFO, "-" for standard output) is written straight into and stays what it was, and a
// folder is refused. Renaming over a device would replace it (run as root, /dev/null itself).

#include "common/sheets_process.h"
#include "common/wav_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

using hemo::test::run_hemo_sheets;
using hemo::test::SheetsProcess;

namespace {

// Pairs the process result with the bytes the reader thread got from the FIFO; received stays
// empty when the run never wrote anything.
struct FifoRun {
    SheetsProcess run;
    QByteArray received;
};

// Runs hemo-sheets with `arguments` + the FIFO's path while this process reads the FIFO.
FifoRun run_into_fifo(const QString &fifo, const QStringList &arguments)
{
    const QByteArray name = QFile::encodeName(fifo);
    // The reader must already be running on its own thread: run_hemo_sheets is called on this
    // thread and its result is used before the reader is joined, and a read-only open of a FIFO
    // blocks until some writer opens it.
    auto reader = std::async(std::launch::async, [name] {
        QByteArray bytes;
        const int fd = ::open(name.constData(), O_RDONLY);  // waits for the writer
        char buffer[65536];
        // Reads until read returns 0 (every writer has closed) or -1; if the open failed, fd is
        // negative, the loop is skipped and the result is empty.
        for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, qsizetype(got));
        if (fd >= 0)
            ::close(fd);
        return bytes;
    });
    FifoRun result;
    // The FIFO's path goes last, after the given options, as the output target.
    result.run = run_hemo_sheets(arguments + QStringList{fifo});
    // A run that never opened the FIFO leaves the reader waiting: open it once to end the wait.
    if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    // get() joins the reader. A nonblocking write-only open of a FIFO fails when no reader has it
    // open, so the nudge above only reaches a reader that is still waiting, and after the run has
    // written it is a no-op.
    result.received = reader.get();
    return result;
}

}  // namespace

// Each PDF form and then the dictation audio goes through the same FIFO, which must still be a
// FIFO after each run.
TEST(OutputTargets, APipeIsWrittenStraightIntoAndStaysAPipe)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList words = {QStringLiteral("--words"), QStringLiteral("春天")};

    // Two ways of making the PDF: plain and with --raster, both written into the pipe.
    for (const QStringList &form : {QStringList{QStringLiteral("--pdf")},
                                    QStringList{QStringLiteral("--raster"), QStringLiteral("--pdf")}}) {
        const FifoRun pdf = run_into_fifo(fifo, words + form);
        EXPECT_EQ(pdf.run.exit_code, 0) << pdf.run.errors.toStdString();
        EXPECT_TRUE(pdf.received.startsWith("%PDF-")) << pdf.received.left(16).toStdString();
        // trimmed() lets a line end after %%EOF still count as the file's end.
        EXPECT_TRUE(pdf.received.trimmed().endsWith("%%EOF"));
        EXPECT_TRUE(std::filesystem::is_fifo(QFile::encodeName(fifo).toStdString()));
    }

    const FifoRun wav = run_into_fifo(fifo, words + QStringList{QStringLiteral("--dictation-audio")});
    EXPECT_EQ(wav.run.exit_code, 0) << wav.run.errors.toStdString();
    const hemo::test::WavContent audio = hemo::test::parse_wav(wav.received);
    EXPECT_EQ(audio.form, "RIFF");
    EXPECT_EQ(audio.data_size, 0xFFFFFFFFu);  // the length is open: nothing can be written back
    EXPECT_GT(audio.seconds(), 0.3);
    EXPECT_TRUE(std::filesystem::is_fifo(QFile::encodeName(fifo).toStdString()));
    // QDir::System is needed so the FIFO itself is listed. The only entry being "pipe" shows that
    // no temporary file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe")});
}

// The FIFO is never opened for reading here, so each run must give up with exit code 1 and the
// message saying no program reads the pipe, and leave the FIFO in place.
TEST(OutputTargets, APipeNobodyReadsIsGivenUpOnWithAReason)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QStringList words = {QStringLiteral("--words"), QStringLiteral("春天")};
    for (const QString &option : {QStringLiteral("--pdf"), QStringLiteral("--dictation-audio")}) {
        const SheetsProcess run = run_hemo_sheets(words + QStringList{option, fifo});
        EXPECT_EQ(run.exit_code, 1) << option.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("没有程序读取这个管道"))) << run.errors.toStdString();
        EXPECT_TRUE(std::filesystem::is_fifo(QFile::encodeName(fifo).toStdString()));
    }
}

// "-" as the target sends the bytes to standard output, which raw_output holds.
TEST(OutputTargets, DashIsStandardOutput)
{
    const QStringList words = {QStringLiteral("--words"), QStringLiteral("春天")};
    const SheetsProcess pdf =
        run_hemo_sheets(words + QStringList{QStringLiteral("--pdf"), QStringLiteral("-")});
    EXPECT_EQ(pdf.exit_code, 0) << pdf.errors.toStdString();
    EXPECT_TRUE(pdf.raw_output.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.raw_output.trimmed().endsWith("%%EOF"));

    const SheetsProcess wav =
        run_hemo_sheets(words + QStringList{QStringLiteral("--dictation-audio"), QStringLiteral("-")});
    EXPECT_EQ(wav.exit_code, 0) << wav.errors.toStdString();
    EXPECT_GT(hemo::test::parse_wav(wav.raw_output).seconds(), 0.3);
}

TEST(OutputTargets, AFolderIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // The folder gets a subfolder so that 312 can show it was neither emptied nor replaced.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    for (const QString &option : {QStringLiteral("--pdf"), QStringLiteral("--dictation-audio")}) {
        const SheetsProcess run =
            run_hemo_sheets({QStringLiteral("--words"), QStringLiteral("春天"), option, folder});
        EXPECT_EQ(run.exit_code, 1) << option.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("是一个文件夹"))) << run.errors.toStdString();
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
        // Only "folder" in the temporary dir: the refused run created no file of its own beside
        // it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("folder")});
    }
}
