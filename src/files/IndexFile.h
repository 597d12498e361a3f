#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file reads and writes of index files. Errors carry the system's reason as text;
// callers build the message the user sees.
struct FileResult {
    bool ok;
    QString error;
};

// Replaces the file with `bytes` atomically: the old file stays whole until the new one is
// complete on disk. In a folder where no file can be created, an existing file is written in
// place instead, unless it has other names (hard links) that would change with it. An
// existing file that is read-only is not replaced, unless the births backup step has just
// kept it under its backup name (the save then goes on as if it had been moved aside).
FileResult writeWholeFile(const QString &path, const QByteArray &bytes);

// All the bytes of the file; nullopt, with the reason in *error, when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString &path, QString *error);
