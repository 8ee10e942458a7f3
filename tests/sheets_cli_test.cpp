/*
 * Runs the hemo-sheets program as a child process and checks its exit code, its standard error and
 * output, and the PDFs, PNG pages and WAV files it leaves. Every run through run_sheets_tool gets
 * the same environment: cache, home and config folders inside one temporary folder, and a
 * dictionary address that points at a loopback fake dictionary. Both live in a function-local
 * static, so all tests in this binary share one meaning cache. Helpers read results back:
 * pdfimages pulls a PDF's images, files_in takes a snapshot of a folder, and read_wav checks a WAV
 * header against its file. Command-line mistakes must exit with 2, failures at run time with 1,
 * and success with 0.
 */
#include "common/fake_dictionary.h"
#include "common/pdf_tools.h"
#include "common/sheets_process.h"
#include "common/tiny_disk.h"
#include "config/folders.h"
#include "common/wav_reading.h"
#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "dictation/local_voice.h"
#include "output/pdf_export.h"
#include "output/vector_pdf.h"
#include "strokes/stroke_table.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string_view>

using namespace hemo;

namespace {

// The tool's meanings come from a loopback dictionary, its cache goes to a folder of the test's.
struct ToolPlace {
    // Serves meanings on loopback. Its base_url is the default address for every run, and its
    // request log lets a test count how many lookups reached it.
    test::FakeDictionary dictionary;
    // Deleted with its contents when the static place is destroyed at exit. Until then, meanings
    // cached by one run can be read by every later run.
    QTemporaryDir cache_home;
};

// Built on the first call and then shared. A test that expects cached answers, such as the offline
// meanings test, depends on an earlier run in the same process having filled the cache.
ToolPlace &tool_place()
{
    static ToolPlace place;
    return place;
}

// Starts from the test's own environment, so PATH and the locale reach the tool, and then
// overrides only the folders and the dictionary address.
QProcessEnvironment tool_environment(const std::string &dictionary_url)
{
    // Later inserts replace any value of the same name that the test process inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), tool_place().cache_home.path());
    // Settings and pinyin corrections are looked for in folders of the test's own.
    environment.insert(QStringLiteral("HOME"), tool_place().cache_home.filePath(QStringLiteral("home")));
    // The config folder, like the home folder, is only a path inside the temporary folder and need
    // not exist.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), tool_place().cache_home.filePath(QStringLiteral("config")));
    // Each call can point the tool elsewhere. The meanings tests pass a closed port or a string
    // that is not a URL here.
    environment.insert(QStringLiteral("HEMO_DICTIONARY_URL"), QString::fromStdString(dictionary_url));
    return environment;
}

using ToolRun = test::SheetsProcess;

// in_child is passed on to run_hemo_sheets unchanged; the file-size test uses it to set a limit
// meant for the tool rather than the test. The default URL is evaluated at each call, which also
// creates the shared place on the first call.
ToolRun run_sheets_tool(const QStringList &arguments, std::function<void()> in_child = {},
                        const std::string &dictionary_url = tool_place().dictionary.base_url())
{
    // The environment is built fresh for each run, so a changed dictionary URL applies only to
    // this run.
    return test::run_hemo_sheets(arguments, tool_environment(dictionary_url), std::move(in_child));
}

// Makes distinct two-character words for counts up to 100. For example, i = 0 gives 春春, i = 1
// gives 夏春, i = 10 gives 春夏 and i = 45 gives 水山. From i = 100 the words repeat.
QStringList numbered_words(int count)
{
    // An empty separator splits between every character. SkipEmptyParts drops the empty pieces at
    // both ends, which leaves exactly the ten characters.
    static const QStringList characters = QStringLiteral("春夏秋冬山水日月花草").split(QString(), Qt::SkipEmptyParts);
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << characters[i % 10] + characters[(i / 10) % 10];
    return words;
}

// The bytes of every image in a PDF, in page order.
QList<QByteArray> images_of(const QString &pdf, const QString &folder)
{
    // pdfimages -all writes each embedded image in its stored format as img-NNN with an extension.
    // The numbered names sort back into the order pdfimages wrote them.
    test::run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-all"), pdf, folder + QStringLiteral("/img")});
    QList<QByteArray> images;
    // Sorting by name keeps the lists in the same order, so two PDFs' lists can be compared
    // element by element.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("img-*")}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::ReadOnly);
        images << file.readAll();
    }
    return images;
}

// The names of the files in a folder and their bytes, the full disk's filler left out.
QList<std::pair<QString, QByteArray>> files_in(const QString &folder)
{
    // Sorting by name lets a before-snapshot and an after-snapshot be compared pairwise by index.
    QList<std::pair<QString, QByteArray>> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name != QLatin1String("filler"))
            files.append({name, test::file_bytes(QDir(folder).filePath(name))});
    return files;
}

