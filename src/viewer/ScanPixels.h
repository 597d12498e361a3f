#pragma once

#include "viewer/ScanBuffers.h"
#include "viewer/ScanPlane.h"

// Decoded pixels in a buffer of their own: 24-bit blue-green-red, top row first, rows
// `bytesPerLine` apart (a multiple of 4), with room for a fourth byte after the last pixel.
struct ScanPixels {
    ScanBuffer buffer;
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;

    // Room for a picture of this size; empty when there is no memory for it.
    static ScanPixels allocate(int width, int height);
    bool isNull() const { return buffer.data() == nullptr; }
    ScanPlane plane() const { return {buffer.data(), bytesPerLine, width, height, true}; }
};
