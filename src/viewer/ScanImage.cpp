#include "viewer/ScanImage.h"

#include "platform/SystemMemory.h"
#include "viewer/AveragedCopies.h"
#include "viewer/ScanDecoder.h"
#include "viewer/UprightCopy.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// The decoder takes the path in the platform's narrow encoding in a buffer of this size,
// terminator included.
constexpr qsizetype kPathBufferSize = 1000;

constexpr quint64 kDecodeLimitCap = quint64(3) << 30;

// The frame standing as its orientation says; a frame to be stood up is copied upright,
// or, with no memory for the copy, shown as stored.
ScanPixels upright(ScanPixels stored, int orientation)
{
    if (orientation == ExifOrientation::kAsStored)
        return stored;
    const bool swapped = ExifOrientation::swapsSides(orientation);
    ScanPixels turned = ScanPixels::allocate(swapped ? stored.height : stored.width,
                                             swapped ? stored.width : stored.height);
    if (turned.isNull())
        return stored;
    UprightCopy::copy({stored.buffer.data(), stored.bytesPerLine, stored.width, stored.height},
                      orientation, turned.buffer.data(), turned.bytesPerLine);
    return turned;
}

std::atomic<int> decodedScans = 0;
thread_local int decodesHere = 0;

} // namespace

struct ScanImage::Decoded {
    Decoded(ScanPixels p, QSize s, int r) : pixels(std::move(p)), size(s), reduction(r)
    {
        if (reduction == 0)
            ++decodedScans;
    }
    ~Decoded()
    {
        if (reduction == 0)
            --decodedScans;
    }
    Decoded(const Decoded &) = delete;
    Decoded &operator=(const Decoded &) = delete;

    const ScanPixels pixels;
    const QSize size; // of the whole scan, upright
    const int reduction;
    // Made once off the GUI thread, while the scan may already be drawn.
    mutable std::mutex averaging;
    mutable std::atomic<std::shared_ptr<const AveragedCopies>> copies;
};

quint64 ScanImage::decodeLimitBytes()
{
    const quint64 physical = platform::physicalMemoryBytes();
    return std::min(kDecodeLimitCap, physical / 2);
}

bool ScanImage::load(const QString &path)
{
    return load(path, FreeImageLibrary::instance());
}

bool ScanImage::load(const QString &path, const FreeImageLibrary &decoder)
{
    return decode(path, decoder, 0);
}

bool ScanImage::loadReduced(const QString &path, int reduction)
{
    return decode(path, FreeImageLibrary::instance(), std::clamp(reduction, 1, 3));
}

bool ScanImage::decode(const QString &path, const FreeImageLibrary &decoder, int reduction)
{
    release();
    const ScanFormat format = scanFormatOf(path);
    if (format == ScanFormat::None)
        return false;

    ++decodesHere;
    const QByteArray narrow = QFile::encodeName(path);
    if (narrow.size() >= kPathBufferSize || narrow.contains('\0') ||
        QFile::decodeName(narrow) != path)
        return false;

    // Without the library the scans folder shows nothing at all, whatever decodes a JPEG:
    // the indexer is told once why, rather than seeing some scans and not others.
    const FreeImageFunctions *freeImage = decoder.functions();
    if (!freeImage)
        return false;
    DecodedFrame decoded = decodeScanFile(*freeImage, path, format, decodeLimitBytes(), reduction);
    if (decoded.pixels.isNull())
        return false;
    const QSize size = ExifOrientation::swapsSides(decoded.orientation)
                           ? decoded.fullSize.transposed()
                           : decoded.fullSize;
    m_decoded = std::make_shared<const Decoded>(
        upright(std::move(decoded.pixels), decoded.orientation), size, reduction);
    return true;
}

int ScanImage::decodedCount()
{
    return decodedScans;
}

int ScanImage::decodesOnThisThread()
{
    return decodesHere;
}

void ScanImage::release()
{
    m_decoded.reset();
}

quint32 ScanImage::width() const
{
    return m_decoded ? quint32(m_decoded->size.width()) : 0;
}

quint32 ScanImage::height() const
{
    return m_decoded ? quint32(m_decoded->size.height()) : 0;
}

int ScanImage::reduction() const
{
    return m_decoded ? m_decoded->reduction : 0;
}

const uchar *ScanImage::rows() const
{
    return m_decoded ? m_decoded->pixels.buffer.data() : nullptr;
}

qsizetype ScanImage::bytesPerLine() const
{
    return m_decoded ? m_decoded->pixels.bytesPerLine : 0;
}

ScanPlane ScanImage::plane() const
{
    return m_decoded ? m_decoded->pixels.plane() : ScanPlane();
}

std::shared_ptr<const AveragedCopies> ScanImage::averagedCopies() const
{
    return m_decoded ? m_decoded->copies.load() : nullptr;
}

void ScanImage::makeAveragedCopies() const
{
    // A reduced frame is shown only until the full decode comes.
    if (!m_decoded || m_decoded->reduction > 0)
        return;
    const std::lock_guard lock(m_decoded->averaging);
    if (!m_decoded->copies.load())
        m_decoded->copies.store(std::make_shared<const AveragedCopies>(plane()));
}
