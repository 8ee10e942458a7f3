// What hemo-sheets makes of its input: the encoding of a words file decided from the whole file,
// files that are not text or too large refused with the place or the limit, words longer than a
// row cut with a warning, and a run that says nothing on stderr it should not.

#include "common/pdf_tools.h"
#include "common/sheets_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::string_literals;
using hemo::test::run_hemo_sheets;
using hemo::test::SheetsProcess;

namespace {

QString write_file(const QTemporaryDir &dir, const QString &name, const std::string &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return file.fileName();
}

QString pdf_text(const QString &pdf)
{
    return hemo::test::run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

}  // namespace

TEST(SheetsInput, WordsFilesAreDecodedWholeOrRefusedWithThePlace)
{
    struct Case {
        const char *what;
        std::string bytes;
        int exit_code;
        QString said;    // part of stderr
        QString printed;  // part of the PDF's text, when one is written
    };
    const Case cases[] = {
        {"UTF-8 with an emoji", "春天,😀\n", 0, QStringLiteral("以下字符无法打印"), QStringLiteral("春")},
        {"UTF-8 with Hangul", "秋天\n한\n", 0, QStringLiteral("以下字符无法打印"), QStringLiteral("秋")},
        {"a stray byte",
         "春天\n秋天\xA0\n",
         1,
         QStringLiteral("第 2 行第 7 字节：既不是 UTF-8 也不是 GBK 文本"),
         {}},
        {"NUL bytes", "春天\n秋天\0\0\n"s, 1, QStringLiteral("第 2 行第 7 字节：含有控制字符（NUL），不是文本文件"), {}},
        {"binary",
         "\x7F"
         "ELF\x02\x01\x01",
         1,
         QStringLiteral("第 1 行第 1 字节：含有控制字符（0x7f）"),
         {}},
        {"only separators", ",\n，\r\n , ", 1, QStringLiteral("字词文件中没有字词"), {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString words = write_file(dir, QStringLiteral("words.txt"), c.bytes);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QFile::remove(pdf);
        const SheetsProcess run =
            run_hemo_sheets({QStringLiteral("--words-file"), words, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.exit_code, c.exit_code) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.exit_code == 0);
        if (c.exit_code == 0) {
            const QString text = pdf_text(pdf);
            EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("鏄"))) << text.toStdString();  // 春 read as GBK
        }
    }
    // The pinyin listing reads the file the same way.
    const QString words = write_file(dir, QStringLiteral("words.txt"), "春天,😀\n");
    const SheetsProcess listing =
        run_hemo_sheets({QStringLiteral("--words-file"), words, QStringLiteral("--print-pinyin")});
    EXPECT_EQ(listing.exit_code, 0);
    EXPECT_TRUE(listing.output.startsWith(QStringLiteral("春天\tchūn tiān\n")))
        << listing.output.toStdString();
}

TEST(SheetsInput, InputIsBoundedAndLongWordsAreCutToARow)
{
    QTemporaryDir dir;
    // Too large: a file past 64 MB (sparse, so it costs no disk) and a device that never ends.
    QFile large(dir.filePath(QStringLiteral("large.txt")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(64 * 1024 * 1024 + 1));
    large.close();
    for (const QString &file : {large.fileName(), QStringLiteral("/dev/zero")}) {
        const QString pdf = dir.filePath(QStringLiteral("large.pdf"));
        const SheetsProcess run =
            run_hemo_sheets({QStringLiteral("--words-file"), file, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("字词文件超过 64 MB"))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // A row holds 12 cells: the 13th and 14th characters are not printed, and the warning says so.
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    const SheetsProcess run =
        run_hemo_sheets({QStringLiteral("--words"), QStringLiteral("春天,一二三四五六七八九十百千万亿"),
                         QStringLiteral("--no-tracing"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral("1 个字词超过一行的 12 格，只印前 12 个字：一二三四五六七八九十百千…")))
        << run.errors.toStdString();
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("千"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("万")) || text.contains(QStringLiteral("亿")))
        << text.toStdString();
}

TEST(SheetsInput, TypedWordsOfOnlySeparatorsAreNoWords)
{
    QTemporaryDir dir;
    for (const QString &typed : {QStringLiteral(",,,"), QStringLiteral(" ，, ")}) {
        const QString pdf = dir.filePath(QStringLiteral("blank.pdf"));
        const SheetsProcess run =
            run_hemo_sheets({QStringLiteral("--words"), typed, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(run.exit_code, 1) << typed.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("无打印文本！"))) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// Run from a shell without a runtime folder (root, cron, a service), stderr holds only what
// the run has to say, and the process leaves no folder of its own behind.
TEST(SheetsInput, NoRuntimeFolderMeansNoNoiseAndHelpEndsItsLine)
{
    QTemporaryDir dir;
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    const SheetsProcess run = run_hemo_sheets(
        {QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--pdf"), pdf}, environment);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, QStringLiteral("已写入 %1\n").arg(QDir::toNativeSeparators(pdf)));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    const SheetsProcess help = run_hemo_sheets({QStringLiteral("--help")}, environment);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.output.endsWith(QStringLiteral(".\n"))) << help.output.right(20).toStdString();
    EXPECT_EQ(help.errors, QString());
}
