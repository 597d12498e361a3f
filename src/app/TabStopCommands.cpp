/*
 * Works out from the cells already typed in the grid which columns Tab should stop in, and writes
 * that choice to the catalogue. Two paths lead there: the menu command, which first asks about
 * filling the year and the act number, and row insertion in a newly started index, which gets one
 * automatic attempt. Both take their columns from the same calculation, which is given the columns
 * the program fills itself, so a filling option has to be switched on before the columns are
 * chosen. A key filter on the grid and its editor turns Ctrl+Down into a new row while stops are
 * set.
 */
#include "app/TabStopCommands.h"

#include "dialogs/Prompter.h"
#include "entry/ColumnAutoFill.h"
#include "entry/LearnedTabStops.h"
#include "entry/NewRowFill.h"
#include "files/IndexLifecycle.h"
#include "grid/CellEditor.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"
#include "model/SettingsStore.h"
#include "viewer/ScanTree.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace {
const QString kCommand = QStringLiteral("Dopasuj przystanki Tab");
}

TabStopCommands::TabStopCommands(IndexGrid &grid, IndexLifecycle &lifecycle,
                                 Configuration &configuration, Prompter &prompter, ScanTree &scans,
                                 QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration), m_prompter(prompter),
      m_scans(scans)
{
    // Ahead of the grid's own handling of the keys, and of the editor's.
    grid.installEventFilter(this);
    // While a cell is being edited the editor has the focus, so a filter on the grid alone would
    // miss Ctrl+Down there.
    grid.cellEditor()->installEventFilter(this);
    // Starting a new index raises the flag and opening one lowers it, so rows added after opening
    // a file bring no offer. The flag stays up across insertions until enough rows are typed or
    // the command is run by hand.
    connect(&lifecycle, &IndexLifecycle::newIndexStarted, this, [this] { m_offerPending = true; });
    connect(&lifecycle, &IndexLifecycle::indexOpened, this, [this] { m_offerPending = false; });
    connect(&grid, &IndexGrid::colRowInserted, this, [this](bool isColumn, int) {
        if (!isColumn && m_offerPending)
            offerOnce();
    });
}

void TabStopCommands::fillTypingMenu(QMenu &typing)
{
    QAction *fit = typing.addAction(kCommand);
    fit->setObjectName(QStringLiteral("fitTabStops"));
    connect(fit, &QAction::triggered, this, &TabStopCommands::fitTabStops);
}

void TabStopCommands::fillScansMenu(QMenu &scans, QWidget &window)
{
    const auto scanKey = [&](const QString &text, const char *name, QKeySequence keys,
                             auto command) {
        QAction *action = scans.addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window as well ties its shortcut to the window, not just to the
        // menu that shows it.
        window.addAction(action);
        connect(action, &QAction::triggered, this, command);
    };
    // The lambdas outlive this call, so they capture a copy of the pointer and not a reference to
    // a local.
    ScanTree *tree = &m_scans;
    scanKey(QStringLiteral("Następne zdjęcie"), "nextScan", Qt::CTRL | Qt::Key_PageDown,
            [tree] { tree->selectNextEntry(); });
    scanKey(QStringLiteral("Poprzednie zdjęcie"), "previousScan", Qt::CTRL | Qt::Key_PageUp,
            [tree] { tree->selectPreviousEntry(); });
}

// Hidden columns are not looked at: a hidden column that is no stop does not count as a choice.
// With every shown column a stop, the result is false and Ctrl+Down passes through the filter
// untouched.
bool TabStopCommands::stopsSet() const
{
    for (int c = 0; c < m_grid.ColCount(); ++c)
        if (m_grid.isColumnVisible(c) && !m_grid.isStop(c))
            return true;
    return false;
}

