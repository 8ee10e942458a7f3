#include "app/picture_box.h"
#include "app/preview_geometry.h"
#include "app/preview_scroll_bar.h"
#include "app/preview_session.h"
#include "app/preview_window.h"
#include "copybook/page_backgrounds.h"
#include "support/text/codec.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include "common/fake_dictionary.h"
#include "common/wait_until.h"
#include "meaning/meaning_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Qt lets a class of this one name mark an event as spontaneous (its own test library does so).
class QSpontaneKeyEvent {
public:
    static void setSpontaneous(QEvent *event) { event->setSpontaneous(); }
};

namespace {

hemo::PrintRequest request(bool lookup_meanings, int word_count = 2)
{
    hemo::PrintRequest result;
    for (int i = 0; i < word_count; ++i)
        result.print_words.push_back(hemo::codec::utf8_to_gbk(i % 2 ? "好" : "你"));
    result.export_name = "test";
    result.tracing = true;
    result.show_pinyin = true;
    result.lookup_meanings = lookup_meanings;
    return result;
}

using hemo::test::wait_until;

template <typename T>
T *child(QWidget &window, const char16_t *name)
{
    T *found = window.findChild<T *>(QString::fromUtf16(name));
    EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
    return found;
}

QAction *button(QWidget &window, const char16_t *caption)
{
    for (QAction *action : child<QToolBar>(window, u"工具条")->actions())
        if (action->text() == QString::fromUtf16(caption))
            return action;
    ADD_FAILURE() << "no button " << QString::fromUtf16(caption).toStdString();
    return nullptr;
}

// A wheel turned over `target` (the window itself, or one of its children). The event is
// marked as coming from the window system, as a real wheel's is: only such events travel on to
// the parent when a child ignores them.
void turn_wheel(QWidget &target, int delta)
{
    const QPointF inside(target.width() / 2, target.height() / 2);
    QWheelEvent event(inside, target.mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(&target, &event);  // sendEvent would clear the mark
}

const QRect large_screen(0, 0, 1920, 1080);

// A window that is shown and whose page 1 has arrived.
struct OpenWindow {
    std::unique_ptr<hemo::PreviewWindow> window;
    explicit OpenWindow(hemo::PrintRequest request, QWidget *main_window = nullptr,
                        hemo::PreviewSession *session = nullptr)
        : window(std::make_unique<hemo::PreviewWindow>(std::move(request), main_window, session))
    {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->place_on_screen(large_screen);  // room for the designed size, whatever the test screen is
        window->show();
        EXPECT_TRUE(wait_until([this] { return !window->composing(); }));
    }
    hemo::PreviewWindow &operator*() { return *window; }
    hemo::PreviewWindow *operator->() { return window.get(); }
};

TEST(PreviewWindow, OpensWithItsTitleSizeAndColour)
{
    OpenWindow window(request(false));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(window->size(), QSize(1055, 910));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(96, 96, 96));
    for (QAction *action : child<QToolBar>(*window, u"工具条")->actions())
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull()) << action->text().toStdString();
    EXPECT_EQ(child<QToolBar>(*window, u"工具条")->iconSize(), QSize(32, 32));
}

TEST(PreviewWindow, ButtonsAndPictureBoxesFollowTheDoubleSidedOption)
{
    {
        OpenWindow single(request(false));
        QStringList shown;
        for (QAction *action : child<QToolBar>(*single, u"工具条")->actions())
            if (action->isVisible())
                shown << action->text();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("打印第一页"), QStringLiteral("导出PDF"), QStringLiteral("缩小"),
                                      QStringLiteral("放大"), QStringLiteral("适合窗口"), QStringLiteral("关闭")}));
        EXPECT_TRUE(child<hemo::PictureBox>(*single, u"图片框1")->isVisible());
        EXPECT_FALSE(child<hemo::PictureBox>(*single, u"图片框2")->isVisible());
        EXPECT_FALSE(single->meanings_pending()) << "no meaning page to finish";
    }
    // A service that does not answer yet: page 2 waits for its meanings.
    hemo::test::FakeDictionary stalled;
    stalled.delay_all(std::chrono::seconds(30));
    hemo::MeaningOptions meanings;
    meanings.service.base_url = stalled.base_url();
    hemo::PreviewSession session;
    session.meanings = &meanings;
    OpenWindow both(request(true), nullptr, &session);
    for (QAction *action : child<QToolBar>(*both, u"工具条")->actions())
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
    EXPECT_EQ(child<hemo::PictureBox>(*both, u"图片框1")->geometry(), QRect(16, 64, 964, 682));
    EXPECT_EQ(child<hemo::PictureBox>(*both, u"图片框2")->geometry(), QRect(16, 776, 964, 682));
    EXPECT_TRUE(child<hemo::PictureBox>(*both, u"图片框2")->isVisible());
    EXPECT_TRUE(child<hemo::PictureBox>(*both, u"图片框2")->picture() == hemo::meaning_page_background());
    EXPECT_TRUE(both->meanings_pending());
}

