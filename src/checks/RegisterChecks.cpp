/*
 * Keeps the problems of an index row by row and updates them after a change without checking
 * everything again. Findings come from checkRow(), which reads a row and the one above it, and
 * from ActSequence::check(), which reads the rows of one year; fromActs tells them apart so that
 * either set can be replaced alone. m_rows and m_actKeys run parallel to the index rows, and
 * m_years lists each year's rows in ascending order, so inserted or removed rows shift these
 * before any recheck. Problems are stored under a column tag, and the table column is looked up
 * when a problem is read.
 */
#include "checks/RegisterChecks.h"

#include "checks/ActSequence.h"
#include "checks/CellRules.h"
#include "checks/CheckedColumns.h"
#include "model/IndexChange.h"

#include <algorithm>

RegisterChecks::RegisterChecks(CheckContext context) : m_context(std::move(context))
{
}

// Only the row checks take the context, so the act-number problems stay as they are. m_rows must
// already have an entry for each row of the index.
void RegisterChecks::setContext(CheckContext context, const CheckedIndex &index)
{
    m_context = std::move(context);
    syncTags(index);
    for (int row = 0; row < index.rowCount(); ++row)
        recheckRow(index, row);
}

void RegisterChecks::clearAll(int rows)
{
    m_rows.assign(size_t(rows), {});
    m_actKeys.assign(size_t(rows), {});
    m_years.clear();
    // The counts must be reset here by hand, because the old problems are dropped without passing
    // through replaceProblems().
    m_counts[0] = m_counts[1] = 0;
}

void RegisterChecks::syncTags(const CheckedIndex &index)
{
    if (m_tags != index.tags())
        m_tags = index.tags();
}

void RegisterChecks::checkAll(const CheckedIndex &index)
{
    syncTags(index);
    clearAll(index.rowCount());
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    for (int row = 0; row < index.rowCount(); ++row) {
        recheckRow(index, row);
        const std::optional<int> year = CellRules::digitsNumber(index.cell(row, columns.year));
        if (!year)
            continue;
        // The key is filled in directly, as clearAll() has left no old year to take the row out
        // of. A missing act number becomes -1.
        m_actKeys[size_t(row)] = {
            *year, CellRules::digitsNumber(index.cell(row, columns.actNumber)).value_or(-1),
            !index.cell(row, columns.suffix).isEmpty()};
        // Rows are visited from the top, so each year's list comes out ascending without sorting.
        m_years[*year].push_back(row);
    }
    // The years are checked only after every key has been read, since a check needs all the rows
    // of its year. recheckYear() adds and removes no years, which keeps this loop valid.
    for (const auto &[year, rows] : m_years)
        recheckYear(index, year);
}

void RegisterChecks::cellChanged(const CheckedIndex &index, int row, int column)
{
    if (row < 0 || row >= rowCount())
        return;
    syncTags(index);
    recheckRow(index, row);
    // The row below is compared with this one by the copy check, so its findings may change too.
    if (row + 1 < rowCount())
        recheckRow(index, row + 1);
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    const int tag = column >= 0 && size_t(column) < m_tags.size() ? m_tags[size_t(column)] : 0;
    if (tag == columns.year || tag == columns.actNumber || tag == columns.suffix)
        for (const int year : refreshActKey(index, row))
            recheckYear(index, year);
}

void RegisterChecks::rowsInserted(const CheckedIndex &index, int at, int count)
{
    // An insertion at rowCount() is allowed and appends rows.
    if (at < 0 || at > rowCount() || count <= 0)
        return;
    syncTags(index);
    // The stored row numbers move before the new entries go in. With 2 rows inserted at 3, row 3
    // becomes 5 and row 2 stays. The new keys start with year -1, so refreshActKey() adds these
    // rows to a year without looking for an old entry.
    shiftRows(at, count);
    m_rows.insert(m_rows.begin() + at, size_t(count), {});
    m_actKeys.insert(m_actKeys.begin() + at, size_t(count), {});
    recheckRows(index, at, count, true);
}

// As cellChanged for every cell of the block, each row checked once.
void RegisterChecks::blockChanged(const CheckedIndex &index, int at, int count, int column,
                                  int columns)
{
    rowsChanged(index, at, count, touchesActKeys(index, column, columns));
}

bool RegisterChecks::touchesActKeys(const CheckedIndex &index, int column, int columns)
{
    syncTags(index);
    const CheckedColumns &checked = CheckedColumns::of(index.kind());
    bool touches = false;
    // A start left of the table is raised to 0 while the end stays: column -1 with 3 columns looks
    // at columns 0 and 1.
    for (int c = std::max(column, 0); c < column + columns && size_t(c) < m_tags.size(); ++c) {
        const int tag = m_tags[size_t(c)];
        touches |= tag == checked.year || tag == checked.actNumber || tag == checked.suffix;
    }
    return touches;
}

