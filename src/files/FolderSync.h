#pragma once

#include <QString>

// Makes the folder holding `path` durable: a name made, renamed or removed in it survives a
// power cut even on file systems that do not order their metadata. False when the folder
// cannot be synced.
bool syncFolderOf(const QString &path);
