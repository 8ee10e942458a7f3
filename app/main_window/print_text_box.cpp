#include "app/main_window/print_text_box.h"

#include "copybook/print_request.h"
#include "support/text/codec.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hemo {

PrintTextBox::PrintTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    // Set as the document's first content, so there is no edit to undo back past it.
    setPlainText(print_hint());
    // Tab moves on to the next control, as in every form; a typed tab would only split words.
    setTabChangesFocus(true);
}

bool PrintTextBox::holds_only_hint() const
{
    return toPlainText() == print_hint();
}

void PrintTextBox::remove_hint()
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    remove_hint_with(cursor);
    cursor.endEditBlock();
}

void PrintTextBox::remove_hint_with(QTextCursor &cursor)
{
    for (QTextCursor found = document()->find(print_hint(), 0, QTextDocument::FindCaseSensitively); !found.isNull();
         found = document()->find(print_hint(), found, QTextDocument::FindCaseSensitively))
        found.removeSelectedText();
    if (contains_print_hint(codec::qstring_to_gbk(toPlainText()))) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
}

void PrintTextBox::append_words(const QStringList &words)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    remove_hint_with(cursor);
    for (const QString &word : words) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(document()->isEmpty() ? word : QStringLiteral(",") + word);
    }
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void PrintTextBox::clear_text()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
}

// Selected, the hint is replaced by whatever the user types or pastes.
void PrintTextBox::select_lone_hint()
{
    if (holds_only_hint() && !textCursor().hasSelection())
        selectAll();
}

void PrintTextBox::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    select_lone_hint();
}

// The click that gave the focus also placed the caret, undoing the selection.
void PrintTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    select_lone_hint();
}

void PrintTextBox::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() || event->matches(QKeySequence::Paste))
        select_lone_hint();
    QPlainTextEdit::keyPressEvent(event);
}

// Chinese is typed through an input method, which sends no key presses.
void PrintTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty())
        select_lone_hint();
    QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace hemo
