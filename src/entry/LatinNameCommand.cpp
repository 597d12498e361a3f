/*
 * Replaces a foreign form of a given name in the current grid cell with its Polish form.
 * polishCurrentCell() checks that the column takes given names, reads the typed form, looks it up
 * in the table and only then opens the editor to write the result. An unknown or ambiguous form
 * leaves the cell alone, and its outcome goes out through the message signal. The table is loaded
 * on the first lookup and kept.
 */
#include "entry/LatinNameCommand.h"

#include "entry/GivenNames.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

LatinNameCommand::LatinNameCommand(IndexGrid &grid, QObject *parent) : QObject(parent), m_grid(grid)
{
}

const LatinNames &LatinNameCommand::table()
{
    // Problems in the table are announced once, at the first load, since later calls find m_table
    // set.
    if (!m_table) {
        QStringList problems;
        m_table = LatinNames::installed(&problems);
        if (!problems.isEmpty())
            emit message(problems.join(u' '));
    }
    return *m_table;
}

QString LatinNameCommand::typedForm() const
{
    if (!m_grid.isEditing())
        return QString::fromUtf8(m_grid.cell(m_grid.currentColumn(), m_grid.currentRow()));
    const CellEditor &editor = *m_grid.cellEditor();
    // A proposal shown behind the typed part is not part of it.
    if (editor.hasSelectedText() &&
        editor.selectionStart() + editor.selectionLength() == editor.text().size())
        return editor.text().left(editor.selectionStart());
    return editor.text();
}

void LatinNameCommand::polishCurrentCell()
{
    const t_column *definition = Catalogue::findDefinition(
        m_grid.document().kind(), m_grid.columnTag(m_grid.currentColumn()));
    if (!definition || !givenNameColumn(definition->key)) {
        emit message(QStringLiteral("„Spolszcz imię” działa w kolumnach imion."));
        return;
    }
    // Read before editCurrentCell() below, while the editor or cell still holds what was typed.
    const QString typed = typedForm().trimmed();
    if (typed.isEmpty()) {
        emit message(QStringLiteral("Komórka jest pusta: nie ma czego spolszczać."));
        return;
    }
    const LatinNames::Answer answer = table().polish(typed);
    switch (answer.kind) {
    case LatinNames::Answer::Kind::Unknown:
        emit message(QStringLiteral("Nie znam formy „%1”; komórka bez zmian.").arg(typed));
        return;
    case LatinNames::Answer::Kind::Several:
        // The two-argument arg() fills both places in one pass, so a "%2" inside the typed text is
        // not taken for a placeholder.
        emit message(QStringLiteral("„%1” to początek form kilku imion (%2); komórka bez zmian.")
                         .arg(typed, answer.polishForms.join(QStringLiteral(", "))));
        return;
    case LatinNames::Answer::Kind::Whole:
    case LatinNames::Answer::Kind::Beginning:
        break;
    }
    m_grid.editCurrentCell();
    // The grid may not have opened an editor; without this check the next lines would use one that
    // is not there.
    if (!m_grid.isEditing())
        return;
    // Selected, as a fill is: Tab keeps it, typing replaces it, and no proposal follows it.
    m_grid.cellEditor()->setText(answer.polish);
    m_grid.cellEditor()->selectAll();
    // A form recognised by its beginning is shown with the form it was completed to, such as "Joa…
    // (Joannes)", so the user can see what was assumed.
    const QString form = answer.kind == LatinNames::Answer::Kind::Whole
                             ? typed
                             : QStringLiteral("%1… (%2)").arg(typed, answer.form);
    emit message(QStringLiteral("Spolszczono imię: %1 → %2.").arg(form, answer.polish));
}
