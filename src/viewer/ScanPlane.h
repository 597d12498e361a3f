#pragma once

#include <QtGlobal>

// A view of 24-bit blue-green-red pixel rows, top row first.
struct ScanPlane {
    const uchar *rows = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int height = 0;
    // Whether a fourth byte may be read after every pixel, the last one included; drawing
    // then loads each pixel with one 4-byte read.
    bool spareByte = false;
};
