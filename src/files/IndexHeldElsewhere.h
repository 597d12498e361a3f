#pragma once

#include <QString>

// Whether another running copy of the program has the index at `indexPath` open: it holds
// the lock of a journal of that index in `journalFolder`. This copy's own journal does not
// count, nor does a lock left by a copy that has ended.
bool isIndexHeldElsewhere(const QString &indexPath, const QString &journalFolder);
