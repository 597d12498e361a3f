#include "files/IndexLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kBirthsHeader =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
    "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";

QString put(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// A value in kB from /proc/self/status, such as VmRSS or VmHWM (the peak since the last reset).
qint64 statusKilobytes(const QByteArray &name)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool resetPeakMemory()
{
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace

class TestIndexLoad : public QObject {
    Q_OBJECT
private slots:
    void refusalsSayWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("notSaid");
        // A spreadsheet's "CSV UTF-8" puts an invisible mark before "b_lp".
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + kBirthsHeader + "1;1850\r\n"
                                         << "znacznika kolejności bajtów"
                                         << "nie zaczyna się";
        QTest::newRow("no kind") << QByteArray("lp;rok\r\n") << "„lp”"
                                 << "znacznika";
        QTest::newRow("blank") << QByteArray(" \r\n\t\r\n") << "pusty"
                               << "";
        QTest::newRow("another width") << QByteArray("b_lp;b_rok\r\n1;1850\r\n") << "2 zamiast 19"
                                       << "";
    }
    void refusalsSayWhatIsWrong()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(QString, notSaid);
        QTemporaryDir dir;
        const QString path = put(dir, "parafia.b.csv", bytes);
        QVERIFY(!path.isEmpty());

        const Outcome<LoadedIndex> loaded = loadIndex(path);
        QVERIFY(!loaded);
        QVERIFY2(loaded.reason().contains(QDir::toNativeSeparators(path)),
                 qPrintable(loaded.reason()));
        QVERIFY2(loaded.reason().contains(reason), qPrintable(loaded.reason()));
        if (!notSaid.isEmpty())
            QVERIFY2(!loaded.reason().contains(notSaid), qPrintable(loaded.reason()));
    }

    // A small file with a wide header and a million one-field lines: refused for its width
    // before its lines are read, so opening it takes no more memory than its size.
    void wideHeaderIsRefusedBeforeItsLines_data()
    {
        QTest::addColumn<int>("keys");
        QTest::newRow("200 keys") << 200;
        QTest::newRow("2000 keys") << 2000;
    }
    void wideHeaderIsRefusedBeforeItsLines()
    {
        QFETCH(int, keys);
        QTemporaryDir dir;
        QByteArray bytes = "b_lp";
        for (int i = 1; i < keys; ++i)
            bytes += ";b_k" + QByteArray::number(i);
        bytes += "\r\n";
        bytes += QByteArray("1\r\n").repeated(1000000);
        const QString path = put(dir, "szeroki.b.csv", bytes);
        QVERIFY(!path.isEmpty());
        const qint64 fileKilobytes = bytes.size() / 1024;
        bytes = {};

        if (!resetPeakMemory())
            QSKIP("the peak memory cannot be reset here");
        const qint64 before = statusKilobytes("VmRSS");
        const Outcome<LoadedIndex> loaded = loadIndex(path);
        const qint64 peak = statusKilobytes("VmHWM");
        QVERIFY(before > 0 && peak > 0);
        QVERIFY2(peak - before < 4 * fileKilobytes + 16 * 1024,
                 qPrintable(QString("%1 kB more at the peak for a file of %2 kB")
                                .arg(peak - before)
                                .arg(fileKilobytes)));
        QVERIFY(!loaded);
        QVERIFY2(loaded.reason().contains(QDir::toNativeSeparators(path)),
                 qPrintable(loaded.reason()));
        QVERIFY2(loaded.reason().contains(QString("%1 zamiast 19").arg(keys)),
                 qPrintable(loaded.reason()));
    }

    void opensAFileOfItsKind()
    {
        QTemporaryDir dir;
        const QString path = put(dir, "parafia.m.csv", kBirthsHeader + "1;1850\r\n2\r\n");
        const Outcome<LoadedIndex> loaded = loadIndex(path);
        QVERIFY2(loaded, qPrintable(loaded.reason()));
        QCOMPARE(loaded->kind, IndexKind::Births);
        QCOMPARE(loaded->table.titles.size(), 19);
        QCOMPARE(loaded->table.cells.rowCount(), 2);
        QCOMPARE(loaded->table.cells.cell(0, 1), "1850");
        QCOMPARE(loaded->table.cells.cell(1, 0), "2");
    }
};

QTEST_GUILESS_MAIN(TestIndexLoad)
#include "tst_indexload.moc"