QStringList names_of(const QList<std::pair<QString, QByteArray>> &files)
{
    QStringList names;
    for (const auto &file : files)
        names << file.first;
    return names;
}

}  // namespace

// Every case must exit with 2 and print a message containing "usage". --help alone exits with 0.
TEST(SheetsCli, CommandLineMistakesAreUsageErrors)
{
    // Among the cases are: --words with no value, both word sources at once, an unknown option, a
    // value given to a plain switch, --png-dpi of 71 or 601 (just out of range), --png-dpi 96.5
    // (not a whole number), --print with no queue, and --print together with --pdf or --raster.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("--words")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--words-file"), QStringLiteral("f")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--colour")},
        {QStringLiteral("--no-pinyin=yes"), QStringLiteral("--words"), QStringLiteral("a")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--png-dpi"), QStringLiteral("71")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--png-dpi=601")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--png-dpi"), QStringLiteral("96.5")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--print")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--print=default"), QStringLiteral("--pdf"),
         QStringLiteral("f.pdf")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--print"), QStringLiteral("default"),
         QStringLiteral("--raster")},
        // An empty queue or file name is no "not given": it would write a PDF somewhere else.
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--print"), QString()},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--print=")},
        {QStringLiteral("--words"), QStringLiteral("a"), QStringLiteral("--pdf"), QString()},
        {QStringLiteral("--words-file"), QString()},
    };
    // Each case is a separate process, so one refused option cannot hide another.
    for (const QStringList &arguments : cases) {
        const ToolRun run = run_sheets_tool(arguments);
        EXPECT_EQ(run.exit_code, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("usage"))) << run.errors.toStdString();
    }
    // Checked last, so the usage path is shown to be reachable without an error.
    EXPECT_EQ(run_sheets_tool({QStringLiteral("--help")}).exit_code, 0);
}

// Each output path names the input file in a different way: the same path, a path through ./, a
// hard link, a symbolic link, and the audio output. Each must be refused with exit 1, and the
// words file must stay byte for byte as written.
TEST(SheetsCli, AnOutputThatIsAnInputIsRefusedAndTheInputKept)
{
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("lesson.txt"));
    QFile file(lesson);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("春天,夏天\n");
    file.close();
    const QString hard_link = dir.filePath(QStringLiteral("hard.pdf"));
    const QString soft_link = dir.filePath(QStringLiteral("soft.pdf"));
    // QFile::link makes only symbolic links, so the POSIX call makes the hard link, which shares
    // the input's inode.
    ASSERT_EQ(::link(QFile::encodeName(lesson).constData(), QFile::encodeName(hard_link).constData()), 0);
    ASSERT_TRUE(QFile::link(lesson, soft_link));
    const QList<QStringList> outputs = {
        {QStringLiteral("--pdf"), lesson},
        {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("./lesson.txt"))},
        {QStringLiteral("--pdf"), hard_link},
        {QStringLiteral("--pdf"), soft_link},
        {QStringLiteral("--dictation-audio"), lesson},
    };
    // Every case runs against the same words file, so a case that wrote over it would make every
    // later check fail too.
    for (const QStringList &output : outputs) {
        const ToolRun run = run_sheets_tool(QStringList{QStringLiteral("--words-file"), lesson} + output);
        EXPECT_EQ(run.exit_code, 1) << output.join(u' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("是同一个文件"))) << run.errors.toStdString();
        // The file is reread after each run, so the first case that truncates it is the one
        // reported.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("春天,夏天\n"));
        file.close();
    }
}

