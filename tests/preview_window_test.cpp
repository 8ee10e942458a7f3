#include "app/preview/picture_box.h"
#include "app/preview/preview_geometry.h"
#include "app/preview/preview_scroll_bar.h"
#include "app/preview/preview_session.h"
#include "app/preview/preview_window.h"
#include "copybook/page_backgrounds.h"
#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/sheet_requests.h"
#include "copybook/stroke_order_page.h"
#include "output/page_image.h"
#include "support/text/codec.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWindow>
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

// QSpontaneKeyEvent (from QtTest) marks an event as coming from the window system.

namespace {

hemo::PrintRequest request(bool lookup_meanings, int word_count = 2)
{
    hemo::PrintRequest result;
    for (int i = 0; i < word_count; ++i)
        result.print_words.push_back(hemo::codec::utf8_to_gbk(i % 2 ? "好" : "你"));
    result.export_name = "test";
    result.options.tracing = true;
    result.options.show_pinyin = true;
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
        bool painted = false;
        const QMetaObject::Connection connection =
            QObject::connect(window.get(), &hemo::PreviewWindow::page1_shown, [&painted] { painted = true; });
        window->show();
        EXPECT_TRUE(wait_until([&painted] { return painted; }));
        QObject::disconnect(connection);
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
        if (action->data().isValid())  // a button, not the sheet counter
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
        EXPECT_EQ(shown, (QStringList{QStringLiteral("打印第一页"), QStringLiteral("导出PDF"), QStringLiteral("另存为…"),
                                      QStringLiteral("缩小"), QStringLiteral("放大"), QStringLiteral("适合窗口"),
                                      QStringLiteral("关闭")}))
            << "one sheet: no buttons to step between sheets";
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
        if (action->data().isValid() && action->data().toInt() < 9)  // all but the sheet buttons
            EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
    EXPECT_EQ(child<hemo::PictureBox>(*both, u"图片框1")->geometry(), QRect(16, 64, 964, 682));
    EXPECT_EQ(child<hemo::PictureBox>(*both, u"图片框2")->geometry(), QRect(16, 776, 964, 682));
    EXPECT_TRUE(child<hemo::PictureBox>(*both, u"图片框2")->isVisible());
    EXPECT_TRUE(hemo::render_page(child<hemo::PictureBox>(*both, u"图片框2")->page(), 60) ==
                hemo::render_page(hemo::paint_meaning_page_background, 60))
        << "until the meanings come, page 2 is its empty frames";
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

TEST(PreviewWindow, ScrollBarsFollowTheWindowEdgesAndShowOnlyWhenThePagesScroll)
{
    OpenWindow window(request(false));
    auto *vertical = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    auto *horizontal = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    auto *status = window->status_line();
    const int toolbar_height = child<QToolBar>(*window, u"工具条")->height();
    struct Case {
        QSize size;
        bool scrolls;  // a single 964 x 682 page at 16, 64
    };
    for (const Case c : {Case{{1055, 910}, false}, Case{{700, 500}, true}, Case{{1400, 1000}, false}}) {
        window->resize(c.size);
        QCoreApplication::processEvents();
        // The status line takes the bottom edge; the bars lay out above it.
        EXPECT_EQ(status->geometry(), QRect(0, c.size.height() - status->height(), c.size.width(), status->height()));
        const int bottom = status->y();
        EXPECT_EQ(vertical->isVisible(), c.scrolls) << "no empty scroll bar";
        EXPECT_EQ(horizontal->isVisible(), c.scrolls) << "no empty scroll bar";
        if (c.scrolls) {
            EXPECT_EQ(vertical->geometry(), QRect(c.size.width() - vertical->width(), toolbar_height, vertical->width(),
                                                  bottom - toolbar_height));
            EXPECT_EQ(horizontal->geometry(),
                      QRect(0, bottom - horizontal->height(), c.size.width() - vertical->width(), horizontal->height()));
        }
    }
    EXPECT_LE(toolbar_height, 64) << "the toolbar leaves the first picture box uncovered";

    // Wide enough for the page but too low for it: only the vertical bar, the other edge free.
    window->resize(1055, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());
    EXPECT_EQ(vertical->geometry().bottom() + 1, status->y());
}

TEST(PreviewWindow, ScrollingStopsAtTheEndOfTheLastPage)
{
    OpenWindow window(request(true));
    auto *bar = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    auto *view_bottom = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    auto *box2 = child<hemo::PictureBox>(*window, u"图片框2");
    const auto last_page_end = [&] { return box2->geometry().bottom() + 1 + 16; };  // with its margin
    // The page fits sideways: no horizontal bar, the view ends at the status line.
    const auto view_end = [&] { return view_bottom->isVisible() ? view_bottom->y() : window->status_line()->y(); };

    for (int i = 0; i < 60; ++i)
        turn_wheel(*window, -120);
    EXPECT_EQ(bar->position(), bar->maximum());
    EXPECT_EQ(last_page_end(), view_end()) << "the wheel stops where page 2 ends";
    int notches_back = 0;
    for (; box1->y() < 64 && notches_back < 100; ++notches_back)
        turn_wheel(*window, 120);
    EXPECT_LE(notches_back, bar->maximum() / 98 + 1);
    turn_wheel(*window, 120);
    EXPECT_EQ(box1->y(), 65) << "above the top the counter rests at 0, as before";

    // The bar's range ends at the same place.
    bar->setValue(bar->maximum());
    EXPECT_EQ(last_page_end(), view_end());
    // Smaller pages, or a larger window, take a position beyond the new end back to it.
    button(*window, u"缩小")->trigger();
    EXPECT_LE(bar->position(), bar->maximum());
    bar->setValue(bar->maximum());
    window->resize(1055, 1200);
    EXPECT_GE(view_end(), last_page_end());
    EXPECT_EQ(bar->position(), bar->maximum());

    // A single page that fits does not scroll at all.
    OpenWindow single(request(false));
    turn_wheel(*single, -120);
    EXPECT_EQ(child<hemo::PictureBox>(*single, u"图片框1")->y(), 64);
}

TEST(PreviewWindow, FitToWindowShowsTheWholePageOrFillsTheWidth)
{
    OpenWindow window(request(true));
    button(*window, u"放大")->trigger();
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    auto *vertical = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    auto *horizontal = child<hemo::PreviewScrollBar>(*window, u"横向滚动条");
    EXPECT_EQ(window->fit_mode(), hemo::FitMode::whole_page);
    for (const QSize size : {QSize(1055, 910), QSize(700, 600), QSize(1300, 500)}) {
        window->resize(size);
        button(*window, u"适合窗口")->trigger();  // 整页, the default
        // The whole page between the toolbar's line and the status line, with its margin.
        EXPECT_LE(box1->geometry().bottom() + 1 + 16, window->status_line()->y()) << size.width();
        EXPECT_LE(box1->geometry().right() + 1 + 16, vertical->x()) << size.width();
        EXPECT_EQ(box1->height(), box1->width() * 2480 / 3508);
        EXPECT_FALSE(horizontal->isVisible()) << "nothing to the side";
        EXPECT_TRUE(vertical->isVisible()) << "page 2 is below";
        // In the middle of the room beside the bar, not at its left.
        EXPECT_LE(std::abs(box1->x() - (vertical->x() - box1->geometry().right() - 1)), 1) << size.width();

        // 适合宽度, chosen from the button's menu.
        auto *fit = qobject_cast<QToolButton *>(
            child<QToolBar>(*window, u"工具条")->widgetForAction(button(*window, u"适合窗口")));
        ASSERT_NE(fit, nullptr);
        ASSERT_NE(fit->menu(), nullptr);
        for (QAction *choice : fit->menu()->actions())
            if (choice->text() == QStringLiteral("适合宽度"))
                choice->trigger();
        EXPECT_EQ(window->fit_mode(), hemo::FitMode::width);
        const int width = vertical->x() - 2 * 16;
        EXPECT_EQ(box1->geometry(), QRect(16, 64, width, width * 2480 / 3508));
        EXPECT_EQ(child<hemo::PictureBox>(*window, u"图片框2")->size(), QSize(width, width * 2480 / 3508));
        EXPECT_FALSE(horizontal->isVisible()) << "nothing left to the side";
        window->set_fit_mode(hemo::FitMode::whole_page);
    }

    // One page that fits whole: no bar at all.
    OpenWindow single(request(false));
    single->resize(800, 500);
    button(*single, u"适合窗口")->trigger();
    EXPECT_FALSE(child<hemo::PreviewScrollBar>(*single, u"纵向滚动条")->isVisible());
    EXPECT_FALSE(child<hemo::PreviewScrollBar>(*single, u"横向滚动条")->isVisible());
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

// Every 20 words make one sheet; the preview steps through them, each with its own pages.
TEST(PreviewWindow, FortyFiveWordsMakeThreeSheetsShownOneAfterAnother)
{
    OpenWindow window(request(true, 45));
    EXPECT_EQ(window->sheet_count(), 3u);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览")) << "no words are left out";
    EXPECT_TRUE(window->status_line()->currentMessage().isEmpty());
    auto *label = child<QLabel>(*window, u"标签_张数");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("第 1/3 张"));
    EXPECT_FALSE(button(*window, u"上一张")->isEnabled());

    const std::vector<hemo::SheetRequest> sheets =
        hemo::sheet_requests(request(true, 45).print_words, hemo::sheet_options(request(true, 45)));
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[2].words.size(), 5u);
    const auto same_page = [](const hemo::PagePainting &a, const hemo::PagePainting &b) {
        return hemo::render_page(a, 40) == hemo::render_page(b, 40);
    };
    button(*window, u"下一张")->trigger();
    button(*window, u"下一张")->trigger();
    EXPECT_EQ(window->current_sheet(), 2u);
    EXPECT_EQ(label->text(), QStringLiteral("第 3/3 张"));
    EXPECT_FALSE(button(*window, u"下一张")->isEnabled());
    EXPECT_TRUE(same_page(child<hemo::PictureBox>(*window, u"图片框1")->page(), hemo::sheet_vector_pages(sheets[2])[0]))
        << "sheet 3's page 1 holds words 41 to 45";
    EXPECT_FALSE(same_page(hemo::sheet_vector_pages(sheets[2])[0], hemo::sheet_vector_pages(sheets[0])[0]));
    EXPECT_TRUE(child<hemo::PictureBox>(*window, u"图片框2")->isVisible()) << "each sheet has its page 2";
    button(*window, u"上一张")->trigger();
    EXPECT_EQ(label->text(), QStringLiteral("第 2/3 张"));

    // Dictation paper numbers on across sheets, as hemo-sheets does.
    EXPECT_EQ(sheets[1].first_number, 21u);
}

TEST(PreviewWindow, IsModalAndTransientForTheMainWindow)
{
    QWidget main_window;
    main_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
    QPointer<hemo::PreviewWindow> window = new hemo::PreviewWindow(request(false), &main_window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->windowType(), Qt::Dialog) << "what X11 needs to keep it above its owner";
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), main_window.windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), window.data());
    EXPECT_FALSE(main_window.isEnabled());
    EXPECT_TRUE(window->isEnabled()) << "not disabled along with the main window";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(main_window.isEnabled());
}

