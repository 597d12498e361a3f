#pragma once

class QWidget;

// For the start-up benchmark: when WPISOWNIK_EXIT_WHEN_SHOWN is set, the program prints
// "shown" on standard output as soon as the window has first been drawn on the screen, and
// quits. Without the variable nothing is watched. Call it before showing the window.
void exitWhenShownIfAsked(QWidget &window);