// The output name is a byte string that is not valid UTF-8. The tool must exit with 2 and create
// no file under that name or any converted name.
TEST(SheetsCli, AFileNameThatIsNoUtf8IsRefusedNotChanged)
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xb4\xba.pdf";  // GBK bytes of 春
    // QProcess passes its arguments as UTF-8: the raw bytes go in through a script.
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The single quotes keep the shell from splitting or expanding the raw bytes. $1 is the
    // program and $2 is the word.
    file.write("exec \"$1\" --words \"$2\" --pdf '" + name + "'\n");
    file.close();
    QProcess process;
    process.setProcessEnvironment(tool_environment(tool_place().dictionary.base_url()));
    process.start(QStringLiteral("/bin/sh"), {script, QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"), QStringLiteral("春天")});
    // Waits up to 120 seconds; a hung tool fails the assertion rather than blocking the suite.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("不是 UTF-8")));
    // Only the script remains, so no PDF was written under any spelling of the name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.sh")});
}

// Both stroke paths, printing strokes and writing a stroke sheet, must report the checksum message
// and exit with 1, and must not mistake the damage for characters that lack stroke data.
TEST(SheetsCli, ADamagedStrokeTableIsSaidAsSuchWithExitOne)
{
    // A copy of the program whose data folder holds a stroke table cut in half.
    QTemporaryDir place;
    // The copy runs from this folder, with the data folder built beside it in place of the shipped
    // one.
    const QString program = place.filePath(QStringLiteral("hemo-sheets"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"), program));
    // Adds the owner's execute bit so the copy can be started whatever permissions the copy step
    // left.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    const QDir shipped(QStringLiteral(HEMO_BIN_DIR "/data"));
    ASSERT_TRUE(QDir(place.path()).mkpath(QStringLiteral("data")));
    // Every other data file is linked back to the shipped one, so only the stroke table differs
    // from a normal install.
    for (const QString &name : shipped.entryList(QDir::Files))
        if (name != QStringLiteral("stroke_order.bin"))
            ASSERT_TRUE(QFile::link(shipped.filePath(name), place.filePath(QStringLiteral("data/") + name)));
    QFile whole(shipped.filePath(QStringLiteral("stroke_order.bin")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile half(place.filePath(QStringLiteral("data/stroke_order.bin")));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    // Only the first half of the bytes is written, so the table is cut short.
    half.write(whole.read(whole.size() / 2));
    half.close();
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--print-strokes")},
          QStringList{QStringLiteral("--strokes"), QStringLiteral("--pdf"), place.filePath(QStringLiteral("s.pdf"))}}) {
        QProcess process;
        process.setProcessEnvironment(tool_environment(tool_place().dictionary.base_url()));
        process.start(program, QStringList{QStringLiteral("--words"), QStringLiteral("火山")} + arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 1) << arguments.join(u' ').toStdString();
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(errors.contains(QStringLiteral("笔顺数据已损坏（校验和不符）"))) << errors.toStdString();
        // Seeing the "no stroke data" message would mean the damaged table was treated as
        // characters missing from it.
        EXPECT_FALSE(errors.contains(QStringLiteral("没有笔顺数据"))) << errors.toStdString();
    }
    // The sheet run must fail before it writes its PDF.
    EXPECT_FALSE(QFile::exists(place.filePath(QStringLiteral("s.pdf"))));
}

// 45 words fill three sheets of 20, 20 and 5 words. With --meanings each sheet has two pages,
// which gives six PDF pages, six PNG files and one completion message per sheet.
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
    // The completion message counts sheets, not pages: 3 here.
    EXPECT_EQ(run.errors.count(QStringLiteral("已完成")), 3);
    const QStringList expected_pngs = {
        QStringLiteral("sheet-1-page-1.png"), QStringLiteral("sheet-1-page-2.png"), QStringLiteral("sheet-2-page-1.png"),
        QStringLiteral("sheet-2-page-2.png"), QStringLiteral("sheet-3-page-1.png"), QStringLiteral("sheet-3-page-2.png")};
    EXPECT_EQ(QDir(pngs).entryList(QDir::Files, QDir::Name), expected_pngs);
    // 3508 × 2480 pixels is A4 landscape at 300 dpi, the size used when no --png-dpi is given.
    EXPECT_EQ(QImage(QDir(pngs).filePath(expected_pngs[0])).size(), QSize(3508, 2480));
}

// PNG pages painted at another resolution than the page's own 300 dpi, page 2 too.
TEST(SheetsCli, PngPagesAtTheResolutionAsked)
{
    QTemporaryDir dir;
    const QString pngs = dir.filePath(QStringLiteral("pages"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("女儿,绿色"), QStringLiteral("--pdf"),
                                         dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("--png-dir"), pngs,
                                         QStringLiteral("--png-dpi"), QStringLiteral("96"), QStringLiteral("--meanings"),
                                         QStringLiteral("--offline")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    // Page 2 holds the meanings; it must be scaled and tagged like page 1.
    for (const QString &name : {QStringLiteral("sheet-1-page-1.png"), QStringLiteral("sheet-1-page-2.png")}) {
        const QImage page(QDir(pngs).filePath(name));
        EXPECT_EQ(page.size(), QSize(1123, 794)) << name.toStdString();
        // QImage stores resolution in dots per metre; multiplying by 0.0254 gives dots per inch.
        EXPECT_EQ(qRound(page.dotsPerMeterX() * 0.0254), 96) << name.toStdString();
    }
}

// The tool's first PNG page must equal the page composed in-process with pinyin_per_character set,
// and must differ from the page composed with it cleared.
TEST(SheetsCli, PinyinPerCharacterAsThePreviewSetsIt)
{
    QTemporaryDir dir;
    const QString pngs = dir.filePath(QStringLiteral("pages"));
    const ToolRun run =
        run_sheets_tool({QStringLiteral("--words"), QStringLiteral("一会儿"), QStringLiteral("--pdf"),
                         dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("--png-dir"), pngs,
                         QStringLiteral("--pinyin-per-character")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    // Both sides are converted to RGB32 so that a difference in pixel format alone cannot make
    // them unequal.
    const QImage page = QImage(QDir(pngs).filePath(QStringLiteral("sheet-1-page-1.png")))
                            .convertToFormat(QImage::Format_RGB32);

    // The word goes in as GBK bytes, the form the composer takes.
    SheetRequest request{{codec::utf8_to_gbk("一会儿")}, {}, false};
    request.options.pinyin_per_character = true;
    EXPECT_EQ(page, compose_sheet_pages(request).front().convertToFormat(QImage::Format_RGB32));
    request.options.pinyin_per_character = false;
    // This inequality shows the option changes the picture, so the equality above is not a
    // coincidence.
    EXPECT_NE(page, compose_sheet_pages(request).front().convertToFormat(QImage::Format_RGB32));
}

// The words use an ASCII comma, a full-width comma and a comma followed by a space. The tool must
// split them into the same four words as the preview, and its raster PDF must carry the same image
// bytes as the in-process export.
TEST(SheetsCli, WritesTheSamePdfAsThePreviewForTheSameWords)
{
    register_font_substitutions();
    QTemporaryDir dir;
    const QString words = QStringLiteral("春天,夏天，秋天, 冬天");
    const QString tool_pdf = dir.filePath(QStringLiteral("tool.pdf"));
    // --raster is used so both PDFs hold page images whose bytes can be compared.
    const ToolRun run = run_sheets_tool({QStringLiteral("--words"), words, QStringLiteral("--pdf"), tool_pdf,
                                     QStringLiteral("--no-tracing"), QStringLiteral("--raster")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();

    // The preview's export path: the same words, split by the edit box's rules (the space after
    // the comma trimmed), composed and exported.
    const std::vector<std::string> print_words = {codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("夏天"),
                                                  codec::utf8_to_gbk("秋天"), codec::utf8_to_gbk("冬天")};
    const QString window_pdf = dir.filePath(QStringLiteral("window.pdf"));
    // .tracing = false matches --no-tracing on the tool's side.
    ASSERT_TRUE(export_pages_to_pdf(compose_sheet_pages({print_words, {.tracing = false}, false}), window_pdf).ok);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")) && QDir(dir.path()).mkdir(QStringLiteral("b")));
    const QList<QByteArray> from_tool = images_of(tool_pdf, dir.filePath(QStringLiteral("a")));
    // Four words fill one sheet of one page, so the raster PDF holds exactly one image.
    ASSERT_EQ(from_tool.size(), 1);
    EXPECT_EQ(from_tool, images_of(window_pdf, dir.filePath(QStringLiteral("b"))));
}

// A file with a byte-order mark, CRLF line ends, a full-width comma, a blank line and spaced words
// must give the same page images as the plain comma list.
TEST(SheetsCli, WordsFileMayUseLineBreaksAndEitherComma)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("words.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xEF\xBB\xBF") + QStringLiteral("春天\r\n夏天，秋天\n\n  冬天  \n").toUtf8());  // BOM, a blank line
    file.close();
    const QString from_file = dir.filePath(QStringLiteral("file.pdf"));
    const QString from_text = dir.filePath(QStringLiteral("text.pdf"));
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words-file"), file.fileName(), QStringLiteral("--pdf"), from_file,
                               QStringLiteral("--raster")}).exit_code, 0);
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words"), QStringLiteral("春天,夏天,秋天,冬天"), QStringLiteral("--pdf"), from_text,
                               QStringLiteral("--raster")}).exit_code, 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a")) && QDir(dir.path()).mkdir(QStringLiteral("b")));
    // Equal image bytes show that both inputs became the same four words in the same order.
    EXPECT_EQ(images_of(from_file, dir.filePath(QStringLiteral("a"))), images_of(from_text, dir.filePath(QStringLiteral("b"))));
}

// Three run-time failures, each with exit 1 and a message naming its cause: words that are only
// blanks, a words file that does not exist, and a PDF path whose parent is a plain file.
TEST(SheetsCli, FailuresExitWithOneAndSayWhat)
{
    QTemporaryDir dir;
    // The words are an ideographic space and an ASCII space, which leaves nothing to print.
    const ToolRun blank = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("　 "), QStringLiteral("--pdf"), dir.filePath(QStringLiteral("x.pdf"))});
    EXPECT_EQ(blank.exit_code, 1);
    EXPECT_TRUE(blank.errors.contains(QStringLiteral("无打印文本！")));

    const ToolRun missing = run_sheets_tool({QStringLiteral("--words-file"), dir.filePath(QStringLiteral("none.txt"))});
    EXPECT_EQ(missing.exit_code, 1);
    // The message must name the missing file.
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("none.txt")));

    // A plain file called "file" makes file/x.pdf impossible to create, because its parent is not
    // a folder.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ToolRun unwritable = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--pdf"),
                                            dir.filePath(QStringLiteral("file/x.pdf"))});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_TRUE(unwritable.errors.contains(QStringLiteral("导出PDF失败"))) << unwritable.errors.toStdString();
    // The failed export must not also report the file as written.
    EXPECT_FALSE(unwritable.errors.contains(QStringLiteral("已写入")));
}

