// The check panel's list over the problems of an index, and the level a cell's mark shows:
// the list's change signals, replayed onto a copy, must always give the list itself, so a
// view that follows them shows every problem as it now is.
#include "checks/DocumentChecks.h"
#include "checks/ProblemListModel.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <numeric>
#include <random>

namespace {

// Passed to the checks as the current year instead of reading the clock, so the expected message
// „od 1500 do 2024” holds whenever the test runs.
constexpr int kThisYear = 2024;

// Holds only for the order startIndex gives the columns: tag 1 in column 0, tag 2 in column 1, so
// a column is its tag less one.
int columnOf(const char *key)
{
    return Catalogue::rowWithKey(IndexKind::Births, key) - 1;
}

// A births index in catalogue order with `rows` empty rows.
void startIndex(IndexDocument &document, int rows)
{
    CellTable cells(Catalogue::rowCount(IndexKind::Births));
    cells.insertRows(0, rows);
    // Sized from the table before the table is moved into the document; one tag per column,
    // counted from 1 as columnOf expects.
    std::vector<int> tags(size_t(cells.columnCount()));
    std::iota(tags.begin(), tags.end(), 1);
    document.replaceContent(IndexKind::Births, std::move(cells), tags);
}

QString shown(const QAbstractItemModel &model, int row)
{
    QStringList fields;
    for (int c = 0; c < model.columnCount(); ++c)
        fields << model.index(row, c).data().toString();
    return fields.join(u'|');
}

QStringList shownRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << shown(model, r);
    return rows;
}

// The rows as a view knows them: only from the model's signals.
class Follower : public QObject {
public:
    // The copy is read before the signals are connected, and the model is kept by reference: it
    // must not change in between and must outlive the follower.
    explicit Follower(const QAbstractItemModel &model) : m_model(model), rows(shownRows(model))
    {
        // rowsInserted comes once the model holds the new rows, so they can be read at their final
        // places. Going upwards keeps the copy in step: for 2 to 3, the row put in at 2 makes room
        // for the one at 3.
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    for (int r = first; r <= last; ++r)
                        rows.insert(r, shown(m_model, r));
                });
        // The model no longer has these rows, so only the copy is touched. The range is inclusive:
        // 2 to 4 removes three rows.
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) {
                    rows.remove(first, last - first + 1);
                });
        // Reads the whole row again, whichever columns the signal names.
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    for (int r = from.row(); r <= to.row(); ++r)
                        rows[r] = shown(m_model, r);
                });
        // A reset names no rows, so the copy is taken anew. Moves and layout changes have no
        // handler: a list reporting its changes that way would leave the copy out of step.
        connect(&model, &QAbstractItemModel::modelReset, this,
                [this] { rows = shownRows(m_model); });
    }

private:
    const QAbstractItemModel &m_model;

public:
    QStringList rows;
};

} // namespace

