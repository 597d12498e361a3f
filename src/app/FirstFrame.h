#pragma once

#include <functional>

class QWidget;

// Runs work once, as soon as the window has been drawn on the screen for the first time:
// start-up work that the window need not wait for goes there. Call it before showing.
void afterFirstFrame(QWidget &window, std::function<void()> work);
