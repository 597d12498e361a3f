// Whatever text is pasted, the cells it gives hold one line each, and saving and opening
// gives back the same cells: the index file's writer and reader agree on every text a cell
// can hold.
#include "IndexWindow.h"
#include "entry/CellPaste.h"
#include "files/IndexFormat.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/ClipboardText.h"
#include "model/IndexDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// Pieces of cell texts: what spreadsheets, word processors and old files put on the clipboard.
const QByteArray kPieces[] = {
    "\"",
    ";",
    "\t",
    "\r",
    "\n",
    "\r\n",
    " ",
    "  ",
    "a",
    "Kowalski",
    "7",
    "ł",
    "Ż",
    "óź",
    "\xb3",
    "\xaf",
    "\x9c",
    "\xb9",
    "\x85",
    "\xff",
    "\"\"",
    "\x0b",
    "\x0c",
    "\x7f",
    "\x01",
    "\xc2\x85",
    "\xe2\x80\xa8",
    "\xe2\x80\xa9",
    QByteArray(1, '\0'),
};

QByteArray randomText(QRandomGenerator &random)
{
    QByteArray text;
    for (int pieces = random.bounded(6); pieces > 0; --pieces)
        text += kPieces[random.bounded(int(std::size(kPieces)))];
    return text;
}

// A clipboard text of rows of cells, each cell quoted as spreadsheets quote, or not.
QByteArray randomClipboard(QRandomGenerator &random)
{
    QByteArray clipboard;
    for (int rows = random.bounded(1, 5); rows > 0; --rows) {
        for (int cells = random.bounded(1, 6), c = 0; c < cells; ++c) {
            QByteArray cell = randomText(random);
            if (random.bounded(2))
                cell = '"' + cell.replace("\"", "\"\"") + '"';
            clipboard += (c > 0 ? "\t" : "") + cell;
        }
        clipboard += random.bounded(2) ? "\r\n" : "\n";
    }
    return clipboard;
}

// A line break or another control character as a cell would show it.
bool holdsControl(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = uint8_t(text[i]);
        const auto next = [&](qsizetype at) { return at < text.size() ? uint8_t(text[at]) : 0; };
        if (byte < 0x20 || byte == 0x7f ||
            (byte == 0xc2 && next(i + 1) >= 0x80 && next(i + 1) <= 0x9f) ||
            (byte == 0xe2 && next(i + 1) == 0x80 && (next(i + 2) == 0xa8 || next(i + 2) == 0xa9)))
            return true;
    }
    return false;
}

QList<QByteArray> birthsKeys()
{
    QList<QByteArray> keys;
    for (int n = 1; n <= Catalogue::rowCount(IndexKind::Births); ++n)
        keys << Catalogue::definition(IndexKind::Births, n).key;
    return keys;
}

// Cell by cell, or the first difference.
QString difference(const CellTable &a, const CellTable &b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return QStringLiteral("%1 x %2 against %3 x %4")
            .arg(a.rowCount())
            .arg(a.columnCount())
            .arg(b.rowCount())
            .arg(b.columnCount());
    for (int row = 0; row < a.rowCount(); ++row)
        for (int column = 0; column < a.columnCount(); ++column)
            if (a.cell(row, column) != b.cell(row, column))
                return QStringLiteral("row %1, column %2: %3 against %4")
                    .arg(row)
                    .arg(column)
                    .arg(QString::fromLatin1(a.cell(row, column).toByteArray().toHex()))
                    .arg(QString::fromLatin1(b.cell(row, column).toByteArray().toHex()));
    return {};
}

QString savedAndOpened(const QList<QByteArray> &titles, const CellTable &cells)
{
    const Outcome<IndexTable> opened = decodeIndex(encodeIndex(titles, cells));
    if (!opened)
        return opened.reason();
    if (opened->titles != titles)
        return QStringLiteral("other titles");
    return difference(cells, opened->cells);
}

constexpr int kRounds = 3000;

} // namespace

