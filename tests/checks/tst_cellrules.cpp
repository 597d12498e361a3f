// The one-cell checks: what each finds, at which level, and that empty cells are never problems.
#include "checks/CellRules.h"
#include "model/UserMessages.h"
#include "support/PieceTexts.h"

#include <QTest>

#include <algorithm>

using namespace CellRules;

// Lets the optional level be a column type for addColumn and QFETCH. The macro has to stand
// outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::optional<CheckLevel>)

namespace {

// A fixed year in place of the clock's, so the upper limit of the year check, and with it the
// expected results, stay the same whenever the tests run.
constexpr int kThisYear = 2024;

// Reduces a finding to its level, dropping the message, so the tables can state an expectation as
// one value. No finding becomes an empty optional, equal to kClean.
std::optional<CheckLevel> levelOf(const MaybeFinding &finding)
{
    return finding ? std::optional(finding->level) : std::nullopt;
}

// Left empty on purpose: the absence of a level is what a cell without a problem gives.
const std::optional<CheckLevel> kClean;
const std::optional<CheckLevel> kError = CheckLevel::Error;
const std::optional<CheckLevel> kNote = CheckLevel::Note;

// The name rule read the plain way: the text split into words, each word's first character
// decoded by Qt. Gives the fault's words, or nothing.
QString plainNameFault(const QByteArray &text, NameKind kind)
{
    // The faults are tried in a fixed order and the first one found is returned, so nameText has
    // to rank them the same way. "a1" starts small and holds a digit, and only the small letter is
    // reported.
    if (text.isEmpty())
        return {};
    // Decoding to whole code points means that a Polish letter of two bytes is judged as one
    // character. An empty word, as split makes between two spaces, has no first character and is
    // passed over; bytes that cannot be decoded become the replacement character, which is not a
    // small letter.
    const auto startsSmall = [](const QByteArray &word) {
        const QList<uint> characters = QString::fromUtf8(word).toUcs4();
        return !characters.isEmpty() && QChar::isLower(characters.first());
    };
    // Given names are judged word by word, so "Jan józef" is at fault. Other texts count as one
    // word, which lets "Dąbrowa nad Wisłą" keep its small "nad".
    const QByteArrayList words =
        kind == NameKind::GivenNames ? text.split(' ') : QByteArrayList{text};
    if (std::any_of(words.begin(), words.end(), startsSmall))
        return QStringLiteral("zaczyna się małą literą.");
    // Comparing single bytes is enough, since no byte of a longer UTF-8 character falls within the
    // range of the ASCII digits.
    if (std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return QStringLiteral("zawiera cyfrę.");
    if (text.startsWith(' ') || text.endsWith(' '))
        return QStringLiteral("ma spację na początku lub na końcu.");
    // Reached only when neither end is a space, so a text made of two spaces alone has already
    // been reported for its edges.
    if (text.contains("  "))
        return QStringLiteral("ma dwie spacje z rzędu.");
    return {};
}

} // namespace

class TestCellRules : public QObject {
    Q_OBJECT
private slots:
    // The test slots share their names with the functions they test. Inside the class the member
    // hides the function, which is why the calls below are written with CellRules:: in front.
    void year_data();
    void year();
    void actNumber_data();
    void actNumber();
    void date_data();
    void date();
    void dateYear_data();
    void dateYear();
    void nameText_data();
    void nameText();
    void nameTextAgreesWithAWordByWordReading();
    void scanFile_data();
    void scanFile();
    void messagesNameTheCell();
    void messagesAreTheCatalogues_data();
    void messagesAreTheCatalogues();
};

void TestCellRules::year_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<CheckLevel>>("level");
    QTest::newRow("empty") << QByteArray() << kClean;
    // Both limits belong to the range: 1500 and kThisYear pass, while 1499 and 2025, one step
    // outside, are errors.
    QTest::newRow("1500") << QByteArray("1500") << kClean;
    QTest::newRow("this year") << QByteArray("2024") << kClean;
    QTest::newRow("1499") << QByteArray("1499") << kError;
    QTest::newRow("next year") << QByteArray("2025") << kError;
    QTest::newRow("three digits") << QByteArray("850") << kError;
    // Read as a number this would be 1850 and within the range, so the error comes from the form
    // of the text. The sign and the trailing space below are refused in the same way.
    QTest::newRow("leading zero") << QByteArray("01850") << kError;
    QTest::newRow("sign") << QByteArray("+1850") << kError;
    QTest::newRow("letter") << QByteArray("185o") << kError;
    QTest::newRow("space") << QByteArray("1850 ") << kError;
    // Four bytes long like a proper year, but the first two are not digits.
    QTest::newRow("raw bytes") << QByteArray("\xff\xfe\x31\x38") << kError;
}

