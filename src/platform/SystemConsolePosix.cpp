/*
 * Does nothing, so shared code can call it on either platform.
 */
#include "platform/SystemConsole.h"

namespace platform {

void writeToStartingConsole()
{
}

} // namespace platform
