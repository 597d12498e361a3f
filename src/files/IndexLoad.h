#pragma once

#include "files/IndexFileStamp.h"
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
    // The same with the file's time as it was read (no time for bytes given).
    IndexFileStamp stamp;
    // The file's columns stood in another order; they are in catalogue order now.
    bool columnsReordered = false;
};

// Reads the file; or says, in Polish and naming the file, why it cannot be opened: it is not
// a regular file, cannot be read, holds no non-blank line, its first key names no kind, its
// header has another number of fields than the kind's table or keys that are not the
// kind's (each named), or it would need more memory than can be given to it. The columns are
// matched by their keys and come in catalogue order, whatever their order in the file.
// Nothing that is refused costs more memory than the file itself: the header is checked
// before the data lines are read. Throws nothing.
Outcome<LoadedIndex> loadIndex(const QString &path);
// The same for bytes already read from the file at `path` (named in the message).
Outcome<LoadedIndex> loadIndexFromBytes(const QString &path, QByteArray bytes);
