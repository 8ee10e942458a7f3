// Where the program finds and puts its files, for a development build (everything beside the
// program), an installed one (bin/ beside share/hemo/) and a program folder it cannot write.

#include "common/qt_printers.h"
#include "common/user_folders.h"
#include "config/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace hemo;

namespace {

enum class PdfPlace { free, folder_exists, file_in_the_way, read_only_program_folder };

struct Layout {
    const char *name;
    bool data_beside;     // bin/data/
    bool data_installed;  // share/hemo/
    const char *ini_in;   // "program", "user", "both" or ""
    PdfPlace pdf;
    // What the functions should answer, as "program/...", "share/hemo", "user" or "documents/...".
    const char *data;
    const char *settings;
    const char *pdf_folder;
};

const Layout layouts[] = {
    {"development build", true, false, "program", PdfPlace::free, "program/data", "program", "program/pdf"},
    {"installed", false, true, "user", PdfPlace::folder_exists, "share/hemo", "user", "program/pdf"},
    {"installed without a settings file", false, true, "", PdfPlace::free, "share/hemo", "user",
     "program/pdf"},
    {"both data folders and both settings", true, true, "both", PdfPlace::free, "program/data", "program",
     "program/pdf"},
    {"a file where the pdf folder goes", false, true, "", PdfPlace::file_in_the_way, "share/hemo", "user",
     "documents/禾墨字帖"},
    {"read-only program folder", false, true, "", PdfPlace::read_only_program_folder, "share/hemo", "user",
     "documents/禾墨字帖"},
};

// Creates an empty file, making its parent folders first. A failed ASSERT here only leaves this
// helper, not the calling test.
void write_file(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Tries to create and then remove a file. This tells whether the folder's permissions really keep
// the current user out; root can write anyway.
bool can_create_file_in(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    const bool created = probe.open(QIODevice::WriteOnly);
    probe.remove();
    return created;
}

// Each layout is built as a small tree under the temporary root, with the program in usr/bin.
// Answers are compared against paths that expected() derives from the layout's tokens.
class FolderResolution : public ::testing::Test {
protected:
    QString program() const { return layout_root_ + QStringLiteral("/usr/bin"); }

    // "program/pdf" -> <root>/usr/bin/pdf and so on.
    QString expected(const QString &token) const
    {
        const QString head = token.section(QLatin1Char('/'), 0, 0);
        const QString rest = token.section(QLatin1Char('/'), 1);
        const QString base = head == QStringLiteral("program") ? program()
                             : head == QStringLiteral("share") ? layout_root_ + QStringLiteral("/usr/share")
                             : head == QStringLiteral("user")  ? user_.config() + QStringLiteral("/hemo")
                                                               : user_.home() + QStringLiteral("/Documents");
        return rest.isEmpty() ? base : base + QLatin1Char('/') + rest;
    }

    void build(const Layout &layout)
    {
        QDir().mkpath(program());
        if (layout.data_beside)
            QDir().mkpath(program() + QStringLiteral("/data"));
        if (layout.data_installed)
            QDir().mkpath(expected(QStringLiteral("share/hemo")));
        const QString ini = QString::fromUtf8(layout.ini_in);
        if (ini == QStringLiteral("program") || ini == QStringLiteral("both"))
            write_file(program() + QStringLiteral("/hemo.ini"));
        if (ini == QStringLiteral("user") || ini == QStringLiteral("both"))
            write_file(expected(QStringLiteral("user")) + QStringLiteral("/hemo.ini"));
        if (layout.pdf == PdfPlace::folder_exists)
            QDir().mkpath(program() + QStringLiteral("/pdf"));
        if (layout.pdf == PdfPlace::file_in_the_way)
            write_file(program() + QStringLiteral("/pdf"));
        // Write permission is dropped for everyone, so resolving cannot create pdf beside the
        // program and must fall back to the documents folder.
        if (layout.pdf == PdfPlace::read_only_program_folder)
            QFile::setPermissions(program(),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }

    // A folder left read-only would keep QTemporaryDir from cleaning up.
    void TearDown() override
    {
        // This only restores the folder of the last layout the loop used, since program() follows
        // layout_root_. That is why the test loop also restores it after each layout.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    test::TemporaryUserFolders user_;
    QTemporaryDir root_;
    // root_ is declared before this member, so its path already exists when this is initialised.
    // Tests that never call build() resolve directly under the root.
    QString layout_root_ = root_.path();  // one folder per layout
};

}  // namespace

TEST_F(FolderResolution, DataSettingsAndPdfFoldersFollowTheLayout)
{
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Each layout gets its own subfolder named after it, so trees from earlier rows cannot
        // change the answers for later ones.
        layout_root_ = root_.filePath(QString::fromUtf8(layout.name));
        build(layout);
        // When the current user can still create a file in the read-only folder, this row cannot
        // be tested. Write is restored before going on, or cleanup of the temporary root could
        // fail.
        if (layout.pdf == PdfPlace::read_only_program_folder && can_create_file_in(program())) {
            // Run by root, who writes anywhere: there is no read-only folder to be had.
            std::printf("[ skipped  ] %s: this user can write a read-only folder\n", layout.name);
            QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            continue;
        }
        EXPECT_EQ(data_folder(program()), expected(QString::fromUtf8(layout.data)));
        EXPECT_EQ(settings_folder(program()), expected(QString::fromUtf8(layout.settings)));
        EXPECT_EQ(pdf_export_folder(program()), expected(QString::fromUtf8(layout.pdf_folder)));
        EXPECT_EQ(word_list_path(program()),
                  expected(QString::fromUtf8(layout.data)) + QStringLiteral("/字词表.txt"));
        // Resolving leaves nothing behind: no probe file, no folder made.
        EXPECT_EQ(QDir(program())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .filter(QStringLiteral(".hemo")),
                  QStringList());
        // Only a free layout starts with nothing at pdf. In the others a folder or file is already
        // there by design.
        if (layout.pdf == PdfPlace::free) {
            EXPECT_FALSE(QFileInfo::exists(program() + QStringLiteral("/pdf")));
        }
        // Restores write for this layout's folder before program() moves on to the next layout's
        // tree.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(FolderResolution, SettingsFoldersAreSearchedBesideThenUserThenSystem)
{
    EXPECT_EQ(settings_folders(program()),
              (QStringList{program(), expected(QStringLiteral("user")), QStringLiteral("/etc/hemo")}));
}

TEST_F(FolderResolution, WrittenFilesGoToTheUsersFoldersNeverBesideTheProgram)
{
    // TMPDIR is pointed at a known folder only for the call to temporary_folder(). It is then put
    // back, or unset if it was unset, so the rest of the process sees the original environment.
    const QString temporary = root_.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    const bool had_tmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray saved_tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.toLocal8Bit());
    const QString temporary_answer = temporary_folder();
    had_tmpdir ? qputenv("TMPDIR", saved_tmpdir) : qunsetenv("TMPDIR");

    EXPECT_EQ(cache_folder(), user_.cache() + QStringLiteral("/hemo"));
    EXPECT_EQ(user_data_folder(), user_.data() + QStringLiteral("/hemo"));
    EXPECT_EQ(temporary_answer, temporary);
    // Settings are looked for in the user's config folder as well, but the state the program
    // remembers is written there under a name other than hemo.ini.
    EXPECT_EQ(QFileInfo(remembered_state_file()).absolutePath(), expected(QStringLiteral("user")));
    // The remembered state never lands in the read-only settings file.
    EXPECT_NE(QFileInfo(remembered_state_file()).fileName(), QStringLiteral("hemo.ini"));
}
