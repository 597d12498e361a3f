#pragma once

#include <QString>
#include <QStringList>

// What the program is given to open: `wpisownik FILE`, `wpisownik FOLDER` or both, in any
// order. A path that is a folder is the scans folder; any other path, one that does not exist
// included, is an index file, so that opening it tells what is wrong with it. When more than
// one of a sort is given, the first counts.
struct StartArguments {
    QString indexFile; // absolute; empty when none was given
    QString scansFolder;
};

StartArguments readStartArguments(const QStringList &arguments);
