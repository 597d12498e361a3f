#pragma once

#include "files/JournalFormat.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// What a journal's first record holds: the index file's path, the file as it was when the
// journal began, and the content the journal started from.
struct JournalBase {
    QString indexPath;
    JournalFingerprint file;
    IndexContent content;
};
// Reads the first record; nullopt when it is not a sound base.
std::optional<JournalBase> readJournalBase(JournalScanner &scanner);

// An index rebuilt from its journal: the content the journal started from with every sound
// change after it applied, and how the journal ended.
struct JournalReplay {
    bool readable = false; // the base was read, so content holds the index
    QString indexPath;
    JournalFingerprint baseFile; // the index file as it was when the journal began
    IndexContent content;
    qint64 changes = 0; // changes restored after the base
    JournalEnd end = JournalEnd::Complete;
    // The journal's bytes up to the end of the last change restored: replaying only those
    // gives the same index.
    qsizetype usedBytes = 0;

    // For the user, in Polish: how many changes were restored and whether the journal ended
    // early; or that it could not be read.
    QString summary() const;
};

JournalReplay replayJournal(QByteArrayView journal);
JournalReplay replayJournalFile(const QString &journalFile);

// The Polish noun for `count` changes, as in "5 zmian".
QString changesText(qint64 count);