void TestCellRules::year()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<CheckLevel>, level);
    QCOMPARE(levelOf(CellRules::year(text, kThisYear)), level);
}

void TestCellRules::actNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<int>>("number");
    // An empty cell has no number and yet is no problem, which is why the test below looks at the
    // text as well as at the number.
    QTest::newRow("empty") << QByteArray() << std::optional<int>();
    QTest::newRow("12") << QByteArray("12") << std::optional(12);
    // Unlike a year, an act number may have leading zeros: "007" is read as 7.
    QTest::newRow("leading zeros") << QByteArray("007") << std::optional(7);
    QTest::newRow("zero") << QByteArray("0") << std::optional(0);
    // The largest int is still read. One more, in the next row, must give no number at all and not
    // a value that has wrapped round.
    QTest::newRow("largest") << QByteArray("2147483647") << std::optional(2147483647);
    QTest::newRow("too large") << QByteArray("2147483648") << std::optional<int>();
    // Digits followed by anything else give no number; the 12 is not picked out of "12a".
    QTest::newRow("suffix typed in") << QByteArray("12a") << std::optional<int>();
    QTest::newRow("minus") << QByteArray("-3") << std::optional<int>();
    QTest::newRow("plus") << QByteArray("+3") << std::optional<int>();
    QTest::newRow("decimal") << QByteArray("3.5") << std::optional<int>();
    QTest::newRow("inner space") << QByteArray("1 2") << std::optional<int>();
}

void TestCellRules::actNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<int>, number);
    QCOMPARE(digitsNumber(text), number);
    // Ties the two functions together: actNumberText reports an error exactly when the text is not
    // empty and digitsNumber cannot read it.
    const bool problem = !text.isEmpty() && !number;
    QCOMPARE(levelOf(actNumberText(text)), problem ? kError : kClean);
}

void TestCellRules::date_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<CheckLevel>>("level");
    QTest::newRow("empty") << QByteArray() << kClean;
    QTest::newRow("two digits each") << QByteArray("03.11.1850") << kClean;
    QTest::newRow("one digit each") << QByteArray("3.1.1850") << kClean;
    // The Gregorian leap year rule at its three turns: 1848 divides by 4 and has the day, 2000
    // divides by 400 and has it too, but 1900 divides by 100 and not by 400, so it has not.
    QTest::newRow("29 February, leap year") << QByteArray("29.02.1848") << kClean;
    QTest::newRow("29 February 2000") << QByteArray("29.2.2000") << kClean;
    QTest::newRow("29 February 1900") << QByteArray("29.02.1900") << kError;
    QTest::newRow("29 February, common year") << QByteArray("29.02.1850") << kError;
    QTest::newRow("31 April") << QByteArray("31.04.1850") << kError;
    QTest::newRow("31 December") << QByteArray("31.12.1850") << kClean;
    QTest::newRow("day 0") << QByteArray("0.5.1850") << kError;
    QTest::newRow("month 13") << QByteArray("1.13.1850") << kError;
    // Four digits in the right place, but there is no year 0.
    QTest::newRow("year 0000") << QByteArray("1.1.0000") << kError;
    // The value would be 3, but a day of more than two digits is refused for its form, just as a
    // year must have exactly four.
    QTest::newRow("three-digit day") << QByteArray("003.1.1850") << kError;
    QTest::newRow("two-digit year") << QByteArray("3.1.50") << kError;
    QTest::newRow("five-digit year") << QByteArray("3.1.18500") << kError;
    QTest::newRow("ISO form") << QByteArray("1850-01-03") << kError;
    QTest::newRow("slashes") << QByteArray("3/1/1850") << kError;
    QTest::newRow("trailing dot") << QByteArray("3.1.1850.") << kError;
    QTest::newRow("missing year") << QByteArray("3.1.") << kError;
    QTest::newRow("words") << QByteArray("3 stycznia 1850") << kError;
    QTest::newRow("raw bytes") << QByteArray("3.\xc5.1850") << kError;
}

