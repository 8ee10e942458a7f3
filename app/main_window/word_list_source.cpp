/*
 * Chooses which word list file is loaded and reports how the load went. start loads with no path
 * to report, while open (from the dialog button or a single dropped local file) records the path
 * in opening_ and passes Keep::earlier_rows to the loader. The loader's signals then either show a
 * notice and drop opening_, or, on finishing, store opening_ as the list to start from next time.
 */
#include "app/main_window/word_list_source.h"

#include "app/common/notifier.h"
#include "config/folders.h"
#include "wordlist/word_list_loader.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace hemo {
namespace {

const QString last_word_list_key = QStringLiteral("word_list/last");

QString remembered_word_list()
{
    return QSettings(remembered_state_file(), QSettings::IniFormat).value(last_word_list_key).toString();
}

void remember_word_list(const QString &path)
{
    QSettings(remembered_state_file(), QSettings::IniFormat).setValue(last_word_list_key, path);
}

// The one local file a drop carries; empty for anything else (text, links, several files).
QString dropped_file(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    // A folder, or a path no longer present, is refused as well.
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString start_word_list(const QString &shipped)
{
    const QString last = remembered_word_list();
    // A remembered file since deleted or moved falls back to the shipped list.
    return !last.isEmpty() && QFileInfo(last).isFile() ? last : shipped;
}

QString WordListSource::choose_with_dialog(QWidget *parent, const QString &start_folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开字词表"), start_folder,
                                        QStringLiteral("字词表 (*.txt);;所有文件 (*)"));
}

WordListSource::WordListSource(WordListLoader &loader, Notifier &notifier, QWidget *window)
    : QObject(window), loader_(loader), notifier_(notifier), window_(window)
{
    connect(&loader_, &WordListLoader::bad_line_found, this, &WordListSource::report_bad_file);
    connect(&loader_, &WordListLoader::finished, this, &WordListSource::remember_if_loaded);
}

void WordListSource::start(const QString &path)
{
    // Clearing opening_ marks this load as one of the program's own: a bad line gets the data-file
    // notice and a finished load is not remembered.
    opening_.clear();
    loader_.start(path);
}

QPushButton *WordListSource::attach(QAbstractItemView *list, QWidget *button_parent)
{
    list->setAcceptDrops(true);
    // Drag events go to the viewport, so it is what accepts drops and is filtered.
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
    auto *button = new QPushButton(QStringLiteral("打开字词表…"), button_parent);
    button->setObjectName(QStringLiteral("按钮_打开字词表"));
    button->setGeometry(664, 24, 120, 32);
    connect(button, &QPushButton::clicked, this, &WordListSource::choose_and_open);
    return button;
}

void WordListSource::choose_and_open()
{
    const QString last = remembered_word_list();
    // The dialog opens in the folder of the last list, or at home when none is remembered.
    const QString start_folder = last.isEmpty() ? QDir::homePath() : QFileInfo(last).absolutePath();
    const QString path = chooser_(window_, start_folder);
    // An empty path from the chooser opens nothing.
    if (!path.isEmpty())
        open(path);
}

void WordListSource::open(const QString &path)
{
    // Set before starting, so signals from this load can name the file.
    opening_ = path;
    loader_.start(path, WordListLoader::Keep::earlier_rows);
}

void WordListSource::report_bad_file(const QString &fault)
{
    if (opening_.isEmpty()) {
        notifier_.notify(QStringLiteral("请检查数据文件是否配置正确！"), Modality::none);
        return;
    }
    notifier_.notify(QStringLiteral("无法打开字词表“%1”：\n%2\n原来的列表保持不变。")
                         .arg(QDir::toNativeSeparators(opening_), fault));
    // Cleared so a finished signal that may follow does not remember a list that failed.
    opening_.clear();
}

void WordListSource::remember_if_loaded()
{
    if (!opening_.isEmpty())
        remember_word_list(QFileInfo(opening_).absoluteFilePath());
    opening_.clear();
}

bool WordListSource::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (dropped_file(drag->mimeData()).isEmpty())
            return QObject::eventFilter(watched, event);
        drag->acceptProposedAction();
        // Accepting and returning true keeps the view's own drag handling out; anything else is
        // passed on untouched.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = dropped_file(drop->mimeData());
        if (path.isEmpty())
            return QObject::eventFilter(watched, event);
        drop->acceptProposedAction();
        open(path);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace hemo
