// The study loop in the main window, as a parent walks it: a word-by-word dictation ends, the
// answer key shows, a word is ticked wrong and saved; 复习 and 记录 show the record; a damaged
// record is kept and replaced only after the user agrees.

#include "app/main_window/main_window.h"
#include "app/study/record_dialog.h"
#include "app/study/review_dialog.h"
#include "app/study/study_chart.h"
#include "app/study/study_panel.h"
#include "study/study_record.h"
#include "wordlist/word_list_loader.h"

#include "common/scoped_environment.h"
#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;
using namespace hemo::test;

namespace {

// The word list every window in these tests opens with; open() waits for its loader to finish
// before any widget is touched.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");

// Members are destroyed in reverse order of declaration, so the window goes before the environment
// and the user folders it was opened with.
class StudyWindowTest : public ::testing::Test {
protected:
    // The test machine has no sound card: the dictation plays silently to its end all the same.
    StudyWindowTest() { environment_.set("HEMO_PLAY_WITHOUT_AUDIO_OUTPUT", QByteArray("1")); }

    // `agree`: what the user answers when asked.
    void open(bool agree = true)
    {
        // If window_ still held a window, that window would be destroyed only after the new one
        // was built. The tests that reopen call window_.reset() first, so only one window exists
        // at a time.
        window_ = std::make_unique<MainWindow>(Settings{}, small_list);
        // Notices land in messages_ instead of on screen, so tests can count them and check their
        // text. Tests that expect a notice during opening need this sink set before show().
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        // Every question the notifier asks gets this answer without showing a dialog. With agree
        // left at true, the empty placeholder child is removed and a damaged record is replaced.
        window_->notifier().set_answer(agree);
        window_->show();
        // Waiting for the loader to stop means the word list is in place before any button is
        // clicked.
        ASSERT_TRUE(wait_until([this] { return !window_->word_list_loader().is_running(); }));
        // Selects the second page of that tab widget, whose panels the isVisible checks below rely
        // on.
        child<QTabWidget>(u"高级选择夹1")->setCurrentIndex(1);
    }

