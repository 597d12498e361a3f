#include "app/Application.h"
#include "app/CommandLine.h"
#include "platform/SystemConsole.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = readCommandLine(arguments);
    if (command.task == CommandLine::Task::Window) {
        QApplication app(argc, argv);
        return runWpisownik(app, command.paths);
    }
    // Help, the version, a mistake, a check or a comparison: no window, nor a display.
    platform::writeToStartingConsole();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runWithoutWindow(command, out, err);
}