void RegisterChecks::forgetAll(const CheckedIndex &index)
{
    syncTags(index);
    clearAll(index.rowCount());
}

void RegisterChecks::rowsChanged(const CheckedIndex &index, int at, int count, bool keysChanged,
                                 std::vector<int> *yearsLater)
{
    // The block is cut to the rows that exist: at 8 of 10 rows, a count of 5 becomes 2. A start
    // past the end gives zero or less and is turned away below.
    count = std::min(count, rowCount() - at);
    if (at < 0 || count <= 0)
        return;
    syncTags(index);
    recheckRows(index, at, count, keysChanged, yearsLater);
}

void RegisterChecks::yearChanged(const CheckedIndex &index, int year)
{
    syncTags(index);
    recheckYear(index, year);
}

// Rows at .. at + count - 1 and the row after them, with the act keys of those rows taken
// anew when they may have changed, and then every year whose acts those keys touch.
void RegisterChecks::recheckRows(const CheckedIndex &index, int at, int count, bool keysChanged,
                                 std::vector<int> *yearsLater)
{
    // Years are gathered for the whole block first, so that a year touched by many rows is checked
    // once, with all the keys up to date.
    std::vector<int> years;
    for (int row = at; keysChanged && row < at + count; ++row) {
        const std::vector<int> affected = refreshActKey(index, row);
        years.insert(years.end(), affected.begin(), affected.end());
    }
    for (int row = at; row <= at + count && row < rowCount(); ++row)
        recheckRow(index, row);
    // The caller's list may name a year several times, and years from earlier calls stay in it.
    if (yearsLater) {
        yearsLater->insert(yearsLater->end(), years.begin(), years.end());
        return;
    }
    // std::unique drops only equal neighbours, hence the sort: 1901, 1900, 1901 becomes 1900,
    // 1901.
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    for (const int year : years)
        recheckYear(index, year);
}

void RegisterChecks::rowsRemoved(const CheckedIndex &index, int at, int count)
{
    count = std::min(count, rowCount() - at);
    if (at < 0 || count <= 0)
        return;
    syncTags(index);
    std::vector<int> years;
    for (int row = at; row < at + count; ++row) {
        // Emptying both sets through replaceProblems() takes them off m_counts, which erasing the
        // rows alone would not do.
        replaceProblems(row, false, {});
        replaceProblems(row, true, {});
        if (m_actKeys[size_t(row)].year >= 0)
            years.push_back(m_actKeys[size_t(row)].year);
    }
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + count);
    m_actKeys.erase(m_actKeys.begin() + at, m_actKeys.begin() + at + count);
    // Runs after the erasing, so it goes through the remaining rows only. The year checks below
    // then renew the duplicates that pointed at a removed row.
    shiftRows(at, -count);
    // The row that has moved up to this place now has another row above it, which matters to the
    // copy check.
    if (at < rowCount())
        recheckRow(index, at);
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    // A year that lost its last row is no longer in m_years, and recheckYear() returns at once for
    // it.
    for (const int year : years)
        recheckYear(index, year);
}

void RegisterChecks::columnsMoved(const CheckedIndex &index)
{
    // Nothing is rechecked: the problems are stored by tag, so the new column order is enough to
    // place them.
    syncTags(index);
}

void RegisterChecks::apply(const IndexChange &change, const CheckedIndex &index)
{
    switch (change.type) {
    case IndexChange::Type::Cell:
        cellChanged(index, change.row, change.column);
        break;
    case IndexChange::Type::RowsInserted:
        rowsInserted(index, change.row, change.count);
        break;
    case IndexChange::Type::RowsRemoved:
        rowsRemoved(index, change.row, change.count);
        break;
    case IndexChange::Type::Block:
        // blockAfter gives the width of the block, so a change of this type must carry it.
        blockChanged(index, change.row, change.count, change.column,
                     change.blockAfter->columnCount());
        break;
    case IndexChange::Type::ColumnMoved:
        columnsMoved(index);
        break;
    case IndexChange::Type::ContentReplaced:
    case IndexChange::Type::ColumnsInserted:
    case IndexChange::Type::ColumnsRemoved:
        // Which cells stand under which catalogue column may have changed everywhere.
        checkAll(index);
        break;
    }
}