// A run that meets a full disk, at once or part-way through a file, fails with the system's own
// reason, and leaves every file of the earlier run byte for byte, with no temporary file beside.
TEST(SheetsCli, AFullDiskLeavesTheEarlierFilesAsTheyWere)
{
    struct Case {
        std::string_view output;  // what goes onto the small disk: the pictures or the PDF
        qint64 free_bytes;        // left on the disk before the second run
    };
    // With 0 bytes free the first write fails at once; with 4096 bytes free a file can start and
    // then fail part-way.
    const Case cases[] = {{"pictures", 0}, {"pictures", 4096}, {"pdf", 0}, {"pdf", 4096}};
    // The expected text is the C library's message for ENOSPC. The tool inherits the test's
    // locale, so both sides should produce the same wording.
    const QString disk_full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.output) + ", bytes free: " + std::to_string(c.free_bytes));
        // 4 << 20 is a 4 MiB disk.
        test::TinyDisk disk(4 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a small disk needs root";
        QTemporaryDir elsewhere;
        const bool pictures = c.output == "pictures";
        // In the pictures case only the PNG folder is on the small disk and the PDF goes
        // elsewhere; in the PDF case the PDF itself is on the disk.
        const QString folder = pictures ? disk.file_path(QStringLiteral("pages")) : disk.path();
        auto run = [&](const QString &words) {
            QStringList arguments = {QStringLiteral("--words"), words, QStringLiteral("--meanings"), QStringLiteral("--pdf"),
                                     pictures ? elsewhere.filePath(QStringLiteral("out.pdf"))
                                              : disk.file_path(QStringLiteral("out.pdf"))};
            if (pictures)
                arguments << QStringLiteral("--png-dir") << folder;
            return run_sheets_tool(arguments);
        };
        // Two words with --meanings make one sheet of two pages: two PNG files, or one PDF.
        const ToolRun first = run(QStringLiteral("春天,夏天"));
        ASSERT_EQ(first.exit_code, 0) << first.errors.toStdString();
        const auto before = files_in(folder);
        ASSERT_EQ(before.size(), pictures ? 2 : 1);

        disk.fill(c.free_bytes);
        // Four different words, so any file of the first run that was overwritten would differ in
        // bytes.
        const ToolRun second = run(numbered_words(4).join(QLatin1Char(',')));
        EXPECT_EQ(second.exit_code, 1);
        EXPECT_TRUE(second.errors.contains(disk_full)) << second.errors.toStdString();
        // The failure must be reported with the disk's reason, not as a cancellation.
        EXPECT_FALSE(second.errors.contains(QStringLiteral("canceled"))) << second.errors.toStdString();
        const auto after = files_in(folder);
        // Same names means no temporary or half-written file was left beside the old ones.
        ASSERT_EQ(names_of(after), names_of(before));
        for (qsizetype i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i].second == before[i].second) << after[i].first.toStdString() << " changed";
    }
}

