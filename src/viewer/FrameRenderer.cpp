#include "viewer/FrameRenderer.h"

#include "viewer/AveragedCopies.h"
#include "viewer/ImageAdjustments.h"
#include "viewer/RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

PixelLook::PixelLook(const ImageAdjustments &adjustments) : greyscale(adjustments.greyscale)
{
    const std::array<std::uint8_t, 256> table = adjustments.lookupTable();
    for (size_t value = 0; value < table.size(); ++value) {
        const quint32 v = table[value];
        blue[value] = v;
        green[value] = v << 8;
        red[value] = 0xff000000u | v << 16;
        grey[value] = 0xff000000u | v * 0x010101u;
    }
}

namespace {

// Which axis of the unturned scan one axis of the frame walks along, and in which direction.
struct AxisMapping {
    bool column = true; // along the scan's rows (x) rather than down its columns (y)
    bool flipped = false;
    int extent = 0; // the scan's width or height
};

AxisMapping mappingFor(bool across, int quarterTurns, QSize scan)
{
    // Turned clockwise once, the frame's x walks up the scan's columns and its y along the
    // scan's rows; each further turn flips one of them.
    const bool column = (quarterTurns % 2 == 0) == across;
    const bool flipped = across ? quarterTurns == 1 || quarterTurns == 2 : quarterTurns >= 2;
    return {column, flipped, column ? scan.width() : scan.height()};
}

// For each frame column (or row), the byte offsets of the one or two scan columns (or rows)
// it is drawn from in the plane, and whether one of them is the plane's last column without
// a spare byte after it.
struct AxisTaps {
    std::vector<qsizetype> first;
    std::vector<qsizetype> second;
    std::vector<char> narrow;
    bool oneToOne = false; // sharp, each frame column the scan column after the one before
};

void fillTaps(AxisTaps &taps, int count, double firstCentre, double step, int sourceStart,
              int sourceLength, const AxisMapping &mapping, const ScanPlane &plane, int level,
              bool averaged)
{
    const int planeLength = mapping.column ? plane.width : plane.height;
    const qsizetype unit = mapping.column ? 3 : plane.bytesPerLine;
    const double scale = double(1 << level);
    taps.first.resize(size_t(count));
    taps.second.resize(size_t(count));
    taps.narrow.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double centre = firstCentre + i;
        int first;
        int second;
        if (!averaged) {
            const int turned = sourceStart + std::clamp(int(centre * step), 0, sourceLength - 1);
            first = second = mapping.flipped ? mapping.extent - 1 - turned : turned;
        } else {
            const double turned =
                sourceStart + std::clamp(centre * step, 0.0, double(sourceLength));
            const double at = (mapping.flipped ? mapping.extent - turned : turned) / scale;
            const int below = int(std::floor(at - 0.5));
            first = std::clamp(below, 0, planeLength - 1);
            second = std::clamp(below + 1, 0, planeLength - 1);
        }
        taps.first[size_t(i)] = first * unit;
        taps.second[size_t(i)] = second * unit;
        taps.narrow[size_t(i)] =
            mapping.column && !plane.spareByte && std::max(first, second) == planeLength - 1;
    }
    // Sharp taps step by no more than one column, so the ends tell whether each steps by one.
    taps.oneToOne = !averaged && mapping.column && count > 0 &&
                    taps.first[size_t(count - 1)] - taps.first[0] == (count - 1) * unit;
}

template <bool Wide> inline quint32 bgrAt(const uchar *p)
{
    if constexpr (Wide) {
        // Little-endian B, G, R and the next pixel's byte, which every look ignores.
        quint32 bgrx;
        std::memcpy(&bgrx, p, 4);
        return bgrx;
    } else {
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
    }
}

// The channels of four pixels averaged side by side in two words, rounded to nearest.
inline quint32 mean4(quint32 a, quint32 b, quint32 c, quint32 d)
{
    const quint32 blueRed =
        (a & 0xff00ffu) + (b & 0xff00ffu) + (c & 0xff00ffu) + (d & 0xff00ffu) + 0x020002u;
    const quint32 green = (a & 0xff00u) + (b & 0xff00u) + (c & 0xff00u) + (d & 0xff00u) + 0x200u;
    return (blueRed >> 2 & 0xff00ffu) | (green >> 2 & 0xff00u);
}

struct PlainLook {
    quint32 operator()(quint32 bgr) const { return 0xff000000u | bgr; }
};

struct TableLook {
    const PixelLook &look;
    quint32 operator()(quint32 bgr) const
    {
        return look.blue[bgr & 0xff] | look.green[bgr >> 8 & 0xff] | look.red[bgr >> 16 & 0xff];
    }
};

