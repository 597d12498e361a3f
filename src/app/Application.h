#pragma once

class QApplication;

// Start-up: names the settings store, loads Qt's Polish texts, creates the main window and
// its dialogs, shows the window centred and runs the event loop until it closes.
int runWpisownik(QApplication &app);

// Organisation and application name of the settings store.
void setApplicationIdentity();
