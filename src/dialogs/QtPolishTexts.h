#pragma once

class QCoreApplication;

// Puts Qt's own texts (standard buttons, file dialogs) into Polish like the rest of the
// program. Returns false, changing nothing, when Qt's Polish translation is not installed.
bool installQtPolishTexts(QCoreApplication &app);
