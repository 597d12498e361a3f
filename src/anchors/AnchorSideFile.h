#pragma once

#include "anchors/RowAnchor.h"
#include "files/JournalFingerprint.h"
#include "model/Outcome.h"

#include <QString>

#include <optional>
#include <vector>

// The row anchors' side file beside an index file, on disk.
namespace AnchorSideFile {

// Writes the anchors (one per row) beside the index file just saved as `index`, replacing the
// side file atomically; without any anchor, an old side file is removed. The reason names the
// side file.
Outcome<void> save(const QString &indexFile, const std::vector<RowAnchor> &anchors,
                   const JournalFingerprint &index);

struct Loaded {
    // One per row; none when the side file is missing, refused or set aside.
    std::optional<std::vector<RowAnchor>> anchors;
    // For the user, in Polish, naming the file: why the anchors were not used. Empty when they
    // were, or when there is no side file.
    QString note;
};

// What becomes of a side file saved with another content of the index.
enum class Unfit {
    SetAside, // moved to NAME.miejsca.odlozone, for the index now open
    Left,     // left as it is, for an index only read
};

// The anchors of the index file read as `index` with `rowCount` rows. A damaged or foreign
// side file is left as it is and not used, nor one saved with another content of the index.
Loaded load(const QString &indexFile, const JournalFingerprint &index, int rowCount, Unfit unfit);

} // namespace AnchorSideFile
