#pragma once

#include "files/JournalFormat.h"

#include <QByteArrayView>
#include <QString>

// An index rebuilt from its journal: the content the journal started from with every sound
// change after it applied, and how the journal ended.
struct JournalReplay {
    bool readable = false; // the base was read, so content holds the index
    QString indexPath;
    JournalFingerprint baseFile; // the index file as it was when the journal began
    IndexContent content;
    qint64 changes = 0; // changes restored after the base
    JournalEnd end = JournalEnd::Complete;

    // For the user, in Polish: how many changes were restored and whether the journal ended
    // early; or that it could not be read.
    QString summary() const;
};

JournalReplay replayJournal(QByteArrayView journal);
JournalReplay replayJournalFile(const QString &journalFile);

// The Polish noun for `count` changes, as in "5 zmian".
QString changesText(qint64 count);