    // Looks a widget up by object name anywhere under the window. It uses EXPECT because gtest's
    // ASSERT can only be used in functions returning void; a missing name is reported and null is
    // returned.
    template <typename T> T *child(const char16_t *name) const
    {
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QPushButton *button(const char16_t *name) const { return child<QPushButton>(name); }
    // The answer key: column 0 holds the word, column 1 its pinyin, column 2 the box ticked when
    // the word was written wrong.
    QTableWidget *key() const { return child<QTableWidget>(u"表格_答案"); }
    StudyPanel *study() const { return child<StudyPanel>(u"面板_学习"); }

    // Each test gets its own folders, so default_study_record_path() starts with no file, as the
    // first test checks.
    TemporaryUserFolders user_;
    ScopedEnvironment environment_;
    std::unique_ptr<MainWindow> window_;
    // Cleared by hand only where one test opens the window more than once.
    QStringList messages_;
};

}  // namespace

TEST_F(StudyWindowTest, DictationEndKeyTickSaveThenReviewAndRecord)
{
    open();
    EXPECT_FALSE(
        QFile::exists(default_study_record_path()));  // nothing made before there is something to keep
    // A fresh record comes with this one child, whose id 1 the record calls below use.
    EXPECT_EQ(child<QComboBox>(u"组合框_孩子")->currentText(), QStringLiteral("孩子1"));
    child<QPlainTextEdit>(u"编辑框_预打印文本")->setPlainText(QStringLiteral("春天,夏天,秋天"));
    // One reading and no pause let the silent dictation finish quickly.
    child<QSpinBox>(u"数值框_朗读遍数")->setValue(1);
    child<QSpinBox>(u"数值框_停顿秒数")->setValue(0);
    button(u"按钮_逐词听写")->click();
    // The answer panel appears only once the dictation has ended.
    ASSERT_TRUE(wait_until([this] { return child<QWidget>(u"面板_答案")->isVisible(); }));
    EXPECT_FALSE(child<QWidget>(u"面板_听写")->isVisible());  // the key takes the tab

    ASSERT_EQ(key()->rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << key()->item(row, 0)->text() + u' ' + key()->item(row, 1)->text();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("春天 chūn tiān"), QStringLiteral("夏天 xià tiān"),
                                 QStringLiteral("秋天 qiū tiān")}));
    // Ticking row 1 marks 夏天 wrong; 春天 and 秋天 stay right.
    key()->item(1, 2)->setCheckState(Qt::Checked);  // 夏天 was written wrong
    button(u"按钮_保存结果")->click();
    EXPECT_TRUE(child<QLabel>(u"标签_答案状态")->text().contains(QStringLiteral("写错 1 个")))
        << child<QLabel>(u"标签_答案状态")->text().toStdString();
    // After a save the button stays off until the key changes again, as the correction test shows.
    EXPECT_FALSE(button(u"按钮_保存结果")->isEnabled());
    // No notice means the save raised no error or question.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u' ').toStdString();

    const QDate today = QDate::currentDate();
    {
        StudyRecord record(default_study_record_path());
        // A wrong word is not due on its own day but the next, so today lists nothing and tomorrow
        // lists only 夏天.
        EXPECT_TRUE(record.due_words(1, today).empty());
        ASSERT_EQ(record.due_words(1, today.addDays(1)).size(), 1u);
        EXPECT_EQ(record.due_words(1, today.addDays(1))[0].word, QStringLiteral("夏天"));
        const std::optional<WordStatus> spring = record.word_status(1, QStringLiteral("春天"), today);
        ASSERT_TRUE(spring);
        EXPECT_EQ(spring->due, today.addDays(2));  // round(w2 = 2.3065 days)
        // One right answer puts 春天 in box 2, due two days from today.
        EXPECT_EQ(spring->box, (BoxState{2, today.addDays(2), false}));
        // An older mistake, from another computer: due today.
        ASSERT_FALSE(
            record.record(1, {{QStringLiteral("冬天"), QDateTime(today.addDays(-3), QTime(18, 0)), false}}));
    }

    button(u"按钮_收起答案")->click();
    EXPECT_TRUE(child<QWidget>(u"面板_听写")->isVisible());
    // Review shows only 冬天, wrong three days ago and due since the day after. 夏天 falls due
    // tomorrow and is only counted in the hint.
    ReviewDialog *review = study()->show_review();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->due_words(), QStringList{QStringLiteral("冬天")});
    EXPECT_TRUE(review->findChild<QLabel *>(QStringLiteral("标签_复习提示"))
                    ->text()
                    .contains(QStringLiteral("明天 1 个")));
    // Due words are appended to the text already typed, after a comma.
    review->findChild<QPushButton *>(QStringLiteral("按钮_全部加入"))->click();
    EXPECT_EQ(child<QPlainTextEdit>(u"编辑框_预打印文本")->toPlainText(),
              QStringLiteral("春天,夏天,秋天,冬天"));

    RecordDialog *record = study()->show_record();
    ASSERT_NE(record, nullptr);
    const QString figures = record->findChild<QLabel *>(QStringLiteral("标签_记录概况"))->text();
    // Four words: the three dictated plus 冬天.
    EXPECT_TRUE(figures.contains(QStringLiteral("练过的字词：4"))) << figures.toStdString();
    // Right: 春天 and 秋天; wrong: 夏天 and 冬天. That gives 2 / 4 = 50%.
    EXPECT_TRUE(figures.contains(QStringLiteral("50%")))
        << figures.toStdString();  // 2 of 4 in the last 30 days
    const std::vector<StudyDay> &days = record->findChild<StudyChart *>()->days();
    // One entry per day of the last 30, ending today. Today's three answers sit in the last entry;
    // 冬天's answer belongs to an earlier day.
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.back().right + days.back().wrong, 3);
    QListWidget *words = record->findChild<QListWidget *>(QStringLiteral("列表框_记录字词"));
    ASSERT_EQ(words->count(), 4);
    // The signal is emitted directly, without a simulated mouse. MatchStartsWith is needed because
    // each item's text goes on past the word.
    emit words->itemDoubleClicked(words->findItems(QStringLiteral("夏天"), Qt::MatchStartsWith).at(0));
    QListWidget *history = record->findChild<QListWidget *>(QStringLiteral("列表框_字词历史"));
    // 夏天 has one answer, the wrong one saved from this dictation.
    ASSERT_EQ(history->count(), 1);
    EXPECT_TRUE(history->item(0)->text().contains(QStringLiteral("夏天　错　听写")))
        << history->item(0)->text().toStdString();

    // Export and import: the same answers merge without being counted twice.
    const QString csv = user_.home() + QStringLiteral("/小明.csv");
    ASSERT_TRUE(record->export_to(csv));
    // Importing the file just exported merges the same four answers.
    ASSERT_TRUE(record->import_from(csv));
    EXPECT_TRUE(record->findChild<QLabel *>(QStringLiteral("标签_记录概况"))
                    ->text()
                    .contains(QStringLiteral("4 次中对 2 次")));
}

