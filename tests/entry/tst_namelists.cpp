// The given names and their Latin and German forms, as data and as the program reads them.
#include "entry/Dictionaries.h"
#include "entry/GivenNames.h"
#include "entry/LatinNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Ends the run through qFatal when the file can't be opened. An empty array returned instead would
// parse without a problem and match a count of zero data lines, so those checks alone would not
// notice the loss.
QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/names/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no resource %s", qPrintable(name));
    return file.readAll();
}

// Lines that are neither blank nor comments.
int dataLines(const QByteArray &data)
{
    int lines = 0;
    // Each bool adds 0 or 1. Data that ends in a line feed splits into one more, empty piece,
    // which the trimmed test drops: "# x\n\nJan;M\n" gives four pieces and counts 1.
    for (const QByteArray &line : data.split('\n'))
        lines += !line.trimmed().isEmpty() && !line.trimmed().startsWith('#');
    return lines;
}

// Keeps the order of the list, so a comparison with the result checks the order of proposals as
// well as the names.
QStringList texts(const std::vector<QByteArray> &list)
{
    QStringList all;
    for (const QByteArray &text : list)
        all << QString::fromUtf8(text);
    return all;
}

// Passes no list for problems, so a bad line in a test's data would show only as a name missing
// from the results.
GivenNames listOf(const QByteArray &data)
{
    GivenNames names;
    names.addList(data, QStringLiteral("imiona.txt"), nullptr);
    return names;
}

} // namespace

// QTest runs the private slots one by one. A slot ending in _data only supplies rows, and the slot
// named without that ending runs once for each of them. The class has no fields, so a test builds
// what it needs itself.
class TestNameLists : public QObject {
    Q_OBJECT
private slots:
    // Every line of both files parses, each name and each form once, every Polish form of the
    // table a given name of the list and none the same as its form.
    void shippedFilesAreSound()
    {
        // Serves both files in turn. The comparison with an empty list returns from the slot on
        // failure and shows the first message, so the list is known to be empty when the table of
        // forms is read.
        QStringList problems;
        const QByteArray namesData = resource(QStringLiteral("imiona.txt"));
        GivenNames names;
        names.addList(namesData, QStringLiteral("imiona.txt"), &problems);
        QCOMPARE(problems, QStringList());
        QCOMPARE(names.size(), dataLines(namesData)); // a name given twice would count once
        // Guards against an emptied or cut file, which could still parse without problems and
        // agree with its own line count.
        QVERIFY2(names.size() >= 300, qPrintable(QString::number(names.size())));

        const QByteArray formsData = resource(QStringLiteral("formy-imion.txt"));
        LatinNames forms;
        forms.addTable(formsData, QStringLiteral("formy-imion.txt"), &problems);
        QCOMPARE(problems, QStringList());
        QCOMPARE(forms.size(), dataLines(formsData));
        // Goes through the raw text again, as the checks below need both fields of a line side by
        // side.
        for (const QByteArray &line : formsData.split('\n')) {
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            // Taking parts[1] relies on the check of problems above: a line without a semicolon
            // would have been reported there. Trimming keeps a carriage return or a trailing space
            // from sticking to the Polish name, which would then not be found.
            const QList<QByteArray> parts = line.trimmed().split(';');
            QVERIFY2(names.sexOf(parts[1]), line.constData());
            QVERIFY2(parts[0] != parts[1], line.constData());
        }
        // What the registers write most.
        for (const auto &[form, polish] : {std::pair{"Joannes", "Jan"},
                                           {"Josephus", "Józef"},
                                           {"Adalbertus", "Wojciech"},
                                           {"Catharina", "Katarzyna"},
                                           {"Hedvigis", "Jadwiga"},
                                           {"Johann", "Jan"}}) {
            // The kind is compared too, because a form missing from the table could still give the
            // right Polish name as the beginning of a longer form.
            const LatinNames::Answer answer = forms.polish(QString::fromUtf8(form));
            QCOMPARE(answer.kind, LatinNames::Answer::Kind::Whole);
            QCOMPARE(answer.polish, QString::fromUtf8(polish));
        }
        QCOMPARE(names.sexOf("Jan"), std::optional(NameSex::Male));
        QCOMPARE(names.sexOf("marianna"), std::optional(NameSex::Female));
    }

