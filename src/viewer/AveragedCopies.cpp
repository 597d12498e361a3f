/*
 * Builds a chain of ever smaller 24-bit copies in the constructor, each averaged from the copy
 * before it rather than from the full scan, so the work shrinks about fourfold per step. A copy
 * joins the list only when all its rows are done, and then serves as the source of the next.
 */
#include "viewer/AveragedCopies.h"

#include <algorithm>

namespace {

// Each channel of the 2 x 2 block, rounded to nearest.
void averageRow(uchar *out, const uchar *upper, const uchar *lower, int width, int sourceWidth)
{
    for (int x = 0; x < width; ++x) {
        const int left = 2 * x * 3;
        // An odd last column averages with itself.
        const int right = std::min(2 * x + 1, sourceWidth - 1) * 3;
        // Adding 2 before the shift rounds to nearest: a sum of 43 gives 45 >> 2 = 11, not 10.
        for (int c = 0; c < 3; ++c)
            out[x * 3 + c] = uchar(
                (upper[left + c] + upper[right + c] + lower[left + c] + lower[right + c] + 2) >> 2);
    }
}

} // namespace

AveragedCopies::AveragedCopies(const ScanPlane &scan, const std::atomic<bool> *cancelled)
{
    const ScanPlane *source = &scan;
    while (std::max(source->width, source->height) / 2 >= kSmallestSide) {
        Copy copy;
        copy.plane.width = (source->width + 1) / 2;
        copy.plane.height = (source->height + 1) / 2;
        // Rows are padded to a multiple of 4 bytes: a width of 125 needs 375 and gets 376.
        copy.plane.bytesPerLine = (qsizetype(copy.plane.width) * 3 + 3) & ~qsizetype(3);
        // The 4 bytes after the last row let every pixel be loaded with one 4-byte read.
        copy.size = copy.plane.bytesPerLine * copy.plane.height + 4;
        copy.pixels = std::make_unique_for_overwrite<uchar[]>(size_t(copy.size));
        std::fill_n(copy.pixels.get() + copy.size - 4, 4, uchar(0));
        copy.plane.rows = copy.pixels.get();
        copy.plane.spareByte = true;
        for (int y = 0; y < copy.plane.height; ++y) {
            // The unfinished copy is not in the list yet, so returning here frees it.
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return;
            const uchar *upper = source->rows + qsizetype(2 * y) * source->bytesPerLine;
            const uchar *lower = source->rows + qsizetype(std::min(2 * y + 1, source->height - 1)) *
                                                    source->bytesPerLine;
            averageRow(copy.pixels.get() + y * copy.plane.bytesPerLine, upper, lower,
                       copy.plane.width, source->width);
        }
        m_copies.push_back(std::move(copy));
        // Taken afresh after each push_back, which may move the list's elements; the pixels
        // themselves stay where they were allocated.
        source = &m_copies.back().plane;
    }
}

qsizetype AveragedCopies::bytes() const
{
    qsizetype total = 0;
    for (const Copy &copy : m_copies)
        total += copy.size;
    return total;
}
