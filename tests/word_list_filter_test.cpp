// Finding a lesson in the main window's word list: the filter bar's choices and search over the
// shipped list, "添加本课", and Enter on one or several selected rows.

#include "app/main_window/main_window.h"
#include "config/run_directory.h"
#include "wordlist/word_list_loader.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "common/wait_until.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;

namespace {

// The box's text before anything is added. The cancelled multi-lesson case expects the box to
// equal it exactly, and the first click of 添加本课 is expected to replace it rather than append to
// it.
const QString hint = QStringLiteral("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开");
// The 16 words of 识字2 in 一年级 上册, in row order and joined by ASCII commas, because shown_words()
// and the box both join that way. Several tests compare against this string verbatim, so a change
// to the shipped list means changing it here too.
const QString lesson_words = QStringLiteral("一,二,三,上,四,五,下,金,木,水,火,土,上下,金木,水火,土地");  // 一年级 上册 识字2

// Each test starts from a fresh window over the shipped list. list_ and box_ point into window_,
// so they must be refetched whenever open() replaces it.
class WordListFilterTest : public ::testing::Test {
protected:
    // The old window is destroyed by the reset, which is why list_ and box_ are fetched again
    // below. The wait matters because rows are only complete once the loader has stopped running.
    void open(const QString &list)
    {
        window_ = std::make_unique<MainWindow>(Settings{}, list);
        window_->show();
        ASSERT_TRUE(test::wait_until([this] { return !window_->word_list_loader().is_running(); }));
        list_ = child<QTreeView>(u"超级列表框1");
        box_ = child<QPlainTextEdit>(u"编辑框_预打印文本");
    }
    // The shipped list is found through the build's run directory. A test that needs a small,
    // known list calls open() again with a fixture.
    void SetUp() override { open(word_list_path(QStringLiteral(HEMO_BIN_DIR))); }

