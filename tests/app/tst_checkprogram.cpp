// The program itself started with --check: no window and no display needed.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCheckProgram : public QObject {
    Q_OBJECT
private slots:
    void checksWithoutADisplay()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("parafia.b.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;"
                  "b_plec;b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;"
                  "b_idautor;b_idwer\r\n"
                  "1;1450;1;;Jan;;;Kowalski;;m;Zagórze;;;;;;;;\r\n");
        out.close();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(WPISOWNIK_PROGRAM), {QStringLiteral("--check"), file});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(printed.startsWith(file + QStringLiteral(":1:b_rok: błąd: ")),
                 qPrintable(printed));
    }
};

QTEST_GUILESS_MAIN(TestCheckProgram)
#include "tst_checkprogram.moc"
