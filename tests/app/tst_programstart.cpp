// The program as a desktop starts it: its icon, the real process up to its first frame, and
// the scan decoder left to be loaded with the first scan.
#include "SessionFixture.h"

#include "app/FirstFrame.h"
#include "app/ProgramIcon.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanTreeClicks.h"
#include "viewer/ScanViewer.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
class PaintCountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

bool decoderMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libfreeimage");
}

// The program as the benchmark starts it, with its own settings and data folders.
QProcessEnvironment programEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
    environment.insert(QStringLiteral("WPISOWNIK_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    return environment;
}
} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    void iconDrawsAtEverySize_data()
    {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 256})
            QTest::addRow("%d px", side) << side;
    }
    void iconDrawsAtEverySize()
    {
        QFETCH(int, side);
        const QImage image = programIcon().pixmap(side, side).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        // Drawn, not a blank: a clear corner beside the page and the pen on it.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }

    // Start-up work put off until the window is on the screen runs once, after its first paint.
    void workWaitsForTheFirstFrameOnce()
    {
        PaintCountingWidget window;
        window.resize(200, 100);
        int runs = 0;
        int paintsBeforeWork = 0;
        afterFirstFrame(window, [&] {
            ++runs;
            paintsBeforeWork = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBeforeWork > 0);

        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    // The benchmark's yardstick: the process says "shown" once its window is drawn and ends.
    void programReportsItsFirstFrameAndEnds()
    {
        QTemporaryDir home;
        QProcess program;
        program.setProcessEnvironment(programEnvironment(home));
        program.start(QStringLiteral(WPISOWNIK_PROGRAM), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("shown\n"));
    }

    // FreeImage brings some twenty libraries of image formats: the window does not wait for
    // them, they come with the first scan shown.
    void decoderLoadsWithTheFirstScan()
    {
        SessionFixture fixture;
        ScriptedPrompter prompter;
        const auto form = SessionFixture::start(prompter);
        QVERIFY(!decoderMapped());

        form->viewer().showScansFolder(fixture.scans());
        ScanTreeClicks::clickEntry(*form->viewer().tree(), QStringLiteral("a.jpg"));
        QCOMPARE(form->viewer().scan().width(), 320u);
        QVERIFY(decoderMapped());
    }

    // The same for the program itself, up to its first frame: the dynamic loader names every
    // library it loads.
    void programStartsWithoutTheDecoder()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = programEnvironment(home);
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(WPISOWNIK_PROGRAM), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.readAllStandardOutput(), QByteArray("shown\n"));
        const QByteArray loaded = program.readAllStandardError();
        QVERIFY(loaded.contains("libQt6Widgets")); // the loader did tell
        QVERIFY(!loaded.contains("libfreeimage"));
    }
};

QTEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
