// wpisownik --compare A B [--columns KEY,KEY]: the lines printed for pairs of files, the
// summary and the exit status.
#include "compare/CompareCommand.h"
#include "model/Catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Lists the column keys of a kind in the order of Catalogue::table, so the headers built from
// them, and the births rows too, stand in that order.
QList<QByteArray> keysOf(IndexKind kind)
{
    QList<QByteArray> keys;
    for (const t_column &definition : Catalogue::table(kind))
        keys << definition.key;
    return keys;
}

// Quotes a field only when it holds a quote, a semicolon or a byte up to 0x20, and doubles the
// quotes inside: zob. "akt 13" becomes "zob. ""akt 13""".
QByteArray field(const QByteArray &text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC5 would be negative there,
    // pass as <= 0x20 and get the field quoted for nothing.
    const bool quote = std::any_of(text.begin(), text.end(),
                                   [](char c) { return uchar(c) <= 0x20 || c == '"' || c == ';'; });
    return quote ? '"' + QByteArray(text).replace("\"", "\"\"") + '"' : text;
}

// A births file whose header holds the keys in `order`; each row "key=text|key=text", the
// keys named without their "b_".
QByteArray birthsFile(const QList<QByteArray> &order, const QList<QByteArray> &rows)
{
    // The header is written even without rows, so births({}) gives a file of one header line.
    QByteArray bytes = order.join(';') + "\r\n";
    for (const QByteArray &row : rows) {
        QHash<QByteArray, QByteArray> cells;
        for (const QByteArray &cell : row.split('|')) {
            // The cell is cut at its first "=", so a text may hold further ones. A "|" inside a
            // text would already have split the cell.
            const qsizetype equals = cell.indexOf('=');
            cells.insert("b_" + cell.left(equals), cell.mid(equals + 1));
        }
        QList<QByteArray> fields;
        // Walking the header's keys gives each row as many fields as the header, empty where the
        // row names no text. A key misspelt in a test row is dropped without a word, because only
        // the keys in `order` are looked up.
        for (const QByteArray &key : order)
            fields << field(cells.value(key));
        bytes += fields.join(';') + "\r\n";
    }
    return bytes;
}

QByteArray births(const QList<QByteArray> &rows)
{
    return birthsFile(keysOf(IndexKind::Births), rows);
}

// The same rows with the columns in reverse order.
QByteArray birthsReversed(const QList<QByteArray> &rows)
{
    QList<QByteArray> keys = keysOf(IndexKind::Births);
    // Only the order of the keys is turned round; birthsFile looks each text up by key, so the
    // texts still stand under their own columns.
    std::reverse(keys.begin(), keys.end());
    return birthsFile(keys, rows);
}

// Ends the run with qFatal on a failed or short write, since a helper that returns a value cannot
// use QVERIFY. The file closes when it goes out of scope, so its bytes are on disk before the path
// is used.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct Run {
    int status;
    QString out;
    QString err;
};

// Writes both texts to a temporary directory of their own and runs the command on them. The
// directory goes away on return, so only the status and the two texts outlive the call.
Run compare(const QByteArray &first, const QByteArray &second, const QStringList &columns = {})
{
    QTemporaryDir dir;
    // Both names end in ".b.csv" whatever the bytes hold; the "another kind" row puts a marriages
    // header under such a name.
    const QString a = write(dir, QStringLiteral("a.b.csv"), first);
    const QString b = write(dir, QStringLiteral("b.b.csv"), second);
    Run run;
    // The streams write into members of run, so run has to be declared before them.
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = runCompareCommand(a, b, columns, out, err);
    return run;
}

// Builds the closing line of the expected output; `cells` counts differing cells inside paired
// rows, not rows without a partner.
QString summary(int paired, int onlyFirst, int onlySecond, int cells)
{
    return QStringLiteral("wierszy w parach: %1, tylko w pierwszym: %2, tylko w drugim: %3, "
                          "różnych komórek: %4\n")
        .arg(paired)
        .arg(onlyFirst)
        .arg(onlySecond)
        .arg(cells);
}

} // namespace

