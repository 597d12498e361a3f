#include "viewer/ScanImage.h"

#include "viewer/AveragedCopies.h"
#include "viewer/FreeImageFunctions.h"
#include "viewer/ScanDecoder.h"
#include "viewer/UprightCopy.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unistd.h>

static_assert(FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR,
              "scan rows are handed on as blue-green-red");

namespace {

// The decoder takes the path in the platform's narrow encoding in a buffer of this size,
// terminator included.
constexpr qsizetype kPathBufferSize = 1000;

constexpr quint64 kDecodeLimitCap = quint64(3) << 30;

// Greyscale, palette, 16-bit and alpha frames become 24-bit. Anything else the decoders may
// give (floating point, complex) is refused.
FIBITMAP *as24Bits(const FreeImageFunctions &freeImage, FIBITMAP *bitmap)
{
    const auto replace = [&](FIBITMAP *converted) {
        freeImage.Unload(bitmap);
        bitmap = converted;
    };
    // 16-bit greyscale keeps its upper byte.
    if (bitmap && freeImage.GetImageType(bitmap) == FIT_UINT16)
        replace(freeImage.ConvertTo8Bits(bitmap));
    const auto is24Bits = [&](FIBITMAP *b) {
        return freeImage.GetImageType(b) == FIT_BITMAP && freeImage.GetBPP(b) == 24;
    };
    if (bitmap && !is24Bits(bitmap))
        replace(freeImage.ConvertTo24Bits(bitmap));
    if (bitmap && !is24Bits(bitmap))
        replace(nullptr);
    return bitmap;
}

// A copy standing upright, its rows top row first; nullptr when there is no memory for it.
FIBITMAP *uprightCopy(const FreeImageFunctions &freeImage, FIBITMAP *bitmap, int orientation)
{
    const int width = int(freeImage.GetWidth(bitmap));
    const int height = int(freeImage.GetHeight(bitmap));
    const bool swapped = ExifOrientation::swapsSides(orientation);
    FIBITMAP *upright =
        freeImage.Allocate(swapped ? height : width, swapped ? width : height, 24, 0, 0, 0);
    if (!upright)
        return nullptr;
    const qsizetype pitch = freeImage.GetPitch(bitmap);
    // The decoder's rows come bottom row first.
    const UprightCopy::Rows stored{freeImage.GetBits(bitmap) + qsizetype(height - 1) * pitch,
                                   -pitch, width, height};
    UprightCopy::copy(stored, orientation, freeImage.GetBits(upright), freeImage.GetPitch(upright));
    return upright;
}

// The frame 24-bit, its rows top row first, standing as its orientation says. A frame as
// stored only has its rows turned in place; one to be stood up is copied upright in the same
// one pass, or, with no memory for the copy, shown as stored.
FIBITMAP *asUpright24Bits(const FreeImageFunctions &freeImage, DecodedFrame frame)
{
    FIBITMAP *bitmap = as24Bits(freeImage, frame.bitmap);
    if (!bitmap)
        return nullptr;
    if (frame.orientation != ExifOrientation::kAsStored) {
        if (FIBITMAP *upright = uprightCopy(freeImage, bitmap, frame.orientation)) {
            freeImage.Unload(bitmap);
            return upright;
        }
    }
    if (!freeImage.FlipVertical(bitmap)) {
        freeImage.Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace

namespace {
std::atomic<int> decodedScans = 0;
thread_local int decodesHere = 0;
} // namespace

struct ScanImage::Decoded {
    Decoded(const FreeImageFunctions &f, FIBITMAP *b) : freeImage(f), bitmap(b) { ++decodedScans; }
    ~Decoded()
    {
        freeImage.Unload(bitmap);
        --decodedScans;
    }
    Decoded(const Decoded &) = delete;
    Decoded &operator=(const Decoded &) = delete;

    // The functions of the library that decoded it, kept with it.
    const FreeImageFunctions freeImage;
    FIBITMAP *const bitmap;
    // Made once off the GUI thread, while the scan may already be drawn.
    mutable std::mutex averaging;
    mutable std::atomic<std::shared_ptr<const AveragedCopies>> copies;
};

quint64 ScanImage::decodeLimitBytes()
{
    const quint64 physical = quint64(sysconf(_SC_PHYS_PAGES)) * quint64(sysconf(_SC_PAGESIZE));
    return std::min(kDecodeLimitCap, physical / 2);
}

bool ScanImage::load(const QString &path)
{
    return load(path, FreeImageLibrary::instance());
}

bool ScanImage::load(const QString &path, const FreeImageLibrary &decoder)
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

    const FreeImageFunctions *freeImage = decoder.functions();
    if (!freeImage)
        return false;
    const DecodedFrame decoded = decodeScanFile(*freeImage, narrow, format, decodeLimitBytes());
    if (FIBITMAP *bitmap = asUpright24Bits(*freeImage, decoded))
        m_decoded = std::make_shared<const Decoded>(*freeImage, bitmap);
    return m_decoded != nullptr;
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
    return m_decoded ? m_decoded->freeImage.GetWidth(m_decoded->bitmap) : 0;
}

quint32 ScanImage::height() const
{
    return m_decoded ? m_decoded->freeImage.GetHeight(m_decoded->bitmap) : 0;
}

const uchar *ScanImage::rows() const
{
    return m_decoded ? m_decoded->freeImage.GetBits(m_decoded->bitmap) : nullptr;
}

qsizetype ScanImage::bytesPerLine() const
{
    return m_decoded ? m_decoded->freeImage.GetPitch(m_decoded->bitmap) : 0;
}

ScanPlane ScanImage::plane() const
{
    const qsizetype rowBytes = qsizetype(width()) * 3;
    return {rows(), bytesPerLine(), int(width()), int(height()), bytesPerLine() > rowBytes};
}

std::shared_ptr<const AveragedCopies> ScanImage::averagedCopies() const
{
    return m_decoded ? m_decoded->copies.load() : nullptr;
}

void ScanImage::makeAveragedCopies() const
{
    if (!m_decoded)
        return;
    const std::lock_guard lock(m_decoded->averaging);
    if (!m_decoded->copies.load())
        m_decoded->copies.store(std::make_shared<const AveragedCopies>(plane()));
}
