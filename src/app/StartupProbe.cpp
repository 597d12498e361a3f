/*
 * Ends the program after its first drawn frame when the environment asks for it.
 */
#include "app/StartupProbe.h"

#include "app/FirstFrame.h"

#include <QCoreApplication>

#include <cstdio>

void exitWhenShownIfAsked(QWidget &window)
{
    if (!qEnvironmentVariableIsSet("WPISOWNIK_EXIT_WHEN_SHOWN"))
        return;
    afterFirstFrame(window, [] {
        std::puts("shown");
        // Flushed at once, so a benchmark reading through a pipe is not kept waiting.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