    // The user's names follow the program's; a bad line of theirs is told, naming the file.
    void usersOwnNames()
    {
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Points the configuration at the temporary directory, so that the test neither reads nor
        // overwrites the names of whoever runs it. It has to come before userFileName() and
        // installed(), which look there.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // Opening a file for writing does not create its directories, so they are made first.
        QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("KRQ/Wpisownik"))));
        QFile own(GivenNames::userFileName());
        QCOMPARE(own.fileName(), config.filePath(QStringLiteral("KRQ/Wpisownik/imiona.txt")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        // Three cases: a name added by the user, a name the program already has but with the other
        // sex, and a line with no semicolon.
        own.write("Bożydar;M\nJan;K\nzły wiersz\n");
        // Closing writes out the buffered text before installed() reads the file by its name.
        own.close();
        QStringList problems;
        const GivenNames names = GivenNames::installed(&problems);
        // Put back before the comparisons below, since a failing QCOMPARE leaves the slot at once.
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(names.sexOf("Bożydar"), std::optional(NameSex::Male));
        QCOMPARE(names.sexOf("Jan"), std::optional(NameSex::Male)); // the program's stays
        // The whole list is compared, so this also checks that "Jan;K", which is well formed but
        // comes too late, is passed over without a message.
        QCOMPARE(problems,
                 QStringList{own.fileName() + ", wiersz 3: „zły wiersz” – oczekiwano "
                                              "„imię;M” albo „imię;K”; wiersz pominięty."});
    }

    void badLinesAreSkippedAndTold_data()
    {
        // Chooses the reader: true for GivenNames::addList, false for LatinNames::addTable.
        QTest::addColumn<bool>("names");
        QTest::addColumn<QByteArray>("data");
        // Only the beginning of the message is compared, so a row may stop after the quoted line.
        // The rows that go on to the end pin the full wording.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("kept");
        QTest::newRow("name without sex") << true << QByteArray("Jan;M\nAdam\n")
                                          << "lista, wiersz 2: „Adam” – oczekiwano „imię;M” albo "
                                             "„imię;K”; wiersz pominięty."
                                          << 1;
        QTest::newRow("unknown sex")
            << true << QByteArray("Jan;X") << "lista, wiersz 1: „Jan;X”" << 0;
        QTest::newRow("no name") << true << QByteArray(";K") << "lista, wiersz 1: „;K”" << 0;
        QTest::newRow("two names")
            << true << QByteArray("Jan Paweł;M") << "lista, wiersz 1: „Jan Paweł;M”" << 0;
        // The comment and the blank line are skipped but still counted, so the bad line is number
        // 3, as a text editor would show it.
        QTest::newRow("form alone") << false << QByteArray("# x\n\nJoannes")
                                    << "lista, wiersz 3: „Joannes” – oczekiwano „forma;imię”, "
                                       "jedno imię polskie; wiersz pominięty."
                                    << 0;
        QTest::newRow("two Polish forms") << false << QByteArray("Joannes;Jan, Janusz")
                                          << "lista, wiersz 1: „Joannes;Jan, Janusz”" << 0;
        QTest::newRow("three fields") << false << QByteArray("Joannes;Jan;Józef")
                                      << "lista, wiersz 1: „Joannes;Jan;Józef”" << 0;
        // Forms are the same whatever their letter case, and a repeat is told even when it gives
        // the same Polish name. The first line stays, hence 1 kept.
        QTest::newRow("form twice") << false << QByteArray("Joannes;Jan\njoannes;Jan")
                                    << "lista, wiersz 2: forma „joannes” jest już w tabeli; "
                                       "wiersz pominięty."
                                    << 1;
    }
    void badLinesAreSkippedAndTold()
    {
        QFETCH(bool, names);
        QFETCH(QByteArray, data);
        QFETCH(QString, problem);
        QFETCH(int, kept);
        QStringList problems;
        int size = 0;
        if (names) {
            GivenNames list;
            list.addList(data, QStringLiteral("lista"), &problems);
            size = list.size();
        } else {
            LatinNames table;
            table.addTable(data, QStringLiteral("lista"), &problems);
            size = table.size();
        }
        // Has to come before front(), which must not be called on an empty list. It also shows
        // that one bad line gives one message.
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.front().startsWith(problem), qPrintable(problems.front()));
        QCOMPARE(size, kept);
    }

    void latinFormsWholeOrByBeginning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("polish");
        QTest::addColumn<QString>("form");
        using K = LatinNames::Answer::Kind;
        QTest::newRow("whole") << "Joannes" << int(K::Whole) << "Jan"
                               << "Joannes";
        // The form in the answer is spelled as in the table, not as typed.
        QTest::newRow("letter case") << "JOANNES" << int(K::Whole) << "Jan"
                                     << "Joannes";
        // Joannes and Joannis are both Jan.
        QTest::newRow("beginning of one name") << "joan" << int(K::Beginning) << "Jan"
                                               << "Joannes";
        // "Paul" also begins Paulus and Paulinus, and Paulinus is another name, so without the
        // preference for a whole form the answer would be Several.
        QTest::newRow("whole before beginnings") << "Paul" << int(K::Whole) << "Paweł"
                                                 << "Paul";
        // Begins Paulus, Paul and Paulinus, which stand for two Polish names. With no single
        // answer both texts are empty, and polishForms has Paweł once although two forms lead to
        // it.
        QTest::newRow("beginning of several") << "Pau" << int(K::Several) << ""
                                              << "";
        QTest::newRow("unknown") << "Xyzus" << int(K::Unknown) << ""
                                 << "";
    }
    void latinFormsWholeOrByBeginning()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, polish);
        QFETCH(QString, form);
        LatinNames table;
        table.addTable("Joannes;Jan\nJoannis;Jan\nPaulus;Paweł\nPaul;Paweł\nPaulinus;Paulin\n",
                       QStringLiteral("lista"), nullptr);
        const LatinNames::Answer answer = table.polish(typed);
        QCOMPARE(int(answer.kind), kind);
        QCOMPARE(answer.polish, polish);
        QCOMPARE(answer.form, form);
        if (answer.kind == LatinNames::Answer::Kind::Several)
            QCOMPARE(answer.polishForms, (QStringList{"Paweł", "Paulin"}));
    }

    // Commoner names first, of the column's sex; the name typed whole before all.
    void listProposals_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("sex"); // -1 either
        QTest::addColumn<QStringList>("proposed");
        QTest::newRow("either") << "J" << -1
                                << QStringList{"Józef", "Józefa", "Joannina", "Jozue", "Joanna"};
        QTest::newRow("men") << "J" << int(NameSex::Male) << QStringList{"Józef", "Jozue"};
        QTest::newRow("women") << "J" << int(NameSex::Female)
                               << QStringList{"Józefa", "Joannina", "Joanna"};
        QTest::newRow("typed whole") << "joanna" << -1 << QStringList{"Joanna"};
        // Józef and Józefa are left out because "ó" is not taken for "o".
        QTest::newRow("accents count") << "Jo" << -1 << QStringList{"Joannina", "Jozue", "Joanna"};
        QTest::newRow("typed whole, past the limit")
            << "Joanna" << int(NameSex::Female) << QStringList{"Joanna"};
        QTest::newRow("none") << "X" << -1 << QStringList{};
    }
    void listProposals()
    {
        QFETCH(QString, prefix);
        QFETCH(int, sex);
        QFETCH(QStringList, proposed);
        // The order of lines is the order of proposals. The last line repeats Józef in lower case
        // with the other sex; were it kept, it would turn up as one more name among the women.
        const GivenNames names =
            listOf("Józef;M\nJózefa;K\nJoannina;K\nJozue;M\nJoanna;K\njózef;K\n");
        // Relies on no NameSex value being negative, as a negative number stands for either sex.
        const std::optional<NameSex> wanted =
            sex < 0 ? std::nullopt : std::optional<NameSex>(NameSex(sex));
        // This comparison minds letter case, so the row typed "joanna" keeps the limit of 8.
        const int limit = prefix == "Joanna" ? 1 : 8;
        QCOMPARE(texts(names.proposals(prefix.toUtf8(), wanted, limit)), proposed);
        // The second "józef" changed nothing: the first sex stays.
        QCOMPARE(names.sexOf("JÓZEF"), std::optional(NameSex::Male));
    }

    // The index's names keep their order and place; the list fills what is left, without
    // repeating them, in given-name columns only.
    void listFollowsTheIndexsOwnNames()
    {
        Dictionaries dictionaries;
        dictionaries.setGivenNames([] { return listOf("Jan;M\nJakub;M\nJanina;K\n"); });
        // Janusz is added before Jan, yet Jan is expected first below: the order of adding is not
        // the order of proposing.
        dictionaries.BDImionaO.add("Janusz");
        dictionaries.BDImionaO.add("Jan");
        const auto proposed = [&](const char *key, const char *prefix, int limit,
                                  IndexKind kind = IndexKind::Births) {
            return texts(dictionaries.proposals(kind, key, prefix, {}, limit));
        };
        // Jan and Janusz come from the index and Jakub from the list. The list's own Jan is not
        // repeated, and Janina is left out of a column for men.
        QCOMPARE(proposed("b_imieojca", "Ja", 8), (QStringList{"Jan", "Janusz", "Jakub"}));
        // The index's two names use up the limit, so nothing is taken from the list.
        QCOMPARE(proposed("b_imieojca", "Ja", 2), (QStringList{"Jan", "Janusz"}));
        QCOMPARE(proposed("b_imiematki", "Ja", 8), QStringList{"Janina"});
        // This column takes names of both sexes, so Janina stands beside Jan and Jakub.
        QCOMPARE(proposed("b_imie1", "Ja", 8), (QStringList{"Jan", "Janina", "Jakub"}));
        QCOMPARE(proposed("b_nazwsp", "Ja", 8), QStringList{});
        QCOMPARE(proposed("m_wimie1", "J", 8, IndexKind::Marriages), QStringList{"Janina"});
        // "jan" is the whole of Jan, but the column's sex still rules him out, leaving Janina, who
        // only begins with it.
        QCOMPARE(proposed("d_imiematki", "jan", 8, IndexKind::Deaths), QStringList{"Janina"});
    }
};

// Runs without a graphical application, so the test needs no display.
QTEST_GUILESS_MAIN(TestNameLists)
#include "tst_namelists.moc"
