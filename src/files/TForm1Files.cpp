// New, open, save and close of an index: the "Indeksy" menu, Ctrl+S and the close question.
#include "app/TForm1.h"

#include "app/Prompter.h"
#include "dialogs/TFUstKonfiguracja.h"
#include "files/FileForm.h"
#include "files/IndexBackup.h"
#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "files/IndexLoad.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// The wait cursor for as long as it lives, or until released for a message box.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    // Qt keeps override cursors on a stack, so each one set must be restored once. m_shown keeps
    // the destructor from restoring a second time after an early release.
    void release()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = true;
};

// Entry c is the tag of the column now at position c, so the result holds until columns are moved.
std::vector<int> columnTags(const IndexGrid &grid)
{
    std::vector<int> tags(size_t(grid.ColCount()));
    for (int c = 0; c < grid.ColCount(); ++c)
        tags[size_t(c)] = grid.columnTag(c);
    return tags;
}

int columnWithTag(const IndexGrid &grid, int tag)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.columnTag(c) == tag)
            return c;
    return -1;
}

} // namespace

void TForm1::MI_NewBirthsClick()
{
    newIndex(IndexKind::Births);
}

void TForm1::MenuItem4Click()
{
    newIndex(IndexKind::Marriages);
}

void TForm1::MenuItem5Click()
{
    newIndex(IndexKind::Deaths);
}

// True tells the caller to go on: no index is open, the user did not answer Yes, or the save
// succeeded. False comes from a save that was given up.
bool TForm1::offerToSave(const QString &caption, const QString &text)
{
    if (index_kind == IndexKind::None)
        return true;
    if (m_prompter.ask(caption, text, Prompter::Buttons::YesNo, Prompter::Button::Yes) !=
        Prompter::Button::Yes)
        return true;
    // Going on after a save the user gave up would throw the typed rows away.
    return saveIndex();
}

void TForm1::newIndex(IndexKind kind)
{
    // Done while the grid still has the old index's columns, which BuildColumns() is about to
    // replace.
    StoreColumnWidths();
    if (!offerToSave(QStringLiteral("UWAGA!"),
                     QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                    "Czy zapisać go przed utworzeniem nowego?")))
        return;

    Prompter::FileRequest SD_IndeksRequest;
    SD_IndeksRequest.title = QStringLiteral("Wybierz nazwę pliku");
    SD_IndeksRequest.filter = kindInfo(kind).saveFilter;
    SD_IndeksRequest.defaultSuffix = QStringLiteral("b.csv");
    SD_IndeksRequest.confirmOverwrite = true;
    SD_IndeksRequest.hideReadOnly = true;
    SD_IndeksRequest.noReadOnlyReturn = true;
    const std::optional<QString> chosen = m_prompter.saveFileName(SD_IndeksRequest);
    // Up to here a cancelled question or dialog leaves the open index, its kind and its file name
    // as they were.
    if (!chosen)
        return;

    // Columns, kind and file name must change together: saveIndex() encodes the grid by index_kind
    // and writes it to this name.
    BuildColumns(kind);
    index_kind = kind;
    SD_Indeks.FileName = *chosen;
    SGIndeks->show();
    IndexGrid &grid = *SGIndeks;
    // The cells are found by tag, not by a fixed position, so they do not depend on how the
    // columns are arranged.
    grid.setCell(columnWithTag(grid, Catalogue::indexerIdColumn(kind)), 1,
                 FUstKonfiguracja->LEIDAutor->text().toUtf8());
    grid.setCell(columnWithTag(grid, Catalogue::kRunningNumber), 1, "1");
    setTitleForFile(SD_Indeks.FileName);
    dictionaries.ResetDictionaries(kind);
}

void TForm1::MIIndeksOtworzClick()
{
    StoreColumnWidths();
    if (!offerToSave(QStringLiteral("UWAGA!"),
                     QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                    "Czy zapisać go przed otworzeniem kolejnego?")))
        return;

    Prompter::FileRequest OD_IndeksRequest;
    OD_IndeksRequest.filter = openDialogFilter();
    const std::optional<QString> chosen = m_prompter.openFileName(OD_IndeksRequest);
    if (!chosen)
        return;

    BusyCursor busy;
    // Loaded into a local first, so a file that cannot be read leaves the open index untouched.
    LoadedIndex loaded = loadIndex(*chosen);
    if (!loaded.problem.isEmpty()) {
        // The message box waits for the user and must not show the wait cursor.
        busy.release();
        m_prompter.ask(QStringLiteral("Błąd odczytu"), loaded.problem, Prompter::Buttons::Ok,
                       Prompter::Button::Ok);
        return;
    }

    const IndexKind kind = loaded.kind;
    IndexGrid &grid = *SGIndeks;
    {
        // Set while the grid is filled and arranged; the former value returns at the end of this
        // block, also when an exception leaves it.
        QScopedValueRollback loading(loading_index, true);
        grid.replaceContents(std::move(loaded.table.titles), std::move(loaded.table.cells));
        SD_Indeks.FileName = *chosen;
        index_kind = kind;
        // Field n of the file is the column with catalogue number n.
        for (int c = 0; c < grid.ColCount(); ++c) {
            // Column 0 gets tag 1, column 1 tag 2 and so on. This has to come before
            // ArrangeColumns(), while positions still follow the file's fields.
            const t_column &definition = Catalogue::definition(kind, c + 1);
            grid.setColumnTitle(c, definition.caption);
            grid.setColumnOwnWidth(c, definition.width);
            grid.setColumnTag(c, c + 1);
        }
        ArrangeColumns(kind);
    }
    grid.show();
    setTitleForFile(SD_Indeks.FileName);
    dictionaries.ResetDictionaries(kind);
    // The tags are read after the columns were arranged, so they match the order of the cells
    // passed with them.
    dictionaries.FillDictionaries(kind, grid.cells(), columnTags(grid));
}

void TForm1::AIndeksZapiszExecute()
{
    saveIndex();
}

bool TForm1::saveIndex()
{
    StoreColumnWidths();
    // Having nothing to save counts as success, so callers go on.
    if (index_kind == IndexKind::None)
        return true;

    // Written from a view in file form, so the grid itself keeps the user's form throughout.
    const FileForm form = fileForm(index_kind, columnTags(*SGIndeks));
    // Encoded once ahead of the loop, so each retry writes the same bytes.
    const QByteArray bytes = encodeIndex(form.titles, SGIndeks->cells(), form.columnOrder);
    // Runs before the first write and outside the loop, so a retry does not repeat it.
    if (index_kind == IndexKind::Births)
        moveToBackup(SD_Indeks.FileName);
    // Tries until the write succeeds or the user answers anything but Retry. The false then makes
    // offerToSave() stop the new, open or close that asked for the save.
    while (!writeWholeFile(SD_Indeks.FileName, bytes).ok) {
        if (m_prompter.ask(
                QStringLiteral("Błąd zapisu"), QStringLiteral("Nie można zapisać pliku!"),
                Prompter::Buttons::RetryCancel, Prompter::Button::Retry) != Prompter::Button::Retry)
            return false;
    }
    return true;
}

bool TForm1::FormCloseQuery()
{
    if (!offerToSave(QStringLiteral("Pytanie"),
                     QStringLiteral("Czy zapisać indeks przed wyjściem?")))
        return false;
    // Needed for the ways here that skip saveIndex(): no index open, or an answer other than Yes.
    StoreColumnWidths();
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window open, with the unsaved rows still in it.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
