#include "app/Application.h"

#include "app/QtPrompter.h"
#include "app/TForm1.h"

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
    TForm1 form(prompter);
    prompter.setParent(&form);

    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.rect().center());
    form.show();
    return app.exec();
}
