/*
 * Checks completion on plain values, with no widget: a released key, the editor's state and a
 * dictionary give either a new state or nothing. The path has three steps: typedPrefix() takes the
 * prefix from key and state, FindCompletion() looks it up, and proposing() joins it with the entry
 * found. Each step may end the path except the last, and an empty optional stands for no proposal.
 */
#include "entry/CompletionStep.h"
#include "entry/NameDictionary.h"

#include <QTest>

using CompletionStep::EditorText;

// Test data is stored by meta type, so the optional is declared as one. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<EditorText>)

namespace {

// The texts go in as UTF-8 in the order given; the dictionary arranges them itself, so a list may
// start with the later name.
NameDictionary dictionaryOf(const QStringList &entries)
{
    NameDictionary dictionary;
    for (const QString &entry : entries)
        dictionary.add(entry.toUtf8());
    return dictionary;
}

// The plain step: the first entry in the dictionary's order goes behind the typed part.
std::optional<EditorText> completedAfter(int key, const EditorText &editor,
                                         const NameDictionary *dictionary)
{
    const std::optional<QString> prefix = CompletionStep::typedPrefix(key, editor);
    // A null dictionary stands for a column that has none, and must be caught before it is
    // dereferenced below.
    if (!prefix || !dictionary)
        return std::nullopt;
    // The search works on UTF-8 bytes, whereas the positions in EditorText count characters.
    const std::optional<QByteArray> entry = FindCompletion(*dictionary, prefix->toUtf8());
    if (!entry)
        return std::nullopt;
    // The prefix is passed on as typed, which is how "nOWAKO" ends up as "nOWAKOwski".
    return CompletionStep::proposing(*prefix, *entry);
}

// A bare std::nullopt has its own type, which neither the data column nor QCOMPARE would take for
// the optional.
std::optional<EditorText> none()
{
    return std::nullopt;
}

std::optional<EditorText> editor(const QString &text, int start, int length)
{
    return EditorText{text, start, length};
}

} // namespace

class TestCompletionStep : public QObject {
    Q_OBJECT
private slots:
    // In the state before, a length of 0 means no selection, and the start is then the cursor. In
    // an expected proposal the start is the length of the prefix and the selection runs to the
    // end: "Nowako" completed to "Nowakowski" gives 6 and 4.
    void afterKeyRelease_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("key");
        QTest::addColumn<EditorText>("before");
        QTest::addColumn<std::optional<EditorText>>("after");
        const QStringList nowak{"Nowakowski", "Nowak"};
        QTest::newRow("first in order")
            << nowak << int(Qt::Key_N) << EditorText{"N", 1, 0} << editor("Nowak", 1, 4);
        QTest::newRow("longer prefix")
            << nowak << int(Qt::Key_O) << EditorText{"Nowako", 6, 0} << editor("Nowakowski", 6, 4);
        QTest::newRow("typed case kept")
            << nowak << int(Qt::Key_O) << EditorText{"nOWAKO", 6, 0} << editor("nOWAKOwski", 6, 4);
        // A complete entry is still a proposal, with an empty rest, and not the same as none(): it
        // places the cursor at the end.
        QTest::newRow("whole entry typed")
            << nowak << int(Qt::Key_K) << EditorText{"Nowak", 5, 0} << editor("Nowak", 5, 0);
        QTest::newRow("no entry begins so")
            << nowak << int(Qt::Key_Z) << EditorText{"Xyz", 3, 0} << none();
        QTest::newRow("proposal set again")
            << nowak << int(Qt::Key_Shift) << EditorText{"Nowak", 1, 4} << editor("Nowak", 1, 4);
        QTest::newRow("cursor inside: whole text is the prefix")
            << QStringList{"Nowakowski"} << int(Qt::Key_Shift) << EditorText{"Nowak", 2, 0}
            << editor("Nowakowski", 5, 5);
        // The selection covers "xy", so "No" is the prefix. The "z" behind the selection is
        // dropped too when "Nowak" replaces the text.
        QTest::newRow("selection inside: text before it is the prefix")
            << nowak << int(Qt::Key_Shift) << EditorText{"Noxyz", 2, 2} << editor("Nowak", 2, 3);
        // Without a selection the cursor's place does not matter, so even at 0 the whole "N" is
        // the prefix.
        QTest::newRow("cursor at the start")
            << nowak << int(Qt::Key_Shift) << EditorText{"N", 0, 0} << editor("Nowak", 1, 4);
        // A selection from 0 leaves an empty prefix. Every entry begins with an empty text, yet
        // nothing may be proposed.
        QTest::newRow("empty prefix before a selection")
            << nowak << int(Qt::Key_Shift) << EditorText{"Nowak", 0, 2} << none();
        QTest::newRow("whole text selected")
            << nowak << int(Qt::Key_Shift) << EditorText{"Now", 0, 3} << none();
        QTest::newRow("empty text")
            << nowak << int(Qt::Key_Shift) << EditorText{"", 0, 0} << none();
        QTest::newRow("empty dictionary")
            << QStringList{} << int(Qt::Key_N) << EditorText{"N", 1, 0} << none();
        // Characters, not bytes: Ł takes two bytes.
        QTest::newRow("Polish letters") << QStringList{"Łukasz"} << int(Qt::Key_U)
                                        << EditorText{"Łu", 2, 0} << editor("Łukasz", 2, 4);
        // Three of the ten letters take two bytes, so the rest is 9 characters but 11 bytes long.
        QTest::newRow("Polish letters in the rest")
            << QStringList{"Żółkiewski"} << int(Qt::Key_Z) << EditorText{"Ż", 1, 0}
            << editor("Żółkiewski", 1, 9);
        // The entry was cut to 30 bytes and the prefix is compared by its first 30.
        QTest::newRow("prefix longer than the entry")
            << QStringList{QString(35, 'a')} << int(Qt::Key_A)
            << EditorText{QString(32, 'a'), 32, 0} << editor(QString(32, 'a'), 32, 0);
    }
    void afterKeyRelease()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, key);
        QFETCH(EditorText, before);
        QFETCH(std::optional<EditorText>, after);
        const NameDictionary dictionary = dictionaryOf(entries);
        QCOMPARE(completedAfter(key, before, &dictionary), after);
    }

    // The keys that remove a proposal or move in the text never propose.
    void keysThatProposeNothing_data()
    {
        QTest::addColumn<int>("key");
        for (const auto key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                               Qt::Key_End, Qt::Key_Home})
            QTest::newRow(QKeySequence(key).toString().toUtf8()) << int(key);
    }
    void keysThatProposeNothing()
    {
        QFETCH(int, key);
        const NameDictionary dictionary = dictionaryOf({"Nowak"});
        QCOMPARE(completedAfter(key, EditorText{"No", 2, 0}, &dictionary), none());
        // The same text with a letter key does propose, so the empty result above is due to the
        // key alone.
        QVERIFY(completedAfter(Qt::Key_O, EditorText{"No", 2, 0}, &dictionary));
    }

    void columnWithoutDictionary()
    {
        // Key and text would give the prefix "N", so only the null pointer can stop the proposal.
        QCOMPARE(completedAfter(Qt::Key_N, EditorText{"N", 1, 0}, nullptr), none());
    }
};

// No widget is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCompletionStep)
#include "tst_completionstep.moc"
