// The animated stroke order: the animation's state as time and steps move it, a frame's ink, and
// the "笔顺" tab of the main window driven through its controls.

#include "app/main_window/main_window.h"
#include "app/strokes/stroke_animation_view.h"
#include "app/strokes/stroke_order_panel.h"
#include "strokes/stroke_animation.h"
#include "strokes/stroke_drawing.h"
#include "strokes/stroke_table.h"
#include "wordlist/word_list_loader.h"

#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace hemo {
namespace {

// The 天, 地 and 金木水火土 rows.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");
// Long enough to finish any character at any speed the slider offers.
constexpr qreal whole_character_ms = 600'000;

CharacterStrokes strokes_of(char32_t character)
{
    const StrokeTable *table = shipped_stroke_table();
    EXPECT_NE(table, nullptr);
    return table ? table->strokes(character).value_or(CharacterStrokes{}) : CharacterStrokes{};
}

struct AnimationCase {
    // a: 1 ms at a time until a stroke is whole; h: until the next stroke has begun; p: 0.1 s, less
    // than the pause between strokes; w: long enough for all; f/b: a step; r: restart
    const char *steps;
    int done;
    bool partly_drawn;
};

// 火 has four strokes. Time draws a stroke bit by bit; steps show whole strokes only.
TEST(StrokeAnimation, TimeAndStepsReachTheRightStroke)
{
    const CharacterStrokes fire = strokes_of(U'火');
    ASSERT_EQ(fire.count(), 4);
    for (const AnimationCase &c :
         {AnimationCase{"", 0, false}, AnimationCase{"h", 0, true}, AnimationCase{"a", 1, false},
          AnimationCase{"aah", 2, true}, AnimationCase{"ap", 1, false}, AnimationCase{"ffff", 4, false},
          AnimationCase{"fffff", 4, false}, AnimationCase{"b", 0, false}, AnimationCase{"hb", 0, false},
          AnimationCase{"aaab", 2, false}, AnimationCase{"ffr", 0, false}, AnimationCase{"w", 4, false}}) {
        StrokeAnimation animation;
        animation.reset(fire);
        for (const char *step = c.steps; *step; ++step) {
            const int before = animation.strokes_done();
            switch (*step) {
            case 'a':
                while (animation.strokes_done() == before && !animation.finished())
                    animation.advance(1, 1);
                break;
            case 'h':
                while (animation.progress() == 0 && !animation.finished())
                    animation.advance(1, 1);
                break;
            case 'p':
                animation.advance(100, 1);
                break;
            case 'w':
                animation.advance(whole_character_ms, 1);
                break;
            case 'f':
                animation.step_forward();
                break;
            case 'b':
                animation.step_back();
                break;
            case 'r':
                animation.restart();
                break;
            }
        }
        EXPECT_EQ(animation.strokes_done(), c.done) << c.steps;
        EXPECT_EQ(animation.progress() > 0, c.partly_drawn) << c.steps;
        EXPECT_EQ(animation.finished(), c.done == 4) << c.steps;
    }
}

QImage frame(const CharacterStrokes &strokes, int done, qreal progress, bool radical = false)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    StrokeFrameStyle style;
    style.highlight_radical = radical;
    paint_stroke_frame(painter, strokes, stroke_box_transform(image.rect()), done, progress, style);
    return image;
}

// Pixels darker than the guide's grey: ink of any colour.
int ink_count(const QImage &image, QColor colour = {})
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool ink = qGray(pixel.rgb()) < 128;
            count += ink && (!colour.isValid() || (pixel.red() > 150) == (colour.red() > 150));
        }
    return count;
}