// The result is indexed by grid column, true where the program and not the indexer supplies the
// text. It is rebuilt on each call because it depends on the current options.
std::vector<bool> TabStopCommands::programFills() const
{
    const IndexDocument &document = m_grid.document();
    const IndexKind kind = document.kind();
    std::vector<bool> fills(size_t(m_grid.ColCount()), false);
    // Out-of-range columns are ignored, so a role with a negative column marks nothing.
    const auto mark = [&fills](int column) {
        if (column >= 0 && size_t(column) < fills.size())
            fills[size_t(column)] = true;
    };
    const NewRowFill::RoleColumns roles = NewRowFill::roleColumns(kind, document.columnTags());
    mark(roles.runningNumber);
    mark(roles.indexerId);
    mark(roles.scanFile);
    // The year and the act number count as filled only while their options are on. With the year
    // option off, a typed year column can become a stop; once it is on, the column is marked here.
    if (m_configuration.fillYear())
        mark(roles.year);
    if (m_configuration.fillActNumber())
        mark(roles.actNumber);
    for (int c = 0; c < m_grid.ColCount(); ++c) {
        const t_column *definition = Catalogue::findDefinition(kind, m_grid.columnTag(c));
        if (!definition)
            continue;
        // The verifier's column is marked whatever the configuration says, since it is not part of
        // typing a row.
        if (m_grid.columnTag(c) == Catalogue::verifierIdColumn(kind) ||
            ColumnAutoFill::fillsColumn(m_configuration, kind, definition->key))
            mark(c);
    }
    return fills;
}

std::vector<int> TabStopCommands::chosenColumns() const
{
    return LearnedTabStops::typedColumns(m_grid.cells(), programFills());
}