// 25 words make two sheets of one page each. The default PDF draws them as vectors with real text
// and no images. --raster gives one 300 dpi JPEG per page.
TEST(SheetsCli, VectorPagesByDefaultJpegPagesWithRaster)
{
    QTemporaryDir dir;
    const QString words = numbered_words(25).join(QLatin1Char(','));
    const QString vector_pdf = dir.filePath(QStringLiteral("vector.pdf"));
    const QString raster_pdf = dir.filePath(QStringLiteral("raster.pdf"));
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words"), words, QStringLiteral("--pdf"), vector_pdf}).exit_code, 0);
    ASSERT_EQ(run_sheets_tool({QStringLiteral("--words"), words, QStringLiteral("--pdf"), raster_pdf,
                               QStringLiteral("--raster")}).exit_code, 0);

    const test::PdfFacts vector = test::read_pdf_facts(vector_pdf);
    EXPECT_EQ(vector.pages, 2);
    // An empty image list shows that nothing on a vector page was drawn as a bitmap.
    EXPECT_EQ(vector.images, QStringList{});
    // pdftotext finds 春 only if the characters are stored as text.
    EXPECT_TRUE(test::run_tool(QStringLiteral("pdftotext"), {vector_pdf, QStringLiteral("-")}).contains(QStringLiteral("春")));
    const test::PdfFacts raster = test::read_pdf_facts(raster_pdf);
    EXPECT_EQ(raster.pages, 2);
    EXPECT_EQ(raster.images, (QStringList{QStringLiteral("3508x2480 jpeg"), QStringLiteral("3508x2480 jpeg")}));
}

