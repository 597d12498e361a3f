#include "anchors/LinePitch.h"

#include "anchors/AnchorBook.h"

#include <algorithm>
#include <array>

namespace {

// Enough gaps for a steady median, few enough to follow a page whose writing tightens.
constexpr int kGapsUsed = 7;
// How far up rows of the scan are looked for.
constexpr int kRowsLookedAt = 48;

} // namespace

double learnedLinePitch(const AnchorBook &book, int row, const QString &scan, double fallback)
{
    std::array<double, kGapsUsed> gaps{};
    int found = 0;
    const RowAnchor *below = nullptr;
    int belowRow = 0;
    for (int r = row; r >= 0 && r > row - kRowsLookedAt && found < kGapsUsed; --r) {
        const RowAnchor *anchor = book.anchor(r);
        if (!anchor || anchor->scan != scan)
            continue;
        // Only gaps down the page: a row above that lies lower begins another column.
        if (below && below->top > anchor->top)
            gaps[size_t(found++)] = (below->top - anchor->top) / (belowRow - r);
        below = anchor;
        belowRow = r;
    }
    if (found == 0)
        return fallback;
    const auto middle = gaps.begin() + found / 2;
    std::nth_element(gaps.begin(), middle, gaps.begin() + found);
    return *middle;
}
