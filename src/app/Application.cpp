#include "app/Application.h"

#include "app/FirstFrame.h"
#include "app/MainWindow.h"
#include "app/ProgramIcon.h"
#include "app/QtPrompter.h"
#include "app/SessionMemory.h"
#include "app/StartArguments.h"
#include "app/StartupProbe.h"
#include "dialogs/QtPolishTexts.h"

#include <QApplication>

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KRQ"));
    QCoreApplication::setApplicationName(QStringLiteral("Wpisownik"));
}

int runWpisownik(QApplication &app, const QStringList &paths)
{
    setApplicationIdentity();

    installQtPolishTexts(app);

    QtPrompter prompter;
    MainWindow window(prompter);
    prompter.setParent(&window);

    window.session().placeWindow();
    window.session().startWith(readStartArguments(paths));
    // Drawing the icon loads the SVG plugin; the window need not wait for it.
    afterFirstFrame(window, [&app] { app.setWindowIcon(programIcon()); });
    // Watched last, so told first: the work put off behind the first frame is not part of it.
    exitWhenShownIfAsked(window);
    window.show();
    return app.exec();
}
