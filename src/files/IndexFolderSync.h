#pragma once

#include <QString>

// Makes a name just given to, or taken from, a file in a folder durable: syncs the folder
// itself, so that a power cut on a file system that does not order its metadata cannot lose
// the new name. False when the folder cannot be synced.
bool syncFolderOf(const QString &filePath);
