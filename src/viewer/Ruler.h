#pragma once

// The reading ruler of one scan: a band across the view that marks the line being read. Its
// place and height are in turned image pixels, so that it stays on its line as the scan moves
// and zooms.
struct Ruler {
    bool shown = false;
    double top = 0.0;
    double height = 0.0; // 0 until it is first shown or placed

    // Shown for the first time: a twelfth of the view high, at the view's top.
    void showIn(double panY, double footprintHeight);
    // Centred on the image row y; a twelfth of the view high if never shown before.
    void placeAt(double y, double footprintHeight);
    // From one image row to another, either way round, at least one pixel high.
    void span(double from, double to);
    // One band height down (+1) or up (-1), kept within the image's height.
    void step(int direction, double imageHeight);
    // Down by `distance` image pixels (up when negative), kept within the image's height.
    void advance(double distance, double imageHeight);
    // The vertical pan, as close to panY as can be, that shows the whole band in a view
    // footprint of this height.
    double panShowing(double panY, double footprintHeight) const;
};

// What the viewer keeps of each scan for the run.
struct ScanPlacement {
    int quarterTurns = 0; // clockwise, 0 to 3
    Ruler ruler;
};
