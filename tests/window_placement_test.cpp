// The main window on a desktop of two screens (a 1366 x 768 laptop, a 1920 x 1080 monitor on its
// right): it grows beyond its designed size with the list taking the room, maximises, and comes
// back at the next start where it was left, on a screen that is still there.

#include "app/main_window/follow_growth.h"
#include "app/main_window/main_window.h"
#include "app/main_window/window_placement.h"
#include "config/folders.h"
#include "wordlist/word_list_loader.h"

#include "common/qt_printers.h"
#include "common/user_folders.h"
#include "common/wait_until.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;
using hemo::test::wait_until;

namespace {

const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");
const QRect laptop(0, 0, 1366, 768);
const QRect monitor(1366, 0, 1920, 1080);

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2)
            << "run through ctest: the tests need the screens of fixtures/screens/two_screens.json";
    }

    std::unique_ptr<MainWindow> open_window()
    {
        auto window = std::make_unique<MainWindow>(Settings{}, small_list);
        window->notifier().set_sink([](const QString &) {});
        return window;
    }
    static void show(MainWindow &window)
    {
        window.show();
        EXPECT_TRUE(wait_until([&] { return window.isVisible() && !window.word_list_loader().is_running(); }));
    }

    test::TemporaryUserFolders folders_;  // a state file of each test's own
};

// Where a control stands in `reference`'s coordinates.
QRect place_in(const QWidget *control, const QWidget *reference)
{
    return QRect(control->mapTo(reference, QPoint(0, 0)), control->size());
}

struct Places {
    QRect tabs, list, edit, group, toolbar, tracing, open_button;
    int words_column = 0;
    bool operator==(const Places &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Places &p)
{
    const auto rect = [&](const char *name, const QRect &r) {
        out << name << " ";
        PrintTo(r, &out);
        out << "; ";
    };
    rect("tabs", p.tabs), rect("list", p.list), rect("edit", p.edit), rect("group", p.group);
    rect("toolbar", p.toolbar), rect("描字", p.tracing), rect("打开字词表", p.open_button);
    return out << "字词 column " << p.words_column;
}

Places places_of(const MainWindow &window)
{
    const auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("高级选择夹1"));
    const auto *group = window.findChild<QGroupBox *>(QStringLiteral("分组框1"));
    const auto *list = window.findChild<QTreeView *>(QStringLiteral("超级列表框1"));
    return {tabs->geometry(),
            place_in(list, tabs),
            place_in(window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本")), tabs),
            place_in(group, tabs),
            window.findChild<QToolBar *>(QStringLiteral("工具条1"))->geometry(),
            window.findChild<QWidget *>(QStringLiteral("选择框_描字"))->geometry(),
            window.findChild<QPushButton *>(QStringLiteral("按钮_打开字词表"))->geometry(),
            list->header()->sectionSize(5)};
}

// The design's places, and those of a window `growth` larger: the list takes all the room, the
// boxes below it move down and widen, the button on the right keeps to the right.
Places designed_places_grown_by(QSize growth)
{
    const int w = growth.width(), h = growth.height();
    return {QRect(8, 8, 808 + w, 576 + h), QRect(8, 62, 792 + w, 258 + h), QRect(8, 328 + h, 792 + w, 96),
            QRect(8, 424 + h, 792 + w, 144), QRect(8, 8, 550, 72), QRect(8, 88, 48, 24),
            QRect(664 + w, 24, 120, 32), 430 + w};
}

}  // namespace

