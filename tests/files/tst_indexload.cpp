/*
 * Checks how an index is loaded from a CSV file: what is refused and with which Polish reason, how
 * columns are matched by their header keys, and how much memory a refusal costs. Each case writes
 * its bytes into a temporary folder with put, passes the path to loadIndex and examines the
 * Outcome, which gives either a LoadedIndex or a reason. The column case carries on from the
 * loaded table through joining, saving and loading again, so the same cells are followed all the
 * way. The memory case reads its figures from /proc and is skipped where the peak can't be reset.
 */
#include "files/IndexLoad.h"

#include "files/FileForm.h"
#include "files/IndexJoin.h"
#include "model/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The 19 births keys in catalogue order. The line break is part of the constant, so a header
// varied from it has to drop the last two bytes first.
const QByteArray kBirthsHeader =
    "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
    "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer\r\n";

// Returns the path, or an empty string if the file can't be opened or takes fewer bytes than
// given. The file closes on return, so the bytes have left QFile's buffer before the caller opens
// the path.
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
    // -1 stands both for a file that can't be opened and for a name not found in it, so a caller
    // has to check for a value above zero.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // From "VmRSS:\t  5120 kB" the name and colon are cut, the blanks trimmed, and the first word
    // gives 5120. The colon in the comparison keeps a name from matching a longer one.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// On Linux, writing 5 to clear_refs sets VmHWM back to the memory in use now. Without this the
