/*
 * Appends the rows of another index file to the open index and shows a summary of the open index
 * in a window of its own. Joining checks everything that can stop it before the document is
 * touched, adds the rows as one undo step, and only then announces them, learns their names, moves
 * the cursor and reports repeated acts. The undo history and the renumbering are borrowed from the
 * edit commands, so a join is undone like any other edit.
 */
#include "app/GatherCommands.h"

#include "app/EditCommands.h"
#include "app/SummaryWindow.h"
#include "checks/ActRepeats.h"
#include "dialogs/Prompter.h"
#include "entry/TypingRules.h"
#include "files/IndexJoin.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"
#include "model/IndexSummary.h"

#include <QDir>

GatherCommands::GatherCommands(IndexGrid &grid, EditCommands &edit, TypingRules &typing,
                               const IndexLifecycle &lifecycle, Prompter &prompter, QObject *parent)
    : QObject(parent), m_grid(grid), m_edit(edit), m_typing(typing), m_lifecycle(lifecycle),
      m_prompter(prompter)
{
}

void GatherCommands::joinIndex()
{
    m_grid.finishEditing();
    IndexDocument &document = m_grid.document();
    const IndexKind kind = document.kind();
    if (kind == IndexKind::None) {
        m_prompter.ask(QStringLiteral("Dołącz indeks"),
                       QStringLiteral("Najpierw otwórz indeks, do którego mają dojść wiersze."),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }

    Prompter::FileRequest request;
    request.title = QStringLiteral("Dołącz indeks");
    request.filter = kindInfo(kind).saveFilter;
    request.mustExist = true;
    const std::optional<QString> chosen = m_prompter.openFileName(request);
    if (!chosen)
        return;
    // The open index's column tags go along because the rows are later written from column 0 with
    // no further matching; they have to arrive in its column order.
    const Outcome<CellTable> rows = rowsToJoin(*chosen, kind, document.columnTags());
    if (!rows) {
        m_prompter.ask(QStringLiteral("Dołącz indeks"), rows.reason(), Prompter::Buttons::Ok,
                       Prompter::Button::Ok);
        return;
    }
    const QString shownName = QDir::toNativeSeparators(*chosen);
    if (rows->rowCount() == 0) {
        m_prompter.ask(QStringLiteral("Dołącz indeks"),
                       QStringLiteral("Plik „%1” nie ma żadnych wierszy.").arg(shownName),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }

    // Taken before the insertion, while it still equals the number of old rows. With 120 rows the
    // new ones start at document row 120, which is grid row 121.
    const int firstRow = document.rowCount();
    {
        // The braces close the step before the signal and the question below. Renumbering thus
        // stays outside it, and undoing that leaves the joined rows in place.
        const UndoHistory::Step step(m_edit.history());
        document.insertRows(firstRow, rows->rowCount());
        document.setBlock(firstRow, 0, *rows);
    }
    emit rowsJoined(*chosen, firstRow, rows->rowCount());
    learnNames(firstRow);
    // Without a current cell the column is negative, and the cursor goes to the first stop column
    // instead.
    const int column =
        m_grid.currentColumn() >= 0 ? m_grid.currentColumn() : m_grid.firstStopColumn();
    m_grid.setCurrentCell(column, firstRow + 1);

    // Counted after the append, so that the old and the new rows are looked at together; firstRow
    // marks where the new ones begin.
    const int repeated =
        countRepeatedActs(CheckedIndex(kind, document.cells(), document.columnTags()), firstRow);
    const QString report =
        QStringLiteral("Z pliku „%1” dołączono wierszy: %2.\r"
                       "Wierszy z rokiem, numerem aktu i sufiksem, które już są w indeksie: %3.\r"
                       "Czy przenumerować L.p. wszystkich wierszy?")
            .arg(shownName)
            .arg(rows->rowCount())
            .arg(repeated);
    // Renumbering covers the whole index, old rows included, so it happens only on a yes.
    if (m_prompter.ask(QStringLiteral("Dołącz indeks"), report, Prompter::Buttons::YesNo,
                       Prompter::Button::Yes) == Prompter::Button::Yes)
        m_edit.renumber();
}

// The names that came in are proposed as if they had been typed.
void GatherCommands::learnNames(int firstRow)
{
    const IndexDocument &document = m_grid.document();
    for (int column = 0; column < document.columnCount(); ++column) {
        const t_column *definition =
            Catalogue::findDefinition(document.kind(), document.columnTag(column));
        // Columns unknown to the catalogue have no key to learn under and are skipped.
        if (!definition)
            continue;
        // Starts at the first joined row, so the rows that were there before are not learned a
        // second time.
        for (int row = firstRow; row < document.rowCount(); ++row)
            m_typing.dictionaries().learn(document.kind(), definition->key,
                                          document.cell(row, column));
    }
}

void GatherCommands::showSummary()
{
    const IndexDocument &document = m_grid.document();
    const IndexSummary summary =
        IndexSummary::of(document.kind(), document.cells(), document.columnTags());
    // The window is made on first use and reused afterwards. Its text is worked out anew on each
    // call, before it is shown, so a reopened window does not come up with old figures.
    if (!m_summary)
        m_summary = new SummaryWindow(m_grid.window());
    m_summary->setText(summary.text(m_lifecycle.fileName()));
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}