    template <typename T>
    T *child(const char16_t *name) const
    {
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A
        // missing name is printed and the caller gets nullptr.
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    // Each of these is looked up on every call rather than cached, so it follows whichever window
    // open() made last.
    QComboBox *grade() const { return child<QComboBox>(u"组合框_年级"); }
    QComboBox *semester() const { return child<QComboBox>(u"组合框_学期"); }
    QComboBox *lesson() const { return child<QComboBox>(u"组合框_所属"); }
    QLineEdit *search() const { return child<QLineEdit>(u"编辑框_搜索"); }
    QPushButton *add_lesson() const { return child<QPushButton>(u"按钮_添加本课"); }

    // The visible rows' words, joined by ",".
    QString shown_words() const
    {
        // Reads column 5 of the view's own model, which is the filtered one: only rows passing the
        // current choices and search are counted, as the row counts below show.
        QStringList words;
        for (int row = 0; row < list_->model()->rowCount(); ++row)
            words << list_->model()->index(row, 5).data().toString();
        return words.join(u',');
    }
    static QStringList entries(const QComboBox *box)
    {
        // Every item text in order, including the leading 全部 entry at index 0.
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    void select_rows(std::initializer_list<int> rows)
    {
        // Clearing first makes each call select exactly the given rows. The order passed does not
        // matter: {2, 0} still adds row 0's word before row 2's.
        list_->selectionModel()->clearSelection();
        for (const int row : rows)
            list_->selectionModel()->select(list_->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void press_enter()
    {
        // Only a press is sent, with no release, straight to the view, so the window must act on
        // the press itself.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(list_, &press);
    }

    std::unique_ptr<MainWindow> window_;
    QTreeView *list_ = nullptr;
    QPlainTextEdit *box_ = nullptr;
};

}  // namespace

TEST_F(WordListFilterTest, ChoicesComeFromTheRowsAndNarrowToOneLesson)
{
    // Counted before any filter so it can be compared once all three boxes are back at 全部.
    const int all_rows = list_->model()->rowCount();
    EXPECT_GT(all_rows, 300);
    EXPECT_EQ(entries(grade()), (QStringList{QStringLiteral("全部"), QStringLiteral("一年级"), QStringLiteral("二年级")}));
    EXPECT_EQ(entries(semester()), (QStringList{QStringLiteral("全部"), QStringLiteral("上册"), QStringLiteral("下册")}));
    EXPECT_FALSE(add_lesson()->isEnabled()) << "nothing chosen: the whole list is no lesson";

    grade()->setCurrentText(QStringLiteral("一年级"));
    semester()->setCurrentText(QStringLiteral("上册"));
    // Only the lessons of that term, in list order.
    const QStringList lessons = entries(lesson());
    EXPECT_EQ(lessons.size(), 1 + 24);
    EXPECT_EQ(lessons.mid(0, 4), (QStringList{QStringLiteral("全部"), QStringLiteral("识字1"), QStringLiteral("识字2"),
                                              QStringLiteral("识字3")}));
    EXPECT_FALSE(lessons.contains(QStringLiteral("课文15"))) << "a lesson of 一年级 下册";
    lesson()->setCurrentText(QStringLiteral("识字2"));
    // Choosing the lesson narrows the rows to exactly that lesson's 16 words, in list order.
    EXPECT_EQ(shown_words(), lesson_words);

    // Another term keeps the lesson name chosen when it has one of that name.
    semester()->setCurrentText(QStringLiteral("下册"));
    EXPECT_EQ(lesson()->currentText(), QStringLiteral("识字2"));
    // 识字2 of 一年级 下册 has 20 rows, the second term of the sum checked in the search test.
    EXPECT_EQ(list_->model()->rowCount(), 20);

    // Index 0 of each box is 全部, so all three at 0 means no filter at all.
    for (QComboBox *box : {grade(), semester(), lesson()})
        box->setCurrentIndex(0);
    EXPECT_EQ(list_->model()->rowCount(), all_rows);
    EXPECT_FALSE(add_lesson()->isEnabled());
}

TEST_F(WordListFilterTest, SearchMatchesTheWordOrTheLesson)
{
    search()->setText(QStringLiteral("火"));
    // A one-character search matches every word that contains it. A search alone is enough to
    // enable 添加本课.
    EXPECT_EQ(shown_words(), QStringLiteral("火,水火,火,火山,救火"));
    EXPECT_TRUE(add_lesson()->isEnabled());
    search()->setText(QStringLiteral(" 识字2 "));
    // Surrounding spaces are dropped and the lesson column is matched too: 16 + 20 + 22 + 24 = 82
    // rows, one 识字2 per term.
    EXPECT_EQ(list_->model()->rowCount(), 16 + 20 + 22 + 24);  // 识字2 of all four terms
    grade()->setCurrentText(QStringLiteral("一年级"));
    semester()->setCurrentText(QStringLiteral("上册"));
    // The boxes then narrow the search to one term, leaving the same 16 words as choosing the
    // lesson did.
    EXPECT_EQ(shown_words(), lesson_words);
    search()->setText(QStringLiteral("没有这个词"));
    EXPECT_EQ(list_->model()->rowCount(), 0);
    search()->clear();
    // The boxes still hold 一年级 上册, so clearing the search gives that term's rows, not the whole
    // list.
    EXPECT_GT(list_->model()->rowCount(), 16);
}

TEST_F(WordListFilterTest, AddLessonAppendsTheShownWordsWithoutDuplicates)
{
    grade()->setCurrentText(QStringLiteral("一年级"));
    semester()->setCurrentText(QStringLiteral("上册"));
    lesson()->setCurrentText(QStringLiteral("识字2"));
    add_lesson()->click();  // the hint gives way
    EXPECT_EQ(box_->toPlainText(), lesson_words);
    add_lesson()->click();
    EXPECT_EQ(box_->toPlainText(), lesson_words) << "every word is in the box already";

    // Words typed with either comma count as present; a word of the lesson repeated in the
    // search result is added once.
    box_->setPlainText(QStringLiteral("天，上,金木"));
    // The lesson goes back to 全部, so within 一年级 上册 the search alone decides the rows.
    lesson()->setCurrentIndex(0);
    search()->setText(QStringLiteral("上"));
    add_lesson()->click();
    // 上 and 金木 already count as present, even after a full-width comma, so only 上下 is new. It is
    // appended after an ASCII comma.
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("天，上,金木,上下"));
}

// More than one lesson's words are added only when the user agrees; one lesson is never asked.
TEST_F(WordListFilterTest, AddingMoreThanOneLessonAsksFirst)
{
    QStringList asked;
    // Each question the notifier would put to the user is recorded here, and set_answer decides
    // the reply.
    window_->notifier().set_sink([&asked](const QString &text) { asked << text; });
    grade()->setCurrentText(QStringLiteral("一年级"));
    semester()->setCurrentText(QStringLiteral("上册"));
    const QStringList shown = shown_words().split(u',');
    // Distinct words, because a word repeated across lessons is added once.
    const auto rows = QSet<QString>(shown.begin(), shown.end()).size();  // each word once
    ASSERT_GT(rows, 100);
    // (rows + 19) / 20 rounds up to whole sheets of 20 words: 101 words give 6 sheets.
    const QString question = QStringLiteral("添加 %1 个字词（%2 张）？").arg(rows).arg((rows + 19) / 20);
    window_->notifier().set_answer(false);
    add_lesson()->click();
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(box_->toPlainText(), hint) << "cancelled: nothing added";
    window_->notifier().set_answer(true);
    add_lesson()->click();
    // Accepted: one comma fewer than words, so each distinct word went in once.
    EXPECT_EQ(box_->toPlainText().count(u',') + 1, rows);

    asked.clear();
    box_->clear();
    lesson()->setCurrentText(QStringLiteral("识字2"));
    add_lesson()->click();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(box_->toPlainText(), lesson_words);
}

TEST_F(WordListFilterTest, EnterAddsTheSelectedRowsAsDoubleClicksWould)
{
    // A three-row list, so row numbers map to known words.
    open(QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt"));  // 天, 地, 金木水火土
    select_rows({2, 0});
    press_enter();
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("天,金木水火土"));
    select_rows({1});
    press_enter();
    press_enter();  // no check for duplicates, as with double-clicks
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("天,金木水火土,地,地"));

    // Under a filter the rows are those shown.
    search()->setText(QStringLiteral("地"));
    box_->clear();
    select_rows({0});
    press_enter();
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("地"));
    list_->setCurrentIndex(list_->model()->index(0, 0));
    // pick_word adds the current row's word, again without a duplicate check.
    window_->pick_word();
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("地,地"));
}