void TestCellRules::date()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<CheckLevel>, level);
    QCOMPARE(levelOf(CellRules::date(text)), level);
    // parseDate must succeed exactly where the check finds nothing. The empty text is the
    // exception: it is no problem, but it gives no date either.
    QCOMPARE(parseDate(text).has_value(), text.isEmpty() ? false : level == kClean);
}

void TestCellRules::dateYear_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<std::optional<CheckLevel>>("level");
    QTest::newRow("same year") << QByteArray("1.1.1850") << QByteArray("1850") << kClean;
    // Only the years are subtracted, not the days, and a difference of one in either direction is
    // allowed. From two on it is a note: 1852 against 1850 is reported even for the first of
    // January.
    QTest::newRow("a year before") << QByteArray("31.12.1849") << QByteArray("1850") << kClean;
    QTest::newRow("a year after") << QByteArray("1.1.1851") << QByteArray("1850") << kClean;
    QTest::newRow("two years before") << QByteArray("1.1.1848") << QByteArray("1850") << kNote;
    QTest::newRow("two years after") << QByteArray("1.1.1852") << QByteArray("1850") << kNote;
    QTest::newRow("no date") << QByteArray() << QByteArray("1850") << kClean;
    // With one of the two cells empty there is nothing to compare, however unlikely the other
    // looks.
    QTest::newRow("no year") << QByteArray("1.1.1700") << QByteArray() << kClean;
    // A cell that cannot be read is reported by its own check. Comparing it here as well would
    // give a second finding for the same mistake.
    QTest::newRow("wrong year is its own problem")
        << QByteArray("1.1.1700") << QByteArray("18x0") << kClean;
    QTest::newRow("wrong date is its own problem")
        << QByteArray("30.2.1700") << QByteArray("1850") << kClean;
    // The last four characters, "7000", would pass for a year far from 1850. The date as a whole
    // is not valid, so no comparison may be made from its end.
    QTest::newRow("year-like end of a wrong date")
        << QByteArray("1.1.17000") << QByteArray("1850") << kClean;
    // The same distance as "1.1.1852" but in ten characters, so the year must be found whether day
    // and month have one digit or two.
    QTest::newRow("two years after, long date")
        << QByteArray("01.01.1852") << QByteArray("1850") << kNote;
}

void TestCellRules::dateYear()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, year);
    QFETCH(std::optional<CheckLevel>, level);
    QCOMPARE(levelOf(CellRules::dateYear(date, year, kThisYear)), level);
}