// Rows from `from` on move by `by` (negative: rows [from, from - by) are gone). Only the
// years' row lists and the duplicates' other rows hold row numbers.
void RegisterChecks::shiftRows(int from, int by)
{
    const auto moved = [from, by](int row) { return row >= from ? row + by : row; };
    for (auto &[year, rows] : m_years) {
        // Removed rows must go before the others move. With rows 3 and 4 removed, from is 3 and by
        // is -2: 3 and 4 are dropped, then 5 becomes 3. The order within the list is unchanged.
        if (by < 0)
            std::erase_if(rows, [from, by](int row) { return row >= from && row < from - by; });
        for (int &row : rows)
            row = moved(row);
    }
    std::erase_if(m_years, [](const auto &year) { return year.second.empty(); });
    for (std::vector<Stored> &problems : m_rows)
        for (Stored &problem : problems)
            if (problem.otherRow >= 0)
                problem.otherRow = moved(problem.otherRow);
}

// Moves the row between the year lists when its year changed. If row 7 goes from 1900 to 1901, it
// leaves the first list, enters the second, and both years are returned, or only 1901 when 1900
// has no rows left.
std::vector<int> RegisterChecks::refreshActKey(const CheckedIndex &index, int row)
{
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    ActKey &key = m_actKeys[size_t(row)];
    const int oldYear = key.year;
    key.year = CellRules::digitsNumber(index.cell(row, columns.year)).value_or(-1);
    key.act = CellRules::digitsNumber(index.cell(row, columns.actNumber)).value_or(-1);
    key.suffixed = !index.cell(row, columns.suffix).isEmpty();
    // With the year unchanged the lists stay as they are, but the year is still returned, as the
    // act number or suffix may differ.
    if (key.year == oldYear)
        return key.year < 0 ? std::vector<int>{} : std::vector<int>{key.year};
    std::vector<int> affected;
    if (oldYear >= 0) {
        std::vector<int> &rows = m_years[oldYear];
        // This relies on the row being in the list of the year its key names; m_actKeys and
        // m_years must agree at all times.
        rows.erase(std::lower_bound(rows.begin(), rows.end(), row));
        if (rows.empty())
            m_years.erase(oldYear);
        else
            affected.push_back(oldYear);
        // A recheck of the old year no longer reaches this row, so its act-number problems have to
        // be cleared here.
        replaceProblems(row, true, {});
    }
    if (key.year >= 0) {
        std::vector<int> &rows = m_years[key.year];
        // Inserting at the lower bound keeps the list ascending, which this function's own search
        // and the single pass in recheckYear() depend on.
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
        affected.push_back(key.year);
    }
    return affected;
}

void RegisterChecks::recheckRow(const CheckedIndex &index, int row)
{
    std::vector<Stored> problems;
    for (CellFinding &found : checkRow(index, row, m_context))
        problems.push_back(
            {found.tag, found.finding.level, false, -1, std::move(found.finding.message)});
    // Only the row's own findings are replaced; those from its year stay.
    replaceProblems(row, false, std::move(problems));
}

void RegisterChecks::recheckYear(const CheckedIndex &index, int year)
{
    const auto group = m_years.find(year);
    if (group == m_years.end())
        return;
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    std::vector<ActSequence::Entry> entries;
    entries.reserve(group->second.size());
    for (const int row : group->second) {
        const ActKey &key = m_actKeys[size_t(row)];
        // The suffix cell is read only when the key says that it holds text; otherwise an empty
        // view stands in for it.
        entries.push_back(
            {row, key.act, key.suffixed ? index.cell(row, columns.suffix) : QByteArrayView()});
    }
    std::vector<ActSequence::ActFinding> found = ActSequence::check(entries, year);
    // Puts the findings in the same ascending order as the year's rows, so that one pass can hand
    // them out. Findings of one row keep the order in which they were made.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.row < b.row; });
    auto next = found.begin();
    for (const int row : group->second) {
        std::vector<Stored> problems;
        // For rows 2, 4, 9 and findings at 4, 9, 9, row 2 gets none, row 4 one and row 9 two. A
        // row without findings is still replaced with an empty list, which clears what an earlier
        // check left.
        for (; next != found.end() && next->row == row; ++next)
            problems.push_back({columns.actNumber, next->finding.level, true, next->otherRow,
                                std::move(next->finding.message)});
        replaceProblems(row, true, std::move(problems));
    }
}

// Swaps one of the row's two sets of problems for a new one and keeps m_counts in step. Apart from
// clearAll(), the counts change nowhere else, so stored problems must be added and dropped through
// here.
void RegisterChecks::replaceProblems(int row, bool fromActs, std::vector<Stored> problems)
{
    std::vector<Stored> &kept = m_rows[size_t(row)];
    if (kept.empty() && problems.empty())
        return;
    std::erase_if(kept, [this, fromActs](const Stored &problem) {
        if (problem.fromActs != fromActs)
            return false;
        // Counting inside the predicate works because it is applied exactly once to each element.
        // Slot 0 is for errors, slot 1 for any other level.
        --m_counts[problem.level == CheckLevel::Error ? 0 : 1];
        return true;
    });
    for (Stored &problem : problems) {
        ++m_counts[problem.level == CheckLevel::Error ? 0 : 1];
        kept.push_back(std::move(problem));
    }
}

