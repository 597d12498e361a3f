// Sex against the sex column, the first given name and the form of surnames.
#include "checks/FirstNameExceptions.h"
#include "checks/PersonRules.h"
#include "support/PieceTexts.h"

#include <QTest>

#include <algorithm>

using namespace PersonRules;

// Lets QTest keep an optional sex as a table column. The declaration has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<Sex>)
Q_DECLARE_METATYPE(std::optional<CheckLevel>)

namespace {

// Reduces a finding to its level, or to nothing if there is none, so that the tables need not
// spell out messages.
std::optional<CheckLevel> levelOf(const MaybeFinding &finding)
{
    return finding ? std::optional(finding->level) : std::nullopt;
}

// Typed as optionals because a table value must have exactly the type of its column: a bare
// Sex::Male would not do.
const std::optional<Sex> kMale = Sex::Male;
const std::optional<Sex> kFemale = Sex::Female;
const std::optional<Sex> kUnknown;

// The surname rule read the plain way: the surname split into parts, each part's ending
// compared in small ASCII letters. The form of the first part in the other sex's form.
std::optional<Sex> plainWrongForm(QByteArray surname, Sex expected)
{
    // The surname is taken by value, so the replacement changes only this copy. Space and hyphen
    // both part a surname: "Nowak Wiśniewska-Nowak" gives three parts.
    for (const QByteArray &part : surname.replace(' ', '-').split('-')) {
        const QByteArray lower = part.toLower();
        const auto endsIn = [&](const QByteArrayList &endings) {
            return std::any_of(endings.begin(), endings.end(), [&](const QByteArray &ending) {
                // Something has to stand before the ending: "Kowalska" counts, "Ska" alone does
                // not.
                return lower.size() > ending.size() && lower.endsWith(ending);
            });
        };
        // "dzki" needs its own entry, as "Zawadzki" ends in neither "ski" nor "cki".
        const std::optional<Sex> form = endsIn({"ski", "cki", "dzki"})   ? kMale
                                        : endsIn({"ska", "cka", "dzka"}) ? kFemale
                                                                         : kUnknown;
        // A part in the expected form does not end the search. In "Kowalska-Nowicki" for a woman
        // the first part fits and the second is returned.
        if (form && *form != expected)
            return form;
    }
    return std::nullopt;
}

} // namespace

// Each rule has a table of cases, and two tests go wider: one takes every name on the lists of
// exceptions, the other compares the surname rule with plainWrongForm on a great many generated
// surnames. Slots that share a rule's name hide it inside the class, so such calls are written
// with PersonRules:: in front.
class TestPersonRules : public QObject {
    Q_OBJECT
private slots:
    void sexColumn_data();
    void sexColumn();
    void sexOfFirstName_data();
    void sexOfFirstName();
    void everyExceptionOverridesTheEnding();
    void sexMatchesName_data();
    void sexMatchesName();
    void surnameForm_data();
    void surnameForm();
    void surnameFormAgreesWithAPartByPartReading();
};

void TestPersonRules::sexColumn_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Sex>>("sex");
    QTest::newRow("m") << QByteArray("m") << kMale;
    QTest::newRow("M") << QByteArray("M") << kMale;
    QTest::newRow("k") << QByteArray("k") << kFemale;
    QTest::newRow("K") << QByteArray("K") << kFemale;
    QTest::newRow("empty") << QByteArray() << kUnknown;
    QTest::newRow("f") << QByteArray("f") << kUnknown;
    QTest::newRow("word") << QByteArray("mężczyzna") << kUnknown;
    // The column is not trimmed, so a letter with a space after it is no sex. First names are
    // treated more gently, as "Anna " below shows.
    QTest::newRow("with space") << QByteArray("m ") << kUnknown;
    QTest::newRow("raw byte") << QByteArray("\xff") << kUnknown;
}

void TestPersonRules::sexColumn()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Sex>, sex);
    QCOMPARE(sexFromColumn(text), sex);
    // An empty column tells no sex but is not a problem. "f" tells none either and is an error.
    const bool problem = !text.isEmpty() && !sex;
    QCOMPARE(levelOf(sexText(text)), problem ? std::optional(CheckLevel::Error) : std::nullopt);
}