// Writing vector_pdf_page_limit + 1 sheets of twenty words is one sheet too many for a vector PDF.
// The tool must refuse, point to --raster, create nothing, and print no completion message.
TEST(SheetsCli, AVectorPdfTooLargeForItsOffsetsIsRefusedBeforeAnyWork)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("many.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line = QStringLiteral("春\n").toUtf8();
    // Each repeat is one word on its own line, so 20 lines make one sheet.
    file.write(line.repeated(int(vector_pdf_page_limit + 1) * 20));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("new/many.pdf"));
    const QString png_dir = dir.filePath(QStringLiteral("pages"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words-file"), file.fileName(),
                                         QStringLiteral("--pdf"), pdf, QStringLiteral("--png-dir"), png_dir});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--raster"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("已完成")));
    EXPECT_FALSE(QFile::exists(pdf));
    // Refused before anything was made: no folder either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new"))));
    EXPECT_FALSE(QFile::exists(png_dir));
}

// A 笔顺 sheet makes a page for every 20 rows of its characters: 2,501 sheets whose 240
// characters take two rows each make 60,024 pages, and the vector PDF is refused before any work.
TEST(SheetsCli, AVectorStrokeSheetPdfCountsEverySheetsPages)
{
    const StrokeTable *table = shipped_stroke_table();
    // The stroke counts used for the selection come from the same table the tool reads.
    ASSERT_NE(table, nullptr);
    QFile common(data_folder(QStringLiteral(HEMO_BIN_DIR)) + QStringLiteral("/level1_characters.txt"));
    ASSERT_TRUE(common.open(QIODevice::ReadOnly));
    QString two_row_characters; // 12 to 23 strokes
    for (const char32_t character : QString::fromUtf8(common.readAll()).trimmed().toUcs4())
        if (const int strokes = table->stroke_count(character);
            strokes >= 12 && strokes <= 23 && two_row_characters.size() < 240)
            two_row_characters += QString::fromUcs4(&character, 1);
    // Fails early if the list holds fewer than 240 such characters; the page count below depends
    // on it.
    ASSERT_EQ(two_row_characters.size(), 240);
    QString sheet; // twenty words of twelve characters
    for (int word = 0; word < 20; ++word)
        sheet += two_row_characters.mid(word * 12, 12) + u'\n';
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("long.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sheet.toUtf8().repeated(2501));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words-file"), file.fileName(),
                                         QStringLiteral("--strokes"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.exit_code, 1);
    // The refusal must name the total of all sheets' pages, 60024.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("60024页"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("已完成")));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The file system refuses bytes past 64 KB (as a full disk would, with its own reason): both
// kinds of PDF fail with that reason, say nothing of success and leave no file behind.
TEST(SheetsCli, AFailingWriteIsReportedWithItsReasonAndLeavesNoFile)
{
    QTemporaryDir dir;
    const auto small_files = [] {
        // Writing past RLIMIT_FSIZE sends SIGXFSZ, which would kill the process. Ignoring it makes
        // the write fail with EFBIG instead, and the tool can then report that reason.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 32 KB, so the tool cannot raise the limit back.
        const rlimit limit{32 * 1024, 32 * 1024};  // well under either form of ten sheets
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    // 200 words make ten sheets of twenty.
    const QString words = numbered_words(200).join(QLatin1Char(','));
    for (const QStringList &form : {QStringList{}, QStringList{QStringLiteral("--raster")}}) {
        const QString pdf = dir.filePath(QStringLiteral("big.pdf"));
        const ToolRun run = run_sheets_tool(QStringList{QStringLiteral("--words"), words, QStringLiteral("--pdf"), pdf} + form,
                                            small_files);
        EXPECT_EQ(run.exit_code, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("导出PDF失败"))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("已写入")));
        // The folder must be empty afterwards, with no partial big.pdf and no temporary file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << form.join(QLatin1Char(' ')).toStdString();
    }
}