class TestProblemList : public QObject {
    Q_OBJECT
private slots:
    void listsProblemsByRowWithCaptionsAndFilters()
    {
        IndexDocument document;
        startIndex(document, 3);
        DocumentChecks checks(document, {kThisYear, std::nullopt});
        ProblemListModel list(checks.checks(),
                              [](int column) { return QStringLiteral("k%1").arg(column); });
        // Without this connection the list would not hear of the edits below, which come after it
        // was built.
        connect(&checks, &DocumentChecks::problemsChanged, &list, &ProblemListModel::refresh);
        const int year = columnOf("b_rok");
        const int name = columnOf("b_imie1");
        document.setCell(2, name, "anna");
        document.setCell(0, year, "1480");
        // The later edit stands first, since the list goes by row and not by time of typing. Rows
        // 0 and 2 are shown as 1 and 3.
        QCOMPARE(
            shownRows(list),
            QStringList({QStringLiteral("1|k%1|błąd|Rok „1480” nie jest rokiem od 1500 do "
                                        "2024.")
                             .arg(year),
                         QStringLiteral("3|k%1|uwaga|„anna” zaczyna się małą literą.").arg(name)}));
        QCOMPARE(list.headerData(ProblemListModel::MessageColumn, Qt::Horizontal, Qt::DisplayRole),
                 "Opis");

        list.setFilter(ProblemListModel::Filter::Notes);
        QCOMPARE(list.rowCount(), 1);
        // problem() counts rows from 0, so the row shown as 3 is 2 here.
        QCOMPARE(list.problem(0).row, 2);
        // A note that arrives while the filter is on must join the filtered list: now „ewa” in row
        // 1 and „anna” in row 2.
        document.setCell(1, name, "ewa");
        QCOMPARE(list.rowCount(), 2);
        list.setFilter(ProblemListModel::Filter::Errors);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.problem(0).column, year);
    }

    // Random typing, inserting and removing rows: what a view learns from the signals is the
    // list, and the list is every problem the checks hold.
    void signalsCarryEveryChange()
    {
        IndexDocument document;
        startIndex(document, 12);
        DocumentChecks checks(document, {kThisYear, std::nullopt});
        ProblemListModel list(checks.checks(), [](int column) { return QString::number(column); });
        connect(&checks, &DocumentChecks::problemsChanged, &list, &ProblemListModel::refresh);
        // Checks the model's own consistency as its signals come and reports a breach as a test
        // failure; the follower compares only the displayed text.
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Follower view(list);

        // Small pools make act numbers repeat often, so typing in one row also brings or clears
        // problems in another.
        const QList<QPair<int, QByteArrayList>> typing = {
            {columnOf("b_rok"), {"1850", "1480", "", "1851"}},
            {columnOf("b_aktnr"), {"1", "2", "7", "x", ""}},
            {columnOf("b_imie1"), {"Jan", "anna", "Kuba", ""}},
            {columnOf("b_plec"), {"m", "k", "x", ""}},
            {columnOf("b_nazwsp"), {"Kowalski", "Kowalska", ""}}};
        // A fixed seed, and remainders instead of a library distribution, give the same edits on
        // each run.
        std::mt19937 random(11);
        for (int step = 0; step < 400; ++step) {
            const int row = int(random() % uint(document.rowCount()));
            // One step in ten inserts, one in ten may remove, and the other eight type into a
            // cell.
            switch (random() % 10) {
            case 0:
                document.insertRows(row, 1 + int(random() % 2));
                break;
            case 1:
                // Keeps at least four rows, so the remainder by rowCount() above never divides by
                // zero.
                if (document.rowCount() > 4)
                    document.removeRows(row, 1);
                break;
            default: {
                const auto &[column, texts] = typing[qsizetype(random() % typing.size())];
                document.setCell(row, column, texts[qsizetype(random() % texts.size())]);
            }
            }
            QCOMPARE(view.rows, shownRows(list));
            QCOMPARE(list.rowCount(), checks.checks().allProblems().size());
        }
        // Two empty lists would agree as well; this makes sure that the run ended with problems to
        // compare.
        QVERIFY(list.rowCount() > 5);
    }

    void levelAtGivesTheCellsMostSeriousProblem_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("level");
        // The year in row 1 is both out of range and part of a repeated row; the error must win
        // over the note.
        QTest::newRow("error and note in one cell") << QByteArray("b_rok") << 1 << "błąd";
        QTest::newRow("note alone") << QByteArray("b_imie1") << 0 << "uwaga";
        QTest::newRow("cell without problems") << QByteArray("b_nazwsp") << 0 << "";
        QTest::newRow("row without problems") << QByteArray("b_rok") << 2 << "";
        // Three rows exist, so row 3 is the first index past the end and must give no level.
        QTest::newRow("row past the end") << QByteArray("b_rok") << 3 << "";
    }
    void levelAtGivesTheCellsMostSeriousProblem()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, row);
        QFETCH(QString, level);
        IndexDocument document;
        startIndex(document, 3);
        // Row 1 repeats row 0 (a note on the year) and its year is out of range.
        for (int r : {0, 1}) {
            document.setCell(r, columnOf("b_rok"), "1499");
            document.setCell(r, columnOf("b_imie1"), "jan");
        }
        DocumentChecks checks(document, {kThisYear, std::nullopt});
        const std::optional<CheckLevel> found =
            checks.checks().levelAt(row, columnOf(key.constData()));
        // A missing level becomes a null QString, which Qt holds equal to the empty text in the
        // data rows.
        QCOMPARE(found ? levelName(*found) : QString(), level);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below, after
// the class.
QTEST_GUILESS_MAIN(TestProblemList)
#include "tst_problemlist.moc"
