// 我的字词 driven through its real widgets: a teacher's message pasted, the words ticked and
// saved as a lesson, the lesson in the main list beside the shipped one, 添加本课 and the
// preview; new, rename, delete and 撤销; words edited and moved with their pinyin beside them;
// export, import with replace or keep both, a file that is no list; a picture that is none.

#include "app/common/notifier.h"
#include "app/main_window/found_words_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/own_lessons_dialog.h"
#include "app/main_window/word_list_filter.h"
#include "config/settings.h"
#include "lessons/own_lessons.h"
#include "wordlist/word_list_loader.h"

#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;
using hemo::test::wait_until;

namespace {

// The word list the window loads at start, a fixture path fixed when the tests are built.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");

// The dictionary points at port 9 on the loopback address, so no real dictionary service is
// reached, and meaning_cache_days is set to 0.
Settings offline_settings()
{
    Settings settings;
    settings.dictionary_base_url = "http://127.0.0.1:9";
    settings.meaning_cache_days = 0;
    return settings;
}

// folders_ is declared before window_, so it is built first and destroyed last. The window and its
// dialog never outlive the temporary user folders they save into.
class OwnLessonsWindowTest : public ::testing::Test {
protected:
    // The message sink is set before show() so nothing is missed. The button is clicked only after
    // the word list loader stops, and the dialog is then found among the window's children by
    // object name.
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>(offline_settings(), small_list);
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        window_->show();
        ASSERT_TRUE(wait_until([this] { return !window_->word_list_loader().is_running(); }));
        window_->findChild<QPushButton *>(QStringLiteral("按钮_我的字词"))->click();
        dialog_ = window_->findChild<OwnLessonsDialog *>(QStringLiteral("我的字词"));
        ASSERT_NE(dialog_, nullptr);
        // Queued answers are handed out first in, first out. An empty queue answers nullopt, as a
        // cancelled prompt would, so each test queues the names before the action that asks for
        // them.
        dialog_->set_text_asker([this](QWidget *, const QString &, const QString &) -> std::optional<QString> {
            return answers_.isEmpty() ? std::nullopt : std::optional(answers_.takeFirst());
        });
    }
    // Destroys the window here, while folders_ still exists.
    void TearDown() override
    {
        window_.reset();
    }

    // Column 0 holds the words and column 1 their pinyin, as the tests read them.
    QStringList table_column(int column) const
    {
        const auto *table = dialog_->findChild<QTableWidget *>(QStringLiteral("表格_字词"));
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->item(row, column)->text();
        return cells;
    }

    // The main list's rows as "edition/grade/semester/lesson/word".
    QStringList list_rows() const
    {
        // Column 4 is left out of each row.
        const auto *view = window_->findChild<QTreeView *>(QStringLiteral("超级列表框1"));
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column : {0, 1, 2, 3, 5})
                cells << view->model()->index(row, column).data().toString();
            rows << cells.join(u'/');
        }
        return rows;
    }

    test::TemporaryUserFolders folders_;
    std::unique_ptr<MainWindow> window_;
    OwnLessonsDialog *dialog_ = nullptr;
    // Names that the text asker hands out, one per prompt.
    QStringList answers_;
    // Every text the window's notifier shows, in order.
    QStringList messages_;
};

}  // namespace

