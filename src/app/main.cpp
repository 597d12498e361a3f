#include "app/Application.h"
#include "checks/CheckCommand.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A coordinator's check of index files needs no window, nor a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (isCheckCommand(arguments)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runCheckCommand(QCoreApplication::arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    return runWpisownik(app);
}