TEST(PreviewWindow, KeysZoomGoToTheEndsAndClose)
{
    OpenWindow window(request(true, 45));
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    QTest::keyClick(window.window.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(box1->size(), QSize(1156, 818));
    QTest::keyClick(window.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(box1->size(), QSize(963, 681));

    auto *bar = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    QTest::keyClick(window.window.get(), Qt::Key_End);
    EXPECT_EQ(window->current_sheet(), 2u);
    EXPECT_EQ(bar->position(), bar->maximum()) << "the last page's end";
    QTest::keyClick(window.window.get(), Qt::Key_Home);
    EXPECT_EQ(window->current_sheet(), 0u);
    EXPECT_EQ(bar->position(), 1);
    QTest::keyClick(window.window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->current_sheet(), 1u);

    for (QAction *action : child<QToolBar>(*window, u"工具条")->actions())
        if (action->data().isValid())
            EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();

    struct CloseKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const CloseKey c : {CloseKey{Qt::Key_Escape, Qt::NoModifier}, CloseKey{Qt::Key_W, Qt::ControlModifier}}) {
        QPointer<hemo::PreviewWindow> closing = new hemo::PreviewWindow(request(false));
        closing->show();
        QApplication::setActiveWindow(closing.data());
        ASSERT_TRUE(QTest::qWaitForWindowActive(closing.data()));
        QTest::keyClick(closing.data(), c.key, c.modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull()) << c.key;
        delete closing.data();
    }
}

// The page is painted at the box's size, not shrunk from a 300-dpi picture: the ü dots and the
// thin strokes stay dark pixels, which area averaging turned into light grey.
TEST(PreviewWindow, PaintsThePageSharpAtTheOpeningSize)
{
    hemo::register_font_substitutions();
    hemo::PrintRequest green = request(false, 0);
    for (const char *word : {"绿树", "旅行", "女儿", "绿色"})
        green.print_words.push_back(hemo::codec::utf8_to_gbk(word));
    OpenWindow window(green);
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    const QImage shown = box1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == hemo::render_page_area(box1->page(), box1->size(), box1->rect(), 1.0)
                             .convertToFormat(QImage::Format_RGB32));

    hemo::CopybookInput input{green.print_words};
    const QImage old_way = hemo::compose_copybook_page(input).picture.scaled(
        box1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The top of the page: the pinyin bands of the first rows, their marks and thin lines. Painted,
    // the ink stays together in dark pixels; shrunk, it spreads into light grey.
    const auto dark_share = [](const QImage &image) {
        int dark = 0, ink = 0;
        for (int y = 0; y < 170; ++y)
            for (int x = 0; x < image.width(); ++x) {
                dark += qGray(image.pixel(x, y)) < 90;
                ink += qGray(image.pixel(x, y)) < 230;
            }
        return double(dark) / std::max(1, ink);
    };
    const double sharp = dark_share(shown), blurred = dark_share(old_way);
    std::printf("share of dark pixels in the ink: painted %.3f, shrunk raster %.3f\n", sharp, blurred);
    EXPECT_GT(sharp, blurred * 1.2);
}

// Large zooms paint only the tiles shown and keep a bounded number of them.
TEST(PreviewWindow, LargeZoomsKeepMemoryBounded)
{
    OpenWindow window(request(true));
    for (int i = 0; i < 12; ++i)
        button(*window, u"放大")->trigger();
    QCoreApplication::processEvents();
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    box1->grab(QRect(0, 0, 900, 700));
    const qint64 limit = qint64(hemo::PictureBox::tile_limit) * hemo::PictureBox::tile_size *
                         hemo::PictureBox::tile_size * 4 * 4;  // with a device pixel ratio up to 2
    EXPECT_GT(box1->cached_bytes(), 0);
    EXPECT_LE(box1->cached_bytes(), limit);
    // Scrolled far away, page 1 lets go of its pictures.
    auto *bar = child<hemo::PreviewScrollBar>(*window, u"纵向滚动条");
    bar->setValue(bar->maximum());
    EXPECT_EQ(box1->cached_bytes(), 0);
}

// A 笔顺 sheet whose characters fill more than one page shows every page, one below the other.
TEST(PreviewWindow, ShowsEveryPageOfAStrokeOrderSheet)
{
    hemo::PrintRequest strokes = request(false, 0);
    for (const char *word : {"春天", "花朵", "小溪", "游戏", "快乐", "柳树", "燕子", "秋天", "落叶", "邮局",
                             "蝴蝶", "鱼儿", "雨伞", "学校", "祖国"})
        strokes.print_words.push_back(hemo::codec::utf8_to_gbk(word));
    strokes.options.kind = hemo::SheetKind::strokes;
    hemo::CopybookInput input{strokes.print_words};
    input.options.kind = hemo::SheetKind::strokes;
    const int pages = hemo::stroke_order_page_count(input);
    ASSERT_GT(pages, 1) << "the case needs a sheet of several pages";
    OpenWindow window(strokes);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(window->sheet_pages(0).size(), size_t(pages));
    auto *second = child<hemo::PictureBox>(*window, u"图片框1_2");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->pos(), QPoint(16, 64 + 682 + 30));
    EXPECT_TRUE(hemo::render_page(second->page(), 40) == hemo::render_page(window->sheet_pages(0)[1], 40));
}

// Scrolling moves what was painted; only a zoom paints the page anew.
TEST(PreviewWindow, ScrollingDoesNotPaintThePageAgain)
{
    OpenWindow window(request(true));
    auto *box1 = child<hemo::PictureBox>(*window, u"图片框1");
    auto *box2 = child<hemo::PictureBox>(*window, u"图片框2");
    int page1_paintings = 0, page2_paintings = 0;
    QObject::connect(box1, &hemo::PictureBox::painted, [&] { ++page1_paintings; });
    QObject::connect(box2, &hemo::PictureBox::painted, [&] { ++page2_paintings; });
    for (const int delta : {-120, -120, -120, 120, 120, -120}) {
        turn_wheel(*window, delta);
        window->repaint();
    }
    EXPECT_EQ(page1_paintings, 0);
    EXPECT_LE(page2_paintings, 1) << "page 2 is painted once, when it first comes into view";
    button(*window, u"放大")->trigger();
    window->repaint();
    EXPECT_EQ(page1_paintings, 1);
}

}  // namespace