struct GreyLook {
    const PixelLook &look;
    quint32 operator()(quint32 bgr) const
    {
        const quint32 luminance =
            ((bgr & 0xff) * 29 + (bgr >> 8 & 0xff) * 150 + (bgr >> 16 & 0xff) * 77 + 128) >> 8;
        return look.grey[luminance];
    }
};

template <bool Averaged, bool Wide, class Look>
void drawSpan(quint32 *out, const uchar *upper, const uchar *lower, const AxisTaps &across,
              int from, int to, Look look)
{
    const qsizetype *first = across.first.data();
    const qsizetype *second = across.second.data();
    for (int x = from; x < to; ++x) {
        if constexpr (Averaged)
            out[x] = look(mean4(bgrAt<Wide>(upper + first[x]), bgrAt<Wide>(upper + second[x]),
                                bgrAt<Wide>(lower + first[x]), bgrAt<Wide>(lower + second[x])));
        else
            out[x] = look(bgrAt<Wide>(upper + first[x]));
    }
}

// The same without the taps, one scan pixel after another.
template <bool Wide, class Look>
void drawOneToOne(quint32 *out, const uchar *row, int from, int to, Look look)
{
    for (int x = from; x < to; ++x, row += 3)
        out[x] = look(bgrAt<Wide>(row));
}

// Averaged drawing when frame rows run along scan rows: the two scan rows under a frame row
// are first summed channel by channel into 16-bit lanes in one straight pass the compiler
// vectorises, so that each frame pixel then adds just two sums instead of four pixels.
class RowSums {
public:
    // Where the frame pixels' columns lie in the sums, for the bytes of the plane's rows
    // that the taps reach.
    void place(const AxisTaps &across)
    {
        // Each frame pixel's first column lies at or before its second.
        m_from = *std::min_element(across.first.begin(), across.first.end());
        m_to = *std::max_element(across.second.begin(), across.second.end()) + 3;
        m_first.resize(across.first.size());
        m_second.resize(across.second.size());
        for (size_t x = 0; x < m_first.size(); ++x) {
            m_first[x] = qint32(across.first[x] - m_from);
            m_second[x] = qint32(across.second[x] - m_from);
        }
        // One lane more than summed: the fourth lane of the last pixel's 8-byte load.
        m_lanes.assign(size_t(m_to - m_from + 1), 0);
    }

    void sum(const uchar *upper, const uchar *lower)
    {
        quint16 *out = m_lanes.data();
        upper += m_from;
        lower += m_from;
        for (qsizetype i = 0, count = m_to - m_from; i < count; ++i)
            out[i] = quint16(upper[i] + lower[i]);
    }

    // The rounded means of the 2 x 2 pixels under each frame pixel of the row, through the
    // look.
    template <class Look> void drawMeans(quint32 *out, Look look) const
    {
        const quint16 *sum = m_lanes.data();
        const qint32 *first = m_first.data();
        const qint32 *second = m_second.data();
        const int width = int(m_first.size());
        int x = 0;
#if defined(__SSE2__)
        // Two frame pixels at a time, each four lanes (blue, green, red and a spare one).
        const __m128i rounding = _mm_set1_epi16(2);
        for (; x + 1 < width; x += 2) {
            const __m128i a = _mm_set_epi64x(load8(sum + first[x + 1]), load8(sum + first[x]));
            const __m128i b = _mm_set_epi64x(load8(sum + second[x + 1]), load8(sum + second[x]));
            const __m128i means = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, b), rounding), 2);
            const quint64 two = quint64(_mm_cvtsi128_si64(_mm_packus_epi16(means, means)));
            if constexpr (std::is_same_v<Look, PlainLook>) {
                // The spare lanes' bytes lie where each pixel's opaque alpha goes.
                const quint64 opaque = two | 0xff000000ff000000u;
                std::memcpy(out + x, &opaque, 8);
            } else {
                out[x] = look(quint32(two) & 0xffffffu);
                out[x + 1] = look(quint32(two >> 32) & 0xffffffu);
            }
        }
#endif
        for (; x < width; ++x) {
            // Each lane holds at most 4 x 255 + 2, so no lane carries into the next.
            const quint64 v = quint64(load8(sum + first[x])) + quint64(load8(sum + second[x])) +
                              0x0000000200020002u;
            out[x] = look(quint32((v >> 2 & 0xffu) | (v >> 10 & 0xff00u) | (v >> 18 & 0xff0000u)));
        }
    }

private:
    static qint64 load8(const quint16 *p)
    {
        qint64 v;
        std::memcpy(&v, p, 8);
        return v;
    }

    std::vector<quint16> m_lanes;
    std::vector<qint32> m_first; // per frame pixel, the lane of its first column's blue
    std::vector<qint32> m_second;
    qsizetype m_from = 0; // the plane byte summed into the first lane
    qsizetype m_to = 0;
};