TEST_F(OwnLessonsWindowTest, PastedMessageBecomesALessonInTheListAndASheet)
{
    FoundWordsDialog *found = dialog_->paste_text(QStringLiteral("周五听写：春晓、眠、闻啼鸟，处处\n1. 蜻蜓"));
    auto *words = found->findChild<QListWidget *>(QStringLiteral("列表框_找到的字词"));
    // The found words are gathered while the dialog is busy. The pasted text gives six items, the
    // first being 周五听写.
    ASSERT_TRUE(wait_until([&] { return !found->is_busy() && words->count() == 6; }));
    words->item(0)->setCheckState(Qt::Unchecked);  // 周五听写 is no word to learn
    // Cancelling the new lesson's name keeps the words; then it is named.
    found->findChild<QPushButton *>(QStringLiteral("按钮_加入本课"))->click();
    // answers_ is still empty, so the name prompt returns nullopt: no lesson is made and the
    // found-words dialog stays open with its ticks.
    ASSERT_TRUE(dialog_->lessons().empty());
    ASSERT_TRUE(found->isVisible());
    answers_ << QStringLiteral("古诗");
    found->findChild<QPushButton *>(QStringLiteral("按钮_加入本课"))->click();
    ASSERT_EQ(dialog_->lessons().size(), 1u);
    // The five ticked words keep the order they had in the message.
    EXPECT_EQ(dialog_->lessons()[0].words.join(u','), QStringLiteral("春晓,眠,闻啼鸟,处处,蜻蜓"));
    EXPECT_EQ(table_column(1).first(), QStringLiteral("chūn xiǎo"));
    // read_own_lessons reads what was saved, so the lesson is already stored, not only shown.
    EXPECT_EQ(read_own_lessons().lessons.size(), 1u);
    // In the main list after the shipped rows; 年级 and the lesson narrow to it, 添加本课 takes it.
    EXPECT_TRUE(list_rows().contains(QStringLiteral("我的/一年级/上册/古诗/蜻蜓"))) << list_rows().join(u'\n').toStdString();
    auto *bar = window_->findChild<QWidget *>(QStringLiteral("筛选条1"));
    bar->findChild<QComboBox *>(QStringLiteral("组合框_年级"))->setCurrentText(QStringLiteral("一年级"));
    bar->findChild<QComboBox *>(QStringLiteral("组合框_所属"))->setCurrentText(QStringLiteral("古诗"));
    // Filtering by 一年级 and 古诗 leaves exactly the five words of the new lesson.
    EXPECT_EQ(window_->findChild<QTreeView *>(QStringLiteral("超级列表框1"))->model()->rowCount(), 5);
    window_->findChild<QPushButton *>(QStringLiteral("按钮_添加本课"))->click();
    const auto *box = window_->findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本"));
    // 添加本课 puts the lesson's words into the print text, joined by commas.
    EXPECT_EQ(box->toPlainText(), QStringLiteral("春晓,眠,闻啼鸟,处处,蜻蜓"));
    dialog_->close();
    window_->start_print_preview();
    ASSERT_TRUE(wait_until([&] { return window_->preview_window() != nullptr; }));
    window_->preview_window()->close();
}

// Three names are queued: two for new_lesson and one for rename_lesson.
TEST_F(OwnLessonsWindowTest, NewRenameDeleteAndUndo)
{
    answers_ << QStringLiteral("第1课") << QStringLiteral("第2课") << QStringLiteral("a/b\n课");
    dialog_->new_lesson();
    dialog_->add_words({QStringLiteral("春天")});
    dialog_->new_lesson();
    dialog_->add_words({QStringLiteral("夏天")});
    // Renames the current lesson, the second one. "a/b\n课" loses its slash and line break and
    // becomes "ab课".
    dialog_->rename_lesson();
    EXPECT_EQ(dialog_->lessons()[1].name, QStringLiteral("ab课"));
    EXPECT_EQ(messages_.size(), 1);  // the name was cleaned, and the user told
    dialog_->select_lesson(0);
    dialog_->delete_lesson();
    ASSERT_EQ(read_own_lessons().lessons.size(), 1u);
    // The undone delete puts 第1课 back at index 0 with its words, and it is saved again.
    dialog_->undo_delete();
    const std::vector<Lesson> kept = read_own_lessons().lessons;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, QStringLiteral("第1课"));
    EXPECT_EQ(kept[0].words, QStringList{QStringLiteral("春天")});
}

