#pragma once

#include "checks/RegisterChecks.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// The problems of the open index as a table: row (counted from 1), column caption, level and
// message, sorted by row and filtered by level. refresh() tells the views only the rows that
// changed, so a view following the index as it is typed keeps its place.
class ProblemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // WithoutPlace lists the rows that do not know their place on the scan instead.
    enum class Filter { All, Errors, Notes, WithoutPlace };
    enum Column { RowColumn, CaptionColumn, LevelColumn, MessageColumn, ColumnCount };
    // The caption of a table column, as the grid titles it.
    using CaptionOf = std::function<QString(int column)>;

    ProblemListModel(const RegisterChecks &checks, CaptionOf captionOf, QObject *parent = nullptr);

    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    // The data rows without a place on their scan, for Filter::WithoutPlace.
    void setRowsWithoutPlace(std::function<QList<int>()> rows)
    {
        m_rowsWithoutPlace = std::move(rows);
    }
    // Reads the problems anew.
    void refresh();
    const Problem &problem(int row) const { return m_problems[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Problem> shownProblems() const;

    const RegisterChecks &m_checks;
    CaptionOf m_captionOf;
    Filter m_filter = Filter::All;
    QList<Problem> m_problems;
    std::function<QList<int>()> m_rowsWithoutPlace;
};
