#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the program remembers of the last run beside its settings proper: the window, the
// scans folder, the viewer's zoom, the last index with its current cell, the grid's font size
// and the indexes opened lately. Kept in the group "Sesja" of the settings store (QSettings
// "KRQ"/"Wpisownik"); a value that is missing or unusable stays empty.
struct Session {
    QByteArray windowGeometry; // QWidget::saveGeometry, the maximised state included
    std::optional<int> scansPanelWidth;
    std::optional<int> gridHeight;
    QString scansFolder;         // absolute
    QString scan;                // the selected entry, relative to the scans folder
    QStringList expandedFolders; // relative to the scans folder
    std::optional<int> fit;      // Viewport::Fit as a number
    std::optional<double> zoom;
    QString lastIndex; // the index open when the program last ended or another replaced it
    std::optional<int> currentRow;       // the grid row of the last index's current cell
    std::optional<int> currentColumnTag; // the Tag of its column
    std::optional<int> gridFontPercent;
};

Session loadSession();
void storeSession(const Session &session);

// "Ostatnio otwierane", most recent first; stored on each change.
QStringList loadRecentIndexes();
void storeRecentIndexes(const QStringList &fileNames);
