#pragma once

#include "model/CellTable.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>

#include <vector>

// The index grid's data: the cells as bytes in a CellTable and, per column, its Tag, title,
// own width and visibility. Model rows are the data rows (grid row r is model row r - 1);
// the header row is the header data.
class IndexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        int tag = 0;
        QByteArray title;
        int width = kDefaultWidth;
        bool visible = true;
    };
    static constexpr int kDefaultWidth = 64;

    explicit IndexGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const CellTable &cells() const { return m_cells; }
    CellTable &cells() { return m_cells; }
    QByteArrayView cellBytes(int row, int column) const { return m_cells.cell(row, column); }
    void setCellBytes(int row, int column, QByteArrayView text);

    const Column &column(int c) const { return m_columns[size_t(c)]; }
    // Tag, width and visibility, which the view shows by itself.
    Column &columnMeta(int c) { return m_columns[size_t(c)]; }
    void setTitle(int c, const QByteArray &title);

    void appendColumn();
    void removeAllColumns();
    void moveColumn(int from, int to);
    void insertDataRows(int at, int count);
    void removeDataRows(int at, int count);
    // Columns titled `titles` (tag 0, visible, default width) over `cells`.
    void replaceContents(QList<QByteArray> titles, CellTable cells);

private:
    CellTable m_cells;
    std::vector<Column> m_columns;
};
