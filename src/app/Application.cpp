#include "app/Application.h"

#include "app/MainWindow.h"
#include "app/QtPrompter.h"
#include "dialogs/QtPolishTexts.h"

#include <QApplication>
#include <QScreen>

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KRQ"));
    QCoreApplication::setApplicationName(QStringLiteral("Wpisownik"));
}

int runWpisownik(QApplication &app)
{
    setApplicationIdentity();

    installQtPolishTexts(app);

    QtPrompter prompter;
    MainWindow window(prompter);
    prompter.setParent(&window);

    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
