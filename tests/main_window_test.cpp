// The main window driven through its real widgets: controls as designed, picking words from the
// list, the print request with its messages, and closing while the list still loads. Also the
// start-up pieces the program runs before the window: settings and font names.

#include "app/main_window/main_window.h"
#include "app/common/notifier.h"
#include "wordlist/word_list_loader.h"
#include "copybook/fonts.h"
#include "strokes/stroke_table.h"
#include "config/settings.h"

#include <QAbstractItemModel>
#include <QToolButton>
#include <QTest>
#include <QSet>
#include <QScrollBar>
#include <QLineEdit>
#include <QKeySequence>
#include <QComboBox>
#include <QApplication>
#include <QButtonGroup>
#include <QAbstractSpinBox>
#include <QAbstractSlider>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>

#include "common/user_folders.h"
#include "common/wait_until.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hemo;

namespace {

// The text the edit box starts with; picking a word or printing clears it first.
const QString hint = QStringLiteral("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开");
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");  // 天, 地, 金木水火土

using hemo::test::wait_until;

// A press reports its button as held and a release reports none, as real input does. The event is
// delivered at once, not queued.
void send_mouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The default settings with the dictionary on a loopback port nobody listens on, and no
// meaning cache: a preview opened by a test never reaches beyond this machine.
Settings offline_settings()
{
    Settings settings;
    settings.dictionary_base_url = "http://127.0.0.1:9";
    settings.meaning_cache_days = 0;
    return settings;
}

class MainWindowTest : public ::testing::Test {
protected:
    // Builds a fresh window in place of any earlier one, sends the notifier's messages into
    // messages_ instead of showing boxes, and waits until the word list has finished loading.
    void open(const Settings &settings = offline_settings(), const QString &list = small_list)
    {
        window_ = std::make_unique<MainWindow>(settings, list);
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        window_->show();
        ASSERT_TRUE(wait_until([this] { return !window_->word_list_loader().is_running(); }));
    }
    void SetUp() override { open(); }

    template <typename T>
    T *child(const char16_t *name) const
    {
        // Finds a control by its object name; a missing one is recorded as a failure and null is
        // returned.
        T *found = window_->findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QTreeView *list() const { return child<QTreeView>(u"超级列表框1"); }
    QPlainTextEdit *edit() const { return child<QPlainTextEdit>(u"编辑框_预打印文本"); }
    QToolBar *toolbar() const { return child<QToolBar>(u"工具条1"); }

    void double_click_row(int row)
    {
        // The centre of the row's first cell.
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QWidget *viewport = list()->viewport();
        // Press, release, double-click, release: the sequence a real double click produces.
        send_mouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, at);
        send_mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, at);
        send_mouse(viewport, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        send_mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    void right_click_list()
    {
        const QPoint at = list()->viewport()->rect().center();
        send_mouse(list()->viewport(), QEvent::MouseButtonPress, Qt::RightButton, at);
        send_mouse(list()->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, at);
    }

    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
};

struct Placement {
    const char16_t *name;
    QRect rect;
};

}  // namespace

TEST_F(MainWindowTest, ControlsStandWhereTheDesignPutsThem)
{
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("禾墨语文学习助手 v0.1"));
    // The designed size is the smallest; larger, the list takes the room (window_placement_test).
    EXPECT_EQ(window_->minimumSize(), MainWindow::designed_size);
    // The window opens at its designed size.
    EXPECT_EQ(window_->size(), MainWindow::designed_size);