// A name ending in a is female and one ending in another letter male, unless it is listed as an
// exception. A name that does not end in a letter, like "N.N.", tells nothing.
void TestPersonRules::sexOfFirstName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<std::optional<Sex>>("sex");
    QTest::newRow("Jan") << QByteArray("Jan") << kMale;
    QTest::newRow("Maria") << QByteArray("Maria") << kFemale;
    QTest::newRow("capitals") << QByteArray("MARIA") << kFemale;
    QTest::newRow("ends in ł") << QByteArray("Michał") << kMale;
    QTest::newRow("Polish letters, female") << QByteArray("Łucja") << kFemale;
    QTest::newRow("Kuba") << QByteArray("Kuba") << kMale;
    QTest::newRow("Barnaba") << QByteArray("Barnaba") << kMale;
    QTest::newRow("Bonawentura in capitals") << QByteArray("BONAWENTURA") << kMale;
    QTest::newRow("Bodzęta") << QByteArray("Bodzęta") << kMale;
    QTest::newRow("Beatrycze") << QByteArray("Beatrycze") << kFemale;
    QTest::newRow("Miriam") << QByteArray("Miriam") << kFemale;
    QTest::newRow("trailing space") << QByteArray("Anna ") << kFemale;
    QTest::newRow("unknown name") << QByteArray("N.N.") << kUnknown;
    QTest::newRow("question mark") << QByteArray("?") << kUnknown;
    QTest::newRow("empty") << QByteArray() << kUnknown;
    QTest::newRow("spaces") << QByteArray("   ") << kUnknown;
    // A byte that is not valid text does not make the name unreadable: it does not end in a, so it
    // is male.
    QTest::newRow("raw bytes") << QByteArray("An\xff") << kMale;
    QTest::newRow("exception with a Polish capital") << QByteArray("BODZĘTA") << kMale;
    // The Kelvin sign is a letter of its own that Unicode lowers to a plain k. The name thus
    // becomes "kuba" and must be found among the exceptions.
    QTest::newRow("Kelvin sign lowered to k") << QByteArray("\u212Auba") << kMale;
    // Begins with an exception but goes on: only a whole name matches, so the ending decides.
    QTest::newRow("longer than every exception") << QByteArray("Bonawenturaaaaaaaaa") << kFemale;
    // 102 bytes, and the ending still has to be read properly.
    QTest::newRow("longer than the lowering room") << QByteArray(100, 'B') + "ta" << kFemale;
}

void TestPersonRules::sexOfFirstName()
{
    QFETCH(QByteArray, name);
    QFETCH(std::optional<Sex>, sex);
    QCOMPARE(PersonRules::sexOfFirstName(name), sex);
    // Names with other letters than ASCII are remembered once read: asked again, the same.
    QCOMPARE(PersonRules::sexOfFirstName(name), sex);
}

void TestPersonRules::everyExceptionOverridesTheEnding()
{
    for (const QByteArray &name : FirstNameExceptions::male()) {
        // An exception that its ending would already get right has no place on the list. So male
        // ones must end in a, and female ones below must not.
        QVERIFY2(name.endsWith('a'), name.constData());
        QCOMPARE(PersonRules::sexOfFirstName(name), kMale);
    }
    for (const QByteArray &name : FirstNameExceptions::female()) {
        QVERIFY2(!name.endsWith('a'), name.constData());
        QCOMPARE(PersonRules::sexOfFirstName(name), kFemale);
    }
}

void TestPersonRules::sexMatchesName_data()
{
    QTest::addColumn<QByteArray>("sex");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("problem");
    QTest::newRow("m Jan") << QByteArray("m") << QByteArray("Jan") << false;
    QTest::newRow("K Zofia") << QByteArray("K") << QByteArray("Zofia") << false;
    QTest::newRow("k Jan") << QByteArray("k") << QByteArray("Jan") << true;
    QTest::newRow("m Maria") << QByteArray("m") << QByteArray("Maria") << true;
    QTest::newRow("m Kuba") << QByteArray("m") << QByteArray("Kuba") << false;
    QTest::newRow("k Kuba") << QByteArray("k") << QByteArray("Kuba") << true;
    QTest::newRow("k Miriam") << QByteArray("k") << QByteArray("Miriam") << false;
    // With either side empty there is nothing to compare, so there is no finding.
    QTest::newRow("no name") << QByteArray("k") << QByteArray() << false;
    QTest::newRow("no sex") << QByteArray() << QByteArray("Jan") << false;
    QTest::newRow("wrong sex is its own problem") << QByteArray("x") << QByteArray("Jan") << false;
}

