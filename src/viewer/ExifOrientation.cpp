/*
 * Finds the orientation by checking the Exif mark, then the TIFF header behind it, and walking the
 * first directory's entries until the tag turns up. Each read is preceded by a bounds check, and
 * whatever fails a check ends as kAsStored.
 */
#include "viewer/ExifOrientation.h"

#include <QtGlobal>

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;
constexpr qsizetype kEntryBytes = 12;
constexpr QByteArrayView kExifStart("Exif\0\0", 6);

// Numbers in the TIFF structure, in its own byte order; reads past its end give nothing.
class TiffBytes {
public:
    explicit TiffBytes(QByteArrayView bytes) : m_bytes(bytes) {}

    bool readOrder()
    {
        if (m_bytes.startsWith("II"))
            m_little = true;
        else if (!m_bytes.startsWith("MM"))
            return false;
        return true;
    }
    bool has(qsizetype at, qsizetype size) const
    {
        // Subtracting instead of adding at + size cannot overflow, even for a huge offset from the
        // block.
        return at >= 0 && size <= m_bytes.size() && at <= m_bytes.size() - size;
    }
    // Does no bounds check itself: call has() for the same bytes first, and readOrder() before
    // either.
    quint32 number(qsizetype at, int size) const
    {
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            // Little-endian numbers are read from their last byte, so 12 01 gives 0x0112.
            const quint32 byte = uchar(m_bytes[at + (m_little ? size - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    QByteArrayView m_bytes;
    bool m_little = false;
};

} // namespace

bool ExifOrientation::isExifBlock(QByteArrayView block)
{
    return block.startsWith(kExifStart);
}

int ExifOrientation::fromExifBlock(QByteArrayView block)
{
    if (!isExifBlock(block))
        return kAsStored;
    TiffBytes tiff(block.sliced(kExifStart.size()));
    if (!tiff.has(0, 8) || !tiff.readOrder() || tiff.number(2, 2) != 42)
        return kAsStored;
    // Counted from the TIFF header, not from the Exif mark.
    const qsizetype directory = tiff.number(4, 4);
    if (!tiff.has(directory, 2))
        return kAsStored;
    const quint32 entries = tiff.number(directory, 2);
    for (quint32 i = 0; i < entries; ++i) {
        const qsizetype entry = directory + 2 + qsizetype(i) * kEntryBytes;
        if (!tiff.has(entry, kEntryBytes))
            return kAsStored; // a count beyond the block: damaged
        if (tiff.number(entry, 2) != kOrientationTag)
            continue;
        if (tiff.number(entry + 2, 2) != kShortType || tiff.number(entry + 4, 4) < 1)
            return kAsStored;
        // A short fills the first two of the four value bytes in either byte order.
        const quint32 orientation = tiff.number(entry + 8, 2);
        return orientation >= 1 && orientation <= 8 ? int(orientation) : kAsStored;
    }
    return kAsStored;
}