    auto *tabs = child<QTabWidget>(u"高级选择夹1");
    // The tab control's place inside the window, in window coordinates.
    EXPECT_EQ(tabs->geometry(), QRect(8, 8, 808, 576));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("字帖"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("听写"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("笔顺"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabBar()->font().pixelSize(), 12);

    // On the tabs the design counts from the tab control's corner, tab strip included.
    // The filter bar takes the top of the list's place; the list still ends at 320.
    for (const Placement &p : {Placement{u"筛选条1", {8, 32, 792, 26}}, Placement{u"超级列表框1", {8, 62, 792, 258}},
                               Placement{u"编辑框_预打印文本", {8, 328, 792, 96}},
                               Placement{u"分组框1", {8, 424, 792, 144}}}) {
        // mapTo gives the control's corner relative to the tab control. For example, the filter
        // bar spans 32 to 58 and the list 62 to 62 + 258 = 320.
        QWidget *control = child<QWidget>(p.name);
        EXPECT_EQ(QRect(control->mapTo(tabs, QPoint(0, 0)), control->size()), p.rect)
            << QString::fromUtf16(p.name).toStdString();
    }
    auto *group = child<QGroupBox>(u"分组框1");
    EXPECT_TRUE(group->title().isEmpty());
    for (const Placement &p : {Placement{u"工具条1", {8, 8, 550, 72}}, Placement{u"选择框_描字", {8, 88, 48, 24}},
                               Placement{u"选择框_显示拼音", {80, 88, 80, 24}},
                               Placement{u"选择框_查询字词意思双面打印", {8, 112, 144, 24}},
                               Placement{u"按钮_打印预览", {704, 96, 80, 32}}}) {
        QWidget *control = child<QWidget>(p.name);
        // These controls sit directly in the group box, so geometry() is already relative to its
        // corner.
        EXPECT_EQ(control->parentWidget(), group);
        EXPECT_EQ(control->geometry(), p.rect) << QString::fromUtf16(p.name).toStdString();
    }
}

TEST_F(MainWindowTest, ListEditBoxAndOptionsStartAsDesigned)
{
    const QStringList captions = {QStringLiteral("版本"), QStringLiteral("年级"), QStringLiteral("学期"),
                                  QStringLiteral("所属"), QStringLiteral("序号"), QStringLiteral("字词")};
    // Column widths in pixels, in the same order as the captions.
    const int widths[] = {50, 50, 50, 60, 120, 430};
    ASSERT_EQ(list()->model()->columnCount(), 6);
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(list()->model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        EXPECT_EQ(list()->header()->sectionSize(column), widths[column]);
    }

    EXPECT_EQ(edit()->toPlainText(), hint);
    EXPECT_EQ(edit()->font().pixelSize(), 19);
    EXPECT_EQ(edit()->font().weight(), QFont::Normal);
    EXPECT_EQ(edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The vertical scroll bar shows even when the text fits.
    EXPECT_EQ(edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    const std::pair<const char16_t *, QString> boxes[] = {
        {u"选择框_描字", QStringLiteral("描字")},
        {u"选择框_显示拼音", QStringLiteral("显示拼音")},
        {u"选择框_查询字词意思双面打印", QStringLiteral("查询字词意思双面打印")},
    };
    for (const auto &[name, caption] : boxes) {
        auto *box = child<QCheckBox>(name);
        EXPECT_EQ(box->text(), caption);
        // All three options start checked.
        EXPECT_TRUE(box->isChecked());
    }
    // This preview button stays hidden; NothingToPrintIsRefused still clicks it directly.
    EXPECT_FALSE(child<QPushButton>(u"按钮_打印预览")->isVisible());
}

TEST_F(MainWindowTest, ToolbarShowsPreviewAndDictationWithTheirKeys)
{
    EXPECT_EQ(toolbar()->iconSize(), QSize(48, 48));
    EXPECT_EQ(toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const QList<QAction *> actions = toolbar()->actions();
    // Preview, dictation and the phone entry, in this order.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("打印预览"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("听写字词"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("在手机上用…"));
    QWidget *preview = toolbar()->widgetForAction(actions[0]);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(toolbar()->widgetForAction(actions[1])->isVisible());  // the local voice is at hand
    // The keys, and the tooltips that name them.
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // The tooltip of each button adds its key in brackets.
    EXPECT_EQ(preview->toolTip(), QStringLiteral("打印预览 (Ctrl+P)"));
    EXPECT_EQ(toolbar()->widgetForAction(actions[1])->toolTip(), QStringLiteral("听写字词 (Ctrl+D)"));
}

// The keyboard alone opens the preview, from whichever control has the focus.
TEST_F(MainWindowTest, CtrlPOpensThePreview)
{
    // The shortcut reaches the window only while it is the active window.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    edit()->setPlainText(QStringLiteral("春天,夏天"));
    for (QWidget *focused : std::initializer_list<QWidget *>{edit(), list()}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_P, Qt::ControlModifier);
        // Each time the preview opens, it is closed, and the test waits until the window has let
        // go of it, so the next key press opens a new one.
        ASSERT_NE(window_->preview_window(), nullptr) << focused->objectName().toStdString();
        window_->preview_window()->close();
        ASSERT_TRUE(wait_until([this] { return window_->preview_window() == nullptr; }));
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// Tab walks through every control of each tab page, the toolbar's buttons and the edit box
// included (a tab typed there moves on instead of going into the text), and comes back round.
TEST_F(MainWindowTest, TabReachesEveryControl)
{
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    auto *tabs = child<QTabWidget>(u"高级选择夹1");
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        tabs->setCurrentIndex(page);
        tabs->tabBar()->setFocus();
        QSet<QWidget *> reached;
        // 80 presses must be enough to go round the page; a control first reached after that
        // counts as missed.
        for (int press = 0; press < 80; ++press) {
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            reached.insert(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // A tab pressed in the edit box moved the focus; it did not insert a tab into the text.
        EXPECT_EQ(edit()->toPlainText(), hint) << "no tab typed into the box";
        for (QWidget *control : tabs->currentWidget()->findChildren<QWidget *>()) {
            const bool clickable = qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control) ||
                                   qobject_cast<QAbstractItemView *>(control) || qobject_cast<QLineEdit *>(control) ||
                                   qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QAbstractSlider *>(control) ||
                                   qobject_cast<QPlainTextEdit *>(control);
            // Parts of another control (a spin box's or a combo box's line, a list's header and
            // scroll bars) take the focus through it.
            const bool part = qobject_cast<QAbstractItemView *>(control->parentWidget()) ||
                              qobject_cast<QAbstractSpinBox *>(control->parentWidget()) ||
                              qobject_cast<QComboBox *>(control->parentWidget()) ||
                              qobject_cast<QScrollBar *>(control) || qobject_cast<QTabBar *>(control->parentWidget());
            // Hidden controls, disabled controls, parts of another control and widgets that take
            // no input are not required to get the focus.
            if (!clickable || part || !control->isVisible() || !control->isEnabled())
                continue;
            QString name = control->objectName();
            // Tool buttons often have no object name, so their action's text names them in a
            // failure.
            if (auto *button = qobject_cast<QToolButton *>(control); button && button->defaultAction())
                name = button->defaultAction()->text();
            // Buttons of an exclusive group take the focus as radio buttons do: Tab stops at the
            // checked one, the arrow keys move within the group.
            bool group_reached = false;
            if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->group() &&
                                                                      button->group()->exclusive())
                for (QAbstractButton *member : button->group()->buttons())
                    group_reached = group_reached || reached.contains(member);
            EXPECT_TRUE(reached.contains(control) || group_reached)
                << name.toStdString() << " (" << control->metaObject()->className() << ")";
        }
    }
}

TEST_F(MainWindowTest, DictationButtonShowsWithAVoiceUnlessTurnedOff)
{
    struct Case {
        bool show;
        std::string service;
        bool visible;
    };
    // This machine has the local voice, so only the setting can hide the button.
    for (const Case &c : {Case{true, "", true}, Case{true, "http://127.0.0.1:8080", true}, Case{false, "", false},
                          Case{false, "http://127.0.0.1:8080", false}}) {
        // The button is visible only when show_dictation_button allows it, whether or not a speech
        // service is set.
        Settings settings;
        settings.show_dictation_button = c.show;
        settings.speech_base_url = c.service;
        open(settings);
        EXPECT_EQ(toolbar()->widgetForAction(toolbar()->actions()[1])->isVisible(), c.visible)
            << c.show << " " << c.service;
    }
    // dictation_available takes whether a local voice exists. With none and no speech service it
    // is false; setting a speech service makes it true.
    Settings defaults;
    EXPECT_TRUE(defaults.dictation_available(true));
    EXPECT_FALSE(defaults.dictation_available(false));  // no local voice and no service
    defaults.speech_base_url = "http://127.0.0.1:8080";
    EXPECT_TRUE(defaults.dictation_available(false));
}

TEST_F(MainWindowTest, DoubleClickAppendsWordsAndRightClickClears)
{
    // The fixture list has three rows.
    ASSERT_EQ(list()->model()->rowCount(), 3);
    // The first pick replaces the hint instead of adding to it.
    double_click_row(1);  // replaces the hint
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("地"));
    double_click_row(2);
    double_click_row(2);  // no check for duplicates
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("地,金木水火土,金木水火土"));

    // Appending works like typing at the end, wherever the caret was.
    edit()->setPlainText(QStringLiteral("春天\n夏天"));
    // The caret is moved to the start, yet the word is still added after the end and the caret
    // ends up there.
    edit()->moveCursor(QTextCursor::Start);
    double_click_row(0);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("春天\n夏天,天"));
    EXPECT_TRUE(edit()->textCursor().atEnd());

    // Without a selected row the word is empty.
    list()->selectionModel()->clearSelection();
    // With no row selected, an empty word is still added, leaving a trailing comma.
    window_->pick_word();
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("春天\n夏天,天,"));

    // A right click on the list empties the box; the empty box raises no message.
    right_click_list();
    EXPECT_TRUE(edit()->toPlainText().isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(MainWindowTest, NothingToPrintIsRefused)
{
    // The hint is cleared first, then refused.
    toolbar()->actions()[0]->trigger();
    // Triggering the preview on the hint alone clears the box and refuses with 无打印文本！.
    EXPECT_TRUE(edit()->toPlainText().isEmpty());
    EXPECT_EQ(messages_, QStringList{QStringLiteral("无打印文本！")});

    // Spaces and an ideographic space count as no text. The second refusal keeps the box's text
    // because it is not the hint.
    edit()->setPlainText(QStringLiteral(" \u3000 "));
    child<QPushButton>(u"按钮_打印预览")->click();
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral(" \u3000 "));  // only the hint is cleared
    // A refused print leaves the window enabled and opens no preview.
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_EQ(window_->preview_window(), nullptr);
}

TEST_F(MainWindowTest, PrintPreviewDisablesTheWindowUntilItCloses)
{
    // The full-width comma and the comma both separate words, giving three words to print.
    edit()->setPlainText(QStringLiteral("你好，我们,他们"));
    // Only 显示拼音 is turned off; the other two options keep their checked start, so tracing and
    // lookup_meanings are true.
    child<QCheckBox>(u"选择框_显示拼音")->setChecked(false);
    toolbar()->actions()[0]->trigger();

    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(window_->isEnabled());
    PreviewWindow *preview = window_->preview_window();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isEnabled());
    const PrintRequest &request = preview->request();
    EXPECT_EQ(request.print_words.size(), 3u);
    EXPECT_TRUE(request.options.tracing);
    EXPECT_FALSE(request.options.show_pinyin);
    EXPECT_TRUE(request.lookup_meanings);

    // The window manager's close button of the disabled main window does nothing meanwhile.
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->preview_window(), preview);

