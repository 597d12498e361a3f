#pragma once

#include "model/Outcome.h"

#include <QByteArray>
#include <QString>

// Whole-file reads and writes of index files. A failure's reason is the system's own text;
// callers build the message the user sees around it.

// Replaces the file with `bytes` atomically: the old file stays whole until the new one is
// complete on disk. In a folder where no file can be created, an existing file is written in
// place instead, unless it has other names (hard links) that would change with it. An
// existing file that is read-only is not replaced, unless the births backup step has just
// kept it under its backup name (the save then goes on as if it had been moved aside).
// Something other than a regular file under the name is refused. The folder is synced once
// the new file has its name.
Outcome<void> writeWholeFile(const QString &path, const QByteArray &bytes);

// All the bytes of the file, or why it cannot be read. Only a regular file is opened.
Outcome<QByteArray> readWholeFile(const QString &path);

// Why `path` names something other than a regular file (a folder, a FIFO, a device, a
// socket), in Polish, told from its type alone: such a thing is never opened, since opening
// or reading it could wait or go on without end. Empty for a regular file or no file at all.
QString notAFileReason(const QString &path);
