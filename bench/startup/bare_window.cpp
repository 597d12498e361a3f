// The yardstick of the start-up benchmark: a bare Qt main window of the program's size with a
// menu bar of the same menus, started and watched the same way.
#include "app/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KRQ Wpisownik v1.01"));
    window.setMinimumSize(300, 300);
    window.resize(711, 508);
    for (const char *menu : {"Indeksy", "Edycja", "Wpisywanie", "Skany", "Ustawienia", "Pomoc"})
        window.menuBar()->addMenu(QString::fromUtf8(menu))->addAction(QStringLiteral("..."));
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    exitWhenShownIfAsked(window);
    window.show();
    return app.exec();
}
