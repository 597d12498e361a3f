#include "viewer/ScanImage.h"

#include "viewer/JpegStream.h"

#include <FreeImage.h>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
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
        // A decoded scan is tens of megabytes. Served from the heap and kept there when
        // released, the next scan reuses pages already mapped in, instead of paying for
        // fresh ones on every switch; only one decoded scan exists at a time.
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    Q_UNUSED(prepared);
}

unsigned DLL_CALLCONV readStream(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    if (size == 0)
        return 0;
    auto *stream = static_cast<JpegStream *>(handle);
    return unsigned(stream->read(static_cast<uchar *>(buffer), std::size_t(size) * count) / size);
}

// The stream goes forward only; the JPEG decoder never asks for more.
int DLL_CALLCONV seekStream(fi_handle, long, int)
{
    return -1;
}

long DLL_CALLCONV tellStream(fi_handle handle)
{
    return long(static_cast<JpegStream *>(handle)->position());
}

// Only regular files are opened: opening a FIFO waits for a writer, possibly for ever, and
// opening a device may hang or act on it. The entry is checked before the open and what was
// opened again after, in case it was replaced in between; O_NONBLOCK keeps such a
// replacement's open from waiting.
std::FILE *openRegularFile(const char *path)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE *file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

FIBITMAP *decodeJpeg(const QByteArray &narrowPath)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(
        openRegularFile(narrowPath.constData()), &std::fclose);
    if (!file)
        return nullptr;
    JpegStream stream(file.get(), ScanImage::decodeLimitBytes());
    FreeImageIO io{readStream, nullptr, seekStream, tellStream};
    return FreeImage_LoadFromHandle(FIF_JPEG, &io, &stream, 0);
}

} // namespace

ScanImage::~ScanImage()
{
    release();
}

quint64 ScanImage::decodeLimitBytes()
{
    const quint64 physical = quint64(sysconf(_SC_PHYS_PAGES)) * quint64(sysconf(_SC_PAGESIZE));
    return std::min(kDecodeLimitCap, physical / 2);
}

bool ScanImage::load(const QString &path)
{
    release();
    prepareDecoder();

    const QByteArray narrow = QFile::encodeName(path);
    if (narrow.size() >= kPathBufferSize || narrow.contains('\0') ||
        QFile::decodeName(narrow) != path)
        return false;

    FIBITMAP *bitmap = decodeJpeg(narrow);
    if (bitmap && FreeImage_GetBPP(bitmap) < 16) {
        FIBITMAP *wide = FreeImage_ConvertTo24Bits(bitmap);
        FreeImage_Unload(bitmap);
        bitmap = wide;
    }
    if (bitmap && (FreeImage_GetBPP(bitmap) != 24 || !FreeImage_FlipVertical(bitmap))) {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    m_bitmap = bitmap;
    return m_bitmap != nullptr;
}

void ScanImage::release()
{
    if (m_bitmap)
        FreeImage_Unload(m_bitmap);
    m_bitmap = nullptr;
}

quint32 ScanImage::width() const
{
    return m_bitmap ? FreeImage_GetWidth(m_bitmap) : 0;
}

quint32 ScanImage::height() const
{
    return m_bitmap ? FreeImage_GetHeight(m_bitmap) : 0;
}

const uchar *ScanImage::rows() const
{
    return m_bitmap ? FreeImage_GetBits(m_bitmap) : nullptr;
}

qsizetype ScanImage::bytesPerLine() const
{
    return m_bitmap ? FreeImage_GetPitch(m_bitmap) : 0;
}
