// The main window's part in the own lessons: their rows in the list, and 我的字词….

#include "app/main_window/follow_growth.h"
#include "app/main_window/main_window.h"
#include "app/main_window/own_lesson_rows.h"
#include "app/main_window/own_lessons_dialog.h"
#include "app/main_window/print_text_box.h"

#include <QGroupBox>
#include <QPushButton>

namespace hemo {

void MainWindow::make_own_lessons_button(QWidget *group)
{
    auto *button = new QPushButton(QStringLiteral("我的字词…"), group);
    button->setObjectName(QStringLiteral("按钮_我的字词"));
    group_growth_->place(button, QRect(544, 24, 112, 32), Qt::LeftEdge | Qt::RightEdge);
    connect(button, &QPushButton::clicked, this, &MainWindow::open_own_lessons);
}

// Only one dialog exists at a time; the QPointer turns null once the dialog is closed and deleted,
// so the next call makes a fresh one.
OwnLessonsDialog *MainWindow::open_own_lessons()
{
    // The connections are made only when a dialog is created, so a repeated call never connects
    // the same signals twice.
    if (!own_lessons_dialog_) {
        own_lessons_dialog_ = new OwnLessonsDialog(notifier_, this);
        own_lessons_dialog_->setAttribute(Qt::WA_DeleteOnClose);
        // Edited lessons reload their rows in the list, which come after the list file's rows.
        connect(own_lessons_dialog_, &OwnLessonsDialog::lessons_changed, own_rows_, &OwnLessonRows::reload);
        connect(own_lessons_dialog_, &OwnLessonsDialog::words_for_edit_box, this,
                [this](const QStringList &words) { print_text_->append_words(words); });
    }
    // An already open dialog may be behind other windows; raising and activating it brings it to
    // the front.
    own_lessons_dialog_->show();
    own_lessons_dialog_->raise();
    own_lessons_dialog_->activateWindow();
    return own_lessons_dialog_;
}

}  // namespace hemo