// The order matters: the editor's text is put into the cells before they are counted, and the
// questions about filling come before the columns are chosen, because a yes changes what
// programFills marks. Running the command by hand also cancels a waiting automatic offer. With no
// index open nothing happens.
void TabStopCommands::fitTabStops()
{
    const IndexKind kind = m_grid.document().kind();
    if (kind == IndexKind::None)
        return;
    m_grid.finishEditing();
    m_offerPending = false;
    offerRowFills();
    const std::vector<int> columns = chosenColumns();
    if (columns.empty()) {
        // An empty choice has two explanations, told apart by the number of typed rows: too few
        // rows to judge by, or enough rows but no column filled often enough. The stops stay as
        // they were in both cases.
        const int rows = LearnedTabStops::typedRows(m_grid.cells(), programFills());
        const QString why =
            rows < LearnedTabStops::kLeastRows
                ? QStringLiteral("Wpisane wiersze: %1; do dopasowania potrzeba co najmniej %2. "
                                 "Przystanki Tab bez zmian.")
                      .arg(rows)
                      .arg(LearnedTabStops::kLeastRows)
                : QStringLiteral("Żadna kolumna nie jest wypełniona w czterech wierszach na pięć. "
                                 "Przystanki Tab bez zmian.");
        m_prompter.ask(kCommand, why, Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    m_prompter.ask(kCommand,
                   QStringLiteral("Tab zatrzymuje się teraz w kolumnach: %1.\n"
                                  "Do pozostałych dojdziesz strzałkami albo myszą; zmienisz to "
                                  "w menu Ustawienia.")
                       .arg(setStops(columns)),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}

QString TabStopCommands::setStops(const std::vector<int> &columns)
{
    const IndexKind kind = m_grid.document().kind();
    // Every definition of the kind is cleared first, hidden columns included, so no earlier stop
    // survives beside the new ones.
    for (t_column &definition : Catalogue::table(kind))
        definition.tabstop = false;
    QStringList captions;
    for (int column : columns) {
        t_column *definition = Catalogue::findDefinition(kind, m_grid.columnTag(column));
        if (!definition)
            continue;
        definition->tabstop = true;
        // A hidden column keeps its stop but is not named to the user. For columns 2 and 5 with 5
        // hidden, both become stops and only the caption of 2 is returned.
        if (m_grid.isColumnVisible(column))
            captions << definition->caption;
    }
    // The catalogue has to hold the new stops before both calls: one stores them, the other
    // applies them to the grid, where isStop is read.
    storeColumnSettings(kind);
    ArrangeColumns(m_grid, kind);
    return captions.join(QStringLiteral(", "));
}

void TabStopCommands::offerRowFills()
{
    const IndexDocument &document = m_grid.document();
    const NewRowFill::RoleColumns roles =
        NewRowFill::roleColumns(document.kind(), document.columnTags());
    const auto offer = [this](const LearnedTabStops::Following &found, const QString &what,
                              const QString &option) {
        // Without a clear enough pattern in the rows no question is asked, and the result is the
        // same as a no.
        if (!found.mostly())
            return false;
        return m_prompter.ask(kCommand,
                              QStringLiteral("%1 w %2 z %3 wierszy. Włączyć „%4”? Tab ominie "
                                             "wtedy tę kolumnę.")
                                  .arg(what)
                                  .arg(found.followed)
                                  .arg(found.pairs)
                                  .arg(option),
                              Prompter::Buttons::YesNo,
                              Prompter::Button::Yes) == Prompter::Button::Yes;
    };
    bool changed = false;
    // An option already on ends the condition at once, so its column is neither examined nor asked
    // about.
    if (!m_configuration.fillYear() &&
        offer(LearnedTabStops::repeatsAbove(document.cells(), roles.year),
              QStringLiteral("Rok jest taki jak w wierszu wyżej"),
              QStringLiteral("Uzupełniaj rok w nowych wierszach"))) {
        m_configuration.setFillYear(true);
        changed = true;
    }
    if (!m_configuration.fillActNumber() &&
        offer(LearnedTabStops::countsOnFromAbove(document.cells(), roles.actNumber),
              QStringLiteral("Numer aktu jest o jeden większy niż w wierszu wyżej"),
              QStringLiteral("Uzupełniaj numer aktu w nowych wierszach"))) {
        m_configuration.setFillActNumber(true);
        changed = true;
    }
    // Both answers are gathered first, so two yeses cause one write and two noes cause none.
    if (changed)
        m_configuration.store();
}

// Below the threshold the flag stays up and the next inserted row tries again. From the threshold
// on it is lowered before anything else is decided, so the attempt is not repeated even when it
// ends without a message.
void TabStopCommands::offerOnce()
{
    if (LearnedTabStops::typedRows(m_grid.cells(), programFills()) < kRowsBeforeOffer)
        return;
    m_offerPending = false;
    // Stops that already are the ones it would set need no offer.
    const std::vector<int> columns = chosenColumns();
    // Only shown columns are compared. If 1, 2 and 3 are stops now and 1 and 3 would be chosen,
    // column 2 differs and the offer goes on; a difference in a hidden column alone does not
    // count.
    bool differs = false;
    for (int c = 0; c < m_grid.ColCount(); ++c)
        if (m_grid.isColumnVisible(c))
            differs = differs || m_grid.isStop(c) != (std::find(columns.begin(), columns.end(),
                                                                c) != columns.end());
    if (columns.empty() || !differs)
        return;
    // setStops runs while the message text is being built, so the stops are already changed when
    // the message appears. If some shown column is already passed by Tab, the existing choice is
    // left alone and the command is merely mentioned.
    if (m_configuration.fitStopsByItself() && !stopsSet()) {
        // Every column still a stop: nobody has chosen stops yet, so choosing them costs nothing.
        emit message(QStringLiteral("Wpisano %1 wierszy: Tab zatrzymuje się teraz tylko w "
                                    "kolumnach, które wpisujesz: %2. „%3” (menu Wpisywanie) "
                                    "zaproponuje też uzupełnianie roku i numeru aktu; przystanki "
                                    "zmienisz w menu Ustawienia.")
                         .arg(kRowsBeforeOffer)
                         .arg(setStops(columns))
                         .arg(kCommand));
        return;
    }
    emit message(QStringLiteral("Wpisano %1 wierszy: „%2” (menu Wpisywanie) ustawi Tab tylko "
                                "w kolumnach, które wpisujesz.")
                     .arg(kRowsBeforeOffer)
                     .arg(kCommand));
}

bool TabStopCommands::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrow keys can carry the keypad modifier, on macOS for instance, so it is masked out. The
    // rest must be exactly Ctrl: Ctrl+Shift+Down is left to the grid.
    const bool ctrlDown = key->key() == Qt::Key_Down &&
                          (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (!ctrlDown || !stopsSet())
        return false;
    m_grid.startNextRow();
    // Returning true consumes the key, so the grid's or the editor's own handling of Ctrl+Down
    // does not run as well.
    return true;
}
