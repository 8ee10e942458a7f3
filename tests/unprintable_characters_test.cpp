// Characters that GBK cannot hold print as "?". Both front ends name them before the pages are
// made: the main window in a box that lets the user go on or go back, hemo-sheets in one line
// on stderr.

#include "app/main_window/main_window.h"
#include "app/common/notifier.h"
#include "copybook/unprintable_characters.h"
#include "wordlist/word_list_loader.h"

#include "common/gbk.h"
#include "common/pdf_tools.h"
#include "common/sheets_process.h"
#include "common/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace hemo;
using hemo::test::gbk;
using hemo::test::wait_until;

namespace {

// Every main window case loads this fixture list, and each waits for its loader to stop before the
// text is typed.
const QString small_list = QStringLiteral(HEMO_FIXTURES_DIR "/word_list/crlf_trailing.txt");

// Builds the exact line the front ends are expected to show. The characters are joined by "、", and
// one that no font shows carries its code after it, as in "😀、𠀀 U+20000".
QString warning_for(const QString &characters)
{
    return QStringLiteral("以下字符无法打印：%1（在字帖上印作“?”）").arg(characters);
}

// Returns the first visible message box among the top-level widgets, or null when none is open.
// The question box test uses it both to find the box Notifier::ask opens and to wait until that
// box has gone.
QMessageBox *open_message_box()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

}  // namespace

// Each unprintable character is reported once, in order of first appearance, however often it
// repeats. In the second case "😀" appears twice but is found once.
TEST(UnprintableCharacters, AreTheCharactersGbkCannotHoldEachOnce)
{
    struct Case {
        QString text;
        QString found;
    };
    const Case cases[] = {
        {QStringLiteral("春天,夏天，秋天 ?"), QString()},  // a typed "?" prints as itself
        {QStringLiteral("春😀天,😀"), QStringLiteral("😀")},
        {QStringLiteral("a𠀀b😀c𠀀"), QStringLiteral("𠀀😀")},  // outside the BMP, in order of first appearance
        {QStringLiteral("ü,ǘ,\u200Bx,ä"), QStringLiteral("\u200Bä")},  // GBK has the pinyin letters, not ä
    };
    for (const Case &c : cases) {
        // The trace names the input of a failing case, since all cases share one loop.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(unprintable_characters(c.text), c.found);
    }
    // An invisible character is named by its code, so the message never looks empty.
    EXPECT_EQ(unprintable_message(QStringLiteral("😀\u200B")), warning_for(QStringLiteral("😀、U+200B")));
}

TEST(UnprintableCharacters, ACharacterNoFontShowsIsNamedByItsCodeToo)
{
    // fc-list with ":charset=20000" lists the fonts that hold U+20000. Any output means 𠀀 would be
    // shown plainly, and the expected code suffix would not appear.
    if (!test::run_tool(QStringLiteral("fc-list"), {QStringLiteral(":charset=20000")}).trimmed().isEmpty())
        GTEST_SKIP() << "a font on this machine shows U+20000";
    // 한 is named bare while 𠀀 gets its code, so only a character without a font gains the suffix.
    EXPECT_EQ(unprintable_message(QStringLiteral("한𠀀")), warning_for(QStringLiteral("한、𠀀 U+20000")));
}

