#pragma once

#include "model/IndexDocument.h"

#include <QAbstractTableModel>
#include <QByteArray>

#include <vector>

// The index grid's data: the open index's cells and tags, shown from its document, and per
// column what only the view has: its title, own width and visibility. Model rows are the
// data rows (grid row r is model row r - 1); the header row is the header data.
class IndexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QByteArray title;
        int width = kDefaultWidth;
        bool visible = true;
        bool tabStop = true;
    };
    static constexpr int kDefaultWidth = 64;

    explicit IndexGridModel(IndexDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    IndexDocument &document() const { return m_document; }
    QByteArrayView cellBytes(int row, int column) const { return m_document.cell(row, column); }

    const Column &column(int c) const { return m_columns[size_t(c)]; }
    // Width, visibility and Tab stop, which the view handles by itself.
    Column &columnMeta(int c) { return m_columns[size_t(c)]; }
    void setTitle(int c, const QByteArray &title);

private:
    void documentAboutToChange(const IndexChange &change);
    void documentChanged(const IndexChange &change);

    IndexDocument &m_document;
    std::vector<Column> m_columns;
};