class TestCompareCommand : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the whole expected output, not a part of it. The status is 0 when nothing
    // differs and 1 for a differing cell or a row without a partner.
    void printsEachDifference_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("status");

        const QByteArray act1 = "rok=1850|aktnr=1|imie1=Jan|nazwsp=Kowalski|plik=s1.jpg";
        const QByteArray act2 = "rok=1850|aktnr=2|imie1=Anna|nazwsp=Nowak|plik=s1.jpg";
        const QByteArray act3 = "rok=1850|aktnr=3|imie1=Ewa|nazwsp=Wójcik|plik=s2.jpg";

        QTest::newRow("the same") << births({act1, act2}) << births({act1, act2}) << QStringList()
                                  << summary(2, 0, 0, 0) << 0;
        // The prefix is row in the first file, row in the second, key: act 1 is row 1 here and row
        // 2 there, hence 1:2. The changed order alone prints nothing.
        QTest::newRow("reordered rows, one cell differs")
            << births({act1, act2})
            << births({act2, "rok=1850|aktnr=1|imie1=Jon|nazwsp=Kowalski|plik=s1.jpg"})
            << QStringList() << "1:2:b_imie1: \"Jan\" | \"Jon\"\n" + summary(2, 0, 0, 1) << 1;
        // Act 3 still pairs, as row 3 with row 2, and prints nothing; only act 2 is reported, with
        // a dash for the side that lacks it.
        QTest::newRow("a row missing in the second")
            << births({act1, act2, act3}) << births({act1, act3}) << QStringList()
            << "2:-: wiersz tylko w pierwszym pliku\n" + summary(2, 1, 0, 0) << 1;
        QTest::newRow("a row missing in the first")
            << births({act1, act3}) << births({act1, act2, act3}) << QStringList()
            << "-:2: wiersz tylko w drugim pliku\n" + summary(2, 0, 1, 0) << 1;
        // Year and act number are the same in all four rows, so the scan decides: s1.jpg pairs row
        // 1 with row 2 and leaves one difference. Pairing in order would report names and scans in
        // both pairs.
        QTest::newRow("a repeated act, paired by scan")
            << births({"rok=1850|aktnr=5|imie1=Jan|plik=s1.jpg",
                       "rok=1850|aktnr=5|imie1=Piotr|plik=s2.jpg"})
            << births({"rok=1850|aktnr=5|imie1=Piotr|plik=s2.jpg",
                       "rok=1850|aktnr=5|imie1=Janek|plik=s1.jpg"})
            << QStringList() << "1:2:b_imie1: \"Jan\" | \"Janek\"\n" + summary(2, 0, 0, 1) << 1;
        // Byte 0x9C is "ś" in Windows-1250 but not valid UTF-8 here, so it is expected as U+FFFD.
        QTest::newRow("Windows-1250 bytes shown as the window shows them")
            << births({"rok=1850|aktnr=1|nazwsp=Wi\x9cniewski"})
            << births({"rok=1850|aktnr=1|nazwsp=Wiśniewski"}) << QStringList()
            << "1:1:b_nazwsp: \"Wi\uFFFDniewski\" | \"Wiśniewski\"\n" + summary(1, 0, 0, 1) << 1;
        QTest::newRow("columns in another order")
            << births({act1, act2})
            << birthsReversed({act1, "rok=1850|aktnr=2|imie1=Anna|nazwsp=Nowakowa|plik=s1.jpg"})
            << QStringList() << "2:2:b_nazwsp: \"Nowak\" | \"Nowakowa\"\n" + summary(2, 0, 0, 1)
            << 1;
        QTest::newRow("quotes inside doubled")
            << births({act1 + "|uwagi=zob. \"akt 13\""}) << births({act1 + "|uwagi=zob. akt 13"})
            << QStringList()
            << "1:1:b_uwagi: \"zob. \"\"akt 13\"\"\" | \"zob. akt 13\"\n" + summary(1, 0, 0, 1)
            << 1;
        // The second file has no idwer text at all, and this too must not count as a difference.
        QTest::newRow("running number and IDs not compared")
            << births({"lp=1|idautor=12|idwer=3|" + act1}) << births({"lp=7|idautor=40|" + act1})
            << QStringList() << summary(1, 0, 0, 0) << 0;
        // Naming b_idautor brings that column in, while lp, 1 against 7, stays out because it is
        // not named.
        QTest::newRow("--columns names the IDs")
            << births({"lp=1|idautor=12|" + act1}) << births({"lp=7|idautor=40|" + act1})
            << QStringList{"b_idautor"} << "1:1:b_idautor: \"12\" | \"40\"\n" + summary(1, 0, 0, 1)
            << 1;
        // Jan against Jon is neither printed nor counted: the summary has one cell, the surname.
        QTest::newRow("--columns leaves others out")
            << births({act1}) << births({"rok=1850|aktnr=1|imie1=Jon|nazwsp=Kowal|plik=s1.jpg"})
            << QStringList{"b_nazwsp"}
            << "1:1:b_nazwsp: \"Kowalski\" | \"Kowal\"\n" + summary(1, 0, 0, 1) << 1;
    }
    void printsEachDifference()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, columns);
        QFETCH(QString, printed);
        QFETCH(int, status);

        const Run run = compare(first, second, columns);
        QCOMPARE(run.out, printed);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, status);
    }

    void refusesWhatCannotBeCompared_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("reason");

        const QByteArray marriages = keysOf(IndexKind::Marriages).join(';') + "\r\n";
        QTest::newRow("another kind") << births({}) << marriages << QStringList()
                                      << "pierwszy to indeks urodzeń, drugi indeks małżeństw";
        QTest::newRow("no header") << births({}) << QByteArray(" \r\n") << QStringList()
                                   << "Nie można otworzyć indeksu z pliku";
        // One key that births lack is enough to refuse the whole list, though b_imie1 is a good
        // one.
        QTest::newRow("a key of no column")
            << births({}) << births({}) << QStringList{"b_imie1", "m_rok"}
            << "Indeks urodzeń nie ma kolumny o kluczu „m_rok”.";
    }
    void refusesWhatCannotBeCompared()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, columns);
        QFETCH(QString, reason);

        const Run run = compare(first, second, columns);
        // Status 2 keeps a refusal apart from 1, which means differences were found; nothing may
        // reach the normal output.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY(!run.err.contains(u'\r'));
    }
};

QTEST_GUILESS_MAIN(TestCompareCommand)
#include "tst_comparecommand.moc"
