/*
 * Works out the text for a column that copies or derives its value from another cell of the same
 * row. Constant tables, one per index kind, pair a target column with its source, and the lookups
 * search them by either key. fillFor() copies a surname as it stands, or passes a given name to
 * recordedSex(). That function trusts the index's own rows before the list of given names. Nothing
 * is stored or written here: the results depend on the table passed in, and an empty result means
 * there is nothing to fill.
 */
#include "entry/FillFromRow.h"

namespace FillFromRow {

namespace {

// The order is target, source, fill: here b_nazwsp is filled from b_nazorg, and b_plec from the
// name in b_imie1.
constexpr Rule kBirths[] = {
    {"b_nazwsp", "b_nazorg", Fill::Surname},
    {"b_plec", "b_imie1", Fill::Sex},
};
constexpr Rule kMarriages[] = {
    {"m_mnazwsp", "m_mnazorg", Fill::Surname},
    {"m_wnazwsp", "m_wnazorg", Fill::Surname},
};
constexpr Rule kDeaths[] = {
    {"d_nazwsp", "d_nazorg", Fill::Surname},
    {"d_plec", "d_imie1", Fill::Sex},
};

// Rows nearest to `row` first, those above it before those below; stops when `visit` says so.
template <typename Visit> void outwardFrom(int row, int rows, Visit visit)
{
    // With row 3 of 6 the visits go 2, 1, 0, 4, 5, so a distant row above still wins over the row
    // just below. The row itself is not visited.
    for (int other = row - 1; other >= 0; --other)
        if (visit(other))
            return;
    for (int other = row + 1; other < rows; ++other)
        if (visit(other))
            return;
}

} // namespace

std::span<const Rule> rulesOf(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Births:
        return kBirths;
    case IndexKind::Marriages:
        return kMarriages;
    case IndexKind::Deaths:
        return kDeaths;
    case IndexKind::None:
        break;
    }
    return {};
}

const Rule *ruleForTarget(IndexKind kind, const QByteArray &key)
{
    for (const Rule &rule : rulesOf(kind))
        if (key == rule.target)
            return &rule;
    return nullptr;
}

const Rule *ruleForSource(IndexKind kind, const QByteArray &key)
{
    for (const Rule &rule : rulesOf(kind))
        if (key == rule.source)
            return &rule;
    return nullptr;
}

QByteArray recordedSex(const CellTable &cells, int nameColumn, int sexColumn, int row,
                       const GivenNames *list)
{
    const QByteArrayView name = cells.cell(row, nameColumn).trimmed();
    if (name.isEmpty())
        return {};
    QByteArray sex;
    outwardFrom(row, cells.rowCount(), [&](int other) {
        // Names are compared trimmed but with letter case counting. A row with the same name and
        // an empty sex cell is passed over, and the search goes on.
        if (cells.cell(other, nameColumn).trimmed() != name ||
            cells.cell(other, sexColumn).isEmpty())
            return false;
        sex = cells.cell(other, sexColumn).toByteArray();
        return true;
    });
    if (!sex.isEmpty() || !list)
        return sex;
    const std::optional<NameSex> listed = list->sexOf(name);
    if (!listed)
        return {};
    // The letters this index uses: those of a row whose name the list gives the same sex.
    outwardFrom(row, cells.rowCount(), [&](int other) {
        const QByteArrayView written = cells.cell(other, sexColumn);
        // A name the list does not know gives no value, which differs from `listed`, so such rows
        // are skipped too.
        if (written.isEmpty() || list->sexOf(cells.cell(other, nameColumn)) != listed)
            return false;
        sex = written.toByteArray();
        return true;
    });
    if (sex.isEmpty())
        sex = *listed == NameSex::Male ? "M" : "K";
    return sex;
}

QByteArray fillFor(const Rule &rule, const CellTable &cells, int row, int sourceColumn,
                   int targetColumn, const GivenNames *list)
{
    // Columns that were not found can be passed as -1: the bounds check turns them into an empty
    // result before any cell is read.
    if (row < 0 || row >= cells.rowCount() || sourceColumn < 0 ||
        sourceColumn >= cells.columnCount() || targetColumn < 0 ||
        targetColumn >= cells.columnCount())
        return {};
    if (rule.fill == Fill::Surname)
        return cells.cell(row, sourceColumn).toByteArray();
    return recordedSex(cells, sourceColumn, targetColumn, row, list);
}

} // namespace FillFromRow