// A stroke grows with its progress, and a half-drawn stroke's ink lies within the whole one's.
// However narrow the tab, the names wrap between names, never inside one ("横" / "折钩").
TEST(StrokeAnimation, StrokeNamesWrapBetweenNames)
{
    const QStringList names = strokes_of(U'鹅').names;
    ASSERT_GT(names.size(), 8);
    QTextDocument document;
    QFont font;
    font.setPixelSize(15);
    document.setDefaultFont(font);
    document.setHtml(stroke_names_html(names, 3));
    const QString text = document.begin().text();
    EXPECT_EQ(QString(text).remove(QChar(0x2060)), names.join(u' '));
    int breaks = 0;
    // Down to a line that still holds the longest name (横折弯钩, four characters of 15 px).
    for (int width = 300; width >= 72; width -= 3) {
        document.setTextWidth(width);
        document.documentLayout()->documentSize();  // lays the text out at this width
        QTextLayout *layout = document.begin().layout();
        for (int line = 1; line < layout->lineCount(); ++line, ++breaks)
            EXPECT_TRUE(text.left(layout->lineAt(line).textStart()).endsWith(u' '))
                << "width " << width << ": " << text.mid(layout->lineAt(line).textStart(), 4).toStdString();
    }
    EXPECT_GT(breaks, 0);
}

TEST(StrokeAnimation, FrameRevealsTheStrokeAlongItsMedian)
{
    const CharacterStrokes fire = strokes_of(U'火');
    const QImage none = frame(fire, 1, 0);
    const QImage half = frame(fire, 1, 0.5);
    const QImage whole = frame(fire, 2, 0);
    EXPECT_LT(ink_count(none), ink_count(half));
    EXPECT_LT(ink_count(half), ink_count(whole));
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            if (qGray(half.pixel(x, y)) < 60) {
                ASSERT_LT(qGray(whole.pixel(x, y)), 128) << x << "," << y;
            }
}

