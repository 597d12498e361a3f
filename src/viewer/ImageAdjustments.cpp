/*
 * Tabulates the result for each of the 256 channel values, so the power function runs once per
 * value.
 */
#include "viewer/ImageAdjustments.h"

#include <algorithm>
#include <cmath>

std::array<std::uint8_t, 256> ImageAdjustments::lookupTable() const
{
    // At the slider's ends gamma reaches 1/3 or 3 and contrast a quarter or four times.
    const double exponent = 1.0 / std::pow(3.0, double(gamma) / kLimit);
    const double slope = std::pow(4.0, double(contrast) / kLimit);
    const double shift = double(brightness) / kLimit;
    std::array<std::uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        double v = std::pow(value / 255.0, exponent);
        // With contrast 100 the slope is 4: 0.6 becomes 0.9, while 0.7 would reach 1.3 and is cut
        // to 1.
        v = (v - 0.5) * slope + 0.5 + shift;
        v = std::clamp(v, 0.0, 1.0);
        if (negative)
            v = 1.0 - v;
        table[size_t(value)] = std::uint8_t(std::lround(v * 255.0));
    }
    return table;
}
