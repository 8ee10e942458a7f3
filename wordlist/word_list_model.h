#pragma once
// The rows of the word list as the list view shows them: six text columns, appended in file
// order and never changed afterwards.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace hemo {

using WordListRow = std::array<QString, 6>;

class WordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int word_column = 5;

    using QAbstractTableModel::QAbstractTableModel;

    // Column captions and widths in pixels, in column order.
    static QString caption(int column);
    static int column_width(int column);

    void append_rows(std::vector<WordListRow> rows);
    // Drops every row, before another file is shown.
    void clear();
    // The text of the 字词 column, or an empty text for a row that does not exist.
    QString word(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<WordListRow> rows_;
};

}  // namespace hemo