class TestPasteSaveOpen : public QObject {
    Q_OBJECT
private slots:
    // Any bytes but the line ends, which no cell holds: what typing, pasting and opening
    // files put in cells, Windows-1250 bytes of old files among them.
    void writerAndReaderAgree()
    {
        QRandomGenerator random(28);
        for (int round = 0; round < kRounds; ++round) {
            // An index has at least 19 columns: never a row that is a blank line.
            const int columns = random.bounded(2, 8);
            CellTable cells(columns);
            cells.insertRows(0, random.bounded(6));
            for (int row = 0; row < cells.rowCount(); ++row)
                for (int column = 0; column < columns; ++column) {
                    QByteArray text = randomText(random);
                    if (random.bounded(4) == 0)
                        text += char(random.bounded(256));
                    cells.setCell(row, column, text.replace('\r', ' ').replace('\n', ' '));
                }
            QList<QByteArray> titles;
            for (int column = 0; column < columns; ++column)
                titles << "b_" + QByteArray::number(column);
            const QString found = savedAndOpened(titles, cells);
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(found)));
        }
    }

    // Any clipboard text pasted into an index anywhere: one line per cell, and the same cells
    // after saving and opening.
    void pastedCellsComeBackTheSame()
    {
        QRandomGenerator random(1028);
        const QList<QByteArray> keys = birthsKeys();
        const int columns = int(keys.size());
        for (int round = 0; round < kRounds; ++round) {
            IndexDocument document;
            CellTable cells(columns);
            cells.insertRows(0, 2);
            cells.setCell(0, 0, "1");
            cells.setCell(1, 0, "2");
            std::vector<int> tags;
            for (int n = 1; n <= columns; ++n)
                tags.push_back(n);
            document.replaceContent(IndexKind::Births, std::move(cells), tags);

            const QByteArray clipboard = randomClipboard(random);
            const CellTable pasted = ClipboardText::parse(clipboard);
            const int row = random.bounded(3);
            std::vector<int> into;
            for (int column = random.bounded(columns); column < columns; ++column)
                into.push_back(column);
            CellPaste::paste(document, row, into, pasted, [](int column, QByteArrayView text) {
                const bool digits =
                    Catalogue::definition(IndexKind::Births, column + 1).input_kind ==
                    InputKind::digits;
                return CellPaste::cleanText(text, digits, std::numeric_limits<int>::max());
            });

            const QString where = QStringLiteral("round %1, %2")
                                      .arg(round)
                                      .arg(QString::fromLatin1(clipboard.toHex()));
            QCOMPARE(document.rowCount(), std::max(2, row + pasted.rowCount()));
            for (int r = 0; r < document.rowCount(); ++r)
                for (int c = 0; c < columns; ++c)
                    QVERIFY2(!holdsControl(document.cell(r, c)), qPrintable(where));
            const QString found = savedAndOpened(keys, document.cells());
            QVERIFY2(found.isEmpty(), qPrintable(where + QStringLiteral(": ") + found));
        }
    }

    // A lone CR or another line break pasted from the clipboard into the window is a space
    // in its cell: the saved file holds one row.
    void pastedLineBreakSavesOneRow_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("cell");
        QTest::newRow("lone CR") << "Jan\rKowalski"
                                 << "Jan Kowalski";
        QTest::newRow("lone CR, quoted") << "\"Jan\rKowalski\""
                                         << "Jan Kowalski";
        QTest::newRow("LF, quoted") << "\"Jan\nKowalski\"\n"
                                    << "Jan Kowalski";
        QTest::newRow("CR LF, quoted") << "\"Jan\r\nKowalski\"\r\n"
                                       << "Jan Kowalski";
        QTest::newRow("line separator") << "Jan\u2028Kowalski"
                                        << "Jan Kowalski";
        QTest::newRow("tab, quoted") << "\"Jan\tKowalski\""
                                     << "Jan Kowalski";
    }
    void pastedLineBreakSavesOneRow()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, cell);
        IndexWindow window;
        QApplication::clipboard()->setText(clipboard);
        window.clickCell("uwagi", 1);
        window.run("Ctrl+V");
        QCOMPARE(window.cell("uwagi", 1), cell);
        QCOMPARE(window.grid().RowCount(), 2);
        window.run("Ctrl+S");
        QFile file(window.dir.filePath(QStringLiteral("index.b.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Outcome<IndexTable> opened = decodeIndex(file.readAll());
        QVERIFY(opened);
        QCOMPARE(opened->cells.rowCount(), 1);
        const int remarks = opened->titles.indexOf(
            Catalogue::definition(IndexKind::Births,
                                  window.grid().columnTag(window.column("uwagi")))
                .key);
        QCOMPARE(opened->cells.cell(0, remarks).toByteArray(), cell.toUtf8());
    }
};

QTEST_MAIN(TestPasteSaveOpen)
#include "tst_pastesaveopen.moc"
