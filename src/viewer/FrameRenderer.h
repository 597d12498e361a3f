#pragma once

#include "viewer/ScanPlane.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <array>

class AveragedCopies;
struct ImageAdjustments;

// The adjustments as tables from a channel value straight to its place in a 32-bit
// 0xffRRGGBB frame pixel, so that a pixel costs three lookups and two ORs.
struct PixelLook {
    explicit PixelLook(const ImageAdjustments &adjustments);
    std::array<quint32, 256> blue{};
    std::array<quint32, 256> green{};
    std::array<quint32, 256> red{};
    std::array<quint32, 256> grey{}; // a luminance to a grey pixel, for greyscale
    bool greyscale = false;
};

// Where a frame is drawn: 32-bit 0xffRRGGBB pixels, `stride` pixels from row to row, whose
// top-left pixel is view pixel `origin`.
struct FrameBuffer {
    quint32 *pixels = nullptr;
    qsizetype stride = 0;
    QSize size;
    QPoint origin;
};

// How the scan is drawn into it.
struct FrameSource {
    FrameSource(const ScanPlane &plane, const AveragedCopies *averaged = nullptr, int turns = 0,
                const PixelLook *pixelLook = nullptr)
        : scan(plane), copies(averaged), quarterTurns(turns), look(pixelLook)
    {
    }

    ScanPlane scan;
    const AveragedCopies *copies = nullptr; // may be null: then the scan alone
    int quarterTurns = 0;                   // clockwise, 0 to 3
    const PixelLook *look = nullptr;        // null: the pixels as they are
    // A reduced frame: `scan` holds the scan at 1/2^reduction of `scanSize`, and is drawn
    // as an averaged copy of that level would be.
    int reduction = 0;
    QSize scanSize; // the scan's own size; empty: that of `scan`
};

// Draws the part `source` of the turned scan (turned image pixels, inside the image) scaled
// onto the view rectangle `target`. At one image pixel per view pixel or closer each frame
// pixel is the nearest image pixel, sharp; further out it is the mean of the 2 x 2 pixels
// nearest to it in the averaged copy that has between one and two of its pixels per frame
// pixel, so that every image pixel counts.
void renderFrame(const FrameBuffer &frame, const FrameSource &from, const QRect &source,
                 const QRectF &target);
