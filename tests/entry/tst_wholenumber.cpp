/*
 * Checks nextWholeNumber, which takes a number as text and gives the text of the number one
 * higher. Qt Test runs successor once for each row that successor_data adds. An empty `next` means
 * there is no answer: the text is no plain decimal number, or it or its successor lies outside the
 * signed 32-bit range.
 */
#include "entry/WholeNumber.h"

#include <QTest>

class TestWholeNumber : public QObject {
    Q_OBJECT
private slots:
    void successor_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("next");
        QTest::newRow("plain") << QByteArray("12") << QByteArray("13");
        QTest::newRow("carry") << QByteArray("1999") << QByteArray("2000");
        QTest::newRow("leading zeros dropped") << QByteArray("007") << QByteArray("8");
        QTest::newRow("zero") << QByteArray("0") << QByteArray("1");
        QTest::newRow("plus sign") << QByteArray("+41") << QByteArray("42");
        QTest::newRow("minus sign") << QByteArray("-5") << QByteArray("-4");
        QTest::newRow("minus one") << QByteArray("-1") << QByteArray("0");
        QTest::newRow("below the top") << QByteArray("2147483646") << QByteArray("2147483647");
        // The text itself is in range, but one more would be 2147483648, so the result is empty
        // instead of wrapping to -2147483648.
        QTest::newRow("top: no wrap-around") << QByteArray("2147483647") << QByteArray();
        QTest::newRow("past the top") << QByteArray("2147483648") << QByteArray();
        QTest::newRow("bottom") << QByteArray("-2147483648") << QByteArray("-2147483647");
        // The successor, -2147483648, would fit, but the text is already out of range and is
        // refused for that.
        QTest::newRow("past the bottom") << QByteArray("-2147483649") << QByteArray();
        QTest::newRow("far past 64 bits")
            << QByteArray("123456789012345678901234567890") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("sign alone") << QByteArray("-") << QByteArray();
        QTest::newRow("suffix") << QByteArray("45a") << QByteArray();
        QTest::newRow("letter first") << QByteArray("a45") << QByteArray();
        QTest::newRow("leading blank") << QByteArray(" 45") << QByteArray();
        QTest::newRow("trailing blank") << QByteArray("45 ") << QByteArray();
        QTest::newRow("two signs") << QByteArray("+-4") << QByteArray();
        QTest::newRow("hexadecimal") << QByteArray("0x1F") << QByteArray();
        QTest::newRow("decimal point") << QByteArray("1.5") << QByteArray();
        QTest::newRow("non-ASCII digit") << QByteArray("4\xd9\xa5") << QByteArray();
    }
    void successor()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, next);
        QCOMPARE(nextWholeNumber(text), next);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWholeNumber)
#include "tst_wholenumber.moc"
