#pragma once

#include <QString>

// Where on its scan a row was typed: the scan, as a path relative to the scans folder with
// '/' between folders, and the line's top and height in the scan's turned pixels. A row
// without an anchor has an empty scan.
struct RowAnchor {
    QString scan;
    double top = 0.0;
    double height = 0.0;

    bool isSet() const { return !scan.isEmpty(); }
    friend bool operator==(const RowAnchor &, const RowAnchor &) = default;
};
