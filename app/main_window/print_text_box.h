#pragma once
// The edit box that collects the words to print (编辑框_预打印文本). It opens with the hint as
// real content. The hint gives way to typing instead of taking the user's words with it, and
// every change the program makes (a picked word, clearing, the hint's removal) is an edit the
// user can undo with Ctrl+Z.

#include <QPlainTextEdit>
#include <QStringList>

namespace hemo {

class PrintTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PrintTextBox(QWidget *parent = nullptr);

    // Whether the box holds the hint and nothing else.
    bool holds_only_hint() const;

    // Takes out every whole copy of the hint; a box still holding the hint's phrase after that
    // (an edited hint) is emptied, as it means nothing was entered. One undoable edit.
    void remove_hint();
    // Appends the words at the end as typing would, "," before each unless the box is empty,
    // after removing the hint. One undoable edit; the caret ends after the last word.
    void append_words(const QStringList &words);
    // Empties the box, undoably.
    void clear_text();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void select_lone_hint();
    void remove_hint_with(QTextCursor &cursor);
};

}  // namespace hemo
