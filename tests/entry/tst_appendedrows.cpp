// A row the grid appends by itself is taken back when it is left upward untouched, and kept
// once anything but its own filling was written into it, whoever wrote it.
#include "IndexWindow.h"
#include "grid/IndexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestAppendedRows : public QObject {
    Q_OBJECT
private slots:
    void keptOnceWrittenInto_data()
    {
        QTest::addColumn<QString>("command"); // in the appended row, in "1 imię"
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<int>("rows"); // data rows left
        QTest::addColumn<QString>("name");
        const struct {
            const char *what;
            const char *script;
            int rows;
            const char *name;
        } commands[] = {
            {"untouched", "", 1, ""},
            {"pasted into", "Ctrl+V", 2, "Piotr"},
            {"the cell above copied", "Ctrl+D", 2, "Jan"},
        };
        for (const auto &command : commands)
            for (const char *leaving : {"Up", "Home Shift+Return", "PgUp", "Ctrl+Home"})
                QTest::addRow("%s, %s", command.what, leaving)
                    << command.script << leaving << command.rows << command.name;
    }
    void keptOnceWrittenInto()
    {
        QFETCH(QString, command);
        QFETCH(QString, leaving);
        QFETCH(int, rows);
        QFETCH(QString, name);
        IndexWindow window;
        QApplication::clipboard()->setText(QStringLiteral("Piotr"));
        window.clickCell("1 imię", 1);
        window.run("type:Jan Return Left Down");
        QCOMPARE(window.grid().RowCount() - 1, 2);
        QCOMPARE(window.cursor(), "1 imię,2");
        window.run(command);
        window.run(leaving);
        QCOMPARE(window.grid().currentRow(), 1);
        QCOMPARE(window.grid().RowCount() - 1, rows);
        QCOMPARE(window.cell("1 imię", 2), name);
        QCOMPARE(window.cell("1 imię", 1), "Jan");
    }
};

QTEST_MAIN(TestAppendedRows)
#include "tst_appendedrows.moc"
