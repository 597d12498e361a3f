#pragma once

#include "files/IndexFormat.h"
#include "files/JournalFingerprint.h"
#include "model/IndexKind.h"
#include "model/Outcome.h"

#include <QString>

// An index read from a file to be opened: its kind, told by the first two bytes of the first
// header key, with its titles and cells.
struct LoadedIndex {
    IndexKind kind = IndexKind::None;
    IndexTable table;
    // The bytes it was read from, to tell later whether the file still holds them.
    JournalFingerprint file;
};

// Reads the file; or says, in Polish and naming the file, why it cannot be opened: the file
// cannot be read, holds no non-blank line, its first key names no kind, its header has
// another number of fields than the kind's table, or it would need more memory than can be
// given to it. Nothing that is refused costs more memory than the file itself: the kind and
// the header's width are checked before the data lines are read. Throws nothing.
Outcome<LoadedIndex> loadIndex(const QString &path);
// The same for bytes already read from the file at `path` (named in the message).
Outcome<LoadedIndex> loadIndexFromBytes(const QString &path, QByteArray bytes);
