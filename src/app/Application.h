#pragma once

#include <QStringList>

class QApplication;

// Start-up: names the settings store, loads Qt's Polish texts, creates the main window and
// its dialogs, places and shows the window, opens the paths given on the command line and
// runs the event loop until it closes.
int runWpisownik(QApplication &app, const QStringList &paths);

// Organisation and application name of the settings store.
void setApplicationIdentity();
