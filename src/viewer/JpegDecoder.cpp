#include "viewer/JpegDecoder.h"

#include "viewer/JpegStream.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

// After jpeglib.h, which it builds on.
#include <jpeglib.h>

#include <jerror.h>

ScanPixels ScanPixels::allocate(int width, int height)
{
    ScanPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.bytesPerLine = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    // The 4 bytes after the last row let every pixel be loaded with one 4-byte read.
    pixels.buffer = ScanBuffer::take(size_t(pixels.bytesPerLine) * size_t(height) + 4);
    return pixels;
}

namespace {

constexpr std::size_t kInputChunk = 64 * 1024;
const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

// Everything a decode touches between the jump point and a jump back to it lives here, on
// the heap: a jump from the library's error handler skips no destructor and finds every
// value as it was left.
struct Decode {
    jpeg_decompress_struct info{};
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    } errors{};
    struct Source {
        jpeg_source_mgr manager;
        JpegStream *stream;
        JOCTET chunk[kInputChunk];
    } source{};
    JpegDecoder::Result result;
    bool created = false;
    ~Decode()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// Damaged scans are everyday material: nothing is said, and a fatal error ends the decode.
[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Decode::Errors *>(info->err)->jump, 1);
}

void sayNothing(j_common_ptr)
{
}

void initSource(j_decompress_ptr)
{
}

boolean fillInput(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<Decode::Source *>(info->src);
    const std::size_t got = source->stream->read(source->chunk, kInputChunk);
    if (got == 0) {
        // A file cut short: the decoder ends the picture there, as it does for FreeImage.
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = kFakeEnd;
        source->manager.bytes_in_buffer = sizeof kFakeEnd;
        return TRUE;
    }
    source->manager.next_input_byte = source->chunk;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr &manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= std::size_t(count);
    }
}

void termSource(j_decompress_ptr)
{
}

// The decode proper. No object with a destructor may live here across a library call.
void run(Decode &d, int reduction)
{
    if (setjmp(d.errors.jump))
        return; // the result stays Failed; rows decoded so far are dropped with the rest
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.info.src = &d.source.manager;
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return;
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK) {
        d.result.outcome = JpegDecoder::Outcome::OtherColours;
        return;
    }
    d.result.fullSize = QSize(int(d.info.image_width), int(d.info.image_height));
    // FreeImage's default: the fast integer DCT without smoothing of the colour planes.
    d.info.dct_method = JDCT_IFAST;
    d.info.do_fancy_upsampling = FALSE;
    d.info.out_color_space = JCS_EXT_BGR;
    d.info.scale_num = 1;
    d.info.scale_denom = 1u << reduction;
    jpeg_start_decompress(&d.info);
    ScanPixels &pixels = d.result.pixels;
    pixels = ScanPixels::allocate(int(d.info.output_width), int(d.info.output_height));
    if (pixels.isNull())
        return;
    JSAMPROW rows[16];
    while (d.info.output_scanline < d.info.output_height) {
        const int first = int(d.info.output_scanline);
        const int count = std::min<int>(16, pixels.height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = pixels.buffer.data() + qsizetype(first + i) * pixels.bytesPerLine;
        jpeg_read_scanlines(&d.info, rows, JDIMENSION(count));
    }
    jpeg_finish_decompress(&d.info);
    d.result.orientation = d.source.stream->orientation();
    d.result.outcome = JpegDecoder::Outcome::Decoded;
}

} // namespace

JpegDecoder::Result JpegDecoder::decode(JpegStream &stream, int reduction)
{
    auto d = std::make_unique<Decode>();
    d->info.err = jpeg_std_error(&d->errors.manager);
    d->errors.manager.error_exit = jumpBack;
    d->errors.manager.output_message = sayNothing;
    d->source.manager = {nullptr,   0, initSource, fillInput, skipInput, jpeg_resync_to_restart,
                         termSource};
    d->source.stream = &stream;
    run(*d, reduction);
    if (d->result.outcome != Outcome::Decoded)
        d->result.pixels = ScanPixels();
    return std::move(d->result);
}
