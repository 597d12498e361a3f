#pragma once

#include <QString>

// The backup of a births index: the index file as it was, kept under its own name + ".kopia".
QString backupPath(const QString &indexPath);

// Keeps the index file under its backup name as well, by a second name for it (a copy on a
// file system without hard links), never replacing an existing file: nothing happens when the
// backup exists already or the index file does not exist. The index file keeps its name, so
// that a save cut short never leaves it empty; the atomic replace that follows gives the name
// a new file and leaves the backup the old one. True when the backup was made.
bool moveToBackup(const QString &indexPath);
