// The user's own word list in the main window: "打开字词表…", a file dropped onto the list, and
// the list remembered for the next start.

#include "app/main_window/main_window.h"
#include "app/main_window/word_list_source.h"
#include "common/qt_printers.h"
#include "common/user_folders.h"
#include "common/wait_until.h"
#include "wordlist/word_list_loader.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;
using hemo::test::wait_until;

namespace {

// Passed as the shipped list. Its three rows are what every test expects before a user list is
// opened.
const QString shipped_list =
    QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");  // 天, 地, 金木水火土
// Its third line is empty, which the loader reports as having 0 fields.
const QString bad_list =
    QStringLiteral(HEMO_FIXTURES_DIR "/word_list/blank_line.txt");  // 天, 地, blank line, ...

class WordListSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As a user's editor saves it: UTF-8, LF line ends, in a folder with a Chinese name.
        user_list_ = user_.home() + QStringLiteral("/我的字词表/第一课.txt");
        QDir().mkpath(QFileInfo(user_list_).absolutePath());
        QFile file(user_list_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Six |-separated fields per line. The sixth is column 5 in the view, the word that
        // words() reads.
        file.write(
            QStringLiteral("人教版|二年级|下册|第一课|1|春天\n人教版|二年级|下册|第一课|2|夏天\n").toUtf8());
        file.close();

        // user_ is a fresh folder set per test, so nothing is remembered yet and start_word_list
        // gives the shipped list.
        window_ = std::make_unique<MainWindow>(Settings{}, start_word_list(shipped_list));
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        // Records the folder each open dialog would start in and returns chosen_. An empty chosen_
        // acts as a cancelled dialog, and the window is expected to keep its list.
        window_->word_list_source().set_file_chooser([this](QWidget *, const QString &start_folder) {
            start_folders_ << start_folder;
            return chosen_;
        });
        window_->show();
        wait_for_list();
    }

    void wait_for_list()
    {
        // Loading runs while the test goes on, so rows are read only after the loader stops. An
        // ASSERT here ends this helper, not the calling test.
        ASSERT_TRUE(wait_until([this] { return !window_->word_list_loader().is_running(); }));
    }

    // Looked up on every call, so it always refers to the current window's list.
    QTreeView *list() const { return window_->findChild<QTreeView *>(QStringLiteral("超级列表框1")); }
    QStringList words() const
    {
        QStringList shown;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            shown << list()->model()->index(row, 5).data().toString();
        return shown;
    }

