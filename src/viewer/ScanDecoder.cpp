/*
 * Chooses a decoder by format and brings what it gives to one form: 24-bit rows, top row first,
 * with full size and orientation. A JPEG goes to JpegDecoder first and, if that neither decodes it
 * nor fails, through FreeImage from the start of the file; a PNG or TIFF has its header measured
 * before FreeImage decodes it. FreeImage reads through the callbacks below, whose handle is a
 * JpegStream or a FILE, and its bitmaps end in fromFreeImage(), which copies and frees them. A
 * null bitmap passes through there as a frame without pixels.
 */
#include "viewer/ScanDecoder.h"

#include "viewer/FreeImageFunctions.h"
#include "viewer/JpegDecoder.h"
#include "viewer/JpegStream.h"
#include "viewer/UprightCopy.h"

#include "model/SystemPath.h"
#include "platform/SystemFiles.h"

#include <cstdio>
#include <memory>

static_assert(FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR,
              "scan rows are handed on as blue-green-red");

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

unsigned DLL_CALLCONV readStream(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    if (size == 0)
        return 0;
    auto *stream = static_cast<JpegStream *>(handle);
    // As with fread, whole items are counted: 38 bytes read for items of 4 give 9.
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

unsigned DLL_CALLCONV readFile(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(std::fread(buffer, size, count, static_cast<std::FILE *>(handle)));
}

int DLL_CALLCONV seekFile(fi_handle handle, long offset, int origin)
{
    return fseeko(static_cast<std::FILE *>(handle), off_t(offset), origin);
}

long DLL_CALLCONV tellFile(fi_handle handle)
{
    return long(ftello(static_cast<std::FILE *>(handle)));
}

// Greyscale, palette, 16-bit and alpha frames become 24-bit. Anything else the decoders may
// give (floating point, complex) is refused.
FIBITMAP *as24Bits(const FreeImageFunctions &freeImage, FIBITMAP *bitmap)
{
    // The converted bitmap is made before the old one is unloaded, and the old one goes even when
    // the conversion gave null. The bitmap passed in is thus used up, and the caller owns only
    // what is returned.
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
    // A conversion that still did not give plain 24-bit pixels ends as null, with its bitmap
    // freed.
    if (bitmap && !is24Bits(bitmap))
        replace(nullptr);
    return bitmap;
}

// FreeImage's frame 24-bit in a scan buffer, its bottom-up rows turned top row first.
ScanPixels fromFreeImage(const FreeImageFunctions &freeImage, FIBITMAP *decoded)
{
    // From here on only the returned bitmap may be used, since the one passed in may have been
    // freed.
    FIBITMAP *bitmap = as24Bits(freeImage, decoded);
    if (!bitmap)
        return {};
    const int width = int(freeImage.GetWidth(bitmap));
    const int height = int(freeImage.GetHeight(bitmap));
    ScanPixels pixels = ScanPixels::allocate(width, height);
    if (!pixels.isNull()) {
        // Held signed, because it is negated below to step backwards through the rows.
        const qsizetype pitch = freeImage.GetPitch(bitmap);
        // The last stored row is the top one. With 3 rows of 12 bytes, reading starts at byte 24
        // and goes on to 12 and 0.
        const UprightCopy::Rows stored{freeImage.GetBits(bitmap) + qsizetype(height - 1) * pitch,
                                       -pitch, width, height};
        // The pixels are copied unturned; the orientation travels beside them in DecodedFrame.
        UprightCopy::copy(stored, ExifOrientation::kAsStored, pixels.buffer.data(),
                          pixels.bytesPerLine);
    }
    freeImage.Unload(bitmap);
    return pixels;
}

DecodedFrame fromFreeImage(const FreeImageFunctions &freeImage, FIBITMAP *decoded, int orientation)
{
    DecodedFrame frame{fromFreeImage(freeImage, decoded), {}, orientation};
    // FreeImage decodes at full size only, so the size of the pixels is the frame's own.
    frame.fullSize = QSize(frame.pixels.width, frame.pixels.height);
    return frame;
}

DecodedFrame decodeJpeg(const FreeImageFunctions &freeImage, std::FILE *file, quint64 limitBytes,
                        int reduction)
{
    {
        JpegStream stream(file, limitBytes);
        JpegDecoder::Result decoded = JpegDecoder::decode(stream, reduction);
        if (decoded.outcome == JpegDecoder::Outcome::Decoded)
            return {std::move(decoded.pixels), decoded.fullSize, decoded.orientation};
        // What gets past this is left to FreeImage, which cannot reduce. The file is rewound
        // because the first attempt has read from it.
        if (decoded.outcome == JpegDecoder::Outcome::Failed || reduction > 0 ||
            fseeko(file, 0, SEEK_SET) != 0)
            return {};
    }
    // CMYK: FreeImage turns it into colours.
    JpegStream stream(file, limitBytes);
    FreeImageIO io{readStream, nullptr, seekStream, tellStream};
    FIBITMAP *bitmap = freeImage.LoadFromHandle(FIF_JPEG, &io, &stream, 0);
    // The orientation is asked for once the load has read through the stream.
    return fromFreeImage(freeImage, bitmap, stream.orientation());
}

// The header first, to know the frame's size before anything is allocated for it.
FIBITMAP *decodeWithinLimit(const FreeImageFunctions &freeImage, std::FILE *file,
                            FREE_IMAGE_FORMAT format, quint64 limitBytes)
{
    FreeImageIO io{readFile, nullptr, seekFile, tellFile};
    FIBITMAP *header = freeImage.LoadFromHandle(format, &io, file, FIF_LOAD_NOPIXELS);
    if (!header)
        return nullptr;
    // Compared with the limit before any pixels are decoded; the header bitmap is no longer needed
    // after this.
    const quint64 needed = decodeBytesNeeded(freeImage.GetWidth(header),
                                             freeImage.GetHeight(header), freeImage.GetBPP(header));
    freeImage.Unload(header);
    // Reading the header moved the file position, and the full load has to begin at the start
    // again.
    if (needed > limitBytes || fseeko(file, 0, SEEK_SET) != 0)
        return nullptr;
    return freeImage.LoadFromHandle(format, &io, file, 0);
}

} // namespace

