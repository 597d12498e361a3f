/*
 * Filters a JPEG with a state machine that keeps its place when a segment is split between file
 * chunks. read() empties m_output and calls produce() for more; produce() feeds file chunks to
 * step() until output appears or the state is End. step() holds back a marker and its length until
 * it knows whether the segment is copied or skipped; for APP0 and frame headers decideAfterPeek()
 * settles that from the first content bytes. End is final: output already queued is still handed
 * out, but nothing is added.
 */
#include "viewer/JpegStream.h"

#include "viewer/ExifOrientation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

constexpr uchar kApp0 = 0xE0;
constexpr uchar kApp1 = 0xE1;  // Exif, or XMP
constexpr uchar kApp14 = 0xEE; // Adobe: tells the decoder the colour transform

// Markers followed by a length word, as the decoder reads them. All others (stuffed zeros,
// restarts, start and end of image, reserved codes) stand alone.
bool hasLength(uchar m)
{
    return (m >= 0xC0 && m <= 0xCF) || (m >= 0xDA && m <= 0xDD) || (m >= 0xE0 && m <= 0xEF) ||
           m == 0xFE;
}

bool isFrame(uchar m)
{
    // 0xC4, 0xC8 and 0xCC lie in the same range but are Huffman tables, a reserved code and
    // arithmetic coding conditions.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool isProgressiveFrame(uchar m)
{
    return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
}

bool isMetadata(uchar m)
{
    return (m >= 0xE1 && m <= 0xEF && m != kApp14) || m == 0xFE;
}

// Content bytes looked at before a segment is passed on or dropped.
constexpr std::size_t kJfifPeek = 5;  // "JFIF\0"
constexpr std::size_t kFramePeek = 6; // precision, height, width, components

} // namespace

JpegStream::JpegStream(std::FILE *file, quint64 decodeLimitBytes)
    : m_file(file), m_limit(decodeLimitBytes), m_orientation(ExifOrientation::kAsStored)
{
    m_input.resize(kChunk);
    m_output.reserve(kChunk + 16);
}

quint64 JpegStream::frameDecodeBytes(quint32 width, quint32 height, int components,
                                     bool progressive)
{
    // A 1000 x 1000 frame with three components counts as 4,000,000 bytes, or 10,000,000 when
    // progressive. The 64-bit type matters, as 16-bit sides can multiply to nearly 2^32 pixels.
    const quint64 perPixel = 4 + (progressive ? 2 * quint64(components) : 0);
    return perPixel * width * height;
}

std::size_t JpegStream::read(uchar *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        if (m_outputAt == m_output.size() && !produce())
            break;
        const std::size_t n = std::min(size - done, m_output.size() - m_outputAt);
        std::memcpy(data + done, m_output.data() + m_outputAt, n);
        m_outputAt += n;
        done += n;
    }
    m_position += done;
    return done;
}

bool JpegStream::produce()
{
    m_output.clear();
    m_outputAt = 0;
    // A chunk may hold nothing but skipped metadata, so one without output must not end the loop:
    // read() would take it for the end of the stream.
    while (m_output.empty() && m_state != State::End) {
        const std::size_t got = std::fread(m_input.data(), 1, m_input.size(), m_file);
        // A read error also gives 0 here and is treated as the end of the file.
        if (got == 0) {
            finish();
            break;
        }
        const uchar *in = m_input.data();
        const uchar *end = in + got;
        while (in < end && m_state != State::End)
            step(in, end);
    }
    return !m_output.empty();
}

