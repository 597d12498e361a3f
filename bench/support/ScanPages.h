#pragma once

#include <QString>
#include <QtGlobal>

class PixelLook;
class ScanImage;

// Page photographs for the viewer's benchmarks, and the time a full-HD view takes to repaint.

// Paper with lines of handwriting-like text and sensor noise, written as a JPEG.
void writePhoto(const QString &path, int width, int height, quint32 seed);

// Median repaint of a 1920 x 1080 view from the middle of the scan, at the zoom, through the
// look when one is given.
double repaintMilliseconds(const ScanImage &scan, double zoom, const PixelLook *look, int runs);