void TestCellRules::nameText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("givenNames");
    QTest::addColumn<std::optional<CheckLevel>>("level");
    QTest::newRow("empty") << QByteArray() << true << kClean;
    QTest::newRow("plain") << QByteArray("Jan") << true << kClean;
    QTest::newRow("Polish capital") << QByteArray("Łucja") << true << kClean;
    QTest::newRow("two names") << QByteArray("Jan Józef") << true << kClean;
    QTest::newRow("small first letter") << QByteArray("jan") << true << kNote;
    QTest::newRow("small Polish letter") << QByteArray("łucja") << true << kNote;
    // Every given name is looked at, not just the first in the cell.
    QTest::newRow("second name small") << QByteArray("Jan józef") << true << kNote;
    QTest::newRow("small word inside a place")
        << QByteArray("Dąbrowa nad Wisłą") << false << kClean;
    QTest::newRow("place starting small") << QByteArray("żółkiewka") << false << kNote;
    QTest::newRow("double-barrelled surname") << QByteArray("Nowak-Kowalska") << false << kClean;
    QTest::newRow("digit") << QByteArray("Jan2") << true << kNote;
    QTest::newRow("leading space") << QByteArray(" Jan") << true << kNote;
    QTest::newRow("trailing space") << QByteArray("Nowak ") << false << kNote;
    QTest::newRow("two spaces") << QByteArray("Nowa  Wieś") << false << kNote;
    // A question mark is neither small nor capital, so it is no fault at the start of a name.
    QTest::newRow("starts with a mark") << QByteArray("?") << true << kClean;
    // Bytes that do not decode are not taken for small letters, so this check has nothing to say
    // about them.
    QTest::newRow("raw bytes") << QByteArray("\xc5\xff\x80") << true << kClean;
    // The first byte of a two-byte character with nothing after it: the rule has to cope with a
    // character that ends too early.
    QTest::newRow("cut character") << QByteArray("\xc5") << false << kClean;
}

void TestCellRules::nameText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, givenNames);
    QFETCH(std::optional<CheckLevel>, level);
    QCOMPARE(levelOf(CellRules::nameText(text, givenNames ? NameKind::GivenNames
                                                          : NameKind::SurnameOrPlace)),
             level);
}

// Every text of up to five pieces, some of them past eight bytes: small and capital letters,
// Polish ones, digits, spaces and bytes that are no character.
void TestCellRules::nameTextAgreesWithAWordByWordReading()
{
    // Five two-byte letters make ten bytes, enough to go beyond one eight-byte word. The lone
    // "\xc5" is also the first byte of both "ż" and "Ż", so broken and whole characters that begin
    // alike both occur.
    const QByteArrayList texts = pieceTexts({"a", "Z", "ż", "Ż", "1", " ", "-", "\xc5", "\xff"}, 5);
    QByteArrayList wrong;
    for (const QByteArray &text : texts) {
        // Both kinds are tried on each text, since a small letter after a space is a fault in
        // given names only.
        for (const NameKind kind : {NameKind::GivenNames, NameKind::SurnameOrPlace}) {
            const MaybeFinding found = CellRules::nameText(text, kind);
            // A message is the quoted text followed by its fault. The cut is made two characters
            // past the start of the last closing quote and space, so what remains can be compared
            // with the words of plainNameFault. No finding gives an empty string, which is also
            // that function's answer for no fault.
            const QString fault =
                found ? found->message.mid(found->message.lastIndexOf(QStringLiteral("” ")) + 2)
                      : QString();
            // Disagreements are collected and shown together at the end. Percent-encoding keeps
            // the raw bytes and spaces of a text readable in the report.
            if (fault != plainNameFault(text, kind))
                wrong.append(text.toPercentEncoding() +
                             (kind == NameKind::GivenNames ? " given" : " place"));
        }
    }
    QCOMPARE(wrong, QByteArrayList());
}

