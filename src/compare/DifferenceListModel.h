#pragma once

#include <QAbstractTableModel>

class CompareSession;
class IndexDocument;

// The comparison's differences as a table for the side panel: each differing cell (row from
// 1, column caption, text here, text in the other file, state), then the rows only here and
// the rows only in the other file. Texts are shown as the grid shows them.
class DifferenceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { RowColumn, CaptionColumn, HereColumn, ThereColumn, StateColumn, ColumnCount };

    DifferenceListModel(const CompareSession &session, const IndexDocument &document,
                        QObject *parent = nullptr);

    // The data row here that a list row names, or -1 for a row only in the other file.
    int documentRow(int listRow) const;
    // The list row of a difference.
    static int listRowOf(int difference) { return difference; }
    // The difference a list row shows, or -1 for a row on one side only.
    int differenceOf(int listRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant cellText(int listRow, int column) const;

    const CompareSession &m_session;
    const IndexDocument &m_document;
};
