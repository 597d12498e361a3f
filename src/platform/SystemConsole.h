#pragma once

// A program built for windows has no console on Windows: the output of a task without a
// window (help, checks, comparisons) goes to the console it was started from, unless it is
// redirected already. Nothing to do on POSIX systems.
namespace platform {

void writeToStartingConsole();

} // namespace platform
