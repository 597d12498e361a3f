#include "files/IndexRecovery.h"

#include "dialogs/Prompter.h"
#include "files/FileForm.h"
#include "files/IndexLifecycle.h"
#include "files/JournalFolder.h"
#include "files/JournalReplay.h"
#include "model/IndexDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("Odzyskiwanie");
const QString kChoiceCaption = QStringLiteral("Odzyskaj zmiany");

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString shownTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString question(const RecoverableJournal &found)
{
    QString text = QStringLiteral("Program zakończył się, nie zamykając indeksu „%1”.\r"
                                  "Ostatnia zmiana: %2\rLiczba zmian: %3\r")
                       .arg(shownPath(found.indexPath), shownTime(found.lastChange))
                       .arg(found.changes);
    if (found.indexFileChanged)
        text += QStringLiteral("Plik na dysku zmienił się od tego czasu.\r");
    return text + QStringLiteral("Czy odzyskać indeks w stanie z ostatniej zmiany?");
}

QString listItem(const RecoverableJournal &found)
{
    QString text = QStringLiteral("%1 — ostatnia zmiana %2, zmian: %3")
                       .arg(shownPath(found.indexPath), shownTime(found.lastChange))
                       .arg(found.changes);
    text += found.discarded ? QStringLiteral(", zamknięty bez zapisu")
                            : QStringLiteral(", niezamknięty");
    if (found.indexFileChanged)
        text += QStringLiteral(", plik zmienił się od tego czasu");
    return text;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

IndexRecovery::IndexRecovery(IndexDocument &document, IndexLifecycle &lifecycle, Prompter &prompter,
                             const QString &folder, QObject *parent)
    : QObject(parent), m_document(document), m_lifecycle(lifecycle), m_prompter(prompter),
      m_folder(folder), m_journal(folder)
{
    connect(&m_journal, &Journal::failed, this, [this](const QString &reason) {
        tell(QStringLiteral("Dziennik odzyskiwania"), reason);
    });
}

void IndexRecovery::indexStarted(const JournalFingerprint &file)
{
    m_journal.start(m_lifecycle.fileName(), m_document, file);
}

void IndexRecovery::indexSaved(const JournalFingerprint &file)
{
    m_journal.restart(m_document, file);
}

void IndexRecovery::indexClosing()
{
    // A journal with nothing the file lacks is removed; one with unsaved changes is kept.
    m_journal.discard();
}

void IndexRecovery::record(const IndexChange &change)
{
    m_journal.record(change, m_document);
}

void IndexRecovery::offerAtStart()
{
    removeExpiredJournals(m_folder);
    // Newest first: the others are offered at the next start.
    for (const RecoverableJournal &found : recoverableJournals(m_folder)) {
        if (!found.discarded) {
            askToRecover(found);
            return;
        }
    }
}

void IndexRecovery::recoverChosen()
{
    const std::vector<RecoverableJournal> found = recoverableJournals(m_folder);
    if (found.empty()) {
        tell(kChoiceCaption,
             QStringLiteral("Nie ma zmian do odzyskania: w folderze „%1” nie ma dziennika, "
                            "z którego można odtworzyć indeks.")
                 .arg(shownPath(m_folder)));
        return;
    }
    if (!m_lifecycle.offerToSaveBeforeOpening())
        return;
    QStringList items;
    for (const RecoverableJournal &journal : found)
        items << listItem(journal);
    const std::optional<int> chosen = m_prompter.chooseItem(
        kChoiceCaption, QStringLiteral("Wybierz indeks, którego zmiany odzyskać:"), items);
    if (chosen && *chosen >= 0 && size_t(*chosen) < found.size())
        recover(found[size_t(*chosen)]);
}

bool IndexRecovery::offerBeforeOpening(const QString &fileName)
{
    const QString wanted = absolute(fileName);
    for (const RecoverableJournal &found : recoverableJournals(m_folder)) {
        if (!found.discarded && absolute(found.indexPath) == wanted)
            return askToRecover(found);
    }
    return false;
}

bool IndexRecovery::askToRecover(const RecoverableJournal &found)
{
    if (m_prompter.ask(kCaption, question(found), Prompter::Buttons::YesNo,
                       Prompter::Button::Yes) == Prompter::Button::Yes)
        return recover(found);
    discardJournal(found.journalPath);
    return false;
}

bool IndexRecovery::recover(const RecoverableJournal &found)
{
    JournalReplay replay = replayJournalFile(found.journalPath);
    if (!replay.readable) {
        tell(kCaption, QStringLiteral("Nie można odzyskać zmian indeksu „%1”. %2")
                           .arg(shownPath(found.indexPath), replay.summary()));
        return false;
    }
    // Opened from the bytes a save would write, the recovered index is what opening that
    // file would show; the replayed cells go before it is read.
    QByteArray bytes =
        savedIndexBytes(replay.content.kind, replay.content.tags, replay.content.cells);
    replay.content.cells = CellTable();
    if (!m_lifecycle.openBytes(replay.indexPath, std::move(bytes)))
        return false;
    // The new journal holds the recovered index by now.
    removeJournal(found.journalPath);
    tell(kCaption, replay.summary());
    return true;
}

void IndexRecovery::tell(const QString &caption, const QString &text)
{
    m_prompter.ask(caption, text, Prompter::Buttons::Ok, Prompter::Button::Ok);
}