// Going on opens the preview, and cancelling leaves no preview. Text whose only odd character is a
// typed "?" asks no question and opens the preview.
TEST(UnprintableCharacters, TheMainWindowNamesThemBeforeThePreviewOpens)
{
    struct Case {
        QString text;
        bool go_on;           // the user's answer, when asked
        QString warning;      // empty: no question at all
        bool preview_opens;
    };
    const Case cases[] = {
        {QStringLiteral("春天,😀"), true, warning_for(QStringLiteral("😀")), true},
        {QStringLiteral("春天,😀𠀀😀"), false, warning_for(QStringLiteral("😀、𠀀 U+20000")), false},
        {QStringLiteral("春天,?"), false, QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MainWindow window(Settings{}, small_list);
        QStringList messages;
        // The sink collects messages instead of showing them, and set_answer answers the question
        // ahead of time, so no box has to be clicked.
        window.notifier().set_sink([&](const QString &text) { messages << text; });
        window.notifier().set_answer(c.go_on);
        window.show();
        // start_print_preview is called only after the word list has finished loading.
        ASSERT_TRUE(wait_until([&] { return !window.word_list_loader().is_running(); }));
        auto *edit = window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_预打印文本"));
        edit->setPlainText(c.text);

        window.start_print_preview();
        EXPECT_EQ(messages, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        // The warning leaves the typed text as it was, including after a cancel.
        EXPECT_EQ(edit->toPlainText(), c.text);
        // The window is disabled exactly while its preview is open.
        EXPECT_EQ(window.isEnabled(), !c.preview_opens);
        ASSERT_EQ(window.preview_window() != nullptr, c.preview_opens);
        if (c.preview_opens) {
            // The text model keeps its "?" for every character it cannot hold.
            EXPECT_EQ(window.preview_window()->request().print_words.back(), "?");
            window.preview_window()->close();
            // The preview must be closed and forgotten before this iteration's window is destroyed
            // and the next is built.
            ASSERT_TRUE(wait_until([&] { return window.preview_window() == nullptr; }));
        }
    }
}

TEST(UnprintableCharacters, TheQuestionBoxOffersToGoOnOrCancel)
{
    // Without a sink, ask opens a real box. The loop cancels first and goes on second, so went_on
    // stays 0 and then becomes 1.
    Notifier notifier;
    int went_on = 0;
    for (const bool choose_go_on : {false, true}) {
        notifier.ask(warning_for(QStringLiteral("😀")), QStringLiteral("继续"), [&] { ++went_on; });
        QMessageBox *box = open_message_box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
        EXPECT_EQ(box->text(), warning_for(QStringLiteral("😀")));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        QStringList captions;
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        // Sorting makes the check independent of the order in which the box lays out its buttons.
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("取消"), QStringLiteral("继续")}));
        for (QAbstractButton *button : box->buttons())
            if (button->text() == (choose_go_on ? QStringLiteral("继续") : QStringLiteral("取消")))
                button->click();
        // The wait ensures the next round's open_message_box finds the new box, not this one.
        ASSERT_TRUE(wait_until([] { return open_message_box() == nullptr; }));
        EXPECT_EQ(went_on, choose_go_on ? 1 : 0);
    }
}

TEST(UnprintableCharacters, HemoSheetsNamesThemInOneLineOnStderr)
{
    QTemporaryDir dir;
    // Writes a words file into the temporary folder and returns its path. The cases cover UTF-8,
    // UTF-8 with a byte order mark, and GBK input.
    const auto words_file = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    };
    struct Case {
        QStringList source;
        QString warning;  // empty: none
    };
    const Case cases[] = {
        {{QStringLiteral("--words"), QStringLiteral("春天,😀,a𠀀😀")}, warning_for(QStringLiteral("😀、𠀀 U+20000"))},
        {{QStringLiteral("--words"), QStringLiteral("春天,?")}, QString()},
        {{QStringLiteral("--words-file"), words_file(QStringLiteral("utf8.txt"), QStringLiteral("春天\n😀\n").toUtf8())},
         warning_for(QStringLiteral("😀"))},
        {{QStringLiteral("--words-file"), words_file(QStringLiteral("bom.txt"), "\xEF\xBB\xBF" + QStringLiteral("春天,😀").toUtf8())},
         warning_for(QStringLiteral("😀"))},
        {{QStringLiteral("--words-file"), words_file(QStringLiteral("gbk.txt"), QByteArray::fromStdString(gbk("春天,夏天")))},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.join(QLatin1Char(' ')).toStdString());
        const test::SheetsProcess process =
            test::run_hemo_sheets(c.source + QStringList{QStringLiteral("--pdf"), dir.filePath(QStringLiteral("out.pdf"))});
        const QString errors = process.errors;
        // Unprintable characters warn but do not fail the run, so the exit code is 0 in every
        // case.
        EXPECT_EQ(process.exit_code, 0) << errors.toStdString();
        // Only lines carrying the message prefix are kept, so other output on stderr does not
        // matter. A case expects exactly one such line or none.
        const QStringList warnings =
            errors.split(QLatin1Char('\n')).filter(QStringLiteral("以下字符无法打印"));
        EXPECT_EQ(warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning}) << errors.toStdString();
    }
}
