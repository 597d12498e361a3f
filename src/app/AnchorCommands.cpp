/*
 * Ties the anchor book to the grid, the viewer, the index's life on disk and the recovery journal.
 * A change in the grid marks the current row; when the cursor leaves that row, it takes the
 * viewer's reading line as its place. The book's change signal then repaints the grid, refreshes
 * the check panel and feeds the journal, once those are connected. On opening, indexStarted has to
 * come before indexOpened, since the first stores the fingerprint that the second checks the side
 * file against.
 */
#include "app/AnchorCommands.h"

#include "anchors/AnchorBook.h"
#include "anchors/AnchorFile.h"
#include "anchors/AnchorSideFile.h"
#include "anchors/LinePitch.h"
#include "app/CommandGuard.h"
#include "app/RowScanFollower.h"
#include "checks/CheckPanel.h"
#include "dialogs/Prompter.h"
#include "files/IndexLifecycle.h"
#include "files/IndexRecovery.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

AnchorCommands::AnchorCommands(IndexGrid &grid, ScanViewer &viewer, IndexLifecycle &lifecycle,
                               Prompter &prompter, QObject *parent)
    : QObject(parent), m_grid(grid), m_viewer(viewer), m_lifecycle(lifecycle), m_prompter(prompter),
      m_book(new AnchorBook(grid.document(), this))
{
    IndexDocument &document = grid.document();
    connect(&document, &IndexDocument::changed, this, [this](const IndexChange &change) {
        // The grid counts rows from 1, the document and the book from 0.
        const int current = m_grid.currentRow() - 1;
        // A block covers rows from change.row up to, but not including, change.row + change.count:
        // with row 3 and count 2, rows 3 and 4 match and row 5 does not. Changes to other rows
        // leave the mark alone.
        const bool touchesCurrent =
            (change.type == IndexChange::Type::Cell && change.row == current) ||
            (change.type == IndexChange::Type::Block && change.row <= current &&
             current < change.row + change.count);
        if (touchesCurrent)
            m_changedRow = current;
    });
    connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                // The mark is cleared on every move to another row, so a change counts once and
                // for the row it was made in. The validity check matters because an invalid index
                // has row -1, the same as the "nothing changed" value.
                const int changed = std::exchange(m_changedRow, -1);
                if (previous.isValid() && previous.row() == changed)
                    rowFinished(changed);
            });
    grid.setPlaceMarker([this](int row) { return m_book->hasAnchor(row); });
    // The place marks are asked from the book while painting, so a change in the book has to cause
    // a repaint.
    connect(m_book, &AnchorBook::anchorsChanged, grid.viewport(), qOverload<>(&QWidget::update));

    connect(&lifecycle, &IndexLifecycle::indexStarted, this,
            [this](const JournalFingerprint &file) {
                // Kept for indexOpened, which has no fingerprint of its own to compare with the
                // side file.
                m_openedFile = file;
                startIndex();
            });
    connect(&lifecycle, &IndexLifecycle::indexOpened, this, &AnchorCommands::indexOpened);
    connect(&lifecycle, &IndexLifecycle::indexSaved, this, &AnchorCommands::indexSaved);
    // The places follow the index to its new name; the old file keeps its own.
    connect(&lifecycle, &IndexLifecycle::indexSavedAs, this, &AnchorCommands::indexSaved);
}

void AnchorCommands::fillMenu(QMenu &menu, QWidget &window)
{
    QAction *action = menu.addAction(QStringLiteral("Zakotwicz wiersz tutaj"));
    action->setObjectName(QStringLiteral("anchorRow"));
    // Enter of the keypad as well as the main one.
    action->setShortcuts({Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter});
    action->setShortcutContext(Qt::WindowShortcut);
    // Added to the window as well as the menu, so that the keys do not depend on the menu being
    // shown.
    window.addAction(action);
    connect(action, &QAction::triggered, this,
            [this] { runGuarded(m_prompter, [this] { anchorCurrentRow(); }); });
}

void AnchorCommands::showPlacesFor(RowScanFollower &follower)
{
    follower.setPlaceShower(
        [this](int row, const std::optional<QString> &named) { return showPlaceOf(row, named); });
}

void AnchorCommands::listRowsWithoutPlaceIn(CheckPanel &panel)
{
    panel.offerRowsWithoutPlace([this] { return m_book->rowsWithout(); });
    connect(m_book, &AnchorBook::anchorsChanged, &panel, &CheckPanel::placesChanged);
    // Edits inside cells do not alter which rows exist, so just the changes that add, remove or
    // replace rows refresh the panel.
    connect(&m_grid.document(), &IndexDocument::changed, &panel, [&panel](const IndexChange &c) {
        if (c.type == IndexChange::Type::RowsInserted || c.type == IndexChange::Type::RowsRemoved ||
            c.type == IndexChange::Type::ContentReplaced)
            panel.placesChanged();
    });
}

void AnchorCommands::keepInJournal(IndexRecovery &recovery)
{
    connect(m_book, &AnchorBook::anchorsChanged, &recovery,
            [this, &recovery](int first, int count) { recordInJournal(recovery, first, count); });
    // A journal begun afresh holds the index's cells only: it gets every place too.
    connect(&recovery, &IndexRecovery::journalBegun, this,
            [this, &recovery] { recordInJournal(recovery, 0, m_grid.document().rowCount()); });
    connect(&recovery, &IndexRecovery::rowAnchorsRecovered, this, &AnchorCommands::recovered);
}

