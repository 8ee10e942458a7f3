// The installed program: `cmake --install` of this build into a temporary root, and the Debian
// package made by CPack, taken apart with dpkg-deb and run from where it was extracted.

#include "common/pdf_tools.h"
#include "common/user_folders.h"
#include "config/folders.h"
#include "wordlist/word_list_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace hemo;

namespace {

// The folder above the binaries folder: the build tree given to cmake --install and the working
// folder for cpack.
const QString build_folder = QStringLiteral(HEMO_BIN_DIR "/..");
// Names the desktop entry, icon and metainfo files, and is the Icon value the entry must hold.
const QString app_id = QStringLiteral("org.hemo.Hemo");

// Result of one tool run; -1 stands for a crash or a run that never finished.
struct ToolRun {
    int exit_code = -1;
    QString output;  // standard output and error together
};

// Runs a program with output and error merged, optionally in a given folder, and waits up to 100
// seconds. A run that fails to finish gives -1 with a note in place of its output.
ToolRun run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(100000))
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    // A crash reports -1 rather than the exit code Qt holds.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

// The files every installation holds, below its prefix.
QStringList installed_files()
{
    // Paths are relative to the prefix; the package check puts ./usr/ before each, so one list
    // serves both layouts.
    return {QStringLiteral("bin/hemo"),
            QStringLiteral("bin/hemo-sheets"),
            QStringLiteral("bin/hemo-server"),
            QStringLiteral("share/hemo/字词表.txt"),
            QStringLiteral("share/applications/%1.desktop").arg(app_id),
            QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(app_id),
            QStringLiteral("share/metainfo/%1.metainfo.xml").arg(app_id),
            QStringLiteral("share/doc/hemo/copyright"),
            QStringLiteral("share/doc/hemo/licenses/Unicode-DFS.txt")};
}

// One key of a desktop entry's [Desktop Entry] group, read as the desktop reads it.
QString desktop_key(const QString &file, const QString &key)
{
    // A missing file gives an empty value.
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    // Lines are matched on 'key=' at their start, so Comment does not match Comment[zh_CN]; the
    // first match wins, and group headers are not checked.
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

}  // namespace

TEST(InstallTree, ProgramsFindTheirDataAndTheDesktopFindsTheProgram)
{
    QTemporaryDir prefix;
    // Installs into a throwaway prefix; a failure ends the test and prints the tool's output.
    const ToolRun install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), build_folder,
                                                          QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exit_code, 0) << install.output.toStdString();
    for (const QString &file : installed_files())
        EXPECT_TRUE(QFileInfo(prefix.filePath(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("bin/hemo"))).isExecutable());

    // The installed programs look for their data in ../share/hemo, and the word list there is whole.
    const QString word_list = word_list_path(prefix.filePath(QStringLiteral("bin")));
    EXPECT_EQ(word_list, prefix.filePath(QStringLiteral("share/hemo/字词表.txt")));
    const std::string content = read_word_list(word_list);
    const auto lines = split_word_list_lines(content);
    // More than 100 lines, each splitting into fields, stands for a whole file; ASSERT stops at
    // the first bad line.
    EXPECT_GT(lines.size(), 100u);
    for (const std::string_view line : lines)
        ASSERT_TRUE(split_word_list_fields(line)) << std::string(line);

    const QString entry = prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(app_id));
    EXPECT_EQ(desktop_key(entry, QStringLiteral("Name")), QStringLiteral("禾墨语文学习助手"));
    EXPECT_EQ(desktop_key(entry, QStringLiteral("Categories")), QStringLiteral("Education;Languages;"));
    EXPECT_FALSE(desktop_key(entry, QStringLiteral("Comment")).isEmpty());
    EXPECT_FALSE(desktop_key(entry, QStringLiteral("Comment[zh_CN]")).isEmpty());
    EXPECT_EQ(desktop_key(entry, QStringLiteral("Exec")), QStringLiteral("hemo"));
    EXPECT_EQ(desktop_key(entry, QStringLiteral("Icon")), app_id);  // the icon's file name
}

