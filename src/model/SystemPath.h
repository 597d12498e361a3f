#pragma once

#include "platform/SystemFiles.h"

#include <QString>

// A Qt path as the platform layer takes it: UTF-8 on POSIX systems, as Qt encodes file names
// there, and wide on Windows.
inline platform::Path systemPath(const QString &path)
{
    return platform::Path(path.toStdU16String());
}
