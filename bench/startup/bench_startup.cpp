// Start-up: milliseconds from starting the program's process until its main window is first
// drawn, beside a bare Qt window of the same size and menu bar, started in turn under one
// private Xvfb with the same fresh settings and data folders.
#include "Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr int kRuns = 11;
constexpr int kWaitMs = 30000;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_startup: %s\n", what);
    std::exit(1);
}

// Xvfb on a display number it picks itself and writes to its standard output.
class PrivateXServer {
public:
    PrivateXServer()
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QByteArray number;
        while (!number.endsWith('\n')) {
            if (!m_process.waitForReadyRead(kWaitMs))
                fail("Xvfb did not start (is the xvfb package installed?)");
            number += m_process.readAllStandardOutput();
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~PrivateXServer()
    {
        m_process.terminate();
        m_process.waitForFinished(kWaitMs);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// From the start of the process to its "shown" line; the process is then let end.
double millisecondsToShown(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (!output.contains("shown\n")) {
        if (!process.waitForReadyRead(kWaitMs))
            fail("a program ended or hung before its window was shown");
        output += process.readAllStandardOutput();
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (!process.waitForFinished(kWaitMs))
        process.kill();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    PrivateXServer server;
    QTemporaryDir home;
    if (!home.isValid())
        fail("no temporary folder");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("WPISOWNIK_EXIT_WHEN_SHOWN"), QStringLiteral("1"));

    const QString program = QStringLiteral(WPISOWNIK_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW_PROGRAM);
    // Once each untimed: the libraries come into the page cache and the settings are made.
    millisecondsToShown(bare, environment);
    millisecondsToShown(program, environment);

    // In turns, so that a busy spell of the machine falls on both alike.
    std::vector<double> bareTimes, programTimes;
    for (int run = 0; run < kRuns; ++run) {
        bareTimes.push_back(millisecondsToShown(bare, environment));
        programTimes.push_back(millisecondsToShown(program, environment));
    }
    const double bareMs = median(bareTimes);
    const double programMs = median(programTimes);
    print("qt_bare_window_ms", bareMs, "ms");
    print("startup_to_window_ms", programMs, "ms");
    print("startup_to_bare_window_ratio", programMs / bareMs, "x");
    return 0;
}
