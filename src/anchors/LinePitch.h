#pragma once

class AnchorBook;
class QString;

// The line pitch of a scan as its last anchors show it: the median of the gaps between
// anchored rows on that scan at or above `row`, each gap shared among the rows it spans, taken
// from the nearest gaps up. `fallback` (the ruler's own height) until two such rows exist.
double learnedLinePitch(const AnchorBook &book, int row, const QString &scan, double fallback);