// An online run fills page 2 with meanings and caches them. An offline run with an unreachable
// address then gives the same page from the cache. A word never looked up gets an offline entry
// and a message saying so.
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
                                            {}, url);
        EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
        return std::make_pair(run.errors, QImage(QDir(pngs).filePath(QStringLiteral("sheet-1-page-2.png"))));
    };
    // Port 9 on loopback is used as an address where no dictionary answers.
    const std::string nowhere = "http://127.0.0.1:9";

    const auto [online_errors, online] = page_two(QStringLiteral("online"), {}, tool_place().dictionary.base_url());
    // The progress message counts lookups: three words give 3/3.
    EXPECT_TRUE(online_errors.contains(QStringLiteral("查询字词意思 3/3"))) << online_errors.toStdString();
    EXPECT_FALSE(online_errors.contains(QStringLiteral("未查到释义")));
    // Ink in the left frame's first lines: page 2 holds the meanings.
    int dark = 0;
    // Counts dark pixels in rows 80–199 and columns 80–1719 of page 2. More than 500 means the
    // first lines of the left frame hold ink.
    for (int y = 80; y < 200; ++y)
        for (int x = 80; x < 1720; ++x)
            dark += qGray(online.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 500);
    // The vector PDF's page 2 holds the meanings as real text.
    const QString page_two_text = test::run_tool(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QStringLiteral("2"), dir.filePath(QStringLiteral("online.pdf")), QStringLiteral("-")});
    // The meanings' numbered markers appear in the extracted text.
    EXPECT_TRUE(page_two_text.contains(QStringLiteral("【1】"))) << page_two_text.toStdString();

    // Offline, the cached answers give the very same page; the service is not asked.
    const int asked = int(tool_place().dictionary.requests().size());
    const auto [offline_errors, offline] = page_two(QStringLiteral("offline"), {QStringLiteral("--offline")}, nowhere);
    // Pixel equality of the whole page shows the cached answers were laid out as before.
    EXPECT_TRUE(offline == online);
    EXPECT_EQ(int(tool_place().dictionary.requests().size()), asked);

    // Words never looked up get their offline entry, and the tool says so.
    const ToolRun unknown = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("日月"), QStringLiteral("--pdf"),
                                             dir.filePath(QStringLiteral("unknown.pdf")), QStringLiteral("--meanings"),
                                             QStringLiteral("--offline")},
                                            {}, nowhere);
    // An uncached word offline is no failure: the run still exits with 0.
    EXPECT_EQ(unknown.exit_code, 0);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("1 个字词未查询词典服务（离线），已列出离线释义")))
        << unknown.errors.toStdString();
    const QString unknown_text = test::run_tool(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QStringLiteral("2"), dir.filePath(QStringLiteral("unknown.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(unknown_text.contains(QStringLiteral("（离线）"))) << unknown_text.toStdString();
    EXPECT_TRUE(unknown_text.contains(QStringLiteral("组词"))) << unknown_text.toStdString();
}

// Without the dictionary the tool says why, and a service address in the environment that is no
// URL is ignored with a message (the run is offline, so nothing leaves the machine).
TEST(SheetsCli, DictionaryFailuresAndBadAddressesAreExplained)
{
    QTemporaryDir dir;
    // Listening asks the system for a free port. Closing it afterwards leaves a port that refuses
    // connections.
    QTcpServer probe;  // a loopback port where nothing listens once it is closed
    probe.listen(QHostAddress::LocalHost);
    const std::string closed = "http://127.0.0.1:" + std::to_string(probe.serverPort());
    probe.close();
    struct Case {
        const char *name;
        std::string url;
        QStringList extra;
        QString said;
    };
    const Case cases[] = {
        {"refused", closed, {}, QStringLiteral("1 个字词未查到释义：无法连接词典服务（连接被拒绝），已列出离线释义")},
        {"no URL", "hanyu", {QStringLiteral("--offline")},
         QStringLiteral("HEMO_DICTIONARY_URL: \"hanyu\" is not a base URL (http or https, host, optional port); ignored")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_sheets_tool(QStringList{QStringLiteral("--words"), QStringLiteral("春天"),
                                                        QStringLiteral("--meanings"), QStringLiteral("--pdf"),
                                                        dir.filePath(QStringLiteral("o.pdf"))} +
                                                c.extra,
                                            {}, c.url);
        // Dictionary trouble does not fail the run.
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_TRUE(run.errors.contains(c.said)) << run.errors.toStdString();
    }
}

// --print-pinyin writes each word, a tab and its pinyin to standard output, and makes no PDF even
// when --pdf is given. Blank words exit with 1.
TEST(SheetsCli, PrintPinyinListsEachWordAndMakesNoPages)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("never.pdf"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--print-pinyin"), QStringLiteral("--pdf"), pdf,
                                         QStringLiteral("--words"),
                                         QStringLiteral("行走,音乐,觉得,为了,只有,孩子,妈妈,一会儿,不来,行")});
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    // The expected readings include the neutral tone in 觉得 and 孩子, tone changes in 一会儿, and the
    // single character 行 read on its own.
    EXPECT_EQ(run.output, QStringLiteral("行走\txíng zǒu\n音乐\tyīn yuè\n觉得\tjué de\n为了\twèi le\n只有\tzhǐ yǒu\n"
                                     "孩子\thái zi\n妈妈\tmā ma\n一会儿\tyí huìr\n不来\tbù lái\n行\tháng\n"));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(run_sheets_tool({QStringLiteral("--print-pinyin"), QStringLiteral("--words"), QStringLiteral("  ")}).exit_code, 1);
}

namespace {

using WavFile = test::WavContent;

// Reads a PCM WAV file as the tool writes it; its header's sizes agree with the file's.
WavFile read_wav(const QString &path)
{
    const WavFile wav = test::read_wav_file(path);
    EXPECT_EQ(wav.form, "RIFF") << path.toStdString();
    // The RIFF size does not count the 8 bytes of its own chunk header.
    EXPECT_EQ(qint64(wav.riff_size) + 8, QFileInfo(path).size());
    // Two bytes for every 16-bit sample.
    EXPECT_EQ(qint64(wav.data_size), qint64(wav.samples.size()) * 2);
    return wav;
}

}  // namespace

// Three words read twice each, with a one-second pause option, must give a WAV file long enough
// for six readings plus pauses. It must carry sound and be the only file written, because no sheet
// was asked for.
TEST(SheetsCli, DictationAudioHoldsEveryReadingAndPause)
{
    QTemporaryDir dir;
    const QString wav_path = dir.filePath(QStringLiteral("听写.wav"));
    const ToolRun run = run_sheets_tool({QStringLiteral("--words"), QStringLiteral("春天,夏天，秋天"),
                                         QStringLiteral("--dictation-audio"), wav_path,
                                         QStringLiteral("--dictation-repeat"), QStringLiteral("2"),
                                         QStringLiteral("--dictation-pause=1")});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral(".pdf")));  // no sheets were asked for

    const WavFile wav = read_wav(wav_path);
    ASSERT_GT(wav.sample_rate, 0);
    // The shortest in-process reading sets the lower bound, so a slower voice cannot make the test
    // fail.
    double shortest = 1e9;
    for (const char *word : {"春天", "夏天", "秋天"})
        shortest = std::min(shortest, speak_locally(codec::utf8_to_gbk(word), 1).audio.seconds());
    ASSERT_GT(shortest, 0.3);
    // Six readings of at least the shortest length, plus two seconds of pause, minus 0.1 s of
    // slack.
    EXPECT_GE(wav.seconds(), 6 * shortest + 2 * 1.0 - 0.1);  // eSpeak varies its readings a little
    double energy = 0;
    for (const int16_t s : wav.samples)
        energy += double(s) * s;
    // The root mean square of the samples must exceed 100, so the file is not near-silent.
    EXPECT_GT(std::sqrt(energy / double(wav.samples.size())), 100.0);  // not silence
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("听写.wav")});
}

