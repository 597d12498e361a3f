/*
 * Presents a CompareSession as one flat table without keeping a copy. List rows run through three
 * blocks: the differences, the rows only here, then the rows only in the other file. With 4
 * differences, 2 rows only here and 1 only there, these are list rows 0 to 3, 4 and 5, and 6. Each
 * text is read from the session or document when a view asks, so the session's signals must reach
 * the views for them to stay current.
 */
#include "compare/DifferenceListModel.h"

#include "compare/CompareSession.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

DifferenceListModel::DifferenceListModel(const CompareSession &session,
                                         const IndexDocument &document, QObject *parent)
    : QAbstractTableModel(parent), m_session(session), m_document(document)
{
    // The session has already changed when this runs; a full reset makes views drop their old row
    // numbers, and with them the selection.
    connect(&session, &CompareSession::listChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&session, &CompareSession::statesChanged, this, [this] {
        // An empty list has no last row to name in the range. Otherwise the whole table is
        // reported, as the signal does not say which states changed.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
}

int DifferenceListModel::differenceOf(int listRow) const
{
    return listRow >= 0 && listRow < int(m_session.differences().size()) ? listRow : -1;
}

// listRow must not be negative. In the example of 4 differences, list row 5 gives 5 - 4 = 1, the
// second entry of the rows only here.
int DifferenceListModel::documentRow(int listRow) const
{
    const int differences = int(m_session.differences().size());
    if (listRow < differences)
        return m_session.differences()[size_t(listRow)].row;
    const int onlyHere = listRow - differences;
    if (onlyHere < int(m_session.onlyHereRows().size()))
        return m_session.onlyHereRows()[size_t(onlyHere)];
    return -1;
}

int DifferenceListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, which is a cell, has no children.
    if (parent.isValid())
        return 0;
    return int(m_session.differences().size() + m_session.onlyHereRows().size() +
               m_session.onlyThereRows().size());
}

int DifferenceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant DifferenceListModel::cellText(int listRow, int column) const
{
    const int difference = differenceOf(listRow);
    if (difference >= 0) {
        const CompareSession::Difference &d = m_session.differences()[size_t(difference)];
        switch (column) {
        case RowColumn:
            return d.row + 1;
        case CaptionColumn: {
            const t_column *definition = Catalogue::findDefinition(m_document.kind(), d.tag);
            return definition ? definition->caption : QString();
        }
        case HereColumn: {
            // The text here is read live from the document and follows edits, while the other
            // file's text is the copy made when comparing.
            const int documentColumn = m_session.columnOf(d);
            return documentColumn < 0 ? QString()
                                      : QString::fromUtf8(m_document.cell(d.row, documentColumn));
        }
        case ThereColumn:
            return QString::fromUtf8(d.other);
        case StateColumn:
            return CompareSession::stateName(d.state);
        }
        return {};
    }
    const int row = documentRow(listRow);
    if (row >= 0) {
        if (column == RowColumn)
            return row + 1;
        return column == StateColumn ? QStringLiteral("wiersz tylko tutaj") : QVariant();
    }
    // Both earlier blocks have been ruled out, so the subtraction cannot go below zero: list row 6
    // gives 6 - 4 - 2 = 0, the first row only in the other file.
    const size_t onlyThere =
        size_t(listRow) - m_session.differences().size() - m_session.onlyHereRows().size();
    if (column == ThereColumn)
        return QStringLiteral("wiersz %1").arg(m_session.onlyThereRows()[onlyThere] + 1);
    return column == StateColumn ? QStringLiteral("wiersz tylko w drugim") : QVariant();
}

QVariant DifferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case RowColumn:
        return QStringLiteral("Wiersz");
    case CaptionColumn:
        return QStringLiteral("Kolumna");
    case HereColumn:
        return QStringLiteral("Tutaj");
    case ThereColumn:
        return QStringLiteral("W drugim");
    case StateColumn:
        return QStringLiteral("Stan");
    }
    return {};
}
