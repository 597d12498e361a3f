#pragma once

#include "anchors/RowAnchor.h"
#include "files/JournalFingerprint.h"
#include "model/Outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The side file of an index's row anchors, NAME.b.csv.miejsca: a version line, the line of
// the index it belongs to (its size and checksum), then one line per anchored row: row number
// from 1, the scan path relative to the scans folder, top and height, separated by tabs.
// A tab, line break or backslash in a path is written as \t, \n, \r or \\.
namespace AnchorFile {

inline constexpr char kSuffix[] = ".miejsca";

QString sideFileOf(const QString &indexFile);

// The side file of these anchors, one per row of the index, for the index file `index`.
QByteArray write(const std::vector<RowAnchor> &anchors, const JournalFingerprint &index);

struct Contents {
    // Saved with the index file `index`: the anchors are for it. When false, they were saved
    // with another content of the file and none are given.
    bool matchesIndex = false;
    std::vector<RowAnchor> anchors; // one per row of the index
};

// The anchors of the index file `index` of `rowCount` rows, or why the bytes are not such a
// side file (in Polish, naming the line at fault).
Outcome<Contents> read(QByteArrayView bytes, const JournalFingerprint &index, int rowCount);

// One anchor as the text of its line after the row number (path, top, height), as the
// recovery journal keeps it; empty for no anchor. False when the text is not one.
QByteArray anchorText(const RowAnchor &anchor);
bool readAnchorText(QByteArrayView text, RowAnchor &anchor);

} // namespace AnchorFile