// No lesson exists yet, so the single queued name is taken for the lesson that add_words needs.
TEST_F(OwnLessonsWindowTest, WordsAreEditedAndMovedWithTheirPinyin)
{
    answers_ << QStringLiteral("课");
    dialog_->add_words({QStringLiteral("银行"), QStringLiteral("快乐"), QStringLiteral("音乐")});
    // The pinyin follows the word, not the character alone: 行 is háng in 银行, and 乐 is lè in 快乐 but
    // yuè in 音乐.
    EXPECT_EQ(table_column(1), (QStringList{QStringLiteral("yín háng"), QStringLiteral("kuài lè"), QStringLiteral("yīn yuè")}));
    auto *table = dialog_->findChild<QTableWidget *>(QStringLiteral("表格_字词"));
    table->selectRow(2);
    table->setCurrentCell(2, 0);
    // Both the row selection and the current cell are set first. move_word(-1) moves row 2 (音乐) up
    // one place.
    dialog_->move_word(-1);
    EXPECT_EQ(table_column(0), (QStringList{QStringLiteral("银行"), QStringLiteral("音乐"), QStringLiteral("快乐")}));
    table->item(0, 0)->setText(QStringLiteral("行走、春天"));  // split as the edit box splits
    // One cell edited to two words gives four rows, once the table has been rebuilt.
    ASSERT_TRUE(wait_until([&] { return table->rowCount() == 4; }));
    EXPECT_EQ(table_column(0),
              (QStringList{QStringLiteral("行走"), QStringLiteral("春天"), QStringLiteral("音乐"), QStringLiteral("快乐")}));
    // In 行走 the same 行 now reads xíng.
    EXPECT_EQ(table_column(1).first(), QStringLiteral("xíng zǒu"));
    table->setCurrentCell(3, 0);
    // Row 3 is 快乐, which leaves three words in the saved lesson.
    dialog_->remove_word();
    EXPECT_EQ(read_own_lessons().lessons[0].words.size(), 3);
    auto *grade = dialog_->findChild<QComboBox *>(QStringLiteral("组合框_课的年级"));
    // Index 3 is the fourth grade entry, 四年级, and the change is saved at once.
    grade->setCurrentIndex(3);
    EXPECT_EQ(read_own_lessons().lessons[0].grade, QStringLiteral("四年级"));
}

TEST_F(OwnLessonsWindowTest, ExportImportReplaceOrKeepBothAndABadFile)
{
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("share.txt"));
    answers_ << QStringLiteral("古诗");
    dialog_->add_words({QStringLiteral("春晓")});
    // The chooser hands back the same path every time it is asked.
    dialog_->set_file_chooser([&](QWidget *, bool) { return exported; });
    dialog_->findChild<QListWidget *>(QStringLiteral("列表框_课"))->item(0)->setSelected(true);
    dialog_->export_lessons();
    ASSERT_TRUE(QFile::exists(exported));
    // With false (keep both), the imported 古诗 is added under a new name, "古诗 (2)". With true, it
    // replaces the existing one and the count stays at 2.
    std::optional<bool> replace = false;
    dialog_->set_duplicate_asker([&](QWidget *, const QStringList &) { return replace; });
    dialog_->import_file(exported);
    ASSERT_EQ(dialog_->lessons().size(), 2u);
    EXPECT_EQ(dialog_->lessons()[1].name, QStringLiteral("古诗 (2)"));
    replace = true;
    dialog_->import_file(exported);
    EXPECT_EQ(dialog_->lessons().size(), 2u);
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a|b\r\n");
    file.close();
    messages_.clear();
    dialog_->import_file(bad);
    EXPECT_EQ(dialog_->lessons().size(), 2u);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("bad.txt")) && messages_[0].contains(QStringLiteral("第 1 行")))
        << messages_[0].toStdString();
}

TEST_F(OwnLessonsWindowTest, APictureThatIsNoneIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("words.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("春天,夏天");
    file.close();
    // A .png holding plain text and an empty QImage are both refused with nullptr, one message
    // each: the first saying the file is not a picture, the second saying it is empty.
    EXPECT_EQ(dialog_->import_picture_file(text), nullptr);
    EXPECT_EQ(dialog_->import_picture(QImage()), nullptr);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("不是图片"))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[1].contains(QStringLiteral("空"))) << messages_[1].toStdString();
}