// Sends the places of rows first to first + count - 1. In an index of 5 rows, (0, 5) is a whole
// set and lists anchored rows alone. (2, 1) is a partial one and names row 2 even without an
// anchor, with an empty text, so that the journal learns of a place that was taken away.
void AnchorCommands::recordInJournal(IndexRecovery &recovery, int first, int count)
{
    const bool whole = first == 0 && count == m_grid.document().rowCount();
    std::vector<std::pair<int, QByteArray>> anchors;
    for (int row = first; row < first + count; ++row) {
        const RowAnchor *anchor = m_book->anchor(row);
        // A whole set names only the rows that have a place.
        if (anchor || !whole)
            anchors.emplace_back(row, anchor ? AnchorFile::anchorText(*anchor) : QByteArray());
    }
    // A journal begins without places: an empty whole set is no news to it.
    if (!whole || !anchors.empty())
        recovery.recordRowAnchors(whole, anchors);
}

// All or nothing: the texts are read into a separate vector, and one that cannot be read leaves
// the book as it was.
void AnchorCommands::recovered(const std::vector<QByteArray> &texts)
{
    std::vector<RowAnchor> anchors(texts.size());
    for (size_t row = 0; row < texts.size(); ++row)
        if (!AnchorFile::readAnchorText(texts[row], anchors[row]))
            return; // the journal's record passed its checksum: not written by this program
    m_book->replaceAll(std::move(anchors));
}

void AnchorCommands::startIndex()
{
    m_changedRow = -1;
}

// Unlike rowFinished, this replaces a place the row already has and does not move the ruler.
// Leaving the row afterwards keeps the place set here, because rowFinished skips rows that have
// one.
void AnchorCommands::anchorCurrentRow()
{
    // Closes an open cell editor first, so its text reaches the document before the row is
    // anchored.
    m_grid.finishEditing();
    const int row = m_grid.currentRow() - 1;
    if (row < 0)
        return;
    const std::optional<Ruler> line = m_viewer.readingLine();
    if (!line) {
        emit message(
            QStringLiteral("Nie pokazano skanu: wiersz %1 nie dostał miejsca.").arg(row + 1));
        return;
    }
    m_book->setAnchor(row, {m_viewer.shownScanRelativePath(), line->top, line->height});
    emit message(QStringLiteral("Wiersz %1 ma teraz miejsce na skanie.").arg(row + 1));
}

void AnchorCommands::rowFinished(int row)
{
    // A row that has its place keeps it: going back to correct it must not move it.
    if (m_book->hasAnchor(row))
        return;
    const std::optional<Ruler> line = m_viewer.readingLine();
    if (!line)
        return;
    const QString scan = m_viewer.shownScanRelativePath();
    // Stored before the pitch is learned, so that this row's own gap counts. With row 4 at top 100
    // and row 6 now at 140 on the same scan, the gap is 40 over 2 rows and the ruler moves by 20.
    // With no second anchored row, it moves by the line's height.
    m_book->setAnchor(row, {scan, line->top, line->height});
    if (line->shown)
        m_viewer.advanceRuler(learnedLinePitch(*m_book, row, scan, line->height));
}

// Compares just the last part of the anchor's path with the named file: "a/b.jpg" agrees with
// "b.jpg". Without a name there is nothing to contradict the anchor, and it is shown. False means
// the place was not shown.
bool AnchorCommands::showPlaceOf(int row, const std::optional<QString> &named)
{
    const RowAnchor *anchor = m_book->anchor(row);
    // A row whose scan-file cell names another scan was placed while another page was shown:
    // the name it was given wins.
    if (!anchor || (named && *named != anchor->scan.section(u'/', -1)))
        return false;
    return m_viewer.showLine(anchor->scan, anchor->top, anchor->height);
}

void AnchorCommands::indexOpened()
{
    const AnchorSideFile::Loaded loaded =
        AnchorSideFile::load(m_lifecycle.fileName(), m_openedFile, m_grid.document().rowCount(),
                             AnchorSideFile::Unfit::SetAside);
    // Without usable anchors the book is not touched here.
    if (loaded.anchors)
        m_book->replaceAll(*loaded.anchors);
    if (!loaded.note.isEmpty())
        tell(loaded.note);
}

void AnchorCommands::rowsJoined(const QString &file, int firstRow, int count)
{
    // The joined file stays as it was, its side file too.
    const AnchorSideFile::Loaded loaded = AnchorSideFile::load(
        file, JournalFingerprint::ofFile(file), count, AnchorSideFile::Unfit::Left);
    // Row 0 of the joined file becomes firstRow, so its anchors are set from there on and the
    // places of earlier rows stay.
    if (loaded.anchors)
        m_book->setAnchors(firstRow, *loaded.anchors);
    if (!loaded.note.isEmpty())
        tell(loaded.note);
}

// Runs after the index itself is written, so a failure here concerns the places alone and is
// merely reported. For a save under a new name it relies on fileName() already giving that name.
void AnchorCommands::indexSaved(const JournalFingerprint &file)
{
    const Outcome<void> saved = AnchorSideFile::save(m_lifecycle.fileName(), m_book->all(), file);
    if (!saved)
        tell(saved.reason());
}

void AnchorCommands::tell(const QString &text)
{
    m_prompter.ask(QStringLiteral("Miejsca wierszy"), text, Prompter::Buttons::Ok,
                   Prompter::Button::Ok);
}
