// The edit box of the main window, driven through the real window with key, mouse and input
// method events: the opening hint gives way to the user's typing, and every change the program
// makes to the box can be undone with Ctrl+Z.

#include "app/main_window/main_window.h"
#include "app/main_window/print_text_box.h"
#include "wordlist/word_list_loader.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeView>

#include "common/wait_until.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hemo;

namespace {

// The opening text of the box; a test checks the box against it to tell whether the hint is still
// shown or has come back after an undo.
const QString hint = QStringLiteral("每张打印20行字词，更多字词自动分张，字词之间用逗号隔开");
// The undo test relies on double-clicking rows 0 and 1 of this list giving 天 and 地.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");  // 天, 地, 金木水火土

// Press and release both go through sendEvent, so the box has handled the key when this returns
// and no event loop has to run.
void send_key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Each QChar goes as its own key event with key code 0 and the character as its text, so the box
// sees typed text rather than a named key.
void type_text(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        send_key(target, 0, Qt::NoModifier, QString(c));
}

// The text "\x1a" is the control character Ctrl+Z produces on a keyboard, so the event looks like
// a real undo keystroke.
void undo(QWidget *target)
{
    send_key(target, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
}

void send_mouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // A release reports no button held, and a press or double-click reports the button itself, as
    // a real mouse would.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget *target, Qt::MouseButton button, QPoint at)
{
    send_mouse(target, QEvent::MouseButtonPress, button, at);
    send_mouse(target, QEvent::MouseButtonRelease, button, at);
}

class PrintTextBoxTest : public ::testing::Test {
protected:
    // Each call builds a fresh window with the hint in the box. Tests call it again to restart,
    // which destroys the previous window through the unique_ptr; messages_ is not cleared between
    // calls.
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>(Settings{}, small_list);
        window_->notifier().set_sink([this](const QString &text) { messages_ << text; });
        window_->show();
        // The list rows that double_click_row reads come from the loader, so the fixture waits for
        // it to stop before any test runs.
        ASSERT_TRUE(test::wait_until([this] { return !window_->word_list_loader().is_running(); }));
        // The box and list are found by object name, so renaming either in the window makes these
        // ASSERT_NE checks fail.
        box_ = window_->findChild<PrintTextBox *>(QStringLiteral("编辑框_预打印文本"));
        list_ = window_->findChild<QTreeView *>(QStringLiteral("超级列表框1"));
        ASSERT_NE(box_, nullptr);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        // Tests delete the preview themselves and then expect preview_window() to be null again,
        // so this only runs when a preview is still open.
        if (window_->preview_window())
            delete window_->preview_window();
    }

    // Press, release, double-click, release is the order Qt gets from a real double click; a plain
    // click would not reach the double-click path.
    void double_click_row(int row)
    {
        const QPoint at = list_->visualRect(list_->model()->index(row, 0)).center();
        click(list_->viewport(), Qt::LeftButton, at);
        send_mouse(list_->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        send_mouse(list_->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    void print_preview()
    {
        // Relies on print preview being the first action of this toolbar.
        window_->findChild<QToolBar *>(QStringLiteral("工具条1"))->actions()[0]->trigger();
    }

    std::unique_ptr<MainWindow> window_;
    PrintTextBox *box_ = nullptr;
    QTreeView *list_ = nullptr;
    QStringList messages_;
};

}  // namespace

TEST_F(PrintTextBoxTest, TypingReplacesTheLoneHint)
{
    const std::pair<const char *, std::function<void(PrintTextBox *)>> ways[] = {
        {"focus by tab, then keys", [](PrintTextBox *box) {
             QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
             QCoreApplication::sendEvent(box, &focus);
             type_text(box, QStringLiteral("春天"));
         }},
        // The click that gives the focus puts the caret somewhere in the hint.
        {"click, then keys", [](PrintTextBox *box) {
             click(box->viewport(), Qt::LeftButton, QPoint(30, 10));
             type_text(box, QStringLiteral("春天"));
         }},
        {"keys without focus event", [](PrintTextBox *box) {
             // Position 3 lies inside the hint, and no focus event is sent, so only the keys
             // themselves can remove the hint.
             QTextCursor caret = box->textCursor();
             caret.setPosition(3);
             box->setTextCursor(caret);
             type_text(box, QStringLiteral("春天"));
         }},
        {"input method", [](PrintTextBox *box) {
             // The preedit text "chun" comes first and the commit replaces it, as an input method
             // sends them.
             QInputMethodEvent preedit(QStringLiteral("chun"), {});
             QCoreApplication::sendEvent(box, &preedit);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("春天"));
             QCoreApplication::sendEvent(box, &commit);
         }},
    };
    for (const auto &[way, act] : ways) {
        SCOPED_TRACE(way);
        // Each way starts from a new window, so every way begins with the lone hint.
        SetUp();
        act(box_);
        EXPECT_EQ(box_->toPlainText(), QStringLiteral("春天"));
        type_text(box_, QStringLiteral(",夏天"));  // once the hint is gone, typing goes on as usual
        EXPECT_EQ(box_->toPlainText(), QStringLiteral("春天,夏天"));
    }
    // Arrow keys do not count as typing, so moving about keeps the hint.
    SetUp();
    send_key(box_, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(box_->toPlainText(), hint);
}

TEST_F(PrintTextBoxTest, WordsBesideTheHintArePrintedAndTheHintAloneIsRefused)
{
    // Text pasted or typed beside the hint by some other way still reaches the page.
    box_->setPlainText(hint + QStringLiteral("春天,夏天"));
    print_preview();
    // No message means the words were accepted without a refusal.
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("春天,夏天"));
    ASSERT_NE(window_->preview_window(), nullptr);
    // The two words are 春天 and 夏天; the hint itself adds none.
    EXPECT_EQ(window_->preview_window()->request().print_words.size(), 2u);
    // Deleting here lets the loop below expect preview_window() to be null.
    delete window_->preview_window();

    // An edited hint still means nothing was entered.
    for (const QString &text : {hint, QStringLiteral("每张打印20行字词，更多")}) {
        box_->setPlainText(text);
        print_preview();
        // A refused text leaves the box empty and opens no preview.
        EXPECT_TRUE(box_->toPlainText().isEmpty());
        EXPECT_EQ(window_->preview_window(), nullptr);
    }
    // Each refused attempt adds exactly one message.
    EXPECT_EQ(messages_, (QStringList{QStringLiteral("无打印文本！"), QStringLiteral("无打印文本！")}));
}

TEST_F(PrintTextBoxTest, EveryChangeByTheProgramCanBeUndone)
{
    double_click_row(0);  // the hint gives way to 天
    double_click_row(1);
    ASSERT_EQ(box_->toPlainText(), QStringLiteral("天,地"));
    undo(box_);
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("天"));
    undo(box_);
    EXPECT_EQ(box_->toPlainText(), hint) << "one pick, one undo, the hint included";

    type_text(box_, QStringLiteral("春天"));
    // A right click in the list empties the box; the undo below shows that this emptying can be
    // undone too.
    click(list_->viewport(), Qt::RightButton, list_->viewport()->rect().center());
    ASSERT_TRUE(box_->toPlainText().isEmpty());
    undo(box_);
    EXPECT_EQ(box_->toPlainText(), QStringLiteral("春天"));

    // The hint taken out when printing comes back too, with the words beside it.
    box_->setPlainText(hint);
    box_->moveCursor(QTextCursor::End);
    // insertPlainText adds the words without key events, so the hint stays in front of them until
    // printing takes it out.
    box_->insertPlainText(QStringLiteral("秋天"));
    print_preview();
    ASSERT_NE(window_->preview_window(), nullptr);
    delete window_->preview_window();
    ASSERT_EQ(box_->toPlainText(), QStringLiteral("秋天"));
    undo(box_);
    // One undo brings back both the hint and the words beside it.
    EXPECT_EQ(box_->toPlainText(), hint + QStringLiteral("秋天"));
}
