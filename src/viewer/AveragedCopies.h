#pragma once

#include "viewer/ScanPlane.h"

#include <atomic>
#include <memory>
#include <vector>

// Copies of a scan at half, quarter, eighth... of its size, each pixel the mean of the 2 x 2
// pixels below it, so that far zooms draw averages instead of scattered single pixels and
// thin strokes do not break into dots. 24-bit like the scan, so they add a third of it.
class AveragedCopies {
public:
    // Halves until the copy's longer side falls below this.
    static constexpr int kSmallestSide = 64;

    // Long for a large scan: made off the GUI thread. `cancelled` is looked at between rows;
    // once it is set the copies made so far are kept and no more are made.
    explicit AveragedCopies(const ScanPlane &scan, const std::atomic<bool> *cancelled = nullptr);

    // Copy 1 is half size, copy n is 1/2^n size; count() copies, possibly none.
    int count() const { return int(m_copies.size()); }
    const ScanPlane &copy(int level) const { return m_copies[size_t(level - 1)].plane; }
    qsizetype bytes() const;

private:
    struct Copy {
        std::unique_ptr<uchar[]> pixels;
        qsizetype size = 0;
        ScanPlane plane;
    };
    std::vector<Copy> m_copies;
};
