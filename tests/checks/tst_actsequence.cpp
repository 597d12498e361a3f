// The act-number checks over the rows of one year.
#include "checks/ActSequence.h"

#include <QTest>

using ActSequence::Entry;

namespace {

// "row:level" per finding, rows from 0, in row order, for short expectations.
QStringList summary(const std::vector<Entry> &entries)
{
    // The year goes in beside the entries, which carry only row, number and suffix.
    std::vector<ActSequence::ActFinding> found = ActSequence::check(entries, 1850);
    // Sorted here so that the expectations do not depend on the order in which check reports. The
    // stable sort keeps that order among findings of the same row.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.row < b.row; });
    QStringList lines;
    // A negative otherRow means that no second row is involved and the arrow is left out: a
    // duplicate reads "1:błąd→2", a gap just "1:uwaga".
    for (const auto &finding : found)
        lines << QStringLiteral("%1:%2%3")
                     .arg(finding.row)
                     .arg(finding.finding.level == CheckLevel::Error ? "błąd" : "uwaga")
                     .arg(finding.otherRow >= 0 ? QStringLiteral("→%1").arg(finding.otherRow)
                                                : QString());
    return lines;
}

} // namespace

class TestActSequence : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void messages();
};

void TestActSequence::sequences_data()
{
    QTest::addColumn<std::vector<Entry>>("entries");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("in order") << std::vector<Entry>{{0, 1, ""}, {1, 2, ""}, {2, 3, ""}}
                              << QStringList();
    // The first number has nothing before it to be compared with, so a year may begin at 40.
    QTest::newRow("starts anywhere")
        << std::vector<Entry>{{0, 40, ""}, {1, 41, ""}} << QStringList();
    // Number and suffix together identify an act, so 12, 12a and 12b are three acts, and going
    // from one to the next is neither a gap nor a step back.
    QTest::newRow("suffixes share a number")
        << std::vector<Entry>{{0, 12, ""}, {1, 12, "a"}, {2, 12, "b"}, {3, 13, ""}}
        << QStringList();
    QTest::newRow("duplicate, both rows named")
        << std::vector<Entry>{{0, 12, ""}, {1, 13, ""}, {2, 13, ""}}
        << QStringList{"1:błąd→2", "2:błąd→1"};
    // The finding names the entry's own row, 5, and not its place in the list, which is 1.
    QTest::newRow("duplicate with suffix")
        << std::vector<Entry>{{0, 12, "a"}, {5, 12, "a"}} << QStringList{"0:błąd→5", "5:błąd→0"};
    // The first of the group points to the second, and each later one points back to the first:
    // 3→4, 4→3, 9→3.
    QTest::newRow("three alike name the first")
        << std::vector<Entry>{{3, 7, ""}, {4, 7, ""}, {9, 7, ""}}
        << QStringList{"3:błąd→4", "4:błąd→3", "9:błąd→3"};
    QTest::newRow("lower than the one before")
        << std::vector<Entry>{{0, 5, ""}, {1, 6, ""}, {2, 4, ""}} << QStringList{"2:uwaga"};
    // From 5 to 7 is the smallest step that counts as a gap; a step of one is the normal order.
    QTest::newRow("gap of two") << std::vector<Entry>{{0, 5, ""}, {1, 7, ""}}
                                << QStringList{"1:uwaga"};
    // Each number is compared with the one just before it: 300 leaves a gap after 2, and 3 is then
    // lower than 300, so one misplaced act gives two notes.
    QTest::newRow("out of place, both sides")
        << std::vector<Entry>{{0, 1, ""}, {1, 2, ""}, {2, 300, ""}, {3, 3, ""}}
        << QStringList{"2:uwaga", "3:uwaga"};
    // The number -1 stands for none. Row 1 is skipped and 6 is compared with 5, so no gap is seen.
    QTest::newRow("rows without a number are passed over")
        << std::vector<Entry>{{0, 5, ""}, {1, -1, ""}, {2, 6, ""}} << QStringList();
    QTest::newRow("rows without numbers are no duplicates")
        << std::vector<Entry>{{0, -1, ""}, {1, -1, ""}} << QStringList();
    // Zero is a real number here, unlike -1. The other end is the largest int, where adding one to
    // look for the next number would overflow.
    QTest::newRow("largest numbers")
        << std::vector<Entry>{{0, 0, ""}, {1, 2147483647, ""}} << QStringList{"1:uwaga"};
}

void TestActSequence::sequences()
{
    QFETCH(std::vector<Entry>, entries);
    QFETCH(QStringList, expected);
    QCOMPARE(summary(entries), expected);
}

void TestActSequence::messages()
{
    // One list brings out all three kinds of message: 5 to 9 is a gap, 9 to 3 is a step back, and
    // the two 3s are duplicates of each other, which makes four findings.
    const auto found = ActSequence::check(
        std::vector<Entry>{{0, 5, ""}, {1, 9, ""}, {2, 3, ""}, {3, 3, ""}}, 1850);
    QStringList messages;
    for (const auto &finding : found)
        messages << finding.finding.message;
    // Sorting the texts makes the comparison independent of the order of the findings; the two
    // identical duplicate messages end up side by side.
    messages.sort();
    QCOMPARE(messages, (QStringList{
                           // The other row is given when shown (RegisterChecks): rows move.
                           QStringLiteral("Akt „3” z roku 1850 jest też w wierszu %3."),
                           QStringLiteral("Akt „3” z roku 1850 jest też w wierszu %3."),
                           QStringLiteral("Luka w numeracji: po akcie 5 z roku 1850 jest akt 9."),
                           QStringLiteral("Numer aktu 3 jest mniejszy niż poprzedni z roku 1850 "
                                          "(9)."),
                       }));
}

QTEST_GUILESS_MAIN(TestActSequence)
#include "tst_actsequence.moc"
