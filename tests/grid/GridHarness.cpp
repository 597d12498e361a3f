/*
 * Puts an index grid and a line edit into a real window, turns the grid's signals and callbacks
 * into lines of text in log, and replays scripts on it as key and mouse events. The constructor
 * fills the grid before it connects the loggers, then shows and activates the window and empties
 * the log, so a test starts with the grid focused and nothing logged. Rows count from 1 here
 * because row 0 holds the titles, while the model counts its rows from 0.
 */
#include "GridHarness.h"

#include "grid/CellEditor.h"
#include "support/Keyboard.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The key comes without its modifiers, so Ctrl+Down is logged as "keyDown Down".
QString keyName(int key)
{
    return QKeySequence(key).toString();
}

} // namespace

GridHarness::GridHarness(const QStringList &rows, const QList<int> &hiddenColumns)
    : m_window(std::make_unique<QWidget>())
{
    auto *layout = new QVBoxLayout(m_window.get());
    m_grid = new IndexGrid(m_document, m_window.get());
    m_other = new QLineEdit(m_window.get());
    layout->addWidget(m_grid);
    layout->addWidget(m_other);

    // split() keeps empty parts, so "|" makes two empty cells. The first row sets the count for
    // all rows, and with no rows there are three columns.
    const int columns = rows.isEmpty() ? 3 : int(rows.first().split('|').size());
    for (int c = 0; c < columns; ++c) {
        m_grid->appendColumn();
        m_grid->setColumnTag(c, c + 1);
        m_grid->setColumnTitle(c, QStringLiteral("c%1").arg(c));
        m_grid->setColumnOwnWidth(c, 60);
    }
    for (int r = 0; r < rows.size(); ++r) {
        m_grid->insertRow(r + 1);
        const QStringList cells = rows[r].split('|');
        for (int c = 0; c < columns; ++c)
            m_grid->setCell(c, r + 1, cells[c].toUtf8());
    }
    for (int c : hiddenColumns)
        m_grid->setColumnVisible(c, false);

    IndexGrid *grid = m_grid;
    grid->setTypingFilter([this](QChar ch) {
        log << QStringLiteral("keyPress ") + ch;
        return true;
    });
    QObject::connect(grid, &IndexGrid::keyDown, [this](int key, Qt::KeyboardModifiers) {
        log << QStringLiteral("keyDown ") + keyName(key);
    });
    QObject::connect(grid, &IndexGrid::keyUp, [this](int key, Qt::KeyboardModifiers) {
        log << QStringLiteral("keyUp ") + keyName(key);
    });
    QObject::connect(
        grid, &IndexGrid::setEditText, [this](int col, int row, const QByteArray &text) {
            log << QStringLiteral("edit %1,%2 %3").arg(col).arg(row).arg(QString::fromUtf8(text));
        });
    // Reads the current cell at the moment of the signal, so the entry also shows whether the
    // cursor has moved by then: "done 1,1 x".
    QObject::connect(grid, &IndexGrid::editingDone, [this, grid] {
        log << QStringLiteral("done %1,%2 %3")
                   .arg(grid->currentColumn())
                   .arg(grid->currentRow())
                   .arg(QString::fromUtf8(grid->cell(grid->currentColumn(), grid->currentRow())));
    });
    // allowMoves is read at each question, so a refused move leaves a "select" entry with no
    // "moved" after it.
    grid->setMoveGuard([this](int col, int row) {
        log << QStringLiteral("select %1,%2").arg(col).arg(row);
        return allowMoves;
    });
    QObject::connect(grid, &IndexGrid::colRowInserted, [this](bool isColumn, int index) {
        log << QStringLiteral("inserted %1 %2").arg(isColumn ? "column" : "row").arg(index);
    });
    QObject::connect(grid, &IndexGrid::selectEditor, [this](int col, int row, CellEditor *) {
        log << QStringLiteral("editor %1,%2").arg(col).arg(row);
    });
    QObject::connect(
        grid->selectionModel(), &QItemSelectionModel::currentChanged,
        [this](const QModelIndex &current) {
            log << QStringLiteral("moved %1,%2").arg(current.column()).arg(current.row() + 1);
        });

    m_window->resize(600, 400);
    m_window->show();
    m_window->activateWindow();
    // Key events need an active window; without one the later key checks would fail for the wrong
    // reason, so the run stops here.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qFatal("grid window not active");
    m_grid->setFocus();
    log.clear();
}

// Members go in reverse order: the window deletes its grid while the document the grid refers to
// and the log its callbacks write to still exist.
GridHarness::~GridHarness() = default;

void GridHarness::run(const QString &script)
{
    // Steps are split at spaces, so typed text cannot hold one here; such text goes to
    // Keyboard::type directly.
    for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("type:"))) {
            Keyboard::type(step.mid(5));
        } else if (step.startsWith(QLatin1String("click:"))) {
            const QStringList at = step.mid(6).split(',');
            click(at[0].toInt(), at[1].toInt());
        } else if (step == QLatin1String("deny") || step == QLatin1String("allow")) {
            allowMoves = step == QLatin1String("allow");
        } else {
            const QKeyCombination combination = Keyboard::parse(step);
            Keyboard::key(combination.key(), combination.keyboardModifiers());
        }
    }
}

void GridHarness::click(int col, int row)
{
    const QModelIndex index = m_grid->model()->index(row - 1, col);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(index).center());
}

void GridHarness::doubleClick(int col, int row)
{
    // What a system sends for a double click: press, release, double click, release.
    const QPoint at = m_grid->visualRect(m_grid->model()->index(row - 1, col)).center();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_grid->viewport(), Qt::LeftButton, {}, at);
}

QString GridHarness::cursor() const
{
    return QStringLiteral("%1,%2").arg(m_grid->currentColumn()).arg(m_grid->currentRow());
}

QStringList GridHarness::rows() const
{
    QStringList out;
    for (int r = 1; r < m_grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->ColCount(); ++c)
            cells << QString::fromUtf8(m_grid->cell(c, r));
        out << cells.join('|');
    }
    return out;
}
