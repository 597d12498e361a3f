#pragma once

#include <QString>

// The backup of a births index: the index file moved aside to its own name + ".kopia".
QString backupPath(const QString &indexPath);

// Moves the index file to its backup name by a rename that never replaces an existing file:
// nothing happens when the backup exists already or the index file does not exist. True when
// the file was moved.
bool moveToBackup(const QString &indexPath);
