#pragma once

#include "viewer/FreeImageLibrary.h"
#include "viewer/ScanPlane.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class AveragedCopies;

// A decoded scan: 24 bits per pixel, blue-green-red, its rows stored top row first so that
// drawing can wrap them without copying, standing upright as a JPEG's Exif orientation says.
// It may be a reduced frame: the scan decoded at a half, quarter or eighth of its size, shown
// while the full decode is still on its way. The pixels never change once decoded, so copies
// share them, also across threads; their buffer goes back to the pool with the last copy.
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
    // The same at 1/2^reduction of the size (1 to 3), for a JPEG only: the first frame of a
    // scan not yet decoded, a fraction of the full decode's time.
    bool loadReduced(const QString &path, int reduction);
    // Lets go of the scan; other copies keep it.
    void release();

    bool isNull() const { return m_decoded == nullptr; }
    // The scan's own size, also of a reduced frame; 0 when nothing is held.
    quint32 width() const;
    quint32 height() const;
    // The pixels are the scan at 1/2^reduction() of its size: 0 for the full decode.
    int reduction() const;
    // The top row of the pixels held; rows follow each other at bytesPerLine() (a multiple
    // of 4).
    const uchar *rows() const;
    qsizetype bytesPerLine() const;
    ScanPlane plane() const;

    // Copies at half, quarter... size for drawing at far zooms; null until made.
    std::shared_ptr<const AveragedCopies> averagedCopies() const;
    // Makes them once: long for a large scan, so never on the GUI thread. Safe while the scan
    // is drawn from; a second caller meanwhile waits for the first one's copies.
    void makeAveragedCopies() const;

    // Full decoded scans alive in the process (reduced first frames, a fraction of one, are
    // not counted), and files decoded so far by the calling thread: what tells whether the
    // viewer keeps to its memory and off the GUI thread.
    static int decodedCount();
    static int decodesOnThisThread();

    // Frames needing more memory than this are not decoded: a damaged header can declare
    // gigapixels, which the decoder would fill in for minutes until memory runs out.
    static quint64 decodeLimitBytes();

private:
    bool decode(const QString &path, const FreeImageLibrary &decoder, int reduction);

    struct Decoded;
    std::shared_ptr<const Decoded> m_decoded;
};