void TestPersonRules::sexMatchesName()
{
    QFETCH(QByteArray, sex);
    QFETCH(QByteArray, name);
    QFETCH(bool, problem);
    // A mismatch is a note and not an error, since both values may be right for an unusual name.
    QCOMPARE(levelOf(PersonRules::sexMatchesName(sex, name)),
             problem ? std::optional(CheckLevel::Note) : std::nullopt);
}

void TestPersonRules::surnameForm_data()
{
    QTest::addColumn<QByteArray>("surname");
    QTest::addColumn<std::optional<Sex>>("mismatchFor"); // the sex the form does not fit
    // The column holds the sex that should get a note, so the male form "Kowalski" is paired with
    // female.
    QTest::newRow("Kowalski") << QByteArray("Kowalski") << kFemale;
    QTest::newRow("Kowalska") << QByteArray("Kowalska") << kMale;
    QTest::newRow("Zawadzki") << QByteArray("Zawadzki") << kFemale;
    QTest::newRow("Zawadzka") << QByteArray("Zawadzka") << kMale;
    QTest::newRow("Biernacki") << QByteArray("Biernacki") << kFemale;
    QTest::newRow("Biernacka") << QByteArray("Biernacka") << kMale;
    QTest::newRow("capitals") << QByteArray("WIŚNIEWSKA") << kMale;
    QTest::newRow("Polish letters") << QByteArray("Zieliński") << kFemale;
    QTest::newRow("no gendered ending") << QByteArray("Nowak") << kUnknown;
    QTest::newRow("ending alone") << QByteArray("Ska") << kUnknown;
    QTest::newRow("second part") << QByteArray("Nowak-Kowalska") << kMale;
    QTest::newRow("first part") << QByteArray("Kowalski-Nowak") << kFemale;
    QTest::newRow("empty") << QByteArray() << kUnknown;
    // The raw bytes count as the beginning of the surname, so the ending is not alone here.
    QTest::newRow("raw bytes") << QByteArray("\xff\xfeska") << kMale;
    QTest::newRow("parts past eight bytes") << QByteArray("Nowak Wiśniewska-Nowak") << kMale;
}

void TestPersonRules::surnameForm()
{
    QFETCH(QByteArray, surname);
    QFETCH(std::optional<Sex>, mismatchFor);
    // Each surname is tried for both sexes, so a row also shows that the fitting sex gets no note.
    // An unknown mismatch equals neither, and expects nothing for both.
    for (const Sex sex : {Sex::Male, Sex::Female})
        QCOMPARE(levelOf(PersonRules::surnameForm(surname, sex)),
                 mismatchFor == sex ? std::optional(CheckLevel::Note) : std::nullopt);
}

// Every surname of up to five pieces, some of them past eight bytes.
void TestPersonRules::surnameFormAgreesWithAPartByPartReading()
{
    // Nine pieces give 59,049 surnames of exactly five. Passing eight bytes takes at least four
    // "dz", as the other pieces are one byte long.
    const QByteArrayList surnames = pieceTexts({"k", "K", "s", "a", "i", "dz", "c", "-", " "}, 5);
    // Disagreements are gathered and compared at the end, so the first one does not cut the run
    // short.
    QByteArrayList wrong;
    for (const QByteArray &surname : surnames) {
        for (const Sex sex : {Sex::Male, Sex::Female}) {
            const MaybeFinding found = PersonRules::surnameForm(surname, sex);
            const std::optional<Sex> form = plainWrongForm(surname, sex);
            const bool namesForm =
                found &&
                found->message.contains(*form == Sex::Male ? QStringLiteral("formę męską")
                                                           : QStringLiteral("formę żeńską"));
            // The two readings must agree on whether there is a problem, and the message must name
            // the form that plainWrongForm found first.
            if (found.has_value() != form.has_value() || (found && !namesForm))
                wrong.append(surname + (sex == Sex::Male ? " for a man" : " for a woman"));
        }
    }
    QCOMPARE(wrong, QByteArrayList());
}

QTEST_GUILESS_MAIN(TestPersonRules)
#include "tst_personrules.moc"
