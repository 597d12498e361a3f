/*
 * Ties a comparison session to the grid, a docked panel and the undo history. The session says
 * which cells differ and how each difference stands; the commands find the difference at the
 * cursor, then write to the document or to the session, and the session's signals bring the
 * frames, panel and summary up to date. Grid rows are one higher than document rows, so each
 * crossing between the two adds or subtracts one. Commands that act on the current cell close the
 * cell editor first and then check that a comparison is running.
 */
#include "app/CompareCommands.h"

#include "app/CommandGuard.h"
#include "app/RowScanFollower.h"
#include "compare/ComparePanel.h"
#include "compare/CompareSession.h"
#include "compare/ComparisonSummary.h"
#include "dialogs/Prompter.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString kTitle = QStringLiteral("Porównaj z indeksem");

} // namespace

// The session is owned by this object and the panel by the window. The panel is built from the
// session, so m_session must stay declared before m_panel: members are initialised in the order of
// their declaration.
CompareCommands::CompareCommands(QMainWindow &window, IndexGrid &grid, UndoHistory &history,
                                 RowScanFollower &scanFollower, const IndexLifecycle &lifecycle,
                                 Prompter &prompter, QObject *parent)
    : QObject(parent), m_window(window), m_grid(grid), m_history(history),
      m_scanFollower(scanFollower), m_lifecycle(lifecycle), m_prompter(prompter),
      m_session(new CompareSession(grid.document(), this)),
      m_panel(new ComparePanel(*m_session, grid, &window))
{
    window.addDockWidget(Qt::RightDockWidgetArea, m_panel);
    m_panel->hide();
    connect(this, &CompareCommands::message, &window,
            [&window](const QString &text) { window.statusBar()->showMessage(text, 5000); });

    // Cells whose difference is still open are framed; settled ones go back to plain.
    m_grid.setCellFramer([this](int column, int dataRow) {
        // A cell without a difference gives a negative number, so this is tested before it is used
        // as an index into the list.
        const int difference = m_session->differenceAt(dataRow, column);
        return difference >= 0 &&
               !CompareSession::isSettled(m_session->differences()[size_t(difference)].state);
    });
    // A changed state alters which cells are framed and what the summary says. The summary is
    // rebuilt only while it is visible, because showSummary would otherwise open a window the user
    // has closed.
    connect(m_session, &CompareSession::statesChanged, this, [this] {
        m_grid.viewport()->update();
        if (m_summary && m_summary->isVisible())
            showSummary();
    });
    // The panel is hidden here rather than in the command that ends the comparison, so it goes
    // away whatever made the session inactive.
    connect(m_session, &CompareSession::listChanged, this, [this] {
        m_grid.viewport()->update();
        if (!m_session->isActive())
            m_panel->hide();
    });
    // Fires when the row changes, not when the cursor moves sideways within a row. Code that needs
    // the panel filled without a change of row has to call showCurrentRow itself.
    connect(m_grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentRow(); });
    // The panel may name a row that has no difference, with a negative difference. The cursor then
    // goes to that row and stays in its column.
    connect(m_panel, &ComparePanel::chosen, this, [this](int dataRow, int difference) {
        if (difference >= 0)
            showDifference(difference);
        else if (dataRow >= 0)
            m_grid.setCurrentCell(m_grid.currentColumn(), dataRow + 1);
    });
}

void CompareCommands::fillMenu(QMenu &menu)
{
    // Every command goes through this helper, so that each one runs inside runGuarded. The handler
    // copies the method pointer, since it runs long after fillMenu has returned.
    const auto item = [this](QMenu &to, const QString &text, const char *name,
                             void (CompareCommands::*command)()) {
        QAction *action = to.addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, command] {
            runGuarded(m_prompter, [this, command] { (this->*command)(); });
        });
        return action;
    };
    // From the grid, its editor and the panel, like the other keys of the index.
    const auto key = [this, &item](QMenu &to, const QString &text, const char *name,
                                   QKeySequence keys, void (CompareCommands::*command)()) {
        QAction *action = item(to, text, name, command);
        action->setShortcut(keys);
        // This context limits the shortcut to widgets that hold the action and to their children.
        // The action is therefore added to both the grid and the panel; left out of one, its key
        // would be dead there.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid.addAction(action);
        m_panel->addAction(action);
    };

    item(menu, QStringLiteral("Porównaj z indeksem..."), "compareWithIndex",
         &CompareCommands::compareWithIndex);
    QMenu *comparison = menu.addMenu(QStringLiteral("Porównanie"));
    comparison->setObjectName(QStringLiteral("comparisonMenu"));
    key(*comparison, QStringLiteral("Następna różnica"), "nextDifference", Qt::Key_F7,
        &CompareCommands::goToNextDifference);
    key(*comparison, QStringLiteral("Poprzednia różnica"), "previousDifference",
        Qt::SHIFT | Qt::Key_F7, &CompareCommands::goToPreviousDifference);
    comparison->addSeparator();
    key(*comparison, QStringLiteral("Przyjmij z drugiego"), "takeOther", Qt::Key_F9,
        &CompareCommands::takeOther);
    key(*comparison, QStringLiteral("Zostaw to odczytanie"), "keepThis", Qt::SHIFT | Qt::Key_F9,
        &CompareCommands::keepThis);
    key(*comparison, QStringLiteral("Inne odczytanie do uwag"), "noteOther", Qt::CTRL | Qt::Key_F9,
        &CompareCommands::noteOther);
    QMenu *all = comparison->addMenu(QStringLiteral("Przyjmij wszystkie z drugiego"));
    item(*all, QStringLiteral("W bieżącej kolumnie"), "takeAllInColumn",
         &CompareCommands::takeAllInColumn);
    item(*all, QStringLiteral("We wszystkich kolumnach"), "takeAll", &CompareCommands::takeAll);
    comparison->addSeparator();
    item(*comparison, QStringLiteral("Podsumowanie porównania"), "comparisonSummary",
         &CompareCommands::showSummary);
    item(*comparison, QStringLiteral("Zakończ porównanie"), "endComparison",
         &CompareCommands::endComparison);
}

