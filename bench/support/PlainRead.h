#pragma once

#include <QByteArray>
#include <QString>

// A file read into memory with nothing but open, read and close: the I/O bound the
// format's reader is measured against. Ends the benchmark when the file cannot be read.
QByteArray plainRead(const QString &path);