TEST(InstallTree, DesktopEntryAndMetainfoPassTheirValidators)
{
    // Validates the packaging source files, not installed copies.
    const QString packaging = QStringLiteral(HEMO_FIXTURES_DIR "/../../packaging/");
    const struct {
        const char *tool;
        QStringList arguments;
    } validators[] = {
        {"desktop-file-validate", {packaging + app_id + QStringLiteral(".desktop")}},
        {"appstreamcli",
         {QStringLiteral("validate"), QStringLiteral("--no-net"),
          packaging + app_id + QStringLiteral(".metainfo.xml")}},
    };
    int ran = 0;
    for (const auto &validator : validators) {
        const QString tool = QStandardPaths::findExecutable(QString::fromUtf8(validator.tool));
        // A missing validator is reported and skipped; the whole test is skipped only when neither
        // ran.
        if (tool.isEmpty()) {
            std::printf("[ skipped  ] %s is not installed\n", validator.tool);
            continue;
        }
        ++ran;
        const ToolRun check = run(tool, validator.arguments);
        EXPECT_EQ(check.exit_code, 0) << validator.tool << ":\n" << check.output.toStdString();
    }
    if (ran == 0)
        GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

TEST(DebianPackage, HoldsTheInstallationAndItsExtractedProgramRuns)
{
    QTemporaryDir work;
    // -B puts the package in the temporary folder, and the build folder is the working folder.
    const ToolRun pack =
        run(QStringLiteral("cpack"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), work.path()}, build_folder);
    ASSERT_EQ(pack.exit_code, 0) << pack.output.toStdString();
    const QStringList packages = QDir(work.path()).entryList({QStringLiteral("hemo_*.deb")}, QDir::Files);
    // Exactly one package must appear, and it is the one checked.
    ASSERT_EQ(packages.size(), 1) << pack.output.toStdString();
    const QString package = work.filePath(packages.first());
    std::printf("[ figures  ] %s: %lld bytes\n", qPrintable(packages.first()), QFileInfo(package).size());

    const QString contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package}).output;
    // Listing lines end in the path, so matching the leading ' ./usr/' and the trailing newline
    // rules out longer paths that merely contain the name.
    for (const QString &file : installed_files())
        EXPECT_TRUE(contents.contains(QStringLiteral(" ./usr/") + file + QLatin1Char('\n')))
            << file.toStdString();

    // Libraries come from the binaries; fonts are loaded at run time and named by hand.
    const QString depends =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Depends")}).output;
    for (const char *needed : {"libqt6widgets6", "libqt6printsupport6", "libgif7", "libc6",
                               "fonts-arphic-gkai00mp", "fonts-arphic-ukai", "fonts-liberation2", "libqt6sql6-sqlite"})
        EXPECT_TRUE(depends.contains(QString::fromUtf8(needed))) << needed << " in " << depends.toStdString();
    // Both Kai faces, not either: the first lacks common characters the second has.
    EXPECT_FALSE(depends.contains(QStringLiteral("fonts-arphic-gkai00mp |"))) << depends.toStdString();
    const QString description =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Description")})
            .output;
    // Three or more breaks in the printed field mean it holds lines beyond its summary.
    EXPECT_GE(description.count(QLatin1Char('\n')), 3) << "a summary line and a long description";

    const QString root = work.filePath(QStringLiteral("root"));
    // Extracts without installing, so the program runs from root/usr/bin.
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root}).exit_code, 0);
    const QString pdf = work.filePath(QStringLiteral("春天.pdf"));
    const ToolRun sheets =
        run(root + QStringLiteral("/usr/bin/hemo-sheets"),
            {QStringLiteral("--words"), QStringLiteral("春天"), QStringLiteral("--pdf"), pdf}, work.path());
    // The run must succeed and the PDF named by --pdf must hold one page.
    EXPECT_EQ(sheets.exit_code, 0) << sheets.output.toStdString();
    EXPECT_EQ(test::read_pdf_facts(pdf).pages, 1);
    // data_folder finds share/hemo beside the extracted bin, as it does in the install tree.
    EXPECT_EQ(data_folder(root + QStringLiteral("/usr/bin")), root + QStringLiteral("/usr/share/hemo"));

    // Where no pdf folder can go beside the program, the sheets go to the user's documents folder.
    test::TemporaryUserFolders user;
    // A plain file named pdf beside the program stops a pdf folder from being made there.
    QFile blocker(root + QStringLiteral("/usr/bin/pdf"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ToolRun to_documents = run(root + QStringLiteral("/usr/bin/hemo-sheets"),
                                     {QStringLiteral("--words"), QStringLiteral("春天,夏天")}, work.path());
    EXPECT_EQ(to_documents.exit_code, 0) << to_documents.output.toStdString();
    // Without --pdf, the file is named by the words joined without the comma and lands under
    // Documents/禾墨字帖 in the temporary home.
    EXPECT_EQ(test::read_pdf_facts(user.home() + QStringLiteral("/Documents/禾墨字帖/春天夏天.pdf")).pages, 1)
        << to_documents.output.toStdString();
}