// peak could still be one reached by an earlier test.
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
        // Text that must be absent from the reason; an empty one is not looked for.
        QTest::addColumn<QString>("notSaid");
        // A spreadsheet's "CSV UTF-8" puts an invisible mark before "b_lp".
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + kBirthsHeader + "1;1850\r\n"
                                         << "znacznika kolejności bajtów"
                                         << "nie zaczyna się";
        // No kind has "lp" as its first key, so the reason quotes it and must not blame a
        // byte-order mark.
        QTest::newRow("no kind") << QByteArray("lp;rok\r\n") << "„lp”"
                                 << "znacznika";
        QTest::newRow("blank") << QByteArray(" \r\n\t\r\n") << "pusty"
                               << "";
        // The first key already tells the kind, so the reason can give the width expected of it.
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
        // With every line filled out to the header's width, 200 keys would make 200 million cells,
        // far more than the limit below leaves room for.
        QTest::addColumn<int>("keys");
        QTest::newRow("200 keys") << 200;
        QTest::newRow("2000 keys") << 2000;
    }
    void wideHeaderIsRefusedBeforeItsLines()
    {
        QFETCH(int, keys);
        QTemporaryDir dir;
        // The known first key settles the kind, and the loop adds keys - 1 more: b_k1 to b_k199
        // for 200.
        QByteArray bytes = "b_lp";
        for (int i = 1; i < keys; ++i)
            bytes += ";b_k" + QByteArray::number(i);
        bytes += "\r\n";
        bytes += QByteArray("1\r\n").repeated(1000000);
        const QString path = put(dir, "szeroki.b.csv", bytes);
        QVERIFY(!path.isEmpty());
        const qint64 fileKilobytes = bytes.size() / 1024;
        // The size is taken first, then the test's own copy is let go, so that it isn't held while
        // the file is loaded.
        bytes = {};

        if (!resetPeakMemory())
            QSKIP("the peak memory cannot be reset here");
        // The order matters: the peak is reset, the present use read, the file loaded and the peak
        // read straight after, so the difference is what loading added.
        const qint64 before = statusKilobytes("VmRSS");
        const Outcome<LoadedIndex> loaded = loadIndex(path);
        const qint64 peak = statusKilobytes("VmHWM");
        QVERIFY(before > 0 && peak > 0);
        // For 200 keys the file is about 2930 kB, which allows some 28100 kB: four times the file
        // and 16 MB to spare.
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

    // Columns moved in a spreadsheet: every cell comes under its own column, by its key, and
    // the columns stand in catalogue order, as saving writes them.
    void columnsAreMatchedByTheirKeys_data()
    {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QList<int>>("order"); // catalogue numbers in the file's order
        // Position in the list is the column in the file, the value its catalogue number; here
        // number 8 comes first and the others keep their order.
        QTest::newRow("births, surname first")
            << IndexKind::Births
            << QList<int>{8, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        QList<int> reversed;
        for (int number = Catalogue::rowCount(IndexKind::Marriages); number >= 1; --number)
            reversed << number;
        QTest::newRow("marriages, reversed") << IndexKind::Marriages << reversed;
        QList<int> usual;
        for (int number = 1; number <= Catalogue::rowCount(IndexKind::Deaths); ++number)
            usual << number;
        QTest::newRow("deaths, usual order") << IndexKind::Deaths << usual;
    }
    void columnsAreMatchedByTheirKeys()
    {
        QFETCH(IndexKind, kind);
        QFETCH(QList<int>, order);
        QTemporaryDir dir;
        // Cell texts that tell their row and column, with bytes that need quoting.
        QByteArrayList keys;
        for (const int number : order)
            keys << Catalogue::definition(kind, number).key;
        QByteArray bytes = keys.join(';') + "\r\n";
        for (int row = 1; row <= 3; ++row) {
            QByteArrayList fields;
            // The first births field is "w1; k8 ł" in quotes: the semicolon would split it if the
            // quotes were not honoured, and the last letter takes two bytes in UTF-8.
            for (const int number : order)
                fields << "\"w" + QByteArray::number(row) + "; k" + QByteArray::number(number) +
                              " \xc5\x82\"";
            bytes += fields.join(';') + "\r\n";
        }
        // A short last line: the missing fields are empty, whatever their place.
        bytes += "x\r\n";
        // The name has no kind letter in it, so the kind checked below can't have come from there.
        const QString path = put(dir, "parafia.csv", bytes);

        const Outcome<LoadedIndex> loaded = loadIndex(path);
        QVERIFY2(loaded, qPrintable(loaded.reason()));
        QCOMPARE(loaded->kind, kind);
        // Stays true only if the file's order is 1, 2, 3 and so on, the one case where nothing had
        // to be moved.
        bool usual = true;
        for (int i = 0; i < order.size(); ++i)
            usual = usual && order[i] == i + 1;
        QCOMPARE(loaded->columnsReordered, !usual);
        const IndexTable &table = loaded->table;
        QCOMPARE(table.cells.rowCount(), 4);
        for (int number = 1; number <= Catalogue::rowCount(kind); ++number) {
            // Catalogue numbers start at 1 and table columns at 0, hence number - 1.
            QCOMPARE(table.titles[number - 1], Catalogue::definition(kind, number).key);
            for (int row = 1; row <= 3; ++row)
                QCOMPARE(table.cells.cell(row - 1, number - 1).toByteArray(),
                         "w" + QByteArray::number(row) + "; k" + QByteArray::number(number) +
                             " \xc5\x82");
            // The lone "x" was the first field, so it belongs to the column that stood first in
            // the file: number 8 for the births row.
            QCOMPARE(table.cells.cell(3, number - 1).toByteArray(),
                     number == order[0] ? QByteArray("x") : QByteArray());
        }

        // Joined the same way, under the open index's own column order.
        std::vector<int> tags;
        // Descending numbers differ from the order of the births and deaths files, so joining has
        // to place the cells by tag and not by position.
        for (int number = Catalogue::rowCount(kind); number >= 1; --number)
            tags.push_back(number);
        const Outcome<CellTable> joined = rowsToJoin(path, kind, tags);
        QVERIFY2(joined, qPrintable(joined.reason()));
        QCOMPARE(joined->rowCount(), 4);
        for (int column = 0; column < int(tags.size()); ++column)
            QCOMPARE(joined->cell(0, column).toByteArray(),
                     "w1; k" + QByteArray::number(tags[size_t(column)]) + " \xc5\x82");

        // Saving writes the usual order, every cell byte for byte.
        std::vector<int> catalogueTags(tags.rbegin(), tags.rend());
        const QByteArray saved = savedIndexBytes(kind, catalogueTags, table.cells);
        QVERIFY(saved.startsWith(Catalogue::definition(kind, 1).key + ';' +
                                 Catalogue::definition(kind, 2).key + ';'));
        // The saved bytes are loaded from memory; the file at path still holds the original order.
        const Outcome<LoadedIndex> again = loadIndexFromBytes(path, saved);
        QVERIFY(again && !again->columnsReordered);
        for (int number = 1; number <= Catalogue::rowCount(kind); ++number)
            QCOMPARE(again->table.cells.cell(1, number - 1), table.cells.cell(1, number - 1));
    }

    // A header whose keys are not the kind's: refused, naming the keys unknown, missing or
    // given twice.
    void headerKeysAreNamed_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QStringList>("said");
        const QByteArray births = kBirthsHeader.chopped(2);
        // replace changes its object in place, so each row works on a copy of births.
        QTest::newRow("unknown key")
            << QByteArray(births).replace("b_plec", "b_plc")
            << QStringList{"Nieznane klucze: „b_plc”", "Brakujące klucze: „b_plec”"};
        QTest::newRow("key twice")
            << QByteArray(births).replace("b_uwagi", "b_imie1")
            << QStringList{"Brakujące klucze: „b_uwagi”", "Powtórzone klucze: „b_imie1”"};
        // The separator goes with the key, leaving 18 columns; both the width and the missing key
        // have to be named.
        QTest::newRow("a key missing")
            << QByteArray(births).replace(";b_idwer", "")
            << QStringList{"18 zamiast 19", "Brakujące klucze: „b_idwer”"};
        // The first key is still b_lp, so the file counts as births and the marriage or death key
        // is the stranger.
        QTest::newRow("another kind's key")
            << QByteArray(births).replace("b_nazvel", "d_nazvel")
            << QStringList{"Nieznane klucze: „d_nazvel”", "Brakujące klucze: „b_nazvel”"};
    }
    void headerKeysAreNamed()
    {
        QFETCH(QByteArray, header);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const QString path = put(dir, "parafia.b.csv", header + "\r\n1;1850\r\n");
        const Outcome<LoadedIndex> loaded = loadIndex(path);
        QVERIFY(!loaded);
        QVERIFY2(loaded.reason().contains(QDir::toNativeSeparators(path)),
                 qPrintable(loaded.reason()));
        for (const QString &text : said)
            QVERIFY2(loaded.reason().contains(text), qPrintable(loaded.reason()));
        // Joining must refuse the same header, not just opening.
        QVERIFY(!rowsToJoin(path, IndexKind::Births, {1, 2}));
    }

    void opensAFileOfItsKind()
    {
        QTemporaryDir dir;
        // The name says .m. but the header is a births one, and the header decides. The second
        // line has one field, so its other cells are left empty.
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
