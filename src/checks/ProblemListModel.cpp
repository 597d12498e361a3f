/*
 * Keeps a filtered copy of the problems and serves every view request from that copy, so the rows
 * a view sees change only through setFilter() or refresh(). A new filter resets the model, while
 * refresh() compares the copy with a fresh list and reports just the differing stretch. Changes in
 * the checks or in the rows without a place show up only after one of these calls.
 */
#include "checks/ProblemListModel.h"

#include "model/UserMessages.h"

#include <algorithm>

// Filling m_problems here relies on m_checks and m_filter being declared before it, as members are
// initialized in that order.
ProblemListModel::ProblemListModel(const RegisterChecks &checks, CaptionOf captionOf,
                                   QObject *parent)
    : QAbstractTableModel(parent), m_checks(checks), m_captionOf(std::move(captionOf)),
      m_problems(shownProblems())
{
}

QList<Problem> ProblemListModel::shownProblems() const
{
    if (m_filter == Filter::WithoutPlace) {
        QList<Problem> rows;
        // With no source set the list is empty. Column -1 stands for the whole row, and data()
        // gives it an empty caption.
        for (const int row : m_rowsWithoutPlace ? m_rowsWithoutPlace() : QList<int>())
            rows.append({row, -1, CheckLevel::Note, messageText(MessageId::RowWithoutPlace)});
        return rows;
    }
    QList<Problem> problems = m_checks.allProblems();
    if (m_filter != Filter::All) {
        const CheckLevel kept = m_filter == Filter::Errors ? CheckLevel::Error : CheckLevel::Note;
        problems.removeIf([kept](const Problem &problem) { return problem.level != kept; });
    }
    return problems;
}

void ProblemListModel::setFilter(Filter filter)
{
    if (filter == m_filter)
        return;
    beginResetModel();
    m_filter = filter;
    m_problems = shownProblems();
    endResetModel();
}

void ProblemListModel::refresh()
{
    QList<Problem> fresh = shownProblems();
    const qsizetype oldCount = m_problems.size();
    const qsizetype newCount = fresh.size();
    // An edit changes the problems of a few rows: what lies before and after them stays.
    qsizetype head = 0;
    while (head < std::min(oldCount, newCount) && m_problems[head] == fresh[head])
        ++head;
    qsizetype tail = 0;
    // Taking off head keeps a row from counting in both runs: with old A, A and new A, head is 1
    // and tail must stay 0, or newMiddle would be -1.
    while (tail < std::min(oldCount, newCount) - head &&
           m_problems[oldCount - 1 - tail] == fresh[newCount - 1 - tail])
        ++tail;
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    // Ten old and twelve new problems with head 4 and tail 5 give middles of 1 and 3: kept is 1,
    // rows 5 and 6 are inserted, and row 4 is reported as changed.
    const qsizetype kept = std::min(oldMiddle, newMiddle);

    // The rows both lists have in the middle change in place once the rest have come or gone
    // after them.
    const int first = int(head + kept);
    if (newMiddle < oldMiddle) {
        beginRemoveRows({}, first, int(head + oldMiddle - 1));
        m_problems.remove(first, oldMiddle - kept);
        endRemoveRows();
    } else if (newMiddle > oldMiddle) {
        beginInsertRows({}, first, int(head + newMiddle - 1));
        m_problems.insert(first, newMiddle - kept, Problem{});
        // The new rows get their values before endInsertRows(), as views may read them on that
        // signal.
        std::copy(fresh.begin() + first, fresh.begin() + head + newMiddle,
                  m_problems.begin() + first);
        endInsertRows();
    }
    // By now both lists have the same length, so this swaps values without moving a row.
    m_problems = std::move(fresh);
    // With nothing kept, first - 1 would lie before head and the range would be invalid.
    if (kept > 0)
        emit dataChanged(index(int(head), 0), index(first - 1, ColumnCount - 1));
}

int ProblemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_problems.size());
}

int ProblemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_problems.size())
        return {};
    const Problem &shown = m_problems[index.row()];
    if (role == Qt::ToolTipRole && index.column() == MessageColumn)
        return shown.message;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case RowColumn:
        return shown.row + 1;
    case CaptionColumn:
        return shown.column >= 0 ? m_captionOf(shown.column) : QString();
    case LevelColumn:
        return levelName(shown.level);
    case MessageColumn:
        return shown.message;
    default:
        return {};
    }
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case RowColumn:
        return QStringLiteral("Wiersz");
    case CaptionColumn:
        return QStringLiteral("Kolumna");
    case LevelColumn:
        return QStringLiteral("Poziom");
    case MessageColumn:
        return QStringLiteral("Opis");
    default:
        return {};
    }
}
