#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// The folder of recovery journals: their names, which of them can be recovered, and the
// removal of those no longer needed. An open index's journal ends in ".journal" and is locked
// (QLockFile "<journal>.lock") by the running copy that writes it; a journal kept after its
// index was closed unsaved ends in ".discarded" and is removed 30 days later.

inline constexpr int kDiscardedJournalDays = 30;

// This user's journal folder.
QString defaultJournalFolder();

// A new journal's file name for the index at `indexPath`: the path itself, with every
// character a file name cannot hold written as %XX, then a stamp unique to this call. A path
// too long for a file name gives its last part and a hash of the whole instead; the journal's
// first record always holds the full path.
QString newJournalFileName(const QString &indexPath);
// The name a journal gets when it is discarded at `when`.
QString discardedJournalPath(const QString &journalPath, const QDateTime &when);

// Whether a running copy of the program writes the journal (holds its lock).
bool isJournalInUse(const QString &journalPath);

struct RecoverableJournal {
    QString journalPath;
    QString indexPath;
    QDateTime lastChange;
    qint64 changes = 0;
    // The index file on disk is no longer the content the journal started from (changed,
    // removed, or made since).
    bool indexFileChanged = false;
    // When the file on disk was last written; invalid when there is none.
    QDateTime indexFileTime;
    bool discarded = false;
    QDateTime discardedAt; // when discarded

    // The file on disk changed after the journal's last change: what it holds may be newer
    // work than the journal's.
    bool indexFileIsNewer() const
    {
        return indexFileChanged && indexFileTime.isValid() && indexFileTime > lastChange;
    }
};

// The journals that hold something to recover, newest change first: those of indexes whose
// copy of the program ended without closing them, unless a running copy holds them, and
// the discarded ones. A journal that recovers nothing (no change since the file it started
// from, which is still on disk as it was) is left out. Given `unclosedOf`, only the unclosed
// journals of that index, and only they are read whole.
std::vector<RecoverableJournal> recoverableJournals(const QString &folder,
                                                    const QString &unclosedOf = {});

// Why journals in the folder can be neither recovered nor set aside (the folder cannot be
// written, a journal cannot be read), in Polish; empty when there are none such.
QStringList unusableJournals(const QString &folder);

// Removes, at start, what can never be recovered: discarded journals older than 30 days,
// journals that no running copy holds and whose last state is the file on disk as it is (or
// that have no readable start), and locks left without their journal.
void removeExpiredJournals(const QString &folder,
                           const QDateTime &now = QDateTime::currentDateTime());

// The index at `indexPath` was saved, or closed with nothing unsaved: the unclosed journals
// of it whose last change came before `before` (when its open journal began) hold nothing the
// user did not see and keep, and are removed, unless a running copy holds them.
void retireSupersededJournals(const QString &folder, const QString &indexPath,
                              const QDateTime &before);

// A journal recovered or no longer wanted; false when a running copy holds it or it cannot
// be removed.
bool removeJournal(const QString &journalPath);
// Keeps a journal that was not recovered as a discarded one, offered for 30 days; false when
// a running copy holds it or it cannot be renamed.
bool discardJournal(const QString &journalPath,
                    const QDateTime &when = QDateTime::currentDateTime());