    preview->close();
    // The window lets go of the preview only after the close has been handled, so the test waits
    // instead of checking at once.
    ASSERT_TRUE(wait_until([this] { return window_->preview_window() == nullptr; }));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(MainWindowTest, ClosingWhileTheListLoadsStopsTheWorker)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray line = QStringLiteral("统编版|一年级|上册|识字1|1|天地人\r\n").toUtf8();
    // 300000 lines make loading slow enough to close midway; the ASSERT below stops the test if
    // loading finishes first.
    for (int i = 0; i < 300000; ++i)
        file.write(line);
    file.close();

    // One pass closes the window before destroying it; the other destroys it while the list is
    // still loading.
    for (const bool close_first : {true, false}) {
        auto window = std::make_unique<MainWindow>(Settings{}, path);
        window->notifier().set_sink([this](const QString &text) { messages_ << text; });
        window->show();
        const QAbstractItemModel *model = window->findChild<QTreeView *>(QStringLiteral("超级列表框1"))->model();
        ASSERT_TRUE(wait_until([&] { return model->rowCount() > 0; }));
        ASSERT_TRUE(window->word_list_loader().is_running()) << "the list loaded too fast to close it midway";
        if (close_first) {
            window->close();
            // close() stops the loader before it returns.
            EXPECT_FALSE(window->word_list_loader().is_running());
            const int rows = model->rowCount();
            // Rows sent before the close but not yet delivered would arrive here; the row count
            // must not change.
            QCoreApplication::processEvents();
            EXPECT_EQ(model->rowCount(), rows);  // nothing arrives after the close
        }
        window.reset();  // joins the worker if it still runs; must neither hang nor crash
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// 拼音逐字对齐 starts off on a fresh machine, goes with the print request and is remembered for
// the next start.
TEST(MainWindowOptions, PinyinPerCharacterIsRemembered)
{
    hemo::test::TemporaryUserFolders folders;
    const auto box_of = [](MainWindow &window) {
        return window.findChild<QCheckBox *>(QStringLiteral("选择框_拼音逐字对齐"));
    };
    {
        // This window is never shown; the choice made here must survive its destruction at the end
        // of the block and be read by the next window.
        MainWindow window(offline_settings(), small_list);
        QCheckBox *box = box_of(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("拼音逐字对齐"));
        // Placed to the right of 显示拼音 in the group box.
        EXPECT_EQ(box->geometry(), QRect(176, 88, 112, 24));
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
    }
    MainWindow window(offline_settings(), small_list);
    window.notifier().set_sink([](const QString &) {});
    window.show();
    ASSERT_TRUE(wait_until([&] { return !window.word_list_loader().is_running(); }));
    EXPECT_TRUE(box_of(window)->isChecked());
    window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本"))
        ->setPlainText(QStringLiteral("女儿"));
    window.findChild<QToolBar *>(QStringLiteral("工具条1"))->actions()[0]->trigger();
    ASSERT_NE(window.preview_window(), nullptr);
    // The remembered choice reaches the print request through pinyin_per_character.
    EXPECT_TRUE(window.preview_window()->request().options.pinyin_per_character);
    window.preview_window()->close();
    ASSERT_TRUE(wait_until([&] { return window.preview_window() == nullptr; }));
}

// Nothing that can wait is read before the window shows: the 笔顺 tab's empty view and pad leave
// the stroke table alone.
TEST(MainWindowStart, ShowsWithoutOpeningTheStrokeTable)
{
    hemo::test::TemporaryUserFolders folders;
    MainWindow window(offline_settings(), small_list);
    window.notifier().set_sink([](const QString &) {});
    window.show();
    // The window is exposed, the list is loaded and pending events are handled, so any work put
    // off until after start-up has had its chance to run.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(wait_until([&] { return !window.word_list_loader().is_running(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(hemo::shipped_stroke_table_opened());
}

TEST(Notifier, MessageBoxHasTheFixedCaptionOneOkButtonAndNoIcon)
{
    for (const auto &[modality, expected] :
         {std::pair{Modality::task, Qt::ApplicationModal}, std::pair{Modality::none, Qt::NonModal}}) {
        // Task modality makes the box application modal; no modality leaves it non-modal.
        std::unique_ptr<QMessageBox> box(make_message_box(QStringLiteral("导出成功！"), modality));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
        EXPECT_EQ(box->text(), QStringLiteral("导出成功！"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->windowModality(), expected);
        EXPECT_EQ(box->parentWidget(), nullptr);
    }
    // However short the text, the box leaves room for its caption in the title bar.
    std::unique_ptr<QMessageBox> short_box(make_message_box(QStringLiteral("无打印文本！"), Modality::task));
    // Showing the box is what sets its final width.
    short_box->show();
    EXPECT_GE(short_box->width(), message_box_least_width);
}

TEST(StartUp, SettingsFileIsReadAndOnlyItsBadLinesRefused)
{
    QString problem;
    // Comment lines starting with ; and CRLF line ends are accepted, spaces around = are optional,
    // and the dictionary URL loses its trailing slash.
    const Settings read = parse_settings(
        "; deployment\r\n[services]\r\ndictionary = https://dict.example:8443/\r\nspeech=http://10.0.0.2:9000\r\n"
        "extra_ca_file = /etc/hemo/ca.pem\r\n[interface]\r\nshow_dictation_button = true\r\n",
        &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(read.dictionary_base_url, "https://dict.example:8443");
    EXPECT_EQ(read.speech_base_url, "http://10.0.0.2:9000");
    EXPECT_EQ(read.extra_ca_file, QStringLiteral("/etc/hemo/ca.pem"));
    EXPECT_TRUE(read.dictation_available(false));

    // What the user wrote correctly holds; a dictionary line that cannot be read turns it off.
    const Settings defaults;
    // Each bad line is reported by its number. A dictionary line that cannot be used leaves the
    // dictionary empty, meaning off; other bad lines keep the defaults; correct lines in the same
    // file still take effect.
    const struct {
        const char *file;
        std::string dictionary;
        std::string speech;
        const char *line;
    } cases[] = {
        {"[services]\nspeech = http://ok:1\ndictionary = ftp://host\n", "", "http://ok:1", "line 3"},
        {"[services]\ndictionary = https://host/path\n", "", "", "line 2"},
        {"[services]\nspeach = http://host\n", defaults.dictionary_base_url, "", "line 2"},
        {"[interface]\nshow_dictation_button = maybe\n", defaults.dictionary_base_url, "", "line 2"},
        {"just words\n", defaults.dictionary_base_url, "", "line 1"},
        {"[services]\ndictionary off\n", "", "", "line 2"},
        {"[services]\ndictionary = off\nspeech = http://ok:1\nmeaning_timeout = 8s\n", "", "http://ok:1", "line 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        problem.clear();
        const Settings refused = parse_settings(c.file, &problem);
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.line))) << problem.toStdString();
        EXPECT_EQ(refused.dictionary_base_url, c.dictionary);
        EXPECT_EQ(refused.speech_base_url, c.speech);
    }
}

TEST(StartUp, TheReadmeSettingsExampleIsAValidFile)
{
    QFile readme(QStringLiteral(HEMO_FIXTURES_DIR "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // The block of settings is the text between the first ```ini fence and the next ```; the 7
    // skips the fence and its line break.
    const qsizetype begin = text.indexOf(QStringLiteral("```ini\n"));
    ASSERT_GE(begin, 0);
    const qsizetype end = text.indexOf(QStringLiteral("```"), begin + 7);
    QString problem;
    const Settings example = parse_settings(text.mid(begin + 7, end - begin - 7).toUtf8(), &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(example.extra_ca_file, QStringLiteral("/etc/hemo/ca.pem"));
}

TEST(StartUp, EnvironmentOverridesTheSettingsFile)
{
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("hemo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[services]\nspeech = http://from-file:1\n");
    ini.close();
    qputenv("HEMO_SPEECH_URL", "http://127.0.0.1:5000");
    qputenv("HEMO_SHOW_DICTATION_BUTTON", "yes");
    qputenv("HEMO_DICTIONARY_URL", "not a url");
    QString problem;
    const Settings settings = load_settings(folder.path(), &problem);
    // The variables are removed right after loading, so later tests do not see them.
    qunsetenv("HEMO_SPEECH_URL");
    qunsetenv("HEMO_SHOW_DICTATION_BUTTON");
    qunsetenv("HEMO_DICTIONARY_URL");
    EXPECT_EQ(settings.speech_base_url, "http://127.0.0.1:5000");
    EXPECT_TRUE(settings.show_dictation_button);
    // An environment value that cannot be read keeps the default, and the problem text names the
    // variable.
    EXPECT_EQ(settings.dictionary_base_url, Settings{}.dictionary_base_url);  // a bad value is ignored
    EXPECT_TRUE(problem.contains(QStringLiteral("HEMO_DICTIONARY_URL")));

    problem.clear();
    // A folder with no settings file gives the defaults and reports no problem.
    EXPECT_EQ(load_settings(folder.filePath(QStringLiteral("nowhere")), &problem).speech_base_url, "");
    EXPECT_TRUE(problem.isEmpty());  // no file is no fault
}

TEST(StartUp, KaiFontNamesResolveToAnInstalledKaiFont)
{
    // Substitutions are registered first; after that both the Chinese and the English name of the
    // Kai face must resolve to one of the listed installed families.
    register_font_substitutions();
    const QStringList kai = {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN"),
                             QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("LXGW WenKai")};
    for (const QString &family : {QStringLiteral("楷体"), QStringLiteral("KaiTi")})
        EXPECT_TRUE(kai.contains(QFontInfo(QFont(family)).family())) << QFontInfo(QFont(family)).family().toStdString();
    // "Arial" is the pinyin face: Arial's metrics with every pinyin letter as a glyph.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), pinyin_font_family());
}