// More than a query: when no comparison is running it also tells the user how to start one, so
// callers just return.
bool CompareCommands::isComparing()
{
    if (m_session->isActive())
        return true;
    emit message(QStringLiteral("Najpierw wybierz Indeksy > Porównaj z indeksem..."));
    return false;
}

void CompareCommands::compareWithIndex()
{
    // An edit still under way is finished before the session reads the document, so that the
    // comparison does not run beside an open editor.
    m_grid.finishEditing();
    const IndexKind kind = m_grid.document().kind();
    if (kind == IndexKind::None) {
        m_prompter.ask(kTitle, QStringLiteral("Najpierw otwórz indeks, który ma być porównany."),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    Prompter::FileRequest request;
    request.title = kTitle;
    request.filter = kindInfo(kind).saveFilter;
    request.mustExist = true;
    const std::optional<QString> chosen = m_prompter.openFileName(request);
    if (!chosen)
        return;
    // A file that cannot be compared ends the command here, with the reason shown and before the
    // panel is opened.
    const Outcome<void> started = m_session->start(*chosen);
    if (!started) {
        m_prompter.ask(kTitle, started.reason(), Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    m_panel->show();
    m_panel->raise();
    // Starting a comparison does not move the cursor, so no change of row would fill the panel or
    // bring up the scan.
    showCurrentRow();
    // Full agreement needs all three lists empty: rows found in only one of the files count too,
    // even when no cell differs.
    if (m_session->differences().empty() && m_session->onlyHereRows().empty() &&
        m_session->onlyThereRows().empty()) {
        m_prompter.ask(kTitle,
                       QStringLiteral("Indeks z pliku „%1” zgadza się z otwartym we wszystkich "
                                      "porównywanych kolumnach.")
                           .arg(QDir::toNativeSeparators(*chosen)),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    // Starting from row -1 and column -1, before the first cell, makes the forward search take in
    // the whole index. Nothing is found when the files differ only in unmatched rows, and the
    // cursor then stays where it is.
    const int first = m_session->nearestOpen(-1, -1, true);
    if (first >= 0)
        showDifference(first);
}

void CompareCommands::goToNextDifference()
{
    goToDifference(true);
}

void CompareCommands::goToPreviousDifference()
{
    goToDifference(false);
}

void CompareCommands::goToDifference(bool forward)
{
    m_grid.finishEditing();
    if (!isComparing())
        return;
    // The search starts at the cursor in document rows: with the cursor in grid row 5 it starts
    // from row 4. A negative result means no open difference is left to go to.
    const int found =
        m_session->nearestOpen(m_grid.currentRow() - 1, m_grid.currentColumn(), forward);
    if (found < 0) {
        emit message(QStringLiteral("Wszystkie różnice są rozstrzygnięte."));
        return;
    }
    showDifference(found);
}

void CompareCommands::showDifference(int difference)
{
    const CompareSession::Difference &d = m_session->differences()[size_t(difference)];
    const int column = m_session->columnOf(d);
    // A cell of a hidden column cannot be current: its row is, in the current column.
    const bool shown = column >= 0 && m_grid.isColumnVisible(column);
    m_grid.setCurrentCell(shown ? column : m_grid.currentColumn(), d.row + 1);
    m_grid.setFocus();
    // A change of row has already run showCurrentRow, which looks the difference up by the current
    // cell. This call names the difference itself, which is needed when its column is hidden or
    // when the row did not change.
    m_panel->showRow(d.row, difference);
}

void CompareCommands::showCurrentRow()
{
    // Runs on each change of row, also when nothing is being compared. A grid row below 1 has no
    // document row behind it.
    if (!m_session->isActive() || m_grid.currentRow() < 1)
        return;
    const int row = m_grid.currentRow() - 1;
    m_scanFollower.follow(row);
    m_panel->showRow(row, m_session->differenceAt(row, m_grid.currentColumn()));
}

// Shared start of the commands that settle one difference. Both ways of getting -1 have already
// put a message in the status bar, so the callers return silently.
int CompareCommands::currentDifference()
{
    m_grid.finishEditing();
    if (!isComparing())
        return -1;
    const int difference = m_session->differenceAt(m_grid.currentRow() - 1, m_grid.currentColumn());
    if (difference < 0)
        emit message(QStringLiteral("Ta komórka nie różni się od drugiego pliku."));
    return difference;
}

void CompareCommands::takeOther()
{
    const int difference = currentDifference();
    if (difference < 0)
        return;
    const CompareSession::Difference &d = m_session->differences()[size_t(difference)];
    // The step lasts until the end of the function and gathers what is written meanwhile into one
    // undo. Only the document is changed here; the session's kept flag is left alone.
    const UndoHistory::Step step(m_history);
    m_grid.document().setCell(d.row, m_session->columnOf(d), d.other);
}

void CompareCommands::keepThis()
{
    const int difference = currentDifference();
    if (difference < 0)
        return;
    // Flips the flag in the session and leaves the document untouched, so no undo step is opened.
    m_session->setKept(difference, !m_session->differences()[size_t(difference)].kept);
}

void CompareCommands::noteOther()
{
    const int difference = currentDifference();
    if (difference < 0)
        return;
    const CompareSession::Difference &d = m_session->differences()[size_t(difference)];
    const int notes = m_session->notesColumn();
    // Without a column for notes there is nowhere to write, and the command does nothing.
    if (notes < 0)
        return;
    IndexDocument &document = m_grid.document();
    const QByteArray note = m_session->noteOf(d);
    QByteArray text = document.cell(d.row, notes).toByteArray();
    // Keeps a repeated key press from adding the same note twice. The test looks for the note
    // anywhere in the text, so a longer text that contains it counts as well.
    if (text.contains(note))
        return;
    // Earlier notes are kept: "a" with the note "b" becomes "a; b", while an empty cell becomes
    // just "b".
    text += (text.isEmpty() ? QByteArray() : QByteArray("; ")) + note;
    const UndoHistory::Step step(m_history);
    document.setCell(d.row, notes, text);
}

void CompareCommands::takeAllInColumn()
{
    m_grid.finishEditing();
    // Differences carry their column's tag, not its number, so the current column is turned into
    // its tag before the filtering.
    if (isComparing() && m_grid.currentColumn() >= 0)
        takeOpen(m_grid.document().columnTag(m_grid.currentColumn()));
}

void CompareCommands::takeAll()
{
    m_grid.finishEditing();
    if (isComparing())
        takeOpen(0);
}

void CompareCommands::takeOpen(int tag)
{
    IndexDocument &document = m_grid.document();
    // One step around the whole loop, so that a single undo takes back all the accepted texts
    // together.
    const UndoHistory::Step step(m_history);
    int taken = 0;
    for (const CompareSession::Difference &d : m_session->differences()) {
        // Kept and otherwise settled differences are passed over, so a decision already made by
        // hand is not overwritten. Tag 0 switches the column filter off.
        if (d.state != CompareSession::State::Open || (tag != 0 && d.tag != tag))
            continue;
        // A difference whose column is not found is skipped and not counted: with five open
        // differences and one such column, four cells are written and the message says 4.
        if (const int column = m_session->columnOf(d); column >= 0) {
            document.setCell(d.row, column, d.other);
            ++taken;
        }
    }
    emit message(QStringLiteral("Przyjęto z drugiego pliku różnic: %1.").arg(taken));
}

// Serves both the menu item and the refresh after a changed state. The window is made on first use
// and again if it has been destroyed, since the QPointer is then null.
void CompareCommands::showSummary()
{
    if (!isComparing())
        return;
    if (!m_summary) {
        m_summary = new SummaryWindow(&m_window);
        m_summary->setObjectName(QStringLiteral("comparisonSummaryWindow"));
        m_summary->setWindowTitle(QStringLiteral("Podsumowanie porównania"));
    }
    m_summary->setText(comparisonSummary(*m_session, m_grid.document(), m_lifecycle.fileName()));
    // A window already on the screen only gets the new text. Raising and activating it on each
    // refresh would pull the focus away from the grid while differences are being settled.
    if (m_summary->isVisible())
        return;
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}

void CompareCommands::endComparison()
{
    // The panel is not touched here; the listChanged handler hides it once the session is
    // inactive.
    m_session->end();
}