template <class Look>
void drawSummedRows(const FrameBuffer &frame, const ScanPlane &plane, const AxisTaps &across,
                    const AxisTaps &down, Look look, int fromRow, int toRow)
{
    thread_local RowSums sums;
    sums.place(across);
    for (int y = fromRow; y < toRow; ++y) {
        sums.sum(plane.rows + down.first[size_t(y)], plane.rows + down.second[size_t(y)]);
        sums.drawMeans(frame.pixels + y * frame.stride, look);
    }
}

template <bool Averaged, class Look>
void drawRows(const FrameBuffer &frame, const ScanPlane &plane, const AxisTaps &across,
              const AxisTaps &down, Look look, int fromRow, int toRow)
{
    const int width = frame.size.width();
    // The frame columns drawn from a last column without a spare byte lie at one end.
    int wideFrom = 0;
    while (wideFrom < width && across.narrow[size_t(wideFrom)])
        ++wideFrom;
    int wideTo = width;
    while (wideTo > wideFrom && across.narrow[size_t(wideTo - 1)])
        --wideTo;
    for (int y = fromRow; y < toRow; ++y) {
        quint32 *out = frame.pixels + y * frame.stride;
        const uchar *upper = plane.rows + down.first[size_t(y)];
        const uchar *lower = plane.rows + down.second[size_t(y)];
        if (down.narrow[size_t(y)]) {
            drawSpan<Averaged, false>(out, upper, lower, across, 0, width, look);
            continue;
        }
        drawSpan<Averaged, false>(out, upper, lower, across, 0, wideFrom, look);
        if (!Averaged && across.oneToOne)
            drawOneToOne<true>(out, upper + across.first[size_t(wideFrom)], wideFrom, wideTo, look);
        else
            drawSpan<Averaged, true>(out, upper, lower, across, wideFrom, wideTo, look);
        drawSpan<Averaged, false>(out, upper, lower, across, wideTo, width, look);
    }
}

enum class Sampling { Sharp, Averaged, SummedRows };

template <Sampling How, class Look>
void drawBands(const FrameBuffer &frame, const ScanPlane &plane, const AxisTaps &across,
               const AxisTaps &down, Look look)
{
    RowBands::drawInBands(frame.size.height(), qsizetype(frame.size.width()) * frame.size.height(),
                          [&](int from, int to) {
                              if constexpr (How == Sampling::SummedRows)
                                  drawSummedRows(frame, plane, across, down, look, from, to);
                              else
                                  drawRows<How == Sampling::Averaged>(frame, plane, across, down,
                                                                      look, from, to);
                          });
}

template <Sampling How>
void drawLooking(const FrameBuffer &frame, const ScanPlane &plane, const AxisTaps &across,
                 const AxisTaps &down, const PixelLook *look)
{
    if (!look)
        drawBands<How>(frame, plane, across, down, PlainLook{});
    else if (look->greyscale)
        drawBands<How>(frame, plane, across, down, GreyLook{*look});
    else
        drawBands<How>(frame, plane, across, down, TableLook{*look});
}

} // namespace

void renderFrame(const FrameBuffer &frame, const FrameSource &from, const QRect &source,
                 const QRectF &target)
{
    if (frame.size.isEmpty() || source.isEmpty())
        return;
    const double stepX = source.width() / target.width();
    const double stepY = source.height() / target.height();
    const double zoom = std::max(stepX, stepY);
    // A reduced frame has no pixel of its own per image pixel: it is always averaged.
    const bool averaged = zoom > 1.0 || from.reduction > 0;
    // The copy with between one and two of its pixels per frame pixel: copy n for zooms
    // above 2^n up to 2^(n+1).
    int level = from.reduction;
    if (zoom > 1.0 && from.copies && from.reduction == 0)
        level = std::min(int(std::ceil(std::log2(zoom))) - 1, from.copies->count());
    const ScanPlane &plane = level == from.reduction ? from.scan : from.copies->copy(level);
    const QSize scanSize =
        from.scanSize.isEmpty() ? QSize(from.scan.width, from.scan.height) : from.scanSize;

    thread_local AxisTaps across;
    thread_local AxisTaps down;
    fillTaps(across, frame.size.width(), frame.origin.x() + 0.5 - target.x(), stepX, source.x(),
             source.width(), mappingFor(true, from.quarterTurns, scanSize), plane, level, averaged);
    fillTaps(down, frame.size.height(), frame.origin.y() + 0.5 - target.y(), stepY, source.y(),
             source.height(), mappingFor(false, from.quarterTurns, scanSize), plane, level,
             averaged);
    if (!averaged)
        drawLooking<Sampling::Sharp>(frame, plane, across, down, from.look);
    else if (from.quarterTurns % 2 == 0)
        drawLooking<Sampling::SummedRows>(frame, plane, across, down, from.look);
    else
        drawLooking<Sampling::Averaged>(frame, plane, across, down, from.look);
}
