// 练习 in the "笔顺" tab, as a child uses it: strokes written with the mouse, a pen and a finger,
// checked one by one; the hint and the help; 重写 and 下一个字; a character without data; the
// window resized in mid-stroke; and the written characters in the chosen child's study record.

#include "app/main_window/main_window.h"
#include "app/strokes/stroke_order_panel.h"
#include "app/strokes/writing_pad.h"
#include "study/study_record.h"
#include "wordlist/word_list_loader.h"

#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTabletEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace hemo {
namespace {

const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");

enum class Hand { mouse, pen, finger };

class WritingPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel_ = std::make_unique<StrokeOrderPanel>();
        panel_->resize(900, 560);
        panel_->show();
        pad_ = panel_->pad();
    }

    template <typename T> T *child(const char16_t *name) const
    {
        T *found = panel_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QString message() const { return child<QLabel>(u"标签_练习提示")->text(); }
    QString verdict() const { return child<QLabel>(u"标签_练习结果")->text(); }

    void practise(const QString &word)
    {
        panel_->show_word(word);
        panel_->set_practising(true);
    }

    QPolygonF median(int stroke) const { return pad_->strokes()->medians[size_t(stroke)]; }

    // The stroke given in the data's box, drawn on the pad point by point as the hand reports it.
    void draw(const QPolygonF &stroke, Hand hand = Hand::mouse)
    {
        for (qsizetype i = 0; i < stroke.size(); ++i) {
            const QPointF at = pad_->data_to_widget().map(stroke[i]);
            const int phase = i == 0 ? 0 : i + 1 == stroke.size() ? 2 : 1;
            touch(at, phase, hand);
            if (stroke.size() == 1)
                touch(at, 2, hand);
        }
    }

    // `phase` 0 down, 1 moved, 2 up.
    void touch(QPointF at, int phase, Hand hand)
    {
        const QPointF global = pad_->mapToGlobal(at);
        if (hand == Hand::mouse) {
            const QEvent::Type type = phase == 0   ? QEvent::MouseButtonPress
                                      : phase == 1 ? QEvent::MouseMove
                                                   : QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, phase == 1 ? Qt::NoButton : Qt::LeftButton,
                              phase == 2 ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pad_, &event);
        } else if (hand == Hand::pen) {
            const QEvent::Type type = phase == 0   ? QEvent::TabletPress
                                      : phase == 1 ? QEvent::TabletMove
                                                   : QEvent::TabletRelease;
            QTabletEvent event(type, &stylus_, at, global, 0.6, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                               phase == 2 ? Qt::NoButton : Qt::LeftButton);
            QCoreApplication::sendEvent(pad_, &event);
        } else {
            auto sequence = QTest::touchEvent(pad_, touchscreen_);
            if (phase == 0)
                sequence.press(0, at.toPoint(), pad_);
            else if (phase == 1)
                sequence.move(0, at.toPoint(), pad_);
            else
                sequence.release(0, at.toPoint(), pad_);
        }
    }

    test::TemporaryUserFolders user_;
    std::unique_ptr<StrokeOrderPanel> panel_;
    WritingPad *pad_ = nullptr;
    QPointingDevice stylus_{QStringLiteral("test pen"), 7, QInputDevice::DeviceType::Stylus,
                            QPointingDevice::PointerType::Pen,
                            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3};
    QPointingDevice *touchscreen_ = touchscreen();

private:
    // One for the whole run, kept by this pointer: Qt's window system keeps the devices it knows.
    static QPointingDevice *touchscreen()
    {
        static QPointingDevice *device = QTest::createTouchDevice();
        return device;
    }
};

