// Keys around typing that must not change what is typed or where: a proposal dropped stays
// dropped, and moving the scan neither moves the next key's cell nor adds a row.
#include "IndexWindow.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"

#include <QTest>

class TestTypingAndScanKeys : public QObject {
    Q_OBJECT
private slots:
    // Kowal typed, the proposed rest dropped; a release of a key that types nothing brings
    // nothing back, and Tab writes what was typed.
    void droppedProposalStaysDropped_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("written");
        QTest::newRow("Shift alone") << "press:Shift release:Shift"
                                     << "Kowal"
                                     << "Kowal";
        QTest::newRow("the S of Ctrl+S") << "Ctrl+S"
                                         << "Kowal"
                                         << "Kowal";
        QTest::newRow("Alt+Down moving the scan") << "Alt+Down"
                                                  << "Kowal"
                                                  << "Kowal";
        QTest::newRow("Left, End and Shift") << "Left End release:Shift"
                                             << "Kowal"
                                             << "Kowal";
        // Typing again proposes again.
        QTest::newRow("a letter typed") << "type:c"
                                        << "Kowalczyk"
                                        << "Kowalczyk";
        QTest::newRow("proposals asked for with Ctrl+Space") << "Ctrl+Space"
                                                             << "Kowalczyk"
                                                             << "Kowalczyk";
        QTest::newRow("a letter typed and removed") << "type:c Backspace Backspace release:Shift"
                                                    << "Kowal"
                                                    << "Kowal";
    }
    void droppedProposalStaysDropped()
    {
        QFETCH(QString, script);
        QFETCH(QString, editor);
        QFETCH(QString, written);
        IndexWindow window;
        window.dictionary("BDNazwiskaWsp").add("Kowalczyk");
        window.clickCell("nazwisko (wsp)", 1);
        window.run("type:Kowal");
        QCOMPARE(window.grid().cellEditor()->text(), "Kowalczyk");
        window.run("Delete");
        QCOMPARE(window.grid().cellEditor()->text(), "Kowal");
        window.run(script);
        QVERIFY(window.grid().isEditing());
        QCOMPARE(window.grid().cellEditor()->text(), editor);
        window.run("Tab");
        QCOMPARE(window.cell("nazwisko (wsp)", 1), written);
    }

    // A name typed, the scan moved with the cell open, Tab: the next name goes into the next
    // cell, the one just finished keeps its own.
    void movingTheScanLeavesTheNextKeyAlone_data()
    {
        QTest::addColumn<QString>("scanKey");
        QTest::newRow("Alt+Down") << "Alt+Down";
        QTest::newRow("Alt+Up") << "Alt+Up";
        QTest::newRow("Alt+Right at the end of the text") << "Alt+Right";
        QTest::newRow("Alt+Left with the cursor at the start") << "Home Alt+Left";
    }
    void movingTheScanLeavesTheNextKeyAlone()
    {
        QFETCH(QString, scanKey);
        IndexWindow window;
        window.clickCell("1 imię", 1);
        window.run("type:Jan " + scanKey);
        QCOMPARE(window.cursor(), "1 imię,1");
        window.run("Tab");
        QCOMPARE(window.cursor(), "imiona,1");
        window.run("type:Piotr Tab");
        QCOMPARE(window.cell("1 imię", 1), "Jan");
        QCOMPARE(window.cell("imiona", 1), "Piotr");
        // The scan-moving key held back no click either.
        window.clickCell("1 imię", 1);
        QCOMPARE(window.cursor(), "1 imię,1");
    }

    // Alt+Down on a last row that holds text moves the scan only.
    void movingTheScanAddsNoRow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("in the grid") << "click:rok,1 type:1850 Return Alt+Down";
        QTest::newRow("in the open editor") << "click:rok,1 type:1850 Alt+Down";
        QTest::newRow("three times, then Tab")
            << "click:rok,1 type:1850 Alt+Down Alt+Down Alt+Down Tab";
    }
    void movingTheScanAddsNoRow()
    {
        QFETCH(QString, script);
        IndexWindow window;
        window.run(script);
        QCOMPARE(window.grid().RowCount(), 2);
        QCOMPARE(window.cell("rok", 1), "1850");
        // Down itself still appends.
        window.run("Return Down");
        QCOMPARE(window.grid().RowCount(), 3);
    }
};

QTEST_MAIN(TestTypingAndScanKeys)
#include "tst_typingandscankeys.moc"