    // Sends a drag carrying `data` over the list, and drops it there when the list accepts it.
    bool drag_and_drop(const QMimeData &data)
    {
        QWidget *viewport = list()->viewport();
        const QPoint at = viewport->rect().center();
        // The enter event goes first, as in a real drag. When it is refused the drop is never
        // sent, so false can come from either step.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }
    // Each path becomes a local-file URL in one drag, so several paths make a single multi-file
    // drop.
    bool drop_files(const QStringList &paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        return drag_and_drop(data);
    }

    // A list in the user's home, written as UTF-8.
    QString write_list(const QString &name, const QString &text) const
    {
        // The list is written into user_'s home, which goes with the test's temporary folders.
        const QString path = user_.home() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    static QString bad_file_message(const QString &file, const QString &fault)
    {
        // The path uses the platform's separators, so on Windows the slashes of the fixture paths
        // appear as backslashes in the expected text.
        return QStringLiteral("无法打开字词表“%1”：\n%2\n原来的列表保持不变。").arg(QDir::toNativeSeparators(file), fault);
    }

    test::TemporaryUserFolders user_;
    QString user_list_;
    QString chosen_;
    QStringList start_folders_;
    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
};

}  // namespace

TEST_F(WordListSourceTest, OpenedListReplacesTheRowsAndTheNextStartBeginsWithIt)
{
    ASSERT_EQ(words(),
              (QStringList{QStringLiteral("天"), QStringLiteral("地"), QStringLiteral("金木水火土")}));
    auto *button = window_->findChild<QPushButton *>(QStringLiteral("按钮_打开字词表"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("打开字词表…"));
    EXPECT_TRUE(button->isVisible());

    chosen_ = user_list_;
    button->click();
    wait_for_list();
    EXPECT_EQ(words(), (QStringList{QStringLiteral("春天"), QStringLiteral("夏天")}));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
    // A good list is remembered: start_word_list now returns it instead of the fallback it was
    // given.
    EXPECT_EQ(start_word_list(shipped_list), user_list_);

    chosen_.clear();  // the dialog is cancelled: the list stays, the dialog started in the list's folder
    button->click();
    wait_for_list();
    EXPECT_EQ(words().size(), 2);
    // The first dialog started in the home folder because nothing was remembered yet. The second
    // started in the opened list's folder.
    EXPECT_EQ(start_folders_, (QStringList{QDir::homePath(), QFileInfo(user_list_).absolutePath()}));

    ASSERT_TRUE(QFile::remove(user_list_));  // a remembered list that has gone: the shipped one again
    EXPECT_EQ(start_word_list(shipped_list), shipped_list);
}

TEST_F(WordListSourceTest, ADroppedFileIsOpenedAndABadOneIsReportedButNotRemembered)
{
    QMimeData text;
    text.setText(user_list_);
    // Plain text holding a path is refused: only file URLs are taken.
    EXPECT_FALSE(drag_and_drop(text));
    EXPECT_FALSE(drop_files({user_list_, bad_list}));  // one list at a time
    EXPECT_FALSE(drop_files({user_.home()}));          // a folder is no list
    // All three drops were refused, so the shipped rows are still shown.
    EXPECT_EQ(words().size(), 3);

    EXPECT_TRUE(drop_files({user_list_}));
    wait_for_list();
    EXPECT_EQ(words(), (QStringList{QStringLiteral("春天"), QStringLiteral("夏天")}));
    EXPECT_EQ(start_word_list(shipped_list), user_list_);

    // The drop itself is accepted. The fault only shows once the loader has read the file, hence
    // the wait for a message.
    EXPECT_TRUE(drop_files({bad_list}));
    wait_for_list();
    ASSERT_TRUE(wait_until([this] { return !messages_.isEmpty(); }));
    EXPECT_EQ(messages_, QStringList{bad_file_message(bad_list, QStringLiteral("第 3 行：应有 6 个字段，实有 0 个"))});
    EXPECT_EQ(words(), (QStringList{QStringLiteral("春天"), QStringLiteral("夏天")})) << "the list shown stays";
    // The failed drop did not replace the remembered list.
    EXPECT_EQ(start_word_list(shipped_list), user_list_);
}

TEST_F(WordListSourceTest, AFileThatIsNoWordListLeavesTheListShownAndSaysWhichLineIsWrong)
{
    const QString fixtures = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/");
    // A line with too few fields, and a bad line after more rows than the loader hands over at once.
    const QString two_fields = write_list(QStringLiteral("两个字段.txt"),
                                          QStringLiteral("人教版|二年级|下册|第一课|1|春天\n人教版|二年级|下册|第一课|2|夏天\n春天|夏天\n"));
    QString long_list;
    for (int i = 1; i <= 1200; ++i)
        long_list += QStringLiteral("人教版|二年级|下册|第一课|%1|春天\r\n").arg(i);
    const QString bad_at_the_end = write_list(QStringLiteral("长.txt"), long_list + QStringLiteral("人教版|二年级\r\n"));
    const std::pair<QString, QString> cases[] = {
        {two_fields, QStringLiteral("第 3 行：应有 6 个字段，实有 2 个")},
        {bad_at_the_end, QStringLiteral("第 1201 行：应有 6 个字段，实有 2 个")},
        {fixtures + QStringLiteral("seven_fields.txt"), QStringLiteral("第 2 行：应有 6 个字段，实有 7 个")},
        {fixtures + QStringLiteral("bars.txt"), QStringLiteral("第 3 行：应有 6 个字段，实有 5 个")},
        {fixtures + QStringLiteral("empty.txt"), QStringLiteral("文件是空的")},
        {fixtures + QStringLiteral("utf8_stray_byte.txt"),
         QStringLiteral("第 2 行第 41 字节：既不是 UTF-8 也不是 GBK 文本")},
        {user_.home() + QStringLiteral("/不在了.txt"), QStringLiteral("无法读取文件")},  // gone since it was chosen
    };
    auto *button = window_->findChild<QPushButton *>(QStringLiteral("按钮_打开字词表"));
    // For each bad file: exactly one message naming it and its fault, the shipped rows unchanged,
    // and nothing remembered.
    for (const auto &[file, fault] : cases) {
        SCOPED_TRACE(file.toStdString());
        messages_.clear();
        chosen_ = file;
        button->click();
        wait_for_list();
        ASSERT_TRUE(wait_until([this] { return !messages_.isEmpty(); }));
        EXPECT_EQ(messages_, QStringList{bad_file_message(file, fault)});
        // The rows shown before the click stay after every failure.
        EXPECT_EQ(words(), (QStringList{QStringLiteral("天"), QStringLiteral("地"), QStringLiteral("金木水火土")}));
        EXPECT_EQ(start_word_list(shipped_list), shipped_list) << "a bad file is not remembered";
    }
    // A good file after them replaces the list as before.
    chosen_ = user_list_;
    button->click();
    wait_for_list();
    // The earlier failures leave nothing behind that blocks a later good open.
    EXPECT_EQ(words(), (QStringList{QStringLiteral("春天"), QStringLiteral("夏天")}));
}
