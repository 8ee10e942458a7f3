// 我的字词's ways in and out: 导出…, 导入… and dropped files, 粘贴文字…, 从图片导入….

#include "app/common/notifier.h"
#include "app/main_window/found_words_dialog.h"
#include "app/main_window/own_lessons_dialog.h"
#include "lessons/own_lessons.h"
#include "lessons/picture_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

namespace hemo {
namespace {

// The export dialog suggests 我的字词.txt in the home folder. An empty result means cancel, and both
// callers then stop.
QString choose_with_dialog(QWidget *parent, bool save)
{
    const QString filter = QStringLiteral("字词表 (*.txt);;所有文件 (*)");
    return save ? QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), QDir::homePath() + QStringLiteral("/我的字词.txt"), filter)
                : QFileDialog::getOpenFileName(parent, QStringLiteral("导入"), QDir::homePath(), filter);
}

// 替换 gives true and 都保留 gives false. 取消, or closing the box, gives nothing, and import_file then
// imports nothing.
std::optional<bool> ask_duplicates_with_box(QWidget *parent, const QStringList &names)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："),
                    QStringLiteral("已有同名的课：%1\n替换它们，还是两个都保留？").arg(names.join(QStringLiteral("、"))),
                    QMessageBox::NoButton, parent);
    QPushButton *replace = box.addButton(QStringLiteral("替换"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(QStringLiteral("都保留"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == replace)
        return true;
    if (box.clickedButton() == keep)
        return false;
    return std::nullopt;
}

QString dropped_file(const QMimeData *data)
{
    // Only a drag of exactly one local file is taken. Anything else gives an empty path, so
    // dragEnterEvent refuses it.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

}  // namespace

QWidget *OwnLessonsDialog::make_share_row()
{
    // The real dialogs are set during construction, so set_file_chooser and set_duplicate_asker
    // called afterwards replace them.
    choose_file_ = choose_with_dialog;
    ask_duplicates_ = ask_duplicates_with_box;
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(make_button(row, layout, QStringLiteral("导出…")), &QPushButton::clicked, this, &OwnLessonsDialog::export_lessons);
    connect(make_button(row, layout, QStringLiteral("导入…")), &QPushButton::clicked, this,
            &OwnLessonsDialog::choose_and_import);
    // The stretch keeps the file buttons on the left and the text and picture buttons on the
    // right.
    layout->addStretch(1);
    connect(make_button(row, layout, QStringLiteral("粘贴文字…")), &QPushButton::clicked, this, [this] { paste_text(); });
    connect(make_button(row, layout, QStringLiteral("从图片导入…")), &QPushButton::clicked, this,
            &OwnLessonsDialog::choose_and_import_picture);
    return row;
}

void OwnLessonsDialog::export_lessons()
{
    std::vector<Lesson> chosen;
    // The lessons are copied in the order selectedItems returns them.
    for (const QListWidgetItem *item : lesson_list_->selectedItems())
        chosen.push_back(lessons_[size_t(lesson_list_->row(item))]);
    if (chosen.empty()) {
        notifier_.notify(QStringLiteral("请先选择要导出的课。"));
        return;
    }
    const QString path = choose_file_(this, true);
    if (path.isEmpty())
        return;
    const QString error = write_lesson_file(path, chosen);
    // One notice covers both outcomes: the count and the native path on success, otherwise the
    // write error.
    notifier_.notify(error.isEmpty() ? QStringLiteral("已导出 %1 课到“%2”。").arg(chosen.size()).arg(QDir::toNativeSeparators(path))
                                     : error);
}

void OwnLessonsDialog::choose_and_import()
{
    const QString path = choose_file_(this, false);
    if (!path.isEmpty())
        import_file(path);
}

void OwnLessonsDialog::import_file(const QString &path)
{
    const LessonFileRead read = read_lesson_file(path);
    // A file with a fault adds no lesson at all.
    if (!read.fault.isEmpty()) {
        notifier_.notify(read.fault + QStringLiteral("\n没有导入任何课。"));
        return;
    }
    std::vector<Lesson> incoming = read.lessons;
    for (Lesson &lesson : incoming)
        lesson.name = clean_lesson_name(lesson.name).name;
    std::erase_if(incoming, [](const Lesson &lesson) { return lesson.name.isEmpty(); });
    DuplicateLessons how = DuplicateLessons::keep_both;
    // The user is asked only when names clash. Cancelling leaves lessons_ untouched.
    if (const QStringList same = duplicate_lesson_names(lessons_, incoming); !same.isEmpty()) {
        const std::optional<bool> replace = ask_duplicates_(this, same);
        if (!replace)
            return;
        how = *replace ? DuplicateLessons::replace : DuplicateLessons::keep_both;
    }
    lessons_ = with_lessons_added(std::move(lessons_), incoming, how);
    // The view moves to the last lesson, whatever with_lessons_added placed there.
    show_lessons(int(lessons_.size()) - 1);
    if (save())
        status_->setText(QStringLiteral("已导入 %1 课。").arg(incoming.size()));
}

void OwnLessonsDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // Only an accepted drag leads to a dropEvent.
    if (!dropped_file(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void OwnLessonsDialog::dropEvent(QDropEvent *event)
{
    const QString path = dropped_file(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    QFile file(path);
    // The first 64 bytes decide whether the file is a picture. A file that cannot be opened goes
    // to import_file, which reports its own read fault.
    if (file.open(QIODevice::ReadOnly) && looks_like_picture(file.read(64)))
        import_picture_file(path);
    else
        import_file(path);
}

FoundWordsDialog *OwnLessonsDialog::open_found_words()
{
    // Only one 找到的字词 is open at a time. Closing the earlier one deletes it, because of
    // WA_DeleteOnClose, and the QPointer then clears itself.
    if (found_)
        found_->close();
    found_ = new FoundWordsDialog(this);
    found_->setAttribute(Qt::WA_DeleteOnClose);
    connect(found_, &FoundWordsDialog::add_to_lesson_requested, this, [this](const QStringList &words) {
        // Cancelling the new lesson's name keeps the words found, to try again.
        if (add_words(words) && found_)
            found_->close();
    });
    connect(found_, &FoundWordsDialog::to_edit_box_requested, this, [this](const QStringList &words) {
        Q_EMIT words_for_edit_box(words);
        // found_ is checked because the dialog may already be closed when the signal's handler
        // resumes.
        if (found_)
            found_->close();
    });
    found_->show();
    return found_;
}

FoundWordsDialog *OwnLessonsDialog::paste_text(const QString &text)
{
    FoundWordsDialog *dialog = open_found_words();
    // An empty text always means the clipboard, so an empty string cannot be searched as such.
    dialog->find_in_text(text.isEmpty() ? QApplication::clipboard()->text() : text);
    return dialog;
}

FoundWordsDialog *OwnLessonsDialog::import_picture(const QImage &image)
{
    const PictureLoad checked = check_picture(image);
    // A picture that fails the check opens no dialog and returns null.
    if (!checked.fault.isEmpty()) {
        notifier_.notify(checked.fault);
        return nullptr;
    }
    FoundWordsDialog *dialog = open_found_words();
    dialog->read_picture(checked.image);
    return dialog;
}

void OwnLessonsDialog::choose_and_import_picture()
{
    // A picture on the clipboard (a screenshot just taken) comes first.
    const QImage pasted = QApplication::clipboard()->image();
    // Any picture on the clipboard wins, and the file picker is then not shown.
    if (!pasted.isNull()) {
        import_picture(pasted);
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("从图片导入"), QDir::homePath(),
                                                      QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp);;所有文件 (*)"));
    if (!path.isEmpty())
        import_picture_file(path);
}

FoundWordsDialog *OwnLessonsDialog::import_picture_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        notifier_.notify(QStringLiteral("无法读取“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return nullptr;
    }
    // Read no more than a picture of the largest size could take, so a huge file is refused unread.
    const PictureLoad loaded = load_picture(file.read(largest_picture_pixels * 4 + 1));
    if (!loaded.fault.isEmpty()) {
        notifier_.notify(QStringLiteral("“%1”：%2").arg(QDir::toNativeSeparators(path), loaded.fault));
        return nullptr;
    }
    // The loaded picture still goes through import_picture's check before it is read.
    return import_picture(loaded.image);
}

}  // namespace hemo
