#pragma once

#include <QString>
#include <QtGlobal>

struct FIBITMAP;

// The decoded scan shown in the view, owned by the scan viewer. It holds at most one
// bitmap: 24 bits per pixel, blue-green-red, its rows stored top row first (turned once at
// load from the decoder's bottom-up order so that drawing can wrap them without copying).
class ScanImage {
public:
    ScanImage() = default;
    ~ScanImage();
    ScanImage(const ScanImage &) = delete;
    ScanImage &operator=(const ScanImage &) = delete;

    // Releases the scan held, then decodes the file as JPEG whatever its content, with the
    // library's default decoding (no turning by an orientation tag). A file that cannot be
    // decoded (damaged, not a JPEG, unreadable, anything but a regular file, a path the
    // decoder cannot take, a declared size beyond memory) leaves nothing held and gives false.
    bool load(const QString &path);
    void release();

    bool isNull() const { return m_bitmap == nullptr; }
    // 0 when nothing is held.
    quint32 width() const;
    quint32 height() const;
    // The top row; rows follow each other at bytesPerLine() (a multiple of 4).
    const uchar *rows() const;
    qsizetype bytesPerLine() const;

    // Frames needing more memory than this are not decoded: a damaged header can declare
    // gigapixels, which the decoder would fill in for minutes until memory runs out.
    static quint64 decodeLimitBytes();

private:
    FIBITMAP *m_bitmap = nullptr;
};
