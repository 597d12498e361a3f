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

        const LoadedIndex loaded = loadIndex(path);
        QCOMPARE(loaded.kind, IndexKind::None);
        QVERIFY2(loaded.problem.contains(QDir::toNativeSeparators(path)),
                 qPrintable(loaded.problem));
        QVERIFY2(loaded.problem.contains(reason), qPrintable(loaded.problem));
        if (!notSaid.isEmpty())
            QVERIFY2(!loaded.problem.contains(notSaid), qPrintable(loaded.problem));
    }

    void opensAFileOfItsKind()
    {
        QTemporaryDir dir;
        const QString path = put(dir, "parafia.m.csv", kBirthsHeader + "1;1850\r\n2\r\n");
        const LoadedIndex loaded = loadIndex(path);
        QVERIFY2(loaded.problem.isEmpty(), qPrintable(loaded.problem));
        QCOMPARE(loaded.kind, IndexKind::Births);
        QCOMPARE(loaded.table.titles.size(), 19);
        QCOMPARE(loaded.table.cells.rowCount(), 2);
        QCOMPARE(loaded.table.cells.cell(0, 1), "1850");
        QCOMPARE(loaded.table.cells.cell(1, 0), "2");
    }
};

QTEST_GUILESS_MAIN(TestIndexLoad)
#include "tst_indexload.moc"
