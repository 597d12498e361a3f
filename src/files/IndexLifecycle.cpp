#include "files/IndexLifecycle.h"

#include "dialogs/Prompter.h"
#include "files/FileForm.h"
#include "files/IndexBackup.h"
#include "files/IndexFile.h"
#include "files/IndexLoad.h"
#include "grid/IndexColumns.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"

#include <QApplication>

// The wait cursor for as long as it lives, or until released for a message box.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void release()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = true;
};

IndexLifecycle::IndexLifecycle(IndexGrid &grid, const Configuration &configuration,
                               Prompter &prompter, QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration), m_prompter(prompter)
{
}

bool IndexLifecycle::offerToSave(const QString &caption, const QString &text)
{
    if (m_grid.document().kind() == IndexKind::None)
        return true;
    if (m_prompter.ask(caption, text, Prompter::Buttons::YesNo, Prompter::Button::Yes) !=
        Prompter::Button::Yes)
        return true;
    // Going on after a save the user gave up would throw the typed rows away.
    return saveIndex();
}

void IndexLifecycle::newIndex(IndexKind kind)
{
    StoreColumnWidths(m_grid);
    if (!offerToSave(QStringLiteral("UWAGA!"),
                     QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                    "Czy zapisać go przed utworzeniem nowego?")))
        return;

    Prompter::FileRequest request;
    request.title = QStringLiteral("Wybierz nazwę pliku");
    request.filter = kindInfo(kind).saveFilter;
    request.defaultSuffix = QStringLiteral("b.csv");
    request.confirmOverwrite = true;
    request.hideReadOnly = true;
    request.noReadOnlyReturn = true;
    const std::optional<QString> chosen = m_prompter.saveFileName(request);
    if (!chosen)
        return;

    emit indexClosing();
    BuildColumns(m_grid, kind);
    m_fileName = *chosen;
    m_grid.show();
    IndexDocument &document = m_grid.document();
    document.setCell(0, document.columnWithTag(Catalogue::indexerIdColumn(kind)),
                     m_configuration.indexerId().toUtf8());
    document.setCell(0, document.columnWithTag(Catalogue::kRunningNumber), "1");
    emit fileNameChanged(m_fileName);
    emit indexStarted(JournalFingerprint::ofFile(m_fileName));
    emit newIndexStarted(kind);
}

bool IndexLifecycle::offerToSaveBeforeOpening()
{
    StoreColumnWidths(m_grid);
    return offerToSave(QStringLiteral("UWAGA!"),
                       QStringLiteral("UWAGA! Otworzono już jeden plik z indeksem. \r"
                                      "Czy zapisać go przed otworzeniem kolejnego?"));
}

void IndexLifecycle::openIndex()
{
    if (!offerToSaveBeforeOpening())
        return;

    Prompter::FileRequest request;
    request.filter = openDialogFilter();
    const std::optional<QString> chosen = m_prompter.openFileName(request);
    if (chosen)
        readChosen(*chosen);
}

void IndexLifecycle::openIndexFile(const QString &fileName)
{
    if (offerToSaveBeforeOpening())
        readChosen(fileName);
}

void IndexLifecycle::readChosen(const QString &fileName)
{
    if (m_openGuard && m_openGuard(fileName))
        return;
    BusyCursor busy;
    Outcome<LoadedIndex> loaded = loadIndex(fileName);
    showLoaded(fileName, loaded, busy);
}

bool IndexLifecycle::openBytes(const QString &fileName, QByteArray bytes)
{
    BusyCursor busy;
    Outcome<LoadedIndex> loaded = loadIndexFromBytes(fileName, std::move(bytes));
    return showLoaded(fileName, loaded, busy);
}

bool IndexLifecycle::showLoaded(const QString &fileName, Outcome<LoadedIndex> &loaded,
                                BusyCursor &busy)
{
    if (!loaded) {
        busy.release();
        m_prompter.ask(QStringLiteral("Błąd odczytu"), loaded.reason(), Prompter::Buttons::Ok,
                       Prompter::Button::Ok);
        return false;
    }

    emit indexClosing();
    const IndexKind kind = loaded->kind;
    m_grid.document().replaceContent(kind, std::move(loaded->table.cells), {});
    m_fileName = fileName;
    ShowFileColumns(m_grid, kind);
    m_grid.show();
    emit fileNameChanged(m_fileName);
    emit indexStarted(loaded->file);
    emit indexOpened(kind);
    return true;
}

bool IndexLifecycle::saveIndex()
{
    StoreColumnWidths(m_grid);
    const IndexDocument &document = m_grid.document();
    if (document.kind() == IndexKind::None)
        return true;

    // Written from a view in file form, so the grid itself keeps the user's form throughout.
    const QByteArray bytes =
        savedIndexBytes(document.kind(), document.columnTags(), document.cells());
    if (document.kind() == IndexKind::Births)
        moveToBackup(m_fileName);
    for (;;) {
        const Outcome<void> written = writeWholeFile(m_fileName, bytes);
        if (written) {
            emit indexSaved(JournalFingerprint::ofBytes(bytes));
            return true;
        }
        if (m_prompter.ask(QStringLiteral("Błąd zapisu"),
                           QStringLiteral("Nie można zapisać pliku!"),
                           Prompter::Buttons::RetryCancel, Prompter::Button::Retry,
                           written.reason()) != Prompter::Button::Retry)
            return false;
    }
}

bool IndexLifecycle::mayClose()
{
    if (!offerToSave(QStringLiteral("Pytanie"),
                     QStringLiteral("Czy zapisać indeks przed wyjściem?")))
        return false;
    StoreColumnWidths(m_grid);
    emit indexClosing();
    return true;
}
