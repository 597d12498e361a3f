#pragma once

#include "viewer/FreeImageLibrary.h"
#include "viewer/ScanPlane.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class AveragedCopies;

// A decoded scan: 24 bits per pixel, blue-green-red, its rows stored top row first (turned
// once at load from the decoder's bottom-up order so that drawing can wrap them without
// copying), standing upright as a JPEG's Exif orientation says. The pixels never change once
// decoded, so copies share them, also across threads; they are freed with the last copy.
class ScanImage {
public:
    // Releases the scan held, then decodes the file in the format its name gives (scanFormatOf:
    // ".jpg" and ".jpeg" as JPEG whatever their content; the first page of a TIFF), with the
    // library's default decoding; a JPEG taken sideways or upside down (its Exif orientation)
    // is stood upright. A file that cannot be
    // decoded (damaged, not of its format, unreadable, anything but a regular file, a path
    // the decoder cannot take, a declared size beyond memory, another name) leaves nothing
    // held and gives false, and so does a missing decoder library.
    bool load(const QString &path);
    // The same with this decoder library rather than the program's.
    bool load(const QString &path, const FreeImageLibrary &decoder);
    // Lets go of the scan; other copies keep it.
    void release();

    bool isNull() const { return m_decoded == nullptr; }
    // 0 when nothing is held.
    quint32 width() const;
    quint32 height() const;
    // The top row; rows follow each other at bytesPerLine() (a multiple of 4).
    const uchar *rows() const;
    qsizetype bytesPerLine() const;
    ScanPlane plane() const;

    // Copies at half, quarter... size for drawing at far zooms; null until made.
    std::shared_ptr<const AveragedCopies> averagedCopies() const;
    // Makes them once: long for a large scan, so never on the GUI thread. Safe while the scan
    // is drawn from; a second caller meanwhile waits for the first one's copies.
    void makeAveragedCopies() const;

    // Decoded scans alive in the process, and files decoded so far by the calling thread:
    // what tells whether the viewer keeps to its memory and off the GUI thread.
    static int decodedCount();
    static int decodesOnThisThread();

    // Frames needing more memory than this are not decoded: a damaged header can declare
    // gigapixels, which the decoder would fill in for minutes until memory runs out.
    static quint64 decodeLimitBytes();

private:
    struct Decoded;
    std::shared_ptr<const Decoded> m_decoded;
};
