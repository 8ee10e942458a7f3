#include "common/fake_dictionary.h"
#include "common/pdf_tools.h"
#include "copybook/pdf_export.h"
#include "copybook/sheet_pages.h"
#include "support/text/codec.h"
#include "copybook/fonts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

struct ToolRun {
    int exit_code = -1;
    QString errors;
};

// The tool's meanings come from a loopback dictionary, its cache goes to a folder of the test's.
struct ToolPlace {
    test::FakeDictionary dictionary;
    QTemporaryDir cache_home;
};

ToolPlace &tool_place()
{
    static ToolPlace place;
    return place;
}

QProcessEnvironment tool_environment(const std::string &dictionary_url)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), tool_place().cache_home.path());
    environment.insert(QStringLiteral("HEMO_DICTIONARY_URL"), QString::fromStdString(dictionary_url));
    return environment;
}

ToolRun run_sheets_tool(const QStringList &arguments, QString *output = nullptr,
                        const std::string &dictionary_url = tool_place().dictionary.base_url())
{
    QProcess process;
    process.setProcessEnvironment(tool_environment(dictionary_url));
    process.start(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"), arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList numbered_words(int count)
{
    static const QStringList characters = QStringLiteral("春夏秋冬山水日月花草").split(QString(), Qt::SkipEmptyParts);
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << characters[i % 10] + characters[(i / 10) % 10];
    return words;
}

// The bytes of every image in a PDF, in page order.
QList<QByteArray> images_of(const QString &pdf, const QString &folder)
{
    test::run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, folder + QStringLiteral("/img")});
    QList<QByteArray> images;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("img-*")}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::ReadOnly);
        images << file.readAll();
    }
    return images;
}

}  // namespace

TEST(SheetsCli, CommandLineMistakesAreUsageErrors)
{
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("--words")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--words-file"), QStringLiteral("f")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--colour")},
        {QStringLiteral("--no-pinyin=yes"), QStringLiteral("--words"), QStringLiteral("a")},
    };
    for (const QStringList &arguments : cases) {
        const ToolRun run = run_sheets_tool(arguments);
        EXPECT_EQ(run.exit_code, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("usage"))) << run.errors.toStdString();
    }
    EXPECT_EQ(run_sheets_tool({QStringLiteral("--help")}).exit_code, 0);
}

TEST(SheetsCli, EveryTwentyWordsMakeOneSheet)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString pngs = dir.filePath(QStringLiteral("pages"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words"), numbered_words(45).join(QLatin1Char(',')),
                                     QStringLiteral("--pdf"), pdf, QStringLiteral("--png-dir"), pngs,
                                     QStringLiteral("--meanings")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    EXPECT_EQ(test::read_pdf_facts(pdf).pages, 6);
    EXPECT_EQ(run.errors.count(QStringLiteral("已完成")), 3);
    const QStringList expected_pngs = {
        QStringLiteral("sheet-1-page-1.png"), QStringLiteral("sheet-1-page-2.png"), QStringLiteral("sheet-2-page-1.png"),
        QStringLiteral("sheet-2-page-2.png"), QStringLiteral("sheet-3-page-1.png"), QStringLiteral("sheet-3-page-2.png")};
    EXPECT_EQ(QDir(pngs).entryList(QDir::Files, QDir::Name), expected_pngs);
    EXPECT_EQ(QImage(QDir(pngs).filePath(expected_pngs[0])).size(), QSize(3508, 2480));
}

TEST(SheetsCli, WritesTheSamePdfAsThePreviewForTheSameWords)
{
    register_font_substitutions();
    QTemporaryDir dir;
    const QString words = QStringLiteral("春天,夏天，秋天, 冬天");
    const QString tool_pdf = dir.filePath(QStringLiteral("tool.pdf"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words"), words, QStringLiteral("--pdf"), tool_pdf,
                                     QStringLiteral("--no-tracing")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();

    // The preview's export path: the same words, split by the edit box's rules, composed and exported.
    const std::vector<std::string> print_words = {codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("夏天"),
                                                  codec::utf8_to_gbk("秋天"), codec::utf8_to_gbk(" 冬天")};
    const QString window_pdf = dir.filePath(QStringLiteral("window.pdf"));
    ASSERT_TRUE(export_pages_to_pdf(compose_sheet_pages({print_words, false, true, false}), window_pdf).ok);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")) && QDir(dir.path()).mkdir(QStringLiteral("b")));
    const QList<QByteArray> from_tool = images_of(tool_pdf, dir.filePath(QStringLiteral("a")));
    ASSERT_EQ(from_tool.size(), 1);
    EXPECT_EQ(from_tool, images_of(window_pdf, dir.filePath(QStringLiteral("b"))));
}

TEST(SheetsCli, WordsFileMayUseLineBreaksAndEitherComma)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("words.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xEF\xBB\xBF") + QStringLiteral("春天\r\n夏天，秋天\n\n  冬天  \n").toUtf8());  // BOM, a blank line
    file.close();
    const QString from_file = dir.filePath(QStringLiteral("file.pdf"));
    const QString from_text = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words-file"), file.fileName(), QStringLiteral("--pdf"), from_file}).exit_code, 0);
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words"), QStringLiteral("春天,夏天,秋天,冬天"), QStringLiteral("--pdf"), from_text}).exit_code, 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")) && QDir(dir.path()).mkdir(QStringLiteral("b")));
    EXPECT_EQ(images_of(from_file, dir.filePath(QStringLiteral("a"))), images_of(from_text, dir.filePath(QStringLiteral("b"))));
}

