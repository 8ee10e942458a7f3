/*
 * Keeps the word list's rows in one vector and serves them to Qt views; append_rows announces each
 * batch as an insert so views grow in place, while clear resets the whole model.
 */
#include "wordlist/word_list_model.h"

namespace hemo {
namespace {

struct Column {
    const char16_t *caption;
    int width;
};

// Column order is table order, and columnCount comes from its size, so word_column 5 is 字词.
constexpr Column columns[] = {
    {u"版本", 50}, {u"年级", 50}, {u"学期", 50}, {u"所属", 60}, {u"序号", 120}, {u"字词", 430},
};

}  // namespace

// The column is not checked and must lie in 0 to 5.
QString WordListModel::caption(int column)
{
    return QString::fromUtf16(columns[column].caption);
}

int WordListModel::column_width(int column)
{
    return columns[column].width;
}

void WordListModel::append_rows(std::vector<WordListRow> rows)
{
    // Returning here avoids announcing a range whose last row precedes its first.
    if (rows.empty())
        return;
    const int first = int(rows_.size());
    // With 3 rows held and 500 appended, rows 3 to 502 are announced.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void WordListModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QString WordListModel::word(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[row][word_column] : QString();
}

int WordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int WordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(columns));
}

QVariant WordListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return rows_[index.row()][index.column()];
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return caption(section);
}

}  // namespace hemo