TEST(PreviewWindow, ZoomTruncatesAtEveryStepAndMovesPageTwoAlong)
{
    OpenWindow window(request(true));
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    auto *box2 = child<hemo::PictureBox>(*window, u"图片框2");
    button(*window, u"放大")->trigger();
    button(*window, u"放大")->trigger();
    EXPECT_EQ(box1->geometry(), QRect(16, 64, 1387, 981));
    EXPECT_EQ(box2->geometry(), QRect(16, 64 + 981 + 30, 1387, 981));
    // The page stretches with the box.
    EXPECT_EQ(box1->grab().size(), QSize(1387, 981));

    OpenWindow other(request(false));
    button(*other, u"缩小")->trigger();
    EXPECT_EQ(child<hemo::PictureBox>(*other, u"图片框1")->geometry(), QRect(16, 64, 803, 568));

    // Far beyond the page's own size only the visible part is drawn; no huge picture is made.
    for (int i = 0; i < 25; ++i)
        button(*window, u"放大")->trigger();
    EXPECT_GT(box1->width(), 50000);
    QImage corner(200, 200, QImage::Format_RGB32);
    corner.fill(Qt::red);
    box1->render(&corner, QPoint(), QRegion(0, 0, 200, 200));
    EXPECT_EQ(corner.pixel(199, 199), qRgb(255, 255, 255)) << "the page's white margin, enlarged";
}

TEST(PreviewWindow, WheelCounterMovesThePagesAndSurvivesReopening)
{
    hemo::PreviewSession session;
    {
        OpenWindow window(request(true), nullptr, &session);
        auto *bar = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
        auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
        auto *box2 = child<hemo::PictureBox>(*window, u"图片框2");
        turn_wheel(*window, -120);  // towards the user
        EXPECT_EQ(bar->position(), 100);
        EXPECT_EQ(box1->pos(), QPoint(16, 64 - 99));
        EXPECT_EQ(box2->pos(), QPoint(16, 776 - 99));
        turn_wheel(*window, 120);  // away
        EXPECT_EQ(bar->position(), 2);
        EXPECT_EQ(box1->y(), 63);

        // Dragging the bar moves the pages but not the counter.
        bar->setValue(500);
        EXPECT_EQ(box1->y(), 64 - 499);
        EXPECT_EQ(session.wheel_counter, 2);

        // Away again from 2: below the bar's range, stored as 0.
        turn_wheel(*window, 120);
        EXPECT_EQ(session.wheel_counter, -96);
        EXPECT_EQ(bar->position(), 0);
        EXPECT_EQ(box1->y(), 65);
    }
    OpenWindow reopened(request(true), nullptr, &session);
    // The counter fell below -1, so a notch away restarts from 0.
    turn_wheel(*reopened, 120);
    EXPECT_EQ(session.wheel_counter, -99);
    // A fast spin is two notches; fine-grained steps count once they make up a notch.
    turn_wheel(*reopened, -240);
    EXPECT_EQ(session.wheel_counter, -99 + 200);
    for (int i = 0; i < 3; ++i)
        turn_wheel(*reopened, -40);
    EXPECT_EQ(session.wheel_counter, -99 + 300);
    EXPECT_EQ(child<hemo::PreviewScrollBar>(*reopened, u"纵向滚动条")->position(), 201);

    // Over either scroll bar the wheel still works through the window's counter, never sideways.
    auto *vertical = child<hemo::PreviewScrollBar>(*reopened, u"纵向滚动条");
    auto *horizontal = child<hemo::PreviewScrollBar>(*reopened, u"横向滚动条");
    const int left = child<hemo::PictureBox>(*reopened, u"图片框1")->x();
    turn_wheel(*vertical, -120);
    turn_wheel(*horizontal, -120);
    EXPECT_EQ(session.wheel_counter, -99 + 500);
    EXPECT_EQ(vertical->position(), 401);
    EXPECT_EQ(child<hemo::PictureBox>(*reopened, u"图片框1")->x(), left);
}