// 十 written well with each kind of hand: each stroke turns black, the verdict praises it, and the
// keeper hears of one right character.
TEST_F(WritingPadTest, EachHandWritesACharacterStrokeByStroke)
{
    for (const Hand hand : {Hand::mouse, Hand::pen, Hand::finger}) {
        QStringList kept;
        panel_->set_result_keeper([&kept](const QString &character, bool right) {
            kept << character + (right ? QStringLiteral("对") : QStringLiteral("错"));
            return QStringLiteral("已记下");
        });
        practise(QStringLiteral("十"));
        ASSERT_TRUE(pad_->has_data());
        EXPECT_EQ(message(), QStringLiteral("从第 1 笔写起"));
        draw(median(0), hand);
        EXPECT_EQ(message(), QStringLiteral("第 1 笔（横）写对了")) << int(hand);
        EXPECT_EQ(child<QLabel>(u"标签_当前笔画")->text(), QStringLiteral("第 2 画：竖"));
        draw(median(1), hand);
        EXPECT_TRUE(pad_->practice()->finished()) << int(hand);
        EXPECT_TRUE(verdict().contains(QStringLiteral("写对了，真棒"))) << verdict().toStdString();
        EXPECT_TRUE(verdict().contains(QStringLiteral("已记下")));
        EXPECT_EQ(kept, QStringList{QStringLiteral("十对")}) << int(hand);
    }
}

TEST_F(WritingPadTest, WrongOrderHintAndHelp)
{
    QStringList kept;
    panel_->set_result_keeper([&kept](const QString &character, bool right) {
        kept << character + (right ? QStringLiteral("对") : QStringLiteral("错"));
        return QString();
    });
    practise(QStringLiteral("十"));
    draw(median(1));
    EXPECT_EQ(message(), QStringLiteral("笔顺不对：先写第 1 笔（横）"));
    EXPECT_FALSE(pad_->hint_showing());
    draw(QPolygonF{{900, 100}, {980, 60}});
    EXPECT_TRUE(pad_->hint_showing()); // the second miss
    EXPECT_TRUE(message().contains(QStringLiteral("闪的就是这一笔"))) << message().toStdString();
    draw(QPolygonF{{900, 100}}); // a tap: no stroke at all, the third miss
    EXPECT_TRUE(message().contains(QStringLiteral("帮你写好了"))) << message().toStdString();
    EXPECT_EQ(pad_->practice()->outcomes()[0], StrokeOutcome::helped);
    draw(median(1));
    EXPECT_EQ(kept, QStringList{QStringLiteral("十错")});
    EXPECT_TRUE(verdict().contains(QStringLiteral("帮写 1 笔，笔顺错 1 次"))) << verdict().toStdString();

    child<QPushButton>(u"按钮_重写")->click();
    EXPECT_EQ(pad_->practice()->tally(), (WritingTally{2, 0, 0, 0, 0}));
    EXPECT_TRUE(verdict().isEmpty());
}

// A word runs character by character; a character without data says so and takes no ink.
TEST_F(WritingPadTest, AWordRunsCharacterByCharacter)
{
    practise(QStringLiteral("十A一"));
    QPushButton *next = child<QPushButton>(u"按钮_下一个字");
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(pad_->character(), QStringLiteral("A"));
    EXPECT_FALSE(pad_->has_data());
    EXPECT_FALSE(pad_->isEnabled());
    EXPECT_EQ(message(), QStringLiteral("“A”无笔顺数据，不能练习"));
    EXPECT_FALSE(child<QPushButton>(u"按钮_重写")->isEnabled());
    draw(QPolygonF{{100, 100}, {500, 100}});
    EXPECT_EQ(pad_->practice(), nullptr);
    next->click();
    EXPECT_EQ(pad_->character(), QStringLiteral("一"));
    EXPECT_FALSE(next->isEnabled());
    draw(median(0));
    EXPECT_TRUE(verdict().contains(QStringLiteral("这些字都写完了"))) << verdict().toStdString();
}