void TestCellRules::scanFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<CheckLevel>>("level");
    QTest::newRow("empty") << QByteArray() << kClean;
    QTest::newRow("in the folder") << QByteArray("IMG_0001.jpg") << kClean;
    QTest::newRow("Polish name in the folder") << QByteArray("księga_02.jpg") << kClean;
    // Only the part after the last separator is looked up, so the folder in front makes no
    // difference. A backslash separates as well, as the next row shows.
    QTest::newRow("path ending in a scan") << QByteArray("1850/IMG_0001.jpg") << kClean;
    QTest::newRow("Windows path ending in a scan")
        << QByteArray("C:\\skany\\IMG_0001.jpg") << kClean;
    QTest::newRow("missing") << QByteArray("IMG_0003.jpg") << kNote;
    // The same letters as a scan in the set but in another case: names are matched exactly, so the
    // file counts as missing.
    QTest::newRow("other case") << QByteArray("img_0001.JPG") << kNote;
}

void TestCellRules::scanFile()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<CheckLevel>, level);
    // These names stand in for the folder's contents, so the test needs no real files.
    // IMG_0003.jpg is left out for the "missing" row.
    const QSet<QByteArray> scans = {"IMG_0001.jpg", "IMG_0002.jpg", "księga_02.jpg"};
    QCOMPARE(levelOf(CellRules::scanFile(text, scans)), level);
}

void TestCellRules::messagesNameTheCell()
{
    // The messages are read straight from the optional, so each text in this test has to be one
    // that gives a finding.
    QCOMPARE(CellRules::year("18500", kThisYear)->message,
             QStringLiteral("Rok „18500” nie jest rokiem od 1500 do 2024."));
    QCOMPARE(actNumberText("12a")->message,
             QStringLiteral("Numer aktu „12a” nie jest liczbą całkowitą."));
    QCOMPARE(CellRules::date("29.02.1900")->message,
             QStringLiteral("Data „29.02.1900” nie jest prawdziwym dniem w postaci "
                            "dzień.miesiąc.rok."));
    QCOMPARE(CellRules::nameText("józef", NameKind::GivenNames)->message,
             QStringLiteral("„józef” zaczyna się małą literą."));
    // A long cell is cut on a whole character, undecodable bytes are shown replaced.
    const QString shown =
        CellRules::nameText(QByteArray(70, 'x') + "\xff", NameKind::GivenNames)->message;
    // Of the 70 letters the first 60 are kept, then come the ellipsis and the closing quote. Only
    // the beginning is compared, and the whole message is printed if it differs.
    QVERIFY2(shown.startsWith(QStringLiteral("„") + QString(60, QLatin1Char('x')) +
                              QStringLiteral("…”")),
             qPrintable(shown));
}

// The texts come from the one catalogue the guide's tables are made from.
void TestCellRules::messagesAreTheCatalogues_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("catalogued");
    // The quotation marks belong to the argument and not to the catalogued text. Both values go
    // into one arg call, which fills the places in a single pass, so a percent sign inside a
    // cell's text would not be taken for another place.
    QTest::newRow("year") << CellRules::year("18500", kThisYear)->message
                          << messageText(MessageId::YearOutOfRange).arg("„18500”", "2024");
    // The dates are 50 years apart, well past the one year allowed, so there is a message to
    // compare. It names the whole date but only the year it is measured against.
    QTest::newRow("date far from the year")
        << CellRules::dateYear("12.03.1900", "1850", kThisYear)->message
        << messageText(MessageId::DateFarFromYear).arg("„12.03.1900”", "1850");
    QTest::newRow("two spaces") << CellRules::nameText("Jan  Maria", NameKind::GivenNames)->message
                                << messageText(MessageId::TwoSpaces).arg("„Jan  Maria”");
    // The set holds one other scan, so the lookup fails because of the name and not because the
    // set is empty.
    QTest::newRow("scan file") << CellRules::scanFile("IMG_0009.jpg", {"IMG_0001.jpg"})->message
                               << messageText(MessageId::ScanFileMissing).arg("„IMG_0009.jpg”");
}

void TestCellRules::messagesAreTheCatalogues()
{
    QFETCH(QString, shown);
    QFETCH(QString, catalogued);
    QCOMPARE(shown, catalogued);
}

QTEST_GUILESS_MAIN(TestCellRules)
#include "tst_cellrules.moc"