namespace {

// Compares columns alone, so a stable sort leaves the problems of one cell in the order they were
// found.
bool byColumn(const Problem &a, const Problem &b)
{
    return a.column < b.column;
}

} // namespace

Problem RegisterChecks::shown(int row, const Stored &stored) const
{
    const auto column = std::find(m_tags.begin(), m_tags.end(), stored.tag);
    // The stored message keeps its placeholder and only this copy is filled in, so shiftRows() can
    // move otherRow without touching the text. An otherRow of 4 is shown as 5.
    QString message = stored.message;
    // The other row's number stands in the message's last %3, after the cell texts it quotes.
    if (const qsizetype at = message.lastIndexOf(QLatin1String("%3"));
        stored.otherRow >= 0 && at >= 0)
        message.replace(at, 2, QString::number(stored.otherRow + 1));
    return {row, column == m_tags.end() ? -1 : int(column - m_tags.begin()), stored.level, message};
}

QList<Problem> RegisterChecks::rowProblems(int row) const
{
    QList<Problem> problems;
    for (const Stored &stored : m_rows[size_t(row)])
        problems.append(shown(row, stored));
    return problems;
}

QList<Problem> RegisterChecks::problemsInRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    QList<Problem> problems = rowProblems(row);
    std::stable_sort(problems.begin(), problems.end(), byColumn);
    return problems;
}

QList<Problem> RegisterChecks::problemsAt(int row, int column) const
{
    QList<Problem> problems = problemsInRow(row);
    problems.removeIf([column](const Problem &problem) { return problem.column != column; });
    return problems;
}

// As problemsInRow for every row, built in one list: the panel reads it after every edit.
QList<Problem> RegisterChecks::allProblems() const
{
    QList<Problem> problems;
    // The two counts together are the number of stored problems, so the list is allocated once.
    problems.reserve(m_counts[0] + m_counts[1]);
    for (int row = 0; row < rowCount(); ++row) {
        const std::vector<Stored> &stored = m_rows[size_t(row)];
        const qsizetype first = problems.size();
        for (const Stored &problem : stored)
            problems.append(shown(row, problem));
        // Rows are added in order, so sorting just the part that belongs to this row is enough.
        if (stored.size() > 1)
            std::stable_sort(problems.begin() + first, problems.end(), byColumn);
    }
    return problems;
}

std::optional<CheckLevel> RegisterChecks::levelAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || size_t(column) >= m_tags.size())
        return std::nullopt;
    const std::vector<Stored> &problems = m_rows[size_t(row)];
    const int tag = m_tags[size_t(column)];
    // A tag that two columns carry shows its problems in the first, as shown() does.
    if (problems.empty() || std::find(m_tags.begin(), m_tags.end(), tag) != m_tags.begin() + column)
        return std::nullopt;
    // An error ends the search at once; otherwise the last level met for the tag is returned.
    std::optional<CheckLevel> level;
    for (const Stored &stored : problems) {
        if (stored.tag != tag)
            continue;
        if (stored.level == CheckLevel::Error)
            return CheckLevel::Error;
        level = stored.level;
    }
    return level;
}

std::optional<Problem> RegisterChecks::nextProblem(int row, int column) const
{
    if (row < 0)
        column = -1;
    for (int at = std::max(row, 0); at < rowCount(); ++at) {
        if (m_rows[size_t(at)].empty())
            continue;
        // The problems come sorted by column, so the first that passes is the nearest. From row 4,
        // column 2, row 4 offers only columns from 3 on, while a later row offers any column.
        for (const Problem &problem : problemsInRow(at))
            if (at > row || problem.column > column)
                return problem;
    }
    return std::nullopt;
}

std::optional<Problem> RegisterChecks::previousProblem(int row, int column) const
{
    if (row >= rowCount())
        column = int(m_tags.size());
    // A row past the end is brought back to the last one, which then counts as lying before the
    // given row, so all its problems qualify.
    for (int at = std::min(row, rowCount() - 1); at >= 0; --at) {
        if (m_rows[size_t(at)].empty())
            continue;
        const QList<Problem> problems = problemsInRow(at);
        // Walking backwards meets a cell's last problem first, so the cell is looked up again to
        // return its first.
        for (auto problem = problems.rbegin(); problem != problems.rend(); ++problem) {
            if (at < row || problem->column < column) {
                // The first problem of that cell.
                return problemsAt(at, problem->column).constFirst();
            }
        }
    }
    return std::nullopt;
}
