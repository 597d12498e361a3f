#pragma once

#include <array>
#include <cstdint>

// The indexer's fixes to how faded scans look: brightness, contrast and gamma (each -100 to
// 100, 0 leaving the scan as it is), negative and greyscale. They change only the drawn
// frame, through one lookup table per channel value.
struct ImageAdjustments {
    static constexpr int kLimit = 100;

    int brightness = 0;
    int contrast = 0;
    int gamma = 0;
    bool negative = false;
    bool greyscale = false;

    bool isNeutral() const { return *this == ImageAdjustments(); }
    bool operator==(const ImageAdjustments &) const = default;

    // What each channel value 0-255 becomes: gamma, then contrast about the middle grey,
    // then brightness, held within 0-255, then the negative.
    std::array<std::uint8_t, 256> lookupTable() const;
};
