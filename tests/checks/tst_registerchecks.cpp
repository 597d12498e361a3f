// The checks of a whole index: which cells each row's problems land on, the checks that need
// more than one row, and the incremental upkeep after edits agreeing with a full check.
#include "checks/DocumentChecks.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QSignalSpy>
#include <QTest>

#include <random>

namespace {

// The latest year the checks accept here: 2100 in the data below is an error because of it,
// whatever the date on the machine.
constexpr int kThisYear = 2024;

using Cells = QList<QPair<QByteArray, QByteArray>>; // field without the kind's prefix, text

// A row that passes every check, for the kind.
Cells cleanRow(IndexKind kind, int act)
{
    // One number serves as both lp and act number, so rows made with 1, 2, 3 have neither gaps nor
    // repeats. Date and year agree on 1850, and the surnames fit the sex, so a change to one field
    // shows that field's check alone.
    const QByteArray number = QByteArray::number(act);
    // Marriages have fields for two sides; births and deaths share the second set, which works
    // since the names carry no prefix.
    if (kind == IndexKind::Marriages)
        return {{"lp", number},         {"rok", "1850"},         {"aktnr", number},
                {"mimie1", "Jan"},      {"mnazwsp", "Kowalski"}, {"wimie1", "Anna"},
                {"wnazwsp", "Nowicka"}, {"wnazorg", "Nowicka"},  {"mnazmatki", "Zielińska"},
                {"miejsc", "Zagórze"},  {"data", "3.2.1850"},    {"plik", "IMG_1.jpg"}};
    return {{"lp", number},       {"rok", "1850"},         {"aktnr", number},
            {"imie1", "Jan"},     {"nazwsp", "Kowalski"},  {"plec", "m"},
            {"imiona", "Józef"},  {"nazmatki", "Nowicka"}, {"miejsc", "Zagórze"},
            {"data", "3.2.1850"}, {"plik", "IMG_1.jpg"}};
}

// Puts the kind's prefix back before the field, as in "b_" and "rok". In catalogue order the
// column is this number less one; once columns move, it must be looked up by tag.
int tagOf(IndexKind kind, const QByteArray &field)
{
    return Catalogue::rowWithKey(kind, kindInfo(kind).keyPrefix + field);
}

// A table in catalogue order with the rows given.
CellTable tableOf(IndexKind kind, const QList<Cells> &rows)
{
    // As wide as the kind's whole catalogue; fields a row doesn't name stay empty, so Cells()
    // gives an empty row.
    CellTable cells(Catalogue::rowCount(kind));
    cells.insertRows(0, int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (const auto &[field, text] : rows[row])
            cells.setCell(row, tagOf(kind, field) - 1, text);
    return cells;
}

// Tags count from 1, so column 0 has tag 1. They must be in the same order as the table's columns,
// or problems would be read against the wrong fields.
std::vector<int> catalogueTags(IndexKind kind)
{
    std::vector<int> tags(size_t(Catalogue::rowCount(kind)));
    std::iota(tags.begin(), tags.end(), 1);
    return tags;
}

// "row:field:level" for each problem, rows from 1, for short expectations.
QStringList summary(const RegisterChecks &checks, IndexKind kind, const std::vector<int> &tags)
{
    // A problem knows its column only by position; the tag there leads to the key, and mid(2) cuts
    // the prefix, so "b_rok" becomes "rok". The message is left out, which is why fullText exists
    // beside this.
    QStringList lines;
    for (const Problem &problem : checks.allProblems())
        lines << QStringLiteral("%1:%2:%3")
                     .arg(problem.row + 1)
                     .arg(QString::fromLatin1(
                         Catalogue::definition(kind, tags[size_t(problem.column)]).key.mid(2)))
                     .arg(levelName(problem.level));
    return lines;
}

// Full text of every problem, for comparing two checkers.
QStringList fullText(const RegisterChecks &checks)
{
    // Not sorted by the callers, so two checkers must agree on the order of the problems as well
    // as on cell, level and message.
    QStringList lines;
    for (const Problem &problem : checks.allProblems())
        lines << QStringLiteral("%1:%2:%3:%4")
                     .arg(problem.row)
                     .arg(problem.column)
                     .arg(levelName(problem.level), problem.message);
    return lines;
}

// Works on its own copy of the row. A changed field is taken out and added at the end, and a field
// the row lacked is simply added; the order doesn't matter to tableOf, which places texts by
// field.
Cells with(Cells row, const Cells &changes)
{
    for (const auto &[field, text] : changes) {
        row.removeIf([&field](const auto &cell) { return cell.first == field; });
        row.append({field, text});
    }
    return row;
}

} // namespace

class TestRegisterChecks : public QObject {
    Q_OBJECT
private slots:
    void problemsLandOnTheirCells_data();
    void problemsLandOnTheirCells();
    void duplicateNamesTheOtherRowAsItMoves();
    void problemsFollowMovedColumns();
    void nextAndPreviousProblem();
    void incrementalAgreesWithFullCheck_data();
    void incrementalAgreesWithFullCheck();
    void largeBlocksAreCheckedInSlices();
    void largeIndexIsCheckedWholeInSlices();
};

void TestRegisterChecks::problemsLandOnTheirCells_data()
{
    // The kind travels as its letter in an int, which the test casts back to IndexKind.
    QTest::addColumn<int>("kindLetter");
    QTest::addColumn<QList<Cells>>("rows");
    QTest::addColumn<QStringList>("expected");
    const IndexKind B = IndexKind::Births;
    const IndexKind M = IndexKind::Marriages;
    const auto births = [&](int act, const Cells &changes = {}) {
        return with(cleanRow(B, act), changes);
    };
    const auto marriage = [&](int act, const Cells &changes = {}) {
        return with(cleanRow(M, act), changes);
    };

    QTest::newRow("clean births") << int('B') << QList<Cells>{births(1), births(2), births(3)}
                                  << QStringList();
    QTest::newRow("clean marriages")
        << int('M') << QList<Cells>{marriage(1), marriage(2)} << QStringList();
    // A row with nothing but its lp counts as empty too, so no missing year or act is reported for
    // it.
    QTest::newRow("empty rows are no problems")
        << int('B') << QList<Cells>{Cells(), Cells(), {{"lp", "3"}}} << QStringList();
    // The dates in rows 1 and 3 still say 1850, yet no note on them is expected: a year that is
    // itself wrong isn't compared with the date.
    QTest::newRow("year and act") << int('B')
                                  << QList<Cells>{births(1, {{"rok", "185"}}),
                                                  births(2, {{"aktnr", "2a"}}),
                                                  births(3, {{"rok", "2100"}})}
                                  << QStringList{"1:rok:błąd", "2:aktnr:błąd", "3:rok:błąd"};
    // The suffix is part of the act's identity: 1 and 1a differ, as do 2 and 2a, and only the two
    // 2a rows clash. The other "imiona" in row 5 keeps it from being a copy of row 4, which would
    // add a note on the year.
    QTest::newRow("act numbers with suffixes")
        << int('B')
        << QList<Cells>{births(1), births(1, {{"aktsufix", "a"}}), births(2),
                        births(2, {{"aktsufix", "a"}}),
                        births(2, {{"aktsufix", "a"}, {"imiona", "Jan"}})}
        << QStringList{"4:aktnr:błąd", "5:aktnr:błąd"};
    // Each year has its own sequence, even with the other year's rows in between. For 1850 the
    // acts run 5, 8, 6: 8 skips 6 and 7, and 6 goes backwards, so rows 3 and 4 get notes. For 1851
    // they run 1, 2, with nothing to report.
    QTest::newRow("order and gaps per year")
        << int('B')
        << QList<Cells>{births(5), births(1, {{"rok", "1851"}, {"data", "1.1.1851"}}), births(8),
                        births(6), births(2, {{"rok", "1851"}, {"data", "1.1.1851"}})}
        << QStringList{"3:aktnr:uwaga", "4:aktnr:uwaga"};
    QTest::newRow("same act in two years is no duplicate")
        << int('D') << QList<Cells>{births(1), births(1, {{"rok", "1851"}, {"data", "1.1.1851"}})}
        << QStringList();
    // 1900 was no leap year, so the first date doesn't exist: an error. The second is a real date
    // in another year than the row's 1850: a note. 1848 was a leap year and matches its row.
    QTest::newRow("date") << int('B')
                          << QList<Cells>{births(1, {{"data", "29.02.1900"}}),
                                          births(2, {{"data", "1.1.1847"}}),
                                          births(3, {{"data", "29.02.1848"}, {"rok", "1848"}})}
                          << QStringList{"1:data:błąd", "2:data:uwaga"};
    // An unknown sex is an error; a sex that disagrees with the names is a note on both the
    // surname and the sex. Row 3 shows that a capital M passes and that Kuba is accepted for a man
    // despite its ending, row 4 that Miriam is accepted for a woman.
    QTest::newRow("sex")
        << int('D')
        << QList<Cells>{births(1, {{"plec", "x"}}), births(2, {{"plec", "k"}}),
                        births(3, {{"plec", "M"}, {"imie1", "Kuba"}}),
                        births(4, {{"plec", "k"}, {"imie1", "Miriam"}, {"nazwsp", "Kowalska"}})}
        << QStringList{"1:plec:błąd", "2:nazwsp:uwaga", "2:plec:uwaga"};
    // The sex column decides which surname form is expected, so with it empty „Kowalska” in row 3
    // passes. "nazmatki" doesn't follow it: in row 4 the sex is m, yet the masculine „Kowalski” is
    // noted there.
    QTest::newRow("surnames by the sex column")
        << int('B')
        << QList<Cells>{births(1, {{"nazorg", "Zawadzka"}}),
                        births(2, {{"plec", "k"},
                                   {"imie1", "Anna"},
                                   {"nazwsp", "Wiśniewska"},
                                   {"nazvel", "Biernacki"}}),
                        births(3, {{"plec", ""}, {"nazwsp", "Kowalska"}}),
                        births(4, {{"nazmatki", "Kowalski"}})}
        << QStringList{"1:nazorg:uwaga", "2:nazvel:uwaga", "4:nazmatki:uwaga"};
    // No sex column is involved: the m fields expect masculine surnames and the w fields feminine
    // ones, so „Biernacki” passes in "mnazvel". The two "nazmatki" fields expect a feminine form
    // on both sides. Row 4 adds a double space and a small first letter.
    QTest::newRow("marriages, both sides")
        << int('M')
        << QList<Cells>{marriage(1, {{"mnazwsp", "Kowalska"}}),
                        marriage(2, {{"wnazwsp", "Nowicki"}, {"mnazvel", "Biernacki"}}),
                        marriage(3, {{"mnazmatki", "Zieliński"}, {"wnazmatki", "Kowalski"}}),
                        marriage(4, {{"wimie1", "anna"}, {"mimiona", "Jan  Józef"}})}
        << QStringList{"1:mnazwsp:uwaga",   "2:wnazwsp:uwaga", "3:mnazmatki:uwaga",
                       "3:wnazmatki:uwaga", "4:mimiona:uwaga", "4:wimie1:uwaga"};
    // A small first letter, a digit and a leading space each give a note. Row 4 must stay without
    // one: Ł and Ś are capitals too, though outside ASCII.
    QTest::newRow("names and places")
        << int('B')
        << QList<Cells>{births(1, {{"imie1", "jan"}}), births(2, {{"nazwsp", "Kowalski2"}}),
                        births(3, {{"miejsc", " Zagórze"}}),
                        births(4, {{"imiematki", "Łucja"}, {"imieojca", "Świętosław"}})}
        << QStringList{"1:imie1:uwaga", "2:nazwsp:uwaga", "3:miejsc:uwaga"};
    // The rows differ only in lp, which doesn't stop them counting as copies. The note goes on the
    // year of rows 2 and 3, as row 1 has none above it; the repeated act number is an error in all
    // three.
    QTest::newRow("copy of the row above")
        << int('B')
        << QList<Cells>{births(1), with(births(1), {{"lp", "2"}}), with(births(1), {{"lp", "3"}})}
        << QStringList{"2:rok:uwaga", "2:aktnr:błąd", "3:rok:uwaga", "3:aktnr:błąd",
                       "1:aktnr:błąd"};
}

void TestRegisterChecks::problemsLandOnTheirCells()
{
    QFETCH(int, kindLetter);
    QFETCH(QList<Cells>, rows);
    QFETCH(QStringList, expected);
    const auto kind = IndexKind(kindLetter);
    const CellTable cells = tableOf(kind, rows);
    const std::vector<int> tags = catalogueTags(kind);
    // Without a set of file names, the "plik" of the clean rows has nothing to be compared with.
    RegisterChecks checks({kThisYear, std::nullopt});
    checks.checkAll(CheckedIndex(kind, cells, tags));
    QStringList found = summary(checks, kind, tags);
    // The expectations are written in whatever order reads well, so both sides are sorted as text
    // before they are compared.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
    // The counts are asked for separately from the list, so they are checked against it too.
    QCOMPARE(checks.count(CheckLevel::Error) + checks.count(CheckLevel::Note),
             int(expected.size()));
}

void TestRegisterChecks::duplicateNamesTheOtherRowAsItMoves()
{
    const IndexKind kind = IndexKind::Births;
    IndexDocument document;
    document.replaceContent(
        kind,
        tableOf(kind, {cleanRow(kind, 1), cleanRow(kind, 2), cleanRow(kind, 3), cleanRow(kind, 3)}),
        catalogueTags(kind));
    DocumentChecks checks(document, {kThisYear, std::nullopt});
    const int act = document.columnWithTag(Catalogue::kActNumber);
    // Index 2 holds the first act 3, and its twin at index 3 is named as row 4, counted from 1.
    // value(0) gives a default Problem if the cell has none, so a missing problem fails on the
    // text instead of reading past the list.
    QCOMPARE(checks.checks().problemsAt(2, act).value(0).message,
             QStringLiteral("Akt „3” z roku 1850 jest też w wierszu 4."));
    // Neither of the two rows is edited, but both move down by two: the message, now at index 4,
    // must name row 6.
    document.insertRows(0, 2);
    QCOMPARE(checks.checks().problemsAt(4, act).value(0).message,
             QStringLiteral("Akt „3” z roku 1850 jest też w wierszu 6."));
    // Takes away the two empty rows and act 1. Acts 2, 3, 3 remain at indexes 0 to 2, so the
    // problem sits at 1 and names row 3.
    document.removeRows(0, 3);
    QCOMPARE(checks.checks().problemsAt(1, act).value(0).message,
             QStringLiteral("Akt „3” z roku 1850 jest też w wierszu 3."));
    // With the twin gone, the row that stays must lose its error, although nothing in it changed.
    document.removeRows(2, 1);
    QCOMPARE(checks.checks().problemsAt(1, act), QList<Problem>());
    QCOMPARE(checks.checks().count(CheckLevel::Error), 0);
}

void TestRegisterChecks::problemsFollowMovedColumns()
{
    const IndexKind kind = IndexKind::Births;
    IndexDocument document;
    document.replaceContent(kind, tableOf(kind, {with(cleanRow(kind, 1), {{"imie1", "jan"}})}),
                            catalogueTags(kind));
    DocumentChecks checks(document, {kThisYear, std::nullopt});
    const int name = document.columnWithTag(tagOf(kind, "imie1"));
    QCOMPARE(checks.checks().problemsAt(0, name).size(), 1);
    // The column at the old position is now the one that stood to its left, which has no problem;
    // the problem must be found at column 0 without any cell being typed again.
    document.moveColumn(name, 0);
    QCOMPARE(checks.checks().problemsAt(0, name).size(), 0);
    QCOMPARE(checks.checks().problemsAt(0, 0).value(0).message,
             QStringLiteral("„jan” zaczyna się małą literą."));
}

void TestRegisterChecks::nextAndPreviousProblem()
{
    const IndexKind kind = IndexKind::Births;
    CellTable cells =
        tableOf(kind, {cleanRow(kind, 1), with(cleanRow(kind, 2), {{"imie1", "jan"}}),
                       with(cleanRow(kind, 3), {{"data", "31.4.1850"}, {"plec", "x"}}),
                       cleanRow(kind, 4), with(cleanRow(kind, 5), {{"miejsc", "zagórze"}})});
    // The user's order puts the place first.
    std::vector<int> tags = catalogueTags(kind);
    // Table and tags have to be moved alike. The rotation brings the tag of "miejsc" to the front
    // and shifts those before it one place right, just as moveColumn does with the cells.
    cells.moveColumn(tagOf(kind, "miejsc") - 1, 0);
    std::rotate(tags.begin(), tags.begin() + tagOf(kind, "miejsc") - 1,
                tags.begin() + tagOf(kind, "miejsc"));
    // Finds a field's position in the user's order; tag less one no longer holds after the move.
    const auto column = [&tags](int tag) {
        return int(std::find(tags.begin(), tags.end(), tag) - tags.begin());
    };
    const int date = column(tagOf(kind, "data")), sex = column(tagOf(kind, "plec")),
              name = column(tagOf(kind, "imie1")), place = column(tagOf(kind, "miejsc"));
    RegisterChecks checks({kThisYear, std::nullopt});
    checks.checkAll(CheckedIndex(kind, cells, tags));
    // (row, column) of the cell each step lands on.
    const auto at = [](const std::optional<Problem> &problem) {
        return problem ? QPoint(problem->column, problem->row) : QPoint(-1, -1);
    };
    // Starting before the first cell reaches the first problem of the index. The steps go row by
    // row and, inside a row, by the columns as they now stand: in row 2 the sex comes before the
    // date.
    QCOMPARE(at(checks.nextProblem(-1, -1)), QPoint(name, 1));
    QCOMPARE(at(checks.nextProblem(1, name)), QPoint(sex, 2));
    QCOMPARE(at(checks.nextProblem(2, sex)), QPoint(date, 2));
    QCOMPARE(at(checks.nextProblem(2, date)), QPoint(place, 4));
    // The search ends at the last problem and doesn't wrap round to the first.
    QCOMPARE(at(checks.nextProblem(4, place)), QPoint(-1, -1));
    // One row past the end is the starting point that lets the backward search find the last
    // problem; from there it takes the forward steps in reverse.
    QCOMPARE(at(checks.previousProblem(checks.rowCount(), 0)), QPoint(place, 4));
    QCOMPARE(at(checks.previousProblem(4, place)), QPoint(date, 2));
    QCOMPARE(at(checks.previousProblem(2, date)), QPoint(sex, 2));
    QCOMPARE(at(checks.previousProblem(2, sex)), QPoint(name, 1));
    QCOMPARE(at(checks.previousProblem(1, name)), QPoint(-1, -1));
    QCOMPARE(checks.problemsAt(2, sex).value(0).message,
             QStringLiteral("Płeć „x” to nie „m” ani „k”."));
    QCOMPARE(checks.problemsAt(3, 0), QList<Problem>());
}

void TestRegisterChecks::incrementalAgreesWithFullCheck_data()
{
    QTest::addColumn<int>("kindLetter");
    QTest::addColumn<unsigned>("seed");
    // Each seed is a separate data row, so a failure names the sequence of edits that caused it.
    for (const unsigned seed : {1u, 2u, 3u}) {
        QTest::addRow("births %u", seed) << int('B') << seed;
        QTest::addRow("marriages %u", seed) << int('M') << seed;
    }
    QTest::addRow("deaths") << int('D') << 7u;
}

// Random edits drawn from small pools of right and wrong values, so that duplicates, gaps,
// copies and mismatches come and go; after each edit the kept problems equal a fresh check.
void TestRegisterChecks::incrementalAgreesWithFullCheck()
{
    QFETCH(int, kindLetter);
    QFETCH(unsigned, seed);
    const auto kind = IndexKind(kindLetter);
    // Keys are without prefix and shared by the kinds; those a kind lacks are dropped below. The
    // second of the odd places is two bytes that cannot occur in UTF-8, so undecodable text passes
    // through the checks as well.
    const QMap<QByteArray, QByteArrayList> pools = {
        {"rok", {"1850", "1851", "1852", "185", ""}},
        {"aktnr", {"1", "2", "3", "4", "7", "x", ""}},
        {"aktsufix", {"", "a", "b"}},
        {"plec", {"m", "k", "K", "x", ""}},
        {"imie1", {"Jan", "Anna", "Kuba", "józef", ""}},
        {"mimie1", {"Jan", "Anna", ""}},
        {"wimie1", {"Anna", "Jan", "zofia"}},
        {"nazwsp", {"Kowalski", "Kowalska", "Nowak", "Nowak2"}},
        {"mnazwsp", {"Kowalski", "Kowalska", ""}},
        {"wnazwsp", {"Kowalski", "Kowalska", ""}},
        {"nazmatki", {"Nowicka", "Nowicki"}},
        {"data", {"1.1.1850", "29.02.1900", "1.1.1800", "", "3.2.1851"}},
        {"plik", {"IMG_1.jpg", "IMG_2.jpg", "IMG_9.jpg", ""}},
        {"miejsc", {"Zagórze", " Zagórze", "\xff\xfe"}},
    };
    std::vector<int> tags = catalogueTags(kind);
    std::vector<int> pooledTags;
    // A QMap is walked in key order, so the tags come out in the same order each time and a seed
    // keeps its meaning. A field the kind doesn't have gives no positive tag and is left out.
    for (auto pool = pools.begin(); pool != pools.end(); ++pool)
        if (const int tag = tagOf(kind, pool.key()); tag > 0)
            pooledTags.push_back(tag);

    std::mt19937 random(seed);
    // The bounds are inclusive, hence size - 1; size must be at least 1. The standard leaves the
    // distribution's algorithm open, so a seed may give other edits with another standard library.
    const auto pick = [&random](int size) {
        return std::uniform_int_distribution<int>(0, size - 1)(random);
    };
    // pools is const, so [] returns a copy, kept alive by the reference. A field without a pool
    // would give an empty list, which pick can't draw from; the tags passed in come from
    // pooledTags, which has none of those.
    const auto valueFor = [&](int tag) {
        const QByteArrayList &pool = pools[Catalogue::definition(kind, tag).key.mid(2)];
        return pool[pick(int(pool.size()))];
    };
    // The columns are still in catalogue order here, so tag less one is the column. Later steps
    // move columns and have to ask the document instead.
    CellTable cells(int(tags.size()));
    cells.insertRows(0, 40);
    for (int row = 0; row < 40; ++row)
        for (const int tag : pooledTags)
            cells.setCell(row, tag - 1, valueFor(tag));

    IndexDocument document;
    document.replaceContent(kind, std::move(cells), tags);
    // "IMG_9.jpg" from the pool isn't in this set, so rows with a file name outside it occur too.
    // The fresh checker must get the same context, or the two could differ for that reason alone.
    const CheckContext context{kThisYear, QSet<QByteArray>{"IMG_1.jpg", "IMG_2.jpg"}};
    DocumentChecks checks(document, context);
    for (int step = 0; step < 400; ++step) {
        // Out of 20: 0 to 13 type, 14 to 16 insert, 17 and 18 remove, 19 moves a column. With no
        // rows left, typing turns into inserting and removing into a column move, so the index can
        // empty out and fill again.
        const int action = pick(20);
        const int rows = document.rowCount();
        QString what;
        if (action < 14 && rows > 0) {
            const int row = pick(rows);
            const int tag = pooledTags[size_t(pick(int(pooledTags.size())))];
            // Now and then the row becomes a copy of the one above.
            if (action == 0 && row > 0) {
                // Cell by cell, so the kept checks follow one edit per column; they are compared
                // only once the whole row is copied.
                for (int column = 0; column < document.columnCount(); ++column)
                    document.setCell(row, column, document.cell(row - 1, column));
                what = QStringLiteral("copy into row %1").arg(row);
            } else {
                const QByteArray text = valueFor(tag);
                document.setCell(row, document.columnWithTag(tag), text);
                what = QStringLiteral("cell %1 of row %2 = %3").arg(tag).arg(row).arg(text);
            }
        } else if (action < 17) {
            // One more than the last index is allowed, which appends; in an empty document it is
            // the only place there is.
            const int at = pick(rows + 1);
            document.insertRows(at, 1 + pick(3));
            what = QStringLiteral("rows inserted at %1").arg(at);
        } else if (action < 19 && rows > 0) {
            const int at = pick(rows);
            // Cut to the rows that remain: with 10 rows and at = 8, at most 2 are removed even if
            // 3 were drawn.
            document.removeRows(at, std::min(rows - at, 1 + pick(3)));
            what = QStringLiteral("rows removed at %1").arg(at);
        } else {
            document.moveColumn(pick(document.columnCount()), pick(document.columnCount()));
            what = QStringLiteral("column moved");
        }
        // Built anew at each step from the document as it stands, with its present column order,
        // so it carries nothing over from earlier edits.
        RegisterChecks fresh(context);
        fresh.checkAll(CheckedIndex(document.kind(), document.cells(), document.columnTags()));
        const QStringList expected = fullText(fresh);
        // Compared by hand rather than with QCOMPARE so that the failure can name the step and the
        // edit just made.
        if (fullText(checks.checks()) != expected)
            QFAIL(qPrintable(QStringLiteral("step %1, %2").arg(step).arg(what)));
        QCOMPARE(checks.checks().count(CheckLevel::Error), fresh.count(CheckLevel::Error));
        QCOMPARE(checks.checks().count(CheckLevel::Note), fresh.count(CheckLevel::Note));
    }
}

// A block too large to check at once waits for the event loop; rows removed, inserted and
// typed meanwhile leave the same problems as a fresh check once the slices are done.
void TestRegisterChecks::largeBlocksAreCheckedInSlices()
{
    const IndexKind kind = IndexKind::Births;
    // Derived from the limit itself, so the block stays too large to check at once if the limit
    // changes.
    const int rows = DocumentChecks::kRowsCheckedAtOnce + 700;
    QList<Cells> clean;
    for (int row = 0; row < rows; ++row)
        clean.append(cleanRow(kind, row + 1));
    IndexDocument document;
    document.replaceContent(kind, tableOf(kind, clean), catalogueTags(kind));
    const CheckContext context{kThisYear, std::nullopt};
    DocumentChecks checks(document, context);
    QCOMPARE(checks.checks().count(CheckLevel::Error), 0);

    // Years and act numbers pasted over every row: repeats, gaps and wrong years.
    const int year = document.columnWithTag(tagOf(kind, "rok"));
    // The block below is two columns wide and is pasted at the year, so the act number must be the
    // next column to the right.
    QCOMPARE(document.columnWithTag(tagOf(kind, "aktnr")), year + 1);
    CellTable block(2);
    block.insertRows(0, rows);
    // Year and act repeat together after 1500 rows, the common multiple of 3 and 500: row 1 gets
    // 1851 and act 1, and so does row 1501. Every 97th row, from row 0 on, gets the wrong year 185
    // instead.
    for (int row = 0; row < rows; ++row) {
        block.setCell(row, 0, row % 97 == 0 ? "185" : QByteArray::number(1850 + row % 3));
        block.setCell(row, 1, QByteArray::number(row % 500));
    }
    // Set up after the checks are built, so the count further down starts with the pasted block.
    QSignalSpy changed(&checks, &DocumentChecks::problemsChanged);
    document.setBlock(0, year, block);
    // The event loop hasn't run since the paste, so the errors in the block are still waiting and
    // the count stays at 0.
    QVERIFY(checks.isCheckingLater());
    QCOMPARE(checks.checks().count(CheckLevel::Error), 0);

    // These edits come while rows are waiting: the removal falls among them and the insertion near
    // the top shifts those below, so what is still to be checked must move along with the rows.
    document.removeRows(rows / 2, 40);
    document.insertRows(3, 2);
    document.setCell(5, year, "1700");
    // Runs the event loop while it waits, which is what lets the slices proceed; a plain QVERIFY
    // would fail here.
    QTRY_VERIFY(!checks.isCheckingLater());
    // The slices don't signal one by one: however many there are, they add a single signal at the
    // end.
    QCOMPARE(changed.size(), 5); // the block, the three edits, the end of the slices

    RegisterChecks fresh(context);
    fresh.checkAll(CheckedIndex(document.kind(), document.cells(), document.columnTags()));
    // Makes sure the comparison is about many problems and not two nearly empty lists.
    QVERIFY(fresh.count(CheckLevel::Error) > rows / 2);
    QCOMPARE(fullText(checks.checks()), fullText(fresh));
    QCOMPARE(checks.checks().count(CheckLevel::Note), fresh.count(CheckLevel::Note));
}

// A large index replaced whole is checked in slices, nothing found kept meanwhile; edits made
// before and between the slices leave the same problems as a fresh check once they are done.
void TestRegisterChecks::largeIndexIsCheckedWholeInSlices()
{
    const IndexKind kind = IndexKind::Births;
    const int rows = 4 * DocumentChecks::kRowsCheckedAtOnce;
    QList<Cells> messy;
    // Act and year repeat together every 700 rows, as 700 is a multiple of 5: rows 0 and 700 are
    // both act 1 of 1850. The date stays in 1850, so it disagrees with the other four years, and
    // every 37th row has a small first letter.
    for (int row = 0; row < rows; ++row)
        messy.append(
            with(cleanRow(kind, row % 700 + 1), {{"rok", QByteArray::number(1850 + row % 5)},
                                                 {"imie1", row % 37 == 0 ? "jan" : "Jan"}}));
    IndexDocument document;
    const CheckContext context{kThisYear, std::nullopt};
    // Built on the still empty document, so the large content reaches the checks as a replacement
    // and not at construction.
    DocumentChecks checks(document, context);
    QSignalSpy changed(&checks, &DocumentChecks::problemsChanged);
    document.replaceContent(kind, tableOf(kind, messy), catalogueTags(kind));
    QVERIFY(checks.isCheckingWhole());
    QCOMPARE(checks.checks().count(CheckLevel::Error) + checks.checks().count(CheckLevel::Note), 0);

    // Looked up once, as nothing in this test moves a column.
    const int year = document.columnWithTag(tagOf(kind, "rok"));
    const int act = document.columnWithTag(tagOf(kind, "aktnr"));
    std::mt19937 random(7);
    const auto pick = [&random](int size) {
        return std::uniform_int_distribution<int>(0, size - 1)(random);
    };
    // The five cases take turns, twelve times each. The first four edits come before the event
    // loop has run at all; later ones fall between runs of it.
    for (int step = 0; step < 60; ++step) {
        const int row = pick(document.rowCount());
        switch (step % 5) {
        case 0:
            document.setCell(row, year, pick(3) == 0 ? "1480" : "1851");
            break;
        case 1:
            document.setCell(row, act, QByteArray::number(pick(900)));
            break;
        case 2:
            document.insertRows(row, 1 + pick(3));
            break;
        case 3:
            document.removeRows(row, std::min(document.rowCount() - row, 1 + pick(50)));
            break;
        default:
            // A slice now and then, so that edits land on rows checked and rows waiting.
            QCoreApplication::processEvents();
        }
    }
    QTRY_VERIFY(!checks.isCheckingLater());
    // The whole check must be marked as finished too, not merely have nothing left waiting.
    QVERIFY(!checks.isCheckingWhole());

    RegisterChecks fresh(context);
    fresh.checkAll(CheckedIndex(document.kind(), document.cells(), document.columnTags()));
    QVERIFY(fresh.count(CheckLevel::Error) > 0);
    // The full text covers order and messages, so a row number in a message that wasn't updated
    // after rows moved would show here.
    QCOMPARE(fullText(checks.checks()), fullText(fresh));
    QCOMPARE(checks.checks().count(CheckLevel::Error), fresh.count(CheckLevel::Error));
    QCOMPARE(checks.checks().count(CheckLevel::Note), fresh.count(CheckLevel::Note));
}

// A QCoreApplication is enough: the slices need an event loop, but nothing here needs a window.
QTEST_GUILESS_MAIN(TestRegisterChecks)
#include "tst_registerchecks.moc"
