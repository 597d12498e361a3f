#pragma once

#include <QtGlobal>

#include <cstdio>
#include <vector>

// Reads a JPEG file for the decoder with two things taken out on the way:
// - metadata segments (Exif, XMP, ICC, IPTC, comments, APP0 other than JFIF): nothing of
//   them is shown, and the decoder library's metadata readers crash on damaged ones;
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

    // Bytes the decoder needs at most for a frame: the bitmap, a greyscale bitmap's 24-bit
    // copy, and a progressive frame's coefficients.
    static quint64 frameDecodeBytes(quint32 width, quint32 height, int components,
                                    bool progressive);

private:
    enum class State { Scan, AfterFF, LengthHigh, LengthLow, Peek, Copy, Skip, End };

    bool produce();
    void step(const uchar *&in, const uchar *end);
    void decideAfterPeek();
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
};