TEST(SheetsCli, FailuresExitWithOneAndSayWhat)
{
    QTemporaryDir dir;
    const ToolRun blank = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("　 "), QStringLiteral("--pdf"), dir.filePath(QStringLiteral("x.pdf"))});
    EXPECT_EQ(blank.exit_code, 1);
    EXPECT_TRUE(blank.errors.contains(QStringLiteral("无打印文本！")));

    const ToolRun missing = run_sheets_tool({QStringLiteral("--words-file"), dir.filePath(QStringLiteral("none.txt"))});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("none.txt")));

    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ToolRun unwritable = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--pdf"),
                                            dir.filePath(QStringLiteral("file/x.pdf"))});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_TRUE(unwritable.errors.contains(QStringLiteral("导出PDF失败"))) << unwritable.errors.toStdString();
    EXPECT_FALSE(unwritable.errors.contains(QStringLiteral("已写入")));
}

TEST(SheetsCli, MeaningsFillPageTwoAndComeFromTheCacheOffline)
{
    QTemporaryDir dir;
    const QString words = QStringLiteral("山水,花草,春秋");
    const auto page_two = [&](const QString &name, const QStringList &extra, const std::string &url) {
        const QString pngs = dir.filePath(name);
        const ToolRun run = run_sheets_tool(QStringList{QStringLiteral("--words"), words, QStringLiteral("--pdf"),
                                                        dir.filePath(name + QStringLiteral(".pdf")),
                                                        QStringLiteral("--png-dir"), pngs, QStringLiteral("--meanings")} +
                                                extra,
                                            nullptr, url);
        EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
        return std::make_pair(run.errors, QImage(QDir(pngs).filePath(QStringLiteral("sheet-1-page-2.png"))));
    };
    const std::string nowhere = "http://127.0.0.1:9";

    const auto [online_errors, online] = page_two(QStringLiteral("online"), {}, tool_place().dictionary.base_url());
    EXPECT_TRUE(online_errors.contains(QStringLiteral("查询字词意思 3/3"))) << online_errors.toStdString();
    EXPECT_FALSE(online_errors.contains(QStringLiteral("未查到释义")));
    // Ink in the left frame's first lines: page 2 holds the meanings.
    int dark = 0;
    for (int y = 80; y < 200; ++y)
        for (int x = 80; x < 1720; ++x)
            dark += qGray(online.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 500);

    // Offline, the cached answers give the very same page; the service is not asked.
    const int asked = int(tool_place().dictionary.requests().size());
    const auto [offline_errors, offline] = page_two(QStringLiteral("offline"), {QStringLiteral("--offline")}, nowhere);
    EXPECT_TRUE(offline == online);
    EXPECT_EQ(int(tool_place().dictionary.requests().size()), asked);

    // Words never looked up have no meaning offline, and the tool says so.
    const ToolRun unknown = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("日月"), QStringLiteral("--pdf"),
                                             dir.filePath(QStringLiteral("unknown.pdf")), QStringLiteral("--meanings"),
                                             QStringLiteral("--offline")},
                                            nullptr, nowhere);
    EXPECT_EQ(unknown.exit_code, 0);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("1 个字词未查到释义"))) << unknown.errors.toStdString();
}

TEST(SheetsCli, PrintPinyinListsEachWordAndMakesNoPages)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("never.pdf"));
    QString output;
    const ToolRun run = run_sheets_tool({QStringLiteral("--print-pinyin"), QStringLiteral("--pdf"), pdf,
                                         QStringLiteral("--words"),
                                         QStringLiteral("行走,音乐,觉得,为了,只有,孩子,妈妈,一会儿,不来,行")},
                                        &output);
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    EXPECT_EQ(output, QStringLiteral("行走\txíng zǒu\n音乐\tyīn yuè\n觉得\tjué de\n为了\twèi le\n只有\tzhǐ yǒu\n"
                                     "孩子\thái zi\n妈妈\tmā ma\n一会儿\tyí huìr\n不来\tbù lái\n行\tháng\n"));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(run_sheets_tool({QStringLiteral("--print-pinyin"), QStringLiteral("--words"), QStringLiteral("  ")}).exit_code, 1);
}