TEST(PreviewWindow, HorizontalBarMovesThePagesSideways)
{
    OpenWindow window(request(true));
    auto *bar = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    EXPECT_EQ(bar->maximum(), 1) << "the page fits beside the bar: nothing to scroll";
    button(*window, u"放大")->trigger();
    button(*window, u"放大")->trigger();  // 1387 wide
    // The range ends where the page's right edge, with its margin, meets the vertical bar.
    bar->setValue(bar->maximum());
    EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框1")->geometry().right() + 1 + 16,
              child<hemo::PreviewScrollBar>(*window, u"纵向滚动条")->x());
    bar->setValue(51);
    EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框1")->pos(), QPoint(16 - 50, 64));
    EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框2")->pos(), QPoint(16 - 50, 64 + 981 + 30));
}

TEST(PreviewWindow, ScrollBarsFollowTheWindowEdges)
{
    OpenWindow window(request(false));
    auto *vertical = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    auto *horizontal = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    auto *status = window->status_line();
    const int toolbar_height = child<QToolBar>(*window, u"工具条")->height();
    for (QSize size : {QSize(1055, 910), QSize(700, 500), QSize(1400, 1000)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        // The status line takes the bottom edge; the bars lay out above it.
        EXPECT_EQ(status->geometry(), QRect(0, size.height() - status->height(), size.width(), status->height()));
        const int bottom = status->y();
        EXPECT_EQ(vertical->geometry(),
                  QRect(size.width() - vertical->width(), toolbar_height, vertical->width(), bottom - toolbar_height));
        EXPECT_EQ(horizontal->geometry(),
                  QRect(0, bottom - horizontal->height(), size.width() - vertical->width(), horizontal->height()));
    }
    EXPECT_LE(toolbar_height, 64) << "the toolbar leaves the first picture box uncovered";
}

TEST(PreviewWindow, ScrollingStopsAtTheEndOfTheLastPage)
{
    OpenWindow window(request(true));
    auto *bar = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    auto *view_bottom = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    auto *box2 = child<hemo::PictureBox>(*window, u"图片框2");
    const auto last_page_end = [&] { return box2->geometry().bottom() + 1 + 16; };  // with its margin

    for (int i = 0; i < 60; ++i)
        turn_wheel(*window, -120);
    EXPECT_EQ(bar->position(), bar->maximum());
    EXPECT_EQ(last_page_end(), view_bottom->y()) << "the wheel stops where page 2 ends";
    int notches_back = 0;
    for (; box1->y() < 64 && notches_back < 100; ++notches_back)
        turn_wheel(*window, 120);
    EXPECT_LE(notches_back, bar->maximum() / 98 + 1);
    turn_wheel(*window, 120);
    EXPECT_EQ(box1->y(), 65) << "above the top the counter rests at 0, as before";

    // The bar's range ends at the same place.
    bar->setValue(bar->maximum());
    EXPECT_EQ(last_page_end(), view_bottom->y());
    // Smaller pages, or a larger window, take a position beyond the new end back to it.
    button(*window, u"缩小")->trigger();
    EXPECT_LE(bar->position(), bar->maximum());
    bar->setValue(bar->maximum());
    window->resize(1055, 1200);
    EXPECT_GE(view_bottom->y(), last_page_end());
    EXPECT_EQ(bar->position(), bar->maximum());

    // A single page that fits does not scroll at all.
    OpenWindow single(request(false));
    turn_wheel(*single, -120);
    EXPECT_EQ(child<hemo::PictureBox>(*single, u"图片框1")->y(), 64);
}

TEST(PreviewWindow, FitToWindowScalesThePageToTheWidth)
{
    OpenWindow window(request(true));
    button(*window, u"放大")->trigger();
    for (const QSize size : {QSize(1055, 910), QSize(700, 600)}) {
        window->resize(size);
        button(*window, u"适合窗口")->trigger();
        const int width = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条")->x() - 2 * 16;
        EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框1")->geometry(), QRect(16, 64, width, width * 2480 / 3508));
        EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框2")->size(), QSize(width, width * 2480 / 3508));
        EXPECT_EQ(child<hemo::PreviewScrollBar>(*window, u"横向滚动条")->maximum(), 1) << "nothing left to the side";
    }
}

TEST(PreviewWindow, OpensInsideASmallScreenCentred)
{
    // A 1366 x 768 screen with a 40-pixel panel at the bottom.
    const QRect available(0, 0, 1366, 728);
    OpenWindow window(request(true));
    window->place_on_screen(available);
    const QRect outer = window->frameGeometry();  // shown, the window's real frame is known
    EXPECT_TRUE(available.contains(outer)) << "the lower edge and the horizontal bar stay on the screen";
    EXPECT_EQ(window->width(), 1055) << "as wide as designed where the screen allows";
    EXPECT_LE(std::abs(outer.center().x() - available.center().x()), 1);
    EXPECT_TRUE(child<hemo::PreviewScrollBar>(*window, u"横向滚动条")->geometry().bottom() < window->height());

    // Opened the ordinary way, on the test platform's own small screen.
    hemo::PreviewWindow plain(request(false));
    plain.show();
    EXPECT_TRUE(plain.screen()->availableGeometry().contains(plain.frameGeometry()));

    struct ScreenCase {
        QRect available;
        QSize client;
    };
    const ScreenCase screens[] = {
        {{0, 0, 1920, 1080}, {1055, 910}},
        {{0, 0, 1366, 728}, {1055, 692}},
        {{0, 0, 1024, 738}, {1016, 702}},
        {{1920, 30, 1280, 994}, {1055, 910}},  // a second screen, panel on top
    };
    const QMargins frame(4, 32, 4, 4);
    for (const ScreenCase &c : screens) {
        const QRect client = hemo::window_geometry_on_screen(QSize(1055, 910), frame, c.available);
        EXPECT_EQ(client.size(), c.client);
        EXPECT_TRUE(c.available.contains(client.marginsAdded(frame)));
        EXPECT_LE((client.marginsAdded(frame).center() - c.available.center()).manhattanLength(), 2);
    }
}

TEST(PreviewWindow, StatusLineTellsHowManyWordsWereLeftOut)
{
    EXPECT_TRUE(OpenWindow(request(false, 20))->status_line()->currentMessage().isEmpty());
    const QString said = OpenWindow(request(false, 23))->status_line()->currentMessage();
    EXPECT_TRUE(said.contains(QStringLiteral("另有3个字词没有生成"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("hemo-sheets"))) << said.toStdString();
}

TEST(PreviewWindow, ShowsTheComposedPageSmoothlyScaled)
{
    OpenWindow window(request(false));
    const QImage &page = window->page1_picture();
    EXPECT_EQ(page.size(), QSize(3508, 2480));
    EXPECT_TRUE(page == hemo::compose_copybook_page({request(false).print_words, true, true}).picture);
    const QImage shown = child<hemo::PictureBox>(*window, u"图片框1")->grab().toImage();
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == hemo::scaled_page_picture(page, QSize(964, 682)));
    // Area averaging keeps the page's overall tone, thin grid lines included.
    const auto mean_grey = [](const QImage &image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (double(image.width()) * image.height());
    };
    EXPECT_NEAR(mean_grey(shown), mean_grey(page), 1.0);
}

TEST(PreviewWindow, CaptionTellsWhenWordsWereDropped)
{
    EXPECT_EQ(OpenWindow(request(false, 20))->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(OpenWindow(request(false, 21))->windowTitle(), QStringLiteral("打印预览  --  只生成前20个字词！"));
}

TEST(PreviewWindow, ClosingEnablesAndActivatesTheMainWindow)
{
    for (bool by_button : {true, false}) {
        QWidget main_window;
        main_window.show();
        QPointer<hemo::PreviewWindow> window = new hemo::PreviewWindow(request(true), &main_window);
        window->show();
        EXPECT_FALSE(main_window.isEnabled());
        if (by_button)
            button(*window, u"关闭")->trigger();
        else
            window->close();  // the window's close box
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "by button " << by_button;
        EXPECT_TRUE(main_window.isEnabled()) << "by button " << by_button;
    }
}

TEST(PreviewWindow, ClosingWhileComposingIsSafe)
{
    for (int i = 0; i < 5; ++i) {
        QWidget main_window;
        auto *window = new hemo::PreviewWindow(request(true, 20), &main_window);
        window->show();
        if (i % 2)
            QCoreApplication::processEvents();
        delete window;  // joins the worker, which stops before its next word
        EXPECT_TRUE(main_window.isEnabled());
    }
    // A page finished just before its window went is dropped when it arrives.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

}  // namespace