// Bad repeat, pause and speed values, and --dictation-audio with no file, must exit with 2. Words
// that are only separators must exit with 1 and write no WAV. A valid audio run with --pdf must
// write both files.
TEST(SheetsCli, DictationAudioOptionsAreCheckedAndSheetsComeOnRequest)
{
    const QStringList words = {QStringLiteral("--words"), QStringLiteral("春天")};
    const QList<QStringList> mistakes = {
        {QStringLiteral("--dictation-repeat"), QStringLiteral("0")},
        {QStringLiteral("--dictation-repeat"), QStringLiteral("1.5")},
        {QStringLiteral("--dictation-pause"), QStringLiteral("-1")},
        {QStringLiteral("--dictation-pause"), QStringLiteral("soon")},
        {QStringLiteral("--dictation-pause"), QStringLiteral("nan")},
        {QStringLiteral("--dictation-pause=inf")},
        {QStringLiteral("--dictation-repeat"), QStringLiteral("NaN")},
        {QStringLiteral("--dictation-speed"), QStringLiteral("-inf")},
        {QStringLiteral("--dictation-speed"), QStringLiteral("6")},
        {QStringLiteral("--dictation-audio")},
    };
    for (const QStringList &mistake : mistakes) {
        const ToolRun run = run_sheets_tool(words + mistake);
        EXPECT_EQ(run.exit_code, 2) << mistake.join(QLatin1Char(' ')).toStdString();
    }

    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    // ",, ," splits into nothing but empty or blank words.
    ToolRun run = run_sheets_tool({QStringLiteral("--words"), QStringLiteral(",, ,"), QStringLiteral("--dictation-audio"), wav});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("没有可听写的字词"))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(wav));

    run = run_sheets_tool(words + QStringList{QStringLiteral("--dictation-audio"), wav, QStringLiteral("--pdf"), pdf,
                                              QStringLiteral("--dictation-speed"), QStringLiteral("5"),
                                              QStringLiteral("--dictation-pause"), QStringLiteral("0.5")});
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    // Even at speed 5 a reading lasts longer than 0.3 s.
    EXPECT_GT(read_wav(wav).seconds(), 0.3);
    EXPECT_TRUE(QFile::exists(pdf));
}

// Pointing eSpeak at an empty folder leaves it without voice data. The run must end normally, not
// by a crash, with exit 1 and a message, and must leave no WAV.
TEST(SheetsCli, DictationAudioWithoutVoiceDataFailsWithAMessage)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    QProcess process;
    // Started directly rather than through run_sheets_tool, so only the eSpeak data path differs
    // from the test's own environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), dir.path());  // eSpeak finds no data there
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"),
                  {QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--dictation-audio"), wav});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("听写失败：本机语音不可用")));
    EXPECT_FALSE(QFile::exists(wav));
}