TEST_F(StudyWindowTest, ADamagedRecordIsKeptAndReplacedOnlyAfterTheUserAgrees)
{
    const QString path = default_study_record_path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // 4096 bytes of 'x' stand where the record file should be before any window opens.
    const QByteArray bytes(4096, 'x');
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes);
    }
    auto file_bytes = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The first opening refuses the replacement, the second agrees.
    for (const bool agree : {false, true}) {
        // Destroys the previous window before the next one opens the same path.
        window_.reset();
        messages_.clear();
        open(agree);
        ASSERT_EQ(messages_.size(), 1) << messages_.join(u' ').toStdString();
        // The second opening finds the same bytes already copied: it says where, copies nothing.
        EXPECT_TRUE(messages_[0].contains(agree ? QStringLiteral("以前已复制到") : QStringLiteral("已原样复制到")))
            << messages_[0].toStdString();
        // Only after agreeing is a record open for the study panel.
        EXPECT_EQ(study()->record() != nullptr, agree);
        // Without a record there is no child to choose, so the child box is disabled.
        EXPECT_EQ(child<QComboBox>(u"组合框_孩子")->isEnabled(), agree);
        if (!agree) {
            // Refusing leaves the damaged bytes exactly as written.
            EXPECT_EQ(file_bytes(path), bytes);
        }
    }
    // The record made after agreeing holds only the default child.
    EXPECT_EQ(child<QComboBox>(u"组合框_孩子")->currentText(), QStringLiteral("孩子1"));
    const QFileInfoList copies = QDir(QFileInfo(path).absolutePath())
                                     .entryInfoList({QStringLiteral("study.sqlite.broken-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);  // one copy of the damaged bytes, however often they are opened
    // The copy holds the damaged bytes unchanged.
    for (const QFileInfo &copy : copies)
        EXPECT_EQ(file_bytes(copy.filePath()), bytes);
}

TEST_F(StudyWindowTest, TheChosenChildIsRemembered)
{
    {
        StudyRecord record(default_study_record_path());
        // add_child, like record, gives a result that tests false when it succeeds.
        ASSERT_FALSE(record.add_child(QStringLiteral("小红")));
    }
    open();
    QComboBox *children = child<QComboBox>(u"组合框_孩子");
    ASSERT_EQ(children->count(), 2);
    EXPECT_EQ(children->currentText(), QStringLiteral("孩子1"));
    children->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it by hand as a click would.
    emit children->activated(1);
    window_.reset();
    open();
    // The reopened window selects 小红 again, so the choice outlived the first window.
    EXPECT_EQ(child<QComboBox>(u"组合框_孩子")->currentText(), QStringLiteral("小红"));
    EXPECT_EQ(study()->chosen_child()->name, QStringLiteral("小红"));
}

TEST_F(StudyWindowTest, ReviewListsTheWordMostLikelyForgottenFirstAndRecordShowsEachWordsSchedule)
{
    const QDate today = QDate::currentDate();
    {
        StudyRecord record(default_study_record_path());
        // 春天 right five days ago (due two days later), 秋天 wrong three days ago (due the next day):
        // 春天 is due longer, 秋天 is likelier forgotten.
        ASSERT_FALSE(
            record.record(1, {{QStringLiteral("春天"), QDateTime(today.addDays(-5), QTime(9, 0)), true},
                              {QStringLiteral("秋天"), QDateTime(today.addDays(-3), QTime(9, 0)), false}}));
    }
    open();
    ReviewDialog *review = study()->show_review();
    ASSERT_NE(review, nullptr);
    QListWidget *list = review->findChild<QListWidget *>(QStringLiteral("列表框_复习字词"));
    ASSERT_EQ(list->count(), 2);
    // 秋天, wrong three days ago, has the lower chance of being remembered (66% against 84%) and is
    // listed first although 春天 became due earlier.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("秋天　记得的把握 66%"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("春天　记得的把握 84%"));
    EXPECT_EQ(review->due_words(), (QStringList{QStringLiteral("秋天"), QStringLiteral("春天")}));

    RecordDialog *record = study()->show_record();
    ASSERT_NE(record, nullptr);
    QListWidget *words = record->findChild<QListWidget *>(QStringLiteral("列表框_记录字词"));
    ASSERT_EQ(words->count(), 2);
    const QString spring_due = today.addDays(-3).toString(QStringLiteral("M月d日"));
    // 春天 was answered right five days ago and fell due two days later, three days before today.
    EXPECT_EQ(words->item(0)->text(), QStringLiteral("春天　%1复习　记得的把握 84%").arg(spring_due));
    record->findChild<QCheckBox *>(QStringLiteral("选择框_复习盒"))->setChecked(true);
    // With the box view on, the same item shows the box number and due day instead of the chance
    // of remembering.
    EXPECT_EQ(words->item(0)->text(), QStringLiteral("春天　第2盒，%1复习").arg(spring_due));
    EXPECT_TRUE(record->findChild<QLabel *>(QStringLiteral("标签_复习参数"))
                    ->text()
                    .contains(QStringLiteral("默认参数")));

    // A child who wants more certainty: 春天 comes sooner.
    record->findChild<QSpinBox *>(QStringLiteral("数值框_记得的把握"))->setValue(97);
    // Applying saves the setting and works out the schedule again at once, as the fresh
    // StudyRecord below reads it.
    record->findChild<QPushButton *>(QStringLiteral("按钮_应用复习设置"))->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u' ').toStdString();
    StudyRecord check(default_study_record_path());
    EXPECT_EQ(check.child_settings(1).retention, 0.97);
    // A target of 97% shortens the interval by one day, moving 春天's due day from three days ago to
    // four.
    EXPECT_EQ(check.word_status(1, QStringLiteral("春天"), today)->due, today.addDays(-4));
}

TEST_F(StudyWindowTest, AKeySavedAgainCorrectsThatDictationsAnswers)
{
    open();
    child<QPlainTextEdit>(u"编辑框_预打印文本")->setPlainText(QStringLiteral("春天,夏天,秋天"));
    // This button shows the answer key for the typed words without a dictation first.
    button(u"按钮_对答案")->click();
    ASSERT_EQ(key()->rowCount(), 3);
    key()->item(1, 2)->setCheckState(Qt::Checked);
    button(u"按钮_保存结果")->click();
    ASSERT_FALSE(button(u"按钮_保存结果")->isEnabled());
    // One more tick after the save: 秋天 was wrong too.
    key()->item(2, 2)->setCheckState(Qt::Checked);
    // A tick made after saving switches saving on again.
    ASSERT_TRUE(button(u"按钮_保存结果")->isEnabled());
    button(u"按钮_保存结果")->click();
    EXPECT_TRUE(child<QLabel>(u"标签_答案状态")->text().contains(QStringLiteral("上次保存的结果已更正")))
        << child<QLabel>(u"标签_答案状态")->text().toStdString();

    StudyRecord record(default_study_record_path());
    const std::vector<StudyResult> history = record.history(1);
    // Three words give three results. The second save corrected 秋天's result instead of adding new
    // ones.
    ASSERT_EQ(history.size(), 3u);  // one dictation, one set of answers
    EXPECT_TRUE(history[0].right);
    EXPECT_FALSE(history[1].right);
    EXPECT_FALSE(history[2].right);
    // All results of one key share the dictation's time, which is how the corrected save finds
    // them.
    EXPECT_EQ(history[0].at, history[2].at);

    // A new key is a new dictation: nothing to correct yet.
    button(u"按钮_对答案")->click();
    EXPECT_FALSE(child<QLabel>(u"标签_答案状态")->text().contains(QStringLiteral("更正")));
}

TEST_F(StudyWindowTest, ASecondImportSaysWhatWasThereAndTheChartSaysWhatItCounts)
{
    {
        StudyRecord record(default_study_record_path());
        // One right answer for 春天, from a day ago.
        ASSERT_FALSE(record.record(1, {{QStringLiteral("春天"), QDateTime::currentDateTime().addDays(-1), true}}));
    }
    open();
    RecordDialog *dialog = study()->show_record();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->findChildren<QLabel *>().isEmpty());
    bool titled = false;
    // Any label in the dialog may carry the chart's title.
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        titled = titled || label->text().contains(QStringLiteral("答题结果（听写和自查）"));
    EXPECT_TRUE(titled);
    // A GBK file, as a spreadsheet program on Chinese Windows saves it: 夏天 right yesterday.
    const QString csv = user_.home() + QStringLiteral("/gbk.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("word,result,date\r\n\xcf\xc4\xcc\xec,right," +
                   QDate::currentDate().addDays(-1).toString(Qt::ISODate).toLatin1() + "\r\n");
    }
    ASSERT_TRUE(dialog->import_from(csv));
    // The first import adds 夏天's answer.
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("记录 1 条结果"))) << messages_.last().toStdString();
    ASSERT_TRUE(dialog->import_from(csv));
    // The same row again is counted as already in the record and not added.
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("记录 0 条结果，另有 1 条已在记录中")))
        << messages_.last().toStdString();
}