void JpegStream::step(const uchar *&in, const uchar *end)
{
    switch (m_state) {
    case State::Scan: {
        // Entropy-coded data and stray bytes: copied up to the next 0xFF.
        const auto *ff = static_cast<const uchar *>(std::memchr(in, 0xFF, std::size_t(end - in)));
        const uchar *stop = ff ? ff : end;
        m_output.insert(m_output.end(), in, stop);
        in = stop;
        if (ff) {
            ++in;
            // The 0xFF itself is not output yet, since the marker it may begin could be dropped.
            m_state = State::AfterFF;
        }
        return;
    }
    case State::AfterFF: {
        const uchar c = *in++;
        if (c == 0xFF) {
            // One 0xFF goes out for the earlier one held back, and the new one is held in its
            // place, so the number of fill bytes stays the same.
            m_output.push_back(0xFF); // fill byte
        } else if (hasLength(c)) {
            m_marker = c;
            m_state = State::LengthHigh;
        } else {
            m_output.push_back(0xFF);
            m_output.push_back(c);
            m_state = State::Scan;
        }
        return;
    }
    case State::LengthHigh:
        m_lengthHigh = *in++;
        m_state = State::LengthLow;
        return;
    case State::LengthLow: {
        // The length word counts its own two bytes: 0x00 0x10 is 16, leaving 14 bytes of content.
        const quint32 length = (quint32(m_lengthHigh) << 8) | *in++;
        // A length below 2 is taken as an empty segment, as the decoder does.
        m_remaining = length >= 2 ? length - 2 : 0;
        m_header = {0xFF, m_marker, m_lengthHigh, uchar(length & 0xFF)};
        m_readingExif = false;
        if (isFrame(m_marker))
            m_orientationKnown = true; // an Exif block after it tells of nothing shown
        if (m_marker == kApp0 || isFrame(m_marker)) {
            m_peekWanted = m_marker == kApp0 ? kJfifPeek : kFramePeek;
            // A segment without content is decided at once, because the Peek state would take a
            // byte of whatever follows it.
            m_state = State::Peek;
            if (m_remaining == 0)
                decideAfterPeek();
            return;
        }
        if (isMetadata(m_marker)) {
            m_state = State::Skip;
            // Once an Exif block or a frame has been seen, later APP1 segments are skipped without
            // being collected.
            m_readingExif = m_marker == kApp1 && !m_orientationKnown && m_remaining > 0;
            m_exif.clear();
        } else {
            m_output.insert(m_output.end(), m_header.begin(), m_header.end());
            m_state = State::Copy;
        }
        if (m_remaining == 0)
            m_state = State::Scan;
        return;
    }
    case State::Peek:
        m_header.push_back(*in++);
        --m_remaining;
        if (m_header.size() == 4 + m_peekWanted || m_remaining == 0)
            decideAfterPeek();
        return;
    case State::Copy:
    case State::Skip: {
        const std::size_t n = std::min<std::size_t>(m_remaining, std::size_t(end - in));
        if (m_state == State::Copy)
            m_output.insert(m_output.end(), in, in + n);
        else
            skipMetadata(in, n);
        in += n;
        // Lowered only after skipMetadata(), which compares the old count with n to recognise the
        // segment's last piece.
        m_remaining -= quint32(n);
        if (m_remaining == 0)
            m_state = State::Scan;
        return;
    }
    case State::End:
        return;
    }
}

void JpegStream::decideAfterPeek()
{
    const uchar *content = m_header.data() + 4;
    const std::size_t peeked = m_header.size() - 4;
    bool keep = true; // a frame header cut short goes on: the decoder refuses it by itself
    if (isFrame(m_marker) && peeked == kFramePeek) {
        const quint32 height = (quint32(content[1]) << 8) | content[2];
        const quint32 width = (quint32(content[3]) << 8) | content[4];
        // On refusal the held-back header is never output, so the decoder does not see the
        // declared size. A size equal to the limit still passes.
        if (frameDecodeBytes(width, height, content[5], isProgressiveFrame(m_marker)) > m_limit) {
            m_state = State::End;
            return;
        }
    } else if (m_marker == kApp0) {
        keep = peeked == kJfifPeek && std::memcmp(content, "JFIF\0", kJfifPeek) == 0;
    }
    if (keep)
        m_output.insert(m_output.end(), m_header.begin(), m_header.end());
    // m_remaining counts only content beyond the peeked bytes, so a segment that was peeked whole
    // goes straight back to Scan.
    m_state = m_remaining == 0 ? State::Scan : keep ? State::Copy : State::Skip;
}

void JpegStream::skipMetadata(const uchar *in, std::size_t n)
{
    if (!m_readingExif)
        return;
    // A block may arrive in several pieces, so they are gathered and parsed only when complete;
    // one cut off by the end of the file is never parsed.
    m_exif.insert(m_exif.end(), in, in + n);
    if (m_remaining > n)
        return;
    m_readingExif = false;
    const QByteArrayView block(m_exif.data(), qsizetype(m_exif.size()));
    // An XMP block may come first.
    if (ExifOrientation::isExifBlock(block)) {
        m_orientation = ExifOrientation::fromExifBlock(block);
        m_orientationKnown = true;
    }
}

void JpegStream::finish()
{
    // What the file ends with goes on as it is, so the decoder meets the same end.
    if (m_state == State::AfterFF) {
        m_output.push_back(0xFF);
    } else if ((m_state == State::LengthHigh || m_state == State::LengthLow) &&
               !isMetadata(m_marker)) {
        // Only bytes really read are put back: the length's high byte is added just when it had
        // arrived. Metadata markers cut off here stay dropped.
        m_output.push_back(0xFF);
        m_output.push_back(m_marker);
        if (m_state == State::LengthLow)
            m_output.push_back(m_lengthHigh);
    } else if (m_state == State::Peek && isFrame(m_marker)) {
        m_output.insert(m_output.end(), m_header.begin(), m_header.end());
    }
    m_state = State::End;
}
