/*
 * Signs rows by writing the configured ID into the verifier's column, and finds the next row where
 * that column is empty. A row counts as verified when the cell holds any text, and the grid's row
 * marker, the search and the signing all rely on that one test. Signing ends in the same search as
 * the second command, so repeated use walks through the index. Grid rows are one higher than
 * document rows because of the header, and the code converts between them at each crossing.
 */
#include "app/VerifyCommands.h"

#include "app/CommandGuard.h"
#include "dialogs/Prompter.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

VerifyCommands::VerifyCommands(IndexGrid &grid, UndoHistory &history,
                               const Configuration &configuration, Prompter &prompter,
                               QObject *parent)
    : QObject(parent), m_grid(grid), m_history(history), m_configuration(configuration),
      m_prompter(prompter)
{
    // The marker is asked with a document row, not a grid row, so no offset is applied here.
    m_grid.setRowMarker([this](int dataRow) { return isVerified(dataRow); });
    m_grid.cellEditor()->installEventFilter(this);
}

bool VerifyCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The line editor claims Ctrl+U for deleting its line where that is the desktop's habit:
    // the keys of these commands are left unclaimed, so that they reach the commands and the
    // text typed stays.
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The Enter key of the keypad arrives with the keypad modifier set; without masking it, the
    // combination would not equal the Ctrl+Enter given to the action.
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction *action : std::as_const(m_actions))
        if (action->shortcuts().contains(pressed))
            return true;
    return QObject::eventFilter(watched, event);
}

void VerifyCommands::fillMenu(QMenu &menu)
{
    const auto item = [&](const QString &text, const char *name, QList<QKeySequence> keys,
                          void (VerifyCommands::*command)()) {
        QAction *action = menu.addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // From the grid and its editor, like the other editing commands.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut's context is the widget the action belongs to and its children, so the
        // action has to be added to the grid and not only to the menu.
        m_grid.addAction(action);
        // The event filter compares keys against this list, so an action missing from it could
        // lose its shortcut to the editor.
        m_actions << action;
        connect(action, &QAction::triggered, this, [this, command] {
            runGuarded(m_prompter, [this, command] { (this->*command)(); });
        });
    };
    // Enter of the keypad as well as the main one.
    item(QStringLiteral("Zatwierdź wiersz"), "signRow",
         {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, &VerifyCommands::signRow);
    item(QStringLiteral("Następny niezweryfikowany"), "nextUnverified", {Qt::CTRL | Qt::Key_U},
         &VerifyCommands::goToNextUnverified);
}

// A negative result means there is no column to sign in, as when no index is open; callers test
// for it before touching a cell.
int VerifyCommands::verifierColumn() const
{
    const IndexDocument &document = m_grid.document();
    if (document.kind() == IndexKind::None)
        return -1;
    return document.columnWithTag(Catalogue::verifierIdColumn(document.kind()));
}

bool VerifyCommands::isVerified(int dataRow) const
{
    const int column = verifierColumn();
    return column >= 0 && !m_grid.document().cell(dataRow, column).isEmpty();
}

void VerifyCommands::signRow()
{
    m_grid.finishEditing();
    const int column = verifierColumn();
    // The header is grid row 0, so a cursor there gives -1 and the command stops below.
    const int row = m_grid.currentRow() - 1;
    if (column < 0 || row < 0)
        return;
    // An ID made only of blanks is trimmed to nothing and counts as not set, since an empty
    // signature would leave the row unverified.
    const QByteArray id = m_configuration.indexerId().trimmed().toUtf8();
    if (id.isEmpty()) {
        m_prompter.ask(QStringLiteral("Zatwierdź wiersz"),
                       QStringLiteral("Nie ustawiono ID indeksującego, którym podpisuje się "
                                      "wiersze. Wpisz je w menu Ustawienia > Konfiguracja."),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    IndexDocument &document = m_grid.document();
    // A row already carrying this ID adds no step to the history, yet the cursor still moves on.
    // Another verifier's ID is replaced. The step object spans just the one change and ends with
    // the block.
    if (document.cell(row, column) != id) {
        const UndoHistory::Step step(m_history);
        document.setCell(row, column, id);
    }
    goToNextUnverified();
}

void VerifyCommands::goToNextUnverified()
{
    m_grid.finishEditing();
    const int rows = m_grid.document().rowCount();
    const int current = m_grid.currentRow() - 1;
    if (verifierColumn() < 0 || current < 0)
        return;
    // The search starts below the current row, wraps, and tests the current row last. With 5 rows
    // and the cursor on document row 3, it visits 4, 0, 1, 2, 3. With no rows the loop body is not
    // entered, so the modulo is not reached.
    for (int step = 1; step <= rows; ++step) {
        const int row = (current + step) % rows;
        if (isVerified(row))
            continue;
        // A row at or above the start means the search has wrapped. That includes finding the
        // current row itself, when it is the only one left unsigned.
        if (row <= current)
            emit message(QStringLiteral("Dalej nie ma niezweryfikowanych wierszy; "
                                        "szukano od początku indeksu."));
        m_grid.setCurrentCell(m_grid.currentColumn(), row + 1);
        return;
    }
    emit message(QStringLiteral("Wszystkie wiersze mają ID weryfikującego."));
}
