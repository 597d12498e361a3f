#pragma once

#include <QtGlobal>

#include <functional>

// Draws the rows of a frame in bands shared between the calling thread and one helper thread,
// so that a large frame takes about half the time on a machine with a second core. The caller
// takes bands too and waits only for a band the helper is drawing: a helper kept from running
// by other work never holds the frame up by more than one band.
namespace RowBands {

// Calls draw(from, to) for consecutive bands covering rows [0, rows), each once, on either
// thread; returns when all are drawn. Small frames are drawn on the calling thread alone.
void drawInBands(int rows, qsizetype pixels, const std::function<void(int from, int to)> &draw);

} // namespace RowBands
