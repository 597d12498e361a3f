#pragma once

#include <QtGlobal>

#include <cstdio>
#include <vector>

// Reads a JPEG file for the decoder with two things taken out on the way:
// - metadata segments (Exif, XMP, ICC, IPTC, comments, APP0 other than JFIF): nothing of
//   them is shown, and the decoder library's metadata readers crash on damaged ones; only
//   the orientation is read from the Exif block before the frame, by our own reader;
// - a frame whose decoding would need more than the given number of bytes: the stream ends
//   right before its header, so the decoder gives up instead of filling gigapixels that a
//   damaged header declares.
// Markers are found the way the JPEG decoder finds them, so every segment the decoder sees
// is passed on byte for byte.
class JpegStream {
public:
    JpegStream(std::FILE *file, quint64 decodeLimitBytes);

    // Up to size bytes of the filtered stream; 0 at its end.
    std::size_t read(uchar *data, std::size_t size);
    // Bytes handed out so far.
    quint64 position() const { return m_position; }
    // The picture's Exif orientation (ExifOrientation), once the stream has been read past
    // the frame header; ExifOrientation::kAsStored without one.
    int orientation() const { return m_orientation; }

    // Bytes the decoder needs at most for a frame: the bitmap, a greyscale bitmap's 24-bit
    // copy, and a progressive frame's coefficients.
    static quint64 frameDecodeBytes(quint32 width, quint32 height, int components,
                                    bool progressive);

private:
    enum class State { Scan, AfterFF, LengthHigh, LengthLow, Peek, Copy, Skip, End };

    bool produce();
    void step(const uchar *&in, const uchar *end);
    void decideAfterPeek();
    void skipMetadata(const uchar *in, std::size_t n);
    void finish();

    std::FILE *m_file;
    quint64 m_limit;
    std::vector<uchar> m_input;
    std::vector<uchar> m_output;
    std::size_t m_outputAt = 0;
    quint64 m_position = 0;

    State m_state = State::Scan;
    uchar m_marker = 0;
    uchar m_lengthHigh = 0;
    quint32 m_remaining = 0;     // content bytes of the current segment still to copy or skip
    std::vector<uchar> m_header; // marker, length and peeked content held back for a decision
    std::size_t m_peekWanted = 0;

    bool m_readingExif = false;      // the segment skipped may be the Exif block
    bool m_orientationKnown = false; // an Exif block or the frame has come
    std::vector<uchar> m_exif;
    int m_orientation;
};
