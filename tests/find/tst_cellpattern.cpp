/*
 * Checks how CellPattern finds a search text in a cell and what it puts in the place of a match.
 * Each _data slot fills a table, and Qt Test runs the slot of the same name once for each row of
 * it. The short flags string of a row goes through optionsFrom into the options of a new pattern.
 * Texts are QString while cells are UTF-8 bytes, so the rows also check matching across the two
 * encodings.
 */
#include "find/CellPattern.h"

#include <QTest>

namespace {

// "c" letter case counts, "d" accents count, "w" whole cell; any other letters ignored.
CellPattern::Options optionsFrom(const QString &flags)
{
    // A letter missing from flags sets its option to false, whatever the default of the struct is.
    CellPattern::Options options;
    options.fold.matchCase = flags.contains(u'c');
    options.fold.keepDiacritics = flags.contains(u'd');
    options.wholeCell = flags.contains(u'w');
    return options;
}

} // namespace

class TestCellPattern : public QObject {
    Q_OBJECT
private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("expected");
        const QByteArray lodz = QStringLiteral("Łódź").toUtf8();
        QTest::newRow("bare letters find Polish ones") << "lodz" << lodz << "" << true;
        QTest::newRow("ł folds to l in the text too") << "ŁÓDŹ" << QByteArray("lodz") << "" << true;
        // Keeping diacritics makes ł, ó and ź differ from l, o and z, so the bare text no longer
        // matches.
        QTest::newRow("Polish letters counting") << "lodz" << lodz << "d" << false;
        QTest::newRow("Polish letters counting, case not") << "łÓdŹ" << lodz << "d" << true;
        QTest::newRow("case counting") << "łódź" << lodz << "cd" << false;
        // Folding accents must leave case alone: Łódź becomes Lodz, with its capital L, and so
        // fits the text here but not LODZ below.
        QTest::newRow("case counting, accents not") << "Lodz" << lodz << "c" << true;
        QTest::newRow("case counting, wrong case") << "LODZ" << lodz << "c" << false;
        QTest::newRow("inside a cell") << "owal" << QByteArray("Kowalski") << "" << true;
        QTest::newRow("at the end of a cell") << "SKI" << QByteArray("Kowalski") << "" << true;
        // The match covers only five of the eight letters, which is not enough for a whole cell.
        QTest::newRow("not the whole cell") << "kowal" << QByteArray("Kowalski") << "w" << false;
        QTest::newRow("the whole cell") << "KOWALSKI" << QByteArray("Kowalski") << "w" << true;
        QTest::newRow("whole cell, Polish letters")
            << "zolkiewska" << QStringLiteral("Żółkiewska").toUtf8() << "w" << true;
        QTest::newRow("longer than the cell")
            << "Kowalskiego" << QByteArray("Kowalski") << "" << false;
        QTest::newRow("empty cell") << "a" << QByteArray() << "" << false;
        QTest::newRow("empty text") << "" << QByteArray("Jan") << "" << false;
        // At the first A the letters a and n fit but the next n does not. The search has to start
        // again further on and finds the match in the last three letters.
        QTest::newRow("after a first try fails") << "ana" << QByteArray("Annana") << "" << true;
        // U+0301 is a combining acute after the o, a code point of its own that must be passed
        // over to reach the z.
        QTest::newRow("decomposed accent, accents not counting")
            << "jozef" << QStringLiteral("Jo\u0301zef").toUtf8() << "" << true;
        // The mark comes after the last matched letter. It has to count as part of the match, or
        // the cell would seem to have something left over.
        QTest::newRow("decomposed accent closing a whole cell")
            << "jose" << QStringLiteral("Jose\u0301").toUtf8() << "w" << true;
        // 0xFF never occurs in UTF-8, 0xC5 lacks its second byte and 0x80 is a continuation byte
        // alone. J is no hex digit, so it ends the escape before it.
        QTest::newRow("undecodable bytes around")
            << "jan" << QByteArray("\xff\xc5Jan\x80") << "" << true;
        // The Kelvin sign takes three bytes in UTF-8 and k takes one, so a match may differ in
        // length from the text.
        QTest::newRow("Kelvin sign as k") << "k" << QStringLiteral("\u212A").toUtf8() << "" << true;
        QTest::newRow("fullwidth letters")
            << "\uFF41" << QStringLiteral("x\uFF21").toUtf8() << "" << true;
        // This character is a surrogate pair in the QString and four bytes in the cell.
        QTest::newRow("beyond the BMP")
            << "\U0001D400" << QStringLiteral("\U0001D400").toUtf8() << "c" << true;
        QTest::newRow("Cyrillic case") << "петр" << QStringLiteral("ПЕТР").toUtf8() << "" << true;
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QFETCH(QString, flags);
        QFETCH(bool, expected);
        QCOMPARE(CellPattern(text, optionsFrom(flags)).matches(cell), expected);
    }

    void replacedIn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected"); // "-" for no match
        // Both matches are replaced and the text between them is kept.
        QTest::newRow("every match") << "lodz"
                                     << "Łódź i lodz"
                                     << ""
                                     << "Kraków"
                                     << "Kraków i Kraków";
        // With accents counting, Łódź is no match and must come out unchanged beside the replaced
        // word.
        QTest::newRow("only what matches") << "lodz"
                                           << "Łódź i lodz"
                                           << "d"
                                           << "Kraków"
                                           << "Łódź i Kraków";
        // A and the last a each become aa around the untouched nn. Inserted text is not searched
        // again, or the replacing would never end.
        QTest::newRow("replacement holding the text") << "a"
                                                      << "Anna"
                                                      << ""
                                                      << "aa"
                                                      << "aannaa";
        QTest::newRow("to nothing") << "ski"
                                    << "Kowalski"
                                    << ""
                                    << ""
                                    << "Kowal";
        QTest::newRow("whole cell") << "jan"
                                    << "jan"
                                    << "w"
                                    << "Jan"
                                    << "Jan";
        QTest::newRow("whole cell, no match") << "jan"
                                              << "jana"
                                              << "w"
                                              << "Jan"
                                              << "-";
        QTest::newRow("no match") << "x"
                                  << "Kowalski"
                                  << ""
                                  << "y"
                                  << "-";
        // The combining accent is replaced together with its e. Left behind, it would land on the
        // f of Józef.
        QTest::newRow("accent going with its letter") << "jose"
                                                      << "Jose\u0301 Maria"
                                                      << ""
                                                      << "Józef"
                                                      << "Józef Maria";
    }
    void replacedIn()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QFETCH(QString, flags);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // No match gives an empty optional, not the cell unchanged.
        const std::optional<QByteArray> replaced =
            CellPattern(text, optionsFrom(flags)).replacedIn(cell.toUtf8(), replacement.toUtf8());
        // The dash stands for the empty optional, so no row may expect a dash as real replaced
        // text.
        QCOMPARE(replaced ? QString::fromUtf8(*replaced) : QStringLiteral("-"), expected);
    }
};

QTEST_GUILESS_MAIN(TestCellPattern)
#include "tst_cellpattern.moc"
