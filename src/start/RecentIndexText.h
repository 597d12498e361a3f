#pragma once

#include <QDateTime>
#include <QString>

// How the start page describes a recent index: its name and kind on the first line, its
// folder and the date of its last save on the second, or "nie ma pliku" when it is gone.
// `lastSaved` is invalid for a file that is not there.
QString recentIndexText(const QString &fileName, const QDateTime &lastSaved);