// 江's radical 氵 is its first three strokes, as the data says; 火 is its own radical and the
// data names no strokes of it.
TEST(StrokeAnimation, RadicalStrokesComeFromTheDataAndShowInRed)
{
    const CharacterStrokes river = strokes_of(U'江');
    EXPECT_EQ(river.radical_strokes, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(strokes_of(U'火').radical_strokes.empty());
    const QImage plain = frame(river, river.count(), 0);
    const QImage highlighted = frame(river, river.count(), 0, true);
    const QColor red(200, 30, 30);
    EXPECT_EQ(ink_count(plain, red), 0);
    const QImage water = frame(river, 3, 0, true);
    // The red ink is the three water strokes, no more.
    EXPECT_NEAR(ink_count(highlighted, red), ink_count(water), ink_count(water) / 50);
}

class StrokeOrderTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings settings;
        settings.dictionary_base_url = "http://127.0.0.1:9";
        settings.meaning_cache_days = 0;
        window_ = std::make_unique<MainWindow>(settings, small_list);
        window_->show();
        ASSERT_TRUE(test::wait_until([this] { return !window_->word_list_loader().is_running(); }));
        tabs_ = window_->findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
        panel_ = window_->findChild<StrokeOrderPanel *>();
        ASSERT_TRUE(tabs_ && panel_);
        view_ = panel_->view();
    }

    template <typename T> T *child(const char16_t *name) const
    {
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    void click(const char16_t *button) { child<QPushButton>(button)->click(); }
    void show_tab() { tabs_->setCurrentWidget(tabs_->widget(2)); }
    QString stroke_label() const { return child<QLabel>(u"标签_当前笔画")->text(); }

    void double_click_row(int row)
    {
        auto *list = child<QTreeView>(u"超级列表框1");
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        list->setCurrentIndex(list->model()->index(row, 0));
        QMouseEvent event(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }

    test::TemporaryUserFolders folders_;
    std::unique_ptr<MainWindow> window_;
    QTabWidget *tabs_ = nullptr;
    StrokeOrderPanel *panel_ = nullptr;
    StrokeAnimationView *view_ = nullptr;
};

TEST_F(StrokeOrderTabTest, PlayPauseStepAndReplayReachTheRightStroke)
{
    show_tab();
    child<QLineEdit>(u"编辑框_笔顺字")->setText(QStringLiteral("火"));
    Q_EMIT child<QLineEdit>(u"编辑框_笔顺字")->textEdited(QStringLiteral("火"));
    EXPECT_EQ(view_->character(), QStringLiteral("火"));
    EXPECT_TRUE(view_->playing());
    EXPECT_TRUE(view_->timer_running());
    EXPECT_EQ(child<QLabel>(u"标签_笔画数")->text(), QStringLiteral("火：共 4 画 · 部首 火"));

    view_->advance(100); // the first stroke, partly drawn
    EXPECT_EQ(stroke_label(), QStringLiteral("第 1 画：点"));
    click(u"按钮_播放暂停");
    EXPECT_FALSE(view_->playing());
    EXPECT_FALSE(view_->timer_running());
    EXPECT_EQ(child<QPushButton>(u"按钮_播放暂停")->text(), QStringLiteral("播放"));

    click(u"按钮_下一笔");
    click(u"按钮_下一笔");
    EXPECT_EQ(view_->animation().strokes_done(), 2);
    EXPECT_EQ(stroke_label(), QStringLiteral("第 2 画：撇"));
    click(u"按钮_上一笔");
    EXPECT_EQ(view_->animation().strokes_done(), 1);
    EXPECT_FALSE(view_->playing());

    click(u"按钮_播放暂停");
    EXPECT_EQ(child<QPushButton>(u"按钮_播放暂停")->text(), QStringLiteral("暂停"));
    view_->advance(whole_character_ms);
    EXPECT_EQ(view_->animation().strokes_done(), 4);
    EXPECT_FALSE(view_->playing());
    EXPECT_FALSE(view_->timer_running()); // nothing left to draw
    EXPECT_EQ(stroke_label(), QStringLiteral("第 4 画：") + view_->strokes()->names[3]);

    click(u"按钮_重播");
    EXPECT_EQ(view_->animation().strokes_done(), 0);
    EXPECT_TRUE(view_->playing());
    EXPECT_TRUE(view_->timer_running());
}

TEST_F(StrokeOrderTabTest, HidingTheTabStopsTheTimerAndShowingItGoesOn)
{
    show_tab();
    panel_->show_word(QStringLiteral("火"));
    ASSERT_TRUE(view_->timer_running());
    tabs_->setCurrentIndex(0);
    EXPECT_FALSE(view_->timer_running());
    EXPECT_TRUE(view_->playing());
    show_tab();
    EXPECT_TRUE(view_->timer_running());
    window_->hide();
    EXPECT_FALSE(view_->timer_running());
}

// A double-click on a row puts the word in the edit box and its first character in the 笔顺 tab,
// whose timer waits until the tab shows; the arrows step through the word.
TEST_F(StrokeOrderTabTest, PickedWordShowsItsFirstCharacterAndArrowsStepThroughIt)
{
    double_click_row(2);
    EXPECT_EQ(view_->character(), QStringLiteral("金"));
    EXPECT_FALSE(view_->timer_running());
    EXPECT_EQ(panel_->characters().join(QString()), QStringLiteral("金木水火土"));
    show_tab();
    EXPECT_TRUE(view_->timer_running());
    auto *previous = child<QPushButton>(u"按钮_前一字");
    EXPECT_FALSE(previous->isEnabled());
    for (int i = 0; i < 6; ++i)
        click(u"按钮_后一字");
    EXPECT_EQ(view_->character(), QStringLiteral("土"));
    EXPECT_FALSE(child<QPushButton>(u"按钮_后一字")->isEnabled());
    click(u"按钮_前一字");
    EXPECT_EQ(view_->character(), QStringLiteral("火"));
}

// Where the data names no radical strokes the check box says so; where it does, it lights them.
TEST_F(StrokeOrderTabTest, RadicalCheckBoxSaysWhenTheDataNamesNoRadicalStrokes)
{
    auto *radical = child<QCheckBox>(u"选择框_突出部首");
    panel_->show_word(QStringLiteral("火"));
    EXPECT_TRUE(radical->toolTip().contains(QStringLiteral("没有标出")));
    panel_->show_word(QStringLiteral("江"));
    EXPECT_FALSE(radical->toolTip().contains(QStringLiteral("没有标出")));
}

// A character the data lacks (a letter) shows in grey with the note, and nothing plays.
TEST_F(StrokeOrderTabTest, CharacterWithoutDataSaysSo)
{
    show_tab();
    panel_->show_word(QStringLiteral("A"));
    EXPECT_EQ(view_->strokes(), nullptr);
    EXPECT_FALSE(view_->playing());
    EXPECT_FALSE(view_->timer_running());
    EXPECT_EQ(child<QLabel>(u"标签_笔画数")->text(), QStringLiteral("无笔顺数据"));
    EXPECT_FALSE(child<QPushButton>(u"按钮_播放暂停")->isEnabled());
}

} // namespace
} // namespace hemo