TEST(FitOnScreens, AWindowStaysWhereItWasOrComesBackOnAScreenThatExists)
{
    // Free areas: the laptop less a 28 px panel at the bottom, the monitor whole.
    const QList<QRect> screens = {QRect(0, 0, 1366, 740), monitor};
    const QSize minimum(824, 592);
    struct Case {
        const char *what;
        QRect saved, fitted;
    };
    const Case cases[] = {
        {"on the laptop", {100, 100, 900, 600}, {100, 100, 900, 600}},
        {"on the monitor", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
        // Centred in the laptop's free area below 32 px of room for the title bar.
        {"on a third screen, unplugged", {4000, 100, 1000, 700}, {183, 36, 1000, 700}},
        {"above every screen", {100, -2000, 900, 600}, {233, 86, 900, 600}},
        {"larger than the laptop, mostly on it", {-50, -20, 1500, 900}, {0, 32, 1366, 708}},
        {"across both, mostly on the monitor", {1200, 50, 1000, 700}, {1826, 206, 1000, 700}},
        {"smaller than the window may be", {5000, 5000, 300, 200}, {271, 90, 824, 592}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fit_on_screens(c.saved, screens, minimum), c.fitted);
    }
    // A screen smaller than the window's smallest size: its top left corner stays on it.
    EXPECT_EQ(fit_on_screens({900, 0, 900, 600}, {QRect(0, 0, 800, 600)}, minimum), QRect(0, 32, 824, 592));
}

TEST_F(WindowPlacementTest, TheListTakesTheRoomOfALargerOrMaximisedWindow)
{
    auto window = open_window();
    show(*window);
    EXPECT_EQ(window->size(), MainWindow::designed_size);
    EXPECT_EQ(window->minimumSize(), MainWindow::designed_size);
    EXPECT_EQ(places_of(*window), designed_places_grown_by({0, 0}));

    window->resize(1200, 700);
    EXPECT_EQ(places_of(*window), designed_places_grown_by({1200 - 824, 700 - 592}));

    window->showMaximized();
    ASSERT_TRUE(wait_until([&] { return window->isMaximized() && window->size() == laptop.size(); }))
        << testing::PrintToString(window->size());
    EXPECT_EQ(places_of(*window), designed_places_grown_by(laptop.size() - MainWindow::designed_size));

    window->showNormal();
    ASSERT_TRUE(wait_until([&] { return window->size() == QSize(1200, 700); }));
    window->resize(400, 300);  // below its smallest size it does not go
    EXPECT_EQ(window->size(), MainWindow::designed_size);
    EXPECT_EQ(places_of(*window), designed_places_grown_by({0, 0}));
}

TEST_F(WindowPlacementTest, SizePlaceAndMaximisingAreRestoredAtTheNextStart)
{
    const QRect left_at(200, 100, 1000, 650);
    {
        auto window = open_window();
        window->setGeometry(left_at);
        show(*window);
        EXPECT_TRUE(window->close());
    }
    QSettings state(remembered_state_file(), QSettings::IniFormat);
    EXPECT_EQ(state.value(QStringLiteral("main_window/geometry")).toRect(), left_at);
    {
        auto window = open_window();
        EXPECT_EQ(window->geometry(), left_at);
        show(*window);
        EXPECT_EQ(window->geometry(), left_at);
        EXPECT_EQ(places_of(*window), designed_places_grown_by(left_at.size() - MainWindow::designed_size));
        window->showMaximized();
        ASSERT_TRUE(wait_until([&] { return window->isMaximized(); }));
        EXPECT_TRUE(window->close());
    }
    auto window = open_window();
    show(*window);
    ASSERT_TRUE(wait_until([&] { return window->isMaximized() && window->size() == laptop.size(); }));
    window->showNormal();  // the size it had before it was maximised
    ASSERT_TRUE(wait_until([&] { return window->geometry() == left_at; })) << testing::PrintToString(window->geometry());
}

TEST_F(WindowPlacementTest, APlaceOnAScreenThatIsGoneComesBackOnTheLaptop)
{
    {
        QSettings state(remembered_state_file(), QSettings::IniFormat);
        state.setValue(QStringLiteral("main_window/geometry"), QRect(4000, 300, 1100, 700));  // a third screen
    }
    auto window = open_window();
    show(*window);
    EXPECT_TRUE(laptop.contains(window->geometry())) << testing::PrintToString(window->geometry());
    EXPECT_EQ(window->size(), QSize(1100, 700));
    EXPECT_EQ(window->screen()->geometry(), laptop);
}

TEST_F(WindowPlacementTest, AWindowLeftOnTheMonitorOpensThere)
{
    const QRect on_monitor(1600, 150, 1300, 800);
    {
        QSettings state(remembered_state_file(), QSettings::IniFormat);
        state.setValue(QStringLiteral("main_window/geometry"), on_monitor);
    }
    auto window = open_window();
    show(*window);
    EXPECT_EQ(window->geometry(), on_monitor);
    EXPECT_EQ(window->screen()->geometry(), monitor);
}
