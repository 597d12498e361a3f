/*
 * Gives a windowed program a place to print when it was started from a console, and leaves it as
 * it is when there is none.
 */
#include "platform/SystemConsole.h"

#include <windows.h>

#include <cstdio>

namespace platform {

namespace {

bool redirected(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void writeToStartingConsole()
{
    // Judged stream by stream: with only the output sent to a file, the file keeps it and the
    // errors alone go to the console.
    const bool outRedirected = redirected(STD_OUTPUT_HANDLE);
    const bool errRedirected = redirected(STD_ERROR_HANDLE);
    if ((outRedirected && errRedirected) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outRedirected)
        std::freopen("CONOUT$", "w", stdout);
    if (!errRedirected)
        std::freopen("CONOUT$", "w", stderr);
    // Polish letters reach the console as the program writes them.
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace platform