TEST_F(StudyWindowTest, TheEmptyPlaceholderChildIsOfferedForRemoval)
{
    open();
    ASSERT_NE(study()->record(), nullptr);
    // The name dialog answered as a parent types it.
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QInputDialog *>(widget); dialog && dialog->isVisible()) {
                dialog->setTextValue(QStringLiteral("小明"));
                dialog->accept();
            }
    });
    button(u"按钮_添加孩子")->click();
    ASSERT_FALSE(messages_.isEmpty());
    // Adding a real child brings a question about the empty placeholder. The default yes removes
    // it, which leaves one child.
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("要删除“孩子1”吗"))) << messages_.last().toStdString();
    QComboBox *children = child<QComboBox>(u"组合框_孩子");
    ASSERT_EQ(children->count(), 1);
    EXPECT_EQ(children->currentText(), QStringLiteral("小明"));
    // A child with answers is never removed.
    StudyRecord record(default_study_record_path());
    StudyChild other;
    ASSERT_FALSE(record.add_child(QStringLiteral("小红"), &other));
    ASSERT_FALSE(record.record(other.id, {{QStringLiteral("春天"), QDateTime::currentDateTime().addDays(-1), true}}));
    // 小红 has an answer, and the record still finds that child afterwards.
    EXPECT_TRUE(record.remove_empty_child(other.id));
    EXPECT_TRUE(record.child_named(QStringLiteral("小红")));
}