// The ink lives in the data's box: a window made larger in mid-stroke does not bend the stroke.
TEST_F(WritingPadTest, AWindowResizedWhileDrawing)
{
    practise(QStringLiteral("一"));
    const QPolygonF stroke = median(0);
    touch(pad_->data_to_widget().map(stroke.first()), 0, Hand::mouse);
    touch(pad_->data_to_widget().map(stroke[1]), 1, Hand::mouse);
    const QTransform before = pad_->data_to_widget();
    panel_->resize(1200, 760);
    QCoreApplication::processEvents();
    ASSERT_NE(pad_->data_to_widget(), before);
    EXPECT_TRUE(pad_->inking());
    for (qsizetype i = 2; i < stroke.size(); ++i)
        touch(pad_->data_to_widget().map(stroke[i]), i + 1 == stroke.size() ? 2 : 1, Hand::mouse);
    EXPECT_TRUE(pad_->practice()->finished());
    EXPECT_TRUE(pad_->practice()->right());
}

TEST_F(WritingPadTest, FaintOrAbsentAndLeniency)
{
    practise(QStringLiteral("十"));
    child<QRadioButton>(u"单选框_默")->click();
    EXPECT_EQ(pad_->guide(), WritingPad::Guide::none);
    draw(median(0));
    EXPECT_EQ(pad_->practice()->next_stroke(), 1);
    // Another leniency: the character starts again.
    QComboBox *leniency = child<QComboBox>(u"组合框_宽严");
    leniency->setCurrentIndex(2);
    Q_EMIT leniency->activated(2);
    EXPECT_EQ(pad_->leniency(), Leniency::strict);
    EXPECT_EQ(pad_->practice()->next_stroke(), 0);
}

// In the main window: characters written go into the record of the child chosen in 听写, as
// "writing" answers; 练编辑框里的字词 takes the edit box's words.
TEST(WritingInTheMainWindow, WrittenCharactersGoIntoTheStudyRecord)
{
    test::TemporaryUserFolders user;
    MainWindow window(Settings{}, small_list);
    window.show();
    ASSERT_TRUE(test::wait_until([&window] { return !window.word_list_loader().is_running(); }));
    window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本"))->setPlainText(QStringLiteral("十,一"));
    window.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"))->setCurrentIndex(2);
    auto *panel = window.findChild<StrokeOrderPanel *>();
    ASSERT_NE(panel, nullptr);
    panel->set_practising(true);
    window.findChild<QPushButton *>(QStringLiteral("按钮_练编辑框字词"))->click();
    EXPECT_EQ(panel->characters(), (QStringList{QStringLiteral("十"), QStringLiteral("一")}));
    WritingPad *pad = panel->pad();
    for (const QPolygonF &stroke : pad->strokes()->medians)
        pad->add_stroke(stroke);
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("标签_练习结果"))
                    ->text()
                    .contains(QStringLiteral("已记入孩子1的学习记录")));
    window.findChild<QPushButton *>(QStringLiteral("按钮_下一个字"))->click();
    pad->add_stroke(QPolygonF{{100, 100}, {120, 140}}); // three misses: 一 drawn for the child
    pad->add_stroke(QPolygonF{{100, 100}, {120, 140}});
    pad->add_stroke(QPolygonF{{100, 100}, {120, 140}});
    ASSERT_TRUE(pad->practice()->finished());

    StudyRecord record(default_study_record_path());
    const std::vector<StudyResult> history = record.history(1);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].word, QStringLiteral("十"));
    EXPECT_TRUE(history[0].right);
    EXPECT_EQ(history[0].how, StudyHow::writing);
    EXPECT_EQ(history[1].word, QStringLiteral("一"));
    EXPECT_FALSE(history[1].right);
    // A character written wrongly comes back for review like a dictation mistake.
    QStringList due;
    for (const DueWord &word : record.due_words(1, QDate::currentDate().addDays(1)))
        due << word.word;
    EXPECT_TRUE(due.contains(QStringLiteral("一"))) << due.join(u' ').toStdString();
}

}  // namespace
}  // namespace hemo