quint64 decodeBytesNeeded(quint32 width, quint32 height, unsigned bitsPerPixel)
{
    // Depth is rounded up to whole bytes: 1 bit per pixel gives 1 + 8 = 9 bytes, 24 bits give 3 +
    // 8 = 11.
    const quint64 perPixel = (bitsPerPixel + 7) / 8 + 4 + 3 + 1;
    // Multiplied from the 64-bit factor on: 70000 by 70000 pixels alone would overflow 32 bits.
    return perPixel * width * height;
}

DecodedFrame decodeScanFile(const FreeImageFunctions &freeImage, const QString &path,
                            ScanFormat format, quint64 limitBytes, int reduction)
{
    if (format != ScanFormat::Jpeg && reduction > 0)
        return {};
    // Closes the file on every return below, after the decoders are done with the bare pointer; a
    // null pointer is not passed to fclose.
    const File file(platform::openRegularFileForReading(systemPath(path)), &std::fclose);
    if (!file)
        return {};
    switch (format) {
    case ScanFormat::Jpeg:
        return decodeJpeg(freeImage, file.get(), limitBytes, reduction);
    case ScanFormat::Png:
        return fromFreeImage(freeImage,
                             decodeWithinLimit(freeImage, file.get(), FIF_PNG, limitBytes),
                             ExifOrientation::kAsStored);
    case ScanFormat::Tiff:
        return fromFreeImage(freeImage,
                             decodeWithinLimit(freeImage, file.get(), FIF_TIFF, limitBytes),
                             ExifOrientation::kAsStored);
    case ScanFormat::None:
        break;
    }
    return {};
}
