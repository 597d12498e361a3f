#include "viewer/ScanImage.h"

#include "viewer/AveragedCopies.h"
#include "viewer/ScanDecoder.h"

#include <FreeImage.h>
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

void ignoreDecoderMessage(FREE_IMAGE_FORMAT, const char *)
{
}

void prepareDecoder()
{
    static const bool prepared = [] {
        FreeImage_Initialise(FALSE);
        // Damaged scans are everyday material: the view just stays empty, nothing is said.
        FreeImage_SetOutputMessage(ignoreDecoderMessage);
        return true;
    }();
    Q_UNUSED(prepared);
}

// Greyscale, palette, 16-bit and alpha frames become 24-bit; the rows are turned top row
// first. Anything else the decoders may give (floating point, complex) is refused.
FIBITMAP *asTopDown24Bits(FIBITMAP *bitmap)
{
    const auto replace = [&bitmap](FIBITMAP *converted) {
        FreeImage_Unload(bitmap);
        bitmap = converted;
    };
    // 16-bit greyscale keeps its upper byte.
    if (bitmap && FreeImage_GetImageType(bitmap) == FIT_UINT16)
        replace(FreeImage_ConvertTo8Bits(bitmap));
    const auto is24Bits = [](FIBITMAP *b) {
        return FreeImage_GetImageType(b) == FIT_BITMAP && FreeImage_GetBPP(b) == 24;
    };
    if (bitmap && !is24Bits(bitmap))
        replace(FreeImage_ConvertTo24Bits(bitmap));
    if (bitmap && (!is24Bits(bitmap) || !FreeImage_FlipVertical(bitmap)))
        replace(nullptr);
    return bitmap;
}

} // namespace

namespace {
std::atomic<int> decodedScans = 0;
thread_local int decodesHere = 0;
} // namespace

struct ScanImage::Decoded {
    explicit Decoded(FIBITMAP *b) : bitmap(b) { ++decodedScans; }
    ~Decoded()
    {
        FreeImage_Unload(bitmap);
        --decodedScans;
    }
    Decoded(const Decoded &) = delete;
    Decoded &operator=(const Decoded &) = delete;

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
    release();
    prepareDecoder();
    const ScanFormat format = scanFormatOf(path);
    if (format == ScanFormat::None)
        return false;

    ++decodesHere;
    const QByteArray narrow = QFile::encodeName(path);
    if (narrow.size() >= kPathBufferSize || narrow.contains('\0') ||
        QFile::decodeName(narrow) != path)
        return false;

    if (FIBITMAP *bitmap = asTopDown24Bits(decodeScanFile(narrow, format, decodeLimitBytes())))
        m_decoded = std::make_shared<const Decoded>(bitmap);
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
    return m_decoded ? FreeImage_GetWidth(m_decoded->bitmap) : 0;
}

quint32 ScanImage::height() const
{
    return m_decoded ? FreeImage_GetHeight(m_decoded->bitmap) : 0;
}

const uchar *ScanImage::rows() const
{
    return m_decoded ? FreeImage_GetBits(m_decoded->bitmap) : nullptr;
}

qsizetype ScanImage::bytesPerLine() const
{
    return m_decoded ? FreeImage_GetPitch(m_decoded->bitmap) : 0;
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
