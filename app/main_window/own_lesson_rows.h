#pragma once
// The own lessons in the main list: their rows follow the rows of the list file, so the list's
// filters (年级, 学期, 所属) and 添加本课 take both alike; the 版本 column ("我的" unless the
// lesson says otherwise) tells them apart.

#include <QObject>

class QAbstractItemModel;
class QConcatenateTablesProxyModel;

namespace hemo {

class WordListModel;

class OwnLessonRows : public QObject {
    Q_OBJECT
public:
    // `list` holds the rows of the list file; the own lessons are read at once.
    OwnLessonRows(WordListModel *list, QObject *parent);

    // The list file's rows, then the own lessons' rows.
    QAbstractItemModel *combined() const;
    // Reads the own lessons' file again, after they changed. A fault leaves the rows shown.
    void reload();

private:
    WordListModel *own_;
    QConcatenateTablesProxyModel *combined_;
};

}  // namespace hemo
