/*
 * Runs the checks that need one row and its neighbour above and returns their findings by column
 * tag. checkRow() reads the cells through a RowFindings, passes them to CellRules and PersonRules,
 * and collects what they report. The order of the calls is the order in which the findings are
 * returned.
 */
#include "checks/RowChecks.h"

#include "checks/CellRules.h"
#include "checks/CheckedColumns.h"
#include "checks/PersonRules.h"
#include "model/UserMessages.h"

namespace {

class RowFindings {
public:
    RowFindings(const CheckedIndex &index, int row) : m_index(index), m_row(row) {}

    QByteArrayView cell(int tag) const { return m_index.cell(m_row, tag); }
    void add(int tag, MaybeFinding finding)
    {
        // A finding for a column that the table does not have is dropped, as there is no cell to
        // show it in.
        if (finding && m_index.columnOf(tag) >= 0)
            m_found.push_back({tag, std::move(*finding)});
    }
    // Moves the findings out, so it is called last.
    std::vector<CellFinding> take() { return std::move(m_found); }

private:
    const CheckedIndex &m_index;
    int m_row;
    std::vector<CellFinding> m_found;
};

} // namespace

bool repeatsRowAbove(const CheckedIndex &index, int row)
{
    if (row <= 0 || row >= index.rowCount())
        return false;
    const CellTable &cells = index.cells();
    const int runningNumber = index.columnOf(CheckedColumns::of(index.kind()).runningNumber);
    // Two blank rows also match in every column; this keeps them from counting as a copy.
    bool filled = false;
    for (int column = 0; column < cells.columnCount(); ++column) {
        if (column == runningNumber)
            continue;
        const QByteArrayView text = cells.cell(row, column);
        if (text != cells.cell(row - 1, column))
            return false;
        filled = filled || !text.isEmpty();
    }
    return filled;
}

std::vector<CellFinding> checkRow(const CheckedIndex &index, int row, const CheckContext &context)
{
    using namespace CellRules;
    const CheckedColumns &columns = CheckedColumns::of(index.kind());
    RowFindings found(index, row);
    const QByteArrayView year = found.cell(columns.year);

    // The copy concerns the whole row but is reported in the year cell, so a table without that
    // column gets no such note.
    if (repeatsRowAbove(index, row))
        found.add(columns.year, Finding{CheckLevel::Note, messageText(MessageId::RowRepeatsAbove)});
    found.add(columns.year, CellRules::year(year, context.currentYear));
    found.add(columns.actNumber, actNumberText(found.cell(columns.actNumber)));

    std::optional<PersonRules::Sex> sex;
    // A tag of 0 means that this kind of index has no sex column; sex then stays unset.
    if (columns.sex) {
        const QByteArrayView sexText = found.cell(columns.sex);
        sex = PersonRules::sexFromColumn(sexText);
        found.add(columns.sex, PersonRules::sexText(sexText));
        found.add(columns.sex, PersonRules::sexMatchesName(sexText, found.cell(columns.firstName)));
    }
    for (const CheckedColumns::Name &name : columns.names)
        found.add(name.column, nameText(found.cell(name.column), name.kind));
    for (const CheckedColumns::Surname &surname : columns.surnames) {
        // A sex fixed for the surname column wins over the one read from the row. With neither
        // known, the form of the surname is not checked.
        const std::optional<PersonRules::Sex> expected = surname.fixedSex ? surname.fixedSex : sex;
        if (expected)
            found.add(surname.column,
                      PersonRules::surnameForm(found.cell(surname.column), *expected));
    }

    const QByteArrayView dateText = found.cell(columns.date);
    found.add(columns.date, date(dateText));
    found.add(columns.date, dateYear(dateText, year, context.currentYear));
    // An open but empty folder still has a set of names, so the check runs; it is left out only
    // when no folder is open.
    if (context.scanNames)
        found.add(columns.scanFile, scanFile(found.cell(columns.scanFile), *context.scanNames));

    return found.take();
}
