#include "app/Application.h"

#include "app/MainWindow.h"
#include "app/QtPrompter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KRQ"));
    QCoreApplication::setApplicationName(QStringLiteral("Wpisownik"));
}

int runWpisownik(QApplication &app)
{
    setApplicationIdentity();

    // Standard buttons and dialogs speak Polish like the rest of the program, when Qt's
    // translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    QtPrompter prompter;
    MainWindow window(prompter);
    prompter.setParent(&window);

    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
