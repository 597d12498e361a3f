/*
 * Moves the reading band in image pixels; the view's height only sizes a band not yet set and
 * guides panning.
 */
#include "viewer/Ruler.h"

#include <algorithm>
#include <cmath>

void Ruler::showIn(double panY, double footprintHeight)
{
    shown = true;
    if (height > 0.0)
        return;
    height = footprintHeight / 12.0;
    top = std::max(panY, 0.0);
}

void Ruler::placeAt(double y, double footprintHeight)
{
    shown = true;
    if (height <= 0.0)
        height = footprintHeight / 12.0;
    top = y - height / 2.0;
}

void Ruler::span(double from, double to)
{
    shown = true;
    top = std::min(from, to);
    height = std::max(std::abs(to - from), 1.0);
}

void Ruler::step(int direction, double imageHeight)
{
    advance(direction * height, imageHeight);
}

void Ruler::advance(double distance, double imageHeight)
{
    // The inner max keeps the upper bound at 0 when the band is taller than the image, as
    // std::clamp needs ordered bounds.
    top = std::clamp(top + distance, 0.0, std::max(imageHeight - height, 0.0));
}

double Ruler::panShowing(double panY, double footprintHeight) const
{
    if (top + height > panY + footprintHeight)
        panY = top + height - footprintHeight;
    // Applied last, so a band taller than the view shows its top.
    return std::min(panY, top);
}
