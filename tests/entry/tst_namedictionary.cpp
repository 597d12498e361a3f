/*
 * Checks how names are kept in order, cut to a byte limit, completed from a prefix and ranked as
 * proposals. Fixed tables give the answers for chosen cases. Random dictionaries are then built
 * from common name pieces, and their answers are compared with those of ReferenceWalk, which goes
 * through the entries one by one. The random numbers start from fixed seeds, so a failure can be
 * repeated. A Swedish default locale is set before the first test and stays for all of them, which
 * makes any dependence on the default locale show up as a wrong order.
 */
#include "ReferenceWalk.h"
#include "entry/NameDictionary.h"
#include "entry/Utf8Cut.h"

#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <unicode/uloc.h>

namespace {

QByteArray u8(const char8_t *text)
{
    // A u8 literal is made of char8_t, which QByteArray doesn't take, hence the cast. The bytes
    // stay as they are.
    return QByteArray(reinterpret_cast<const char *>(text));
}

QByteArray shown(const std::optional<QByteArray> &text)
{
    // The quotes keep an empty text that was found, shown as "", apart from no result at all.
    return text ? "\"" + *text + "\"" : QByteArray("none");
}

QList<QByteArray> textsOf(const NameDictionary &dictionary)
{
    QList<QByteArray> texts;
    // entries() has one entry for each addition, so a text added three times appears three times
    // here.
    for (const NameDictionaryEntry &entry : dictionary.entries())
        texts.append(entry.BDTekst);
    return texts;
}

NameDictionary dictionaryOf(const QList<QByteArray> &texts)
{
    NameDictionary dictionary;
    for (const QByteArray &text : texts)
        dictionary.add(text);
    return dictionary;
}

// Pieces random names are made of: Polish letters in both cases, foreign accents, decomposed
// letters and lone combining marks, hyphens and spaces, and stems many names share.
const QList<QByteArray> &pieces()
{
    // Built on the first call and kept. randomText() picks by position, so adding, removing or
    // moving a piece changes the texts that a given seed produces.
    static const QList<QByteArray> all = [] {
        QList<QByteArray> list;
        for (const char8_t *piece :
             {u8"a",       u8"ą",       u8"b",       u8"c",       u8"ć",       u8"e",
              u8"ę",       u8"k",       u8"l",       u8"ł",       u8"n",       u8"ń",
              u8"o",       u8"ó",       u8"r",       u8"s",       u8"ś",       u8"w",
              u8"z",       u8"ź",       u8"ż",       u8"A",       u8"Ą",       u8"C",
              u8"Ć",       u8"E",       u8"Ę",       u8"K",       u8"L",       u8"Ł",
              u8"N",       u8"O",       u8"Ó",       u8"S",       u8"Ś",       u8"Z",
              u8"Ź",       u8"Ż",       u8"é",       u8"É",       u8"ü",       u8"Ü",
              u8"ä",       u8"Ä",       u8"ß",       u8"a\u0328", u8"A\u0328", u8"e\u0301",
              u8"o\u0301", u8"z\u0307", u8"Z\u0307", u8"u\u0308", u8"\u0301",  u8"\u0328",
              u8"-",       u8" ",       u8"Kowal",   u8"kowal",   u8"KOWAL",   u8"Bar",
              u8"Bär",     u8"Now",     u8"Łuk",     u8"Źr"})
            list.append(u8(piece));
        return list;
    }();
    return all;
}

QByteArray randomText(QRandomGenerator &random, int maxPieces)
{
    QByteArray text;
    // bounded() leaves out its upper end, so the added 1 allows the full maxPieces. Zero pieces
    // are possible too and give an empty text.
    for (int n = int(random.bounded(maxPieces + 1)); n > 0; --n)
        text += pieces()[random.bounded(pieces().size())];
    return text;
}

// What an indexer might type: the beginning of an entry in changed letter case, sometimes
// cut through a character, or any text at all.
QByteArray randomPrefix(QRandomGenerator &random, const std::vector<NameDictionaryEntry> &entries)
{
    // The check for no entries must come first, since the lines below pick one by index. Otherwise
    // one prefix in five is any text, which may match nothing.
    if (entries.empty() || random.bounded(5) == 0)
        return randomText(random, 3);
    QByteArray text = entries[random.bounded(qsizetype(entries.size()))].BDTekst;
    // The cut counts bytes, from none to all of them, and so may fall inside a letter such as ą.
    // An empty prefix comes up as well.
    text = text.first(random.bounded(text.size() + 1));
    // Two cases of four change the letter case. They pass through QString, which turns a letter
    // cut in half into U+FFFD, while the other two keep the broken bytes as they are.
    switch (random.bounded(4)) {
    case 0:
        return QString::fromUtf8(text).toUpper().toUtf8();
    case 1:
        return QString::fromUtf8(text).toLower().toUtf8();
    default:
        return text;
    }
}

} // namespace

// The tests share no dictionary: each builds its own, so they depend on nothing but the locale set
// at the start.
class TestNameDictionary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Swedish sorts ä after z: the dictionaries must not follow the machine's locale.
        UErrorCode status = U_ZERO_ERROR;
        // ICU and Qt each keep a default locale of their own, so both are set.
        uloc_setDefault("sv_SE", &status);
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    }

    void cutsOnWholeCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // One byte below the limit of 30, so that the next character decides where the cut falls.
        const QByteArray a29(29, 'a');
        QTest::newRow("short") << QByteArray("Kowalski") << QByteArray("Kowalski");
        QTest::newRow("exactly 30") << QByteArray(30, 'x') << QByteArray(30, 'x');
        QTest::newRow("35 ASCII") << QByteArray(35, 'x') << QByteArray(30, 'x');
        // ą takes bytes 30 and 31. It doesn't fit whole, so the result is one byte shorter than
        // the limit.
        QTest::newRow("2-byte letter across the limit") << a29 + u8(u8"ąb") << a29;
        // Here ą takes bytes 29 and 30 and stays. Only the b behind it goes.
        QTest::newRow("2-byte letter ending at the limit")
            << a29.first(28) + u8(u8"ąb") << a29.first(28) + u8(u8"ą");
        QTest::newRow("3-byte character across") << a29.first(28) + u8(u8"€") << a29.first(28);
        QTest::newRow("4-byte character across") << a29.first(27) + u8(u8"😀") << a29.first(27);
        // The a is byte 29 and its combining mark bytes 30 and 31. The mark is dropped whole but
        // the a stays: a character here is one code point, not a letter with its marks.
        QTest::newRow("decomposed letter: mark stays whole")
            << a29.first(28) + u8(u8"a\u0328") << a29.first(28) + "a";
        // These bytes have no lead byte to go back to. Stepping back over them would leave
        // nothing, so the cut stays at 30.
        QTest::newRow("stray continuation bytes")
            << QByteArray(35, '\x80') << QByteArray(30, '\x80');
        // The byte after the lead is an ordinary b, so no character lies across the limit and the
        // lone lead byte is kept.
        QTest::newRow("lead byte without its tail")
            << a29 + QByteArray("\xc4") + "bcd" << a29 + QByteArray("\xc4");
    }
    void cutsOnWholeCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(cutOnCharacter(text, NameDictionary::kMaxTextBytes).toByteArray(), expected);
    }

    void keepsPolishOrderWithDuplicates()
    {
        // ä counts as an a with an accent, which decides only between otherwise equal words: Bära
        // stands between Bara and Barbara. ą, ł, ź and ż are letters of their own, so Bąk follows
        // all the words in Ba and łukasz follows Lukasz. Where only the case differs, the small
        // letter goes first.
        const QList<QByteArray> ordered = {"",
                                           "Bara",
                                           u8(u8"Bära"),
                                           "Barbara",
                                           u8(u8"Bąk"),
                                           "kowal",
                                           "Kowal",
                                           "Kowalczyk",
                                           "Kowalski",
                                           "Kowalski",
                                           "Kowalski",
                                           "Lukasz",
                                           u8(u8"łukasz"),
                                           u8(u8"Łukasz"),
                                           "Nowak",
                                           "Nowak-Kowalska",
                                           "Zenon",
                                           u8(u8"Źdźbło"),
                                           u8(u8"Żaneta")};
        QList<QByteArray> shuffled = ordered;
        // A fixed seed gives the same shuffled order on each run with the same library.
        std::shuffle(shuffled.begin(), shuffled.end(), QRandomGenerator(7));
        const NameDictionary dictionary = dictionaryOf(shuffled);
        QCOMPARE(textsOf(dictionary), ordered);
        QCOMPARE(dictionary.size(), ordered.size());
        // The three additions of Kowalski are three entries with a count of 1 each, not one entry
        // with a count of 3.
        for (const NameDictionaryEntry &entry : dictionary.entries())
            QCOMPARE(entry.BDIlosc, 1);
    }

    void storesLongTextsCut()
    {
        // 35 bytes, the 30th inside Ł: the whole Ł goes.
        const QByteArray name = u8(u8"Konstantynopolitańczykówna-Łąka");
        QCOMPARE(name.size(), 35);
        NameDictionary dictionary;
        dictionary.add(name);
        // Only 29 bytes are left, since Ł would have taken bytes 30 and 31.
        const QByteArray stored = u8(u8"Konstantynopolitańczykówna-");
        QCOMPARE(textsOf(dictionary), QList<QByteArray>{stored});
        QCOMPARE(shown(dictionary.findCompletion("konst")), shown(stored));
        // The full name is longer than the stored text and yet finds it, because the prefix is cut
        // in the same way before the search.
        QCOMPARE(shown(dictionary.findCompletion(name)), shown(stored));
    }

    void findsCompletion_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("expected"); // "none" or the text in quotes

        const QList<QByteArray> kowal = {"Kowalski", "Kowalczyk", "kowal"};
        // All three entries begin with "kow". The answer is the first in dictionary order, not the
        // first added.
        QTest::newRow("first alphabetically")
            << kowal << QByteArray("kow") << QByteArray("\"kowal\"");
        QTest::newRow("case ignored")
            << kowal << QByteArray("KOWALS") << QByteArray("\"Kowalski\"");
        QTest::newRow("no entry begins so")
            << kowal << QByteArray("Kowalsky") << QByteArray("none");
        QTest::newRow("entry shorter than prefix")
            << QList<QByteArray>{"Ko"} << QByteArray("Kow") << QByteArray("none");
        QTest::newRow("empty entries never match")
            << QList<QByteArray>{"", ""} << QByteArray("a") << QByteArray("none");
        // Any text begins with an empty prefix, but nothing is proposed before something is typed.
        QTest::newRow("empty prefix") << kowal << QByteArray() << QByteArray("none");
        QTest::newRow("empty dictionary")
            << QList<QByteArray>{} << QByteArray("K") << QByteArray("none");
        QTest::newRow("lower case wins a tie") << QList<QByteArray>{"Kowal", "kowal"}
                                               << QByteArray("KOWAL") << QByteArray("\"kowal\"");
        QTest::newRow("shorter before longer") << QList<QByteArray>{"Nowakowski", "Nowak"}
                                               << QByteArray("N") << QByteArray("\"Nowak\"");
        QTest::newRow("longer prefix") << QList<QByteArray>{"Nowakowski", "Nowak"}
                                       << QByteArray("Nowako") << QByteArray("\"Nowakowski\"");
        QTest::newRow("Polish capital folded")
            << QList<QByteArray>{u8(u8"Łukasz")} << u8(u8"ł") << u8(u8"\"Łukasz\"");
        QTest::newRow("Polish letter is its own letter")
            << QList<QByteArray>{u8(u8"Łukasz")} << QByteArray("lu") << QByteArray("none");
        QTest::newRow("accent counts")
            << QList<QByteArray>{u8(u8"Bära")} << QByteArray("Bar") << QByteArray("none");
        // Bära and Bäraz both sort before Barbara, and neither begins with a plain "bar". The
        // search can't stop at the first entry near the prefix and has to pass over those that
        // don't match.
        QTest::newRow("accented entry among plain ones")
            << QList<QByteArray>{u8(u8"Bära"), u8(u8"Bäraz"), "Barbara"} << QByteArray("bar")
            << QByteArray("\"Barbara\"");
        QTest::newRow("accented prefix")
            << QList<QByteArray>{"Bara", u8(u8"Bära")} << u8(u8"BÄ") << u8(u8"\"Bära\"");
        QTest::newRow("precomposed ą is not a")
            << QList<QByteArray>{u8(u8"Bąk")} << QByteArray("Ba") << QByteArray("none");
        // Here ą is stored as a plain a followed by a combining mark, so its first two bytes
        // really are "Ba". The precomposed ą above has no such a.
        QTest::newRow("decomposed ą: its plain a matches")
            << QList<QByteArray>{u8(u8"Ba\u0328k"), "Bzik"} << QByteArray("Ba")
            << u8(u8"\"Ba\u0328k\"");
        // Both entries match by their bytes. The order still treats the a with its mark as ą, so
        // Bazyli comes first.
        QTest::newRow("decomposed ą sorts after a")
            << QList<QByteArray>{u8(u8"Ba\u0328k"), "Bazyli"} << QByteArray("Ba")
            << QByteArray("\"Bazyli\"");
        // Both forms look alike on the screen, but an entry and a prefix written in different
        // forms don't match.
        QTest::newRow("decomposed entry, precomposed prefix: bytes differ")
            << QList<QByteArray>{u8(u8"Ba\u0328k")} << u8(u8"bą") << QByteArray("none");
        QTest::newRow("space") << QList<QByteArray>{"Nowak-Kowalska", "Nowak Jan"}
                               << QByteArray("nowak ") << QByteArray("\"Nowak Jan\"");
        QTest::newRow("hyphen") << QList<QByteArray>{"Nowak-Kowalska", "Nowak Jan"}
                                << QByteArray("NOWAK-") << QByteArray("\"Nowak-Kowalska\"");
        // Both sides come to 30 letters once the prefix is cut, and they differ only in case.
        QTest::newRow("prefix cut to 30 bytes")
            << QList<QByteArray>{QByteArray(30, 'x')} << QByteArray(40, 'X')
            << "\"" + QByteArray(30, 'x') + "\"";
        // The prefix is 5 bytes long. The first 5 bytes of the entry end after three of the four
        // bytes of the emoji, and that broken tail compares equal to U+FFFD, so the entry matches.
        QTest::newRow("cut through a character collates as U+FFFD")
            << QList<QByteArray>{u8(u8"Ab😀x"), "Abc"} << u8(u8"Ab\uFFFD") << u8(u8"\"Ab😀x\"");
    }
    void findsCompletion()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, expected);
        NameDictionary dictionary = dictionaryOf(entries);
        QCOMPARE(shown(dictionary.findCompletion(prefix)), expected);
        // The free function must give the same answer as the method.
        QCOMPARE(shown(FindCompletion(dictionary, prefix)), expected);
    }

    void clearEmpties()
    {
        NameDictionary dictionary = dictionaryOf({"Kowalski", "Nowak"});
        dictionary.clear();
        QCOMPARE(dictionary.size(), 0);
        QCOMPARE(shown(dictionary.findCompletion("K")), QByteArray("none"));
        // A cleared dictionary can be filled again, here through the free function, and nothing of
        // the old entries comes back.
        AddToDictionary(dictionary, "Nowak");
        QCOMPARE(textsOf(dictionary), QList<QByteArray>{"Nowak"});
    }

    // The search answers what the walk from the first entry answers, whatever the texts.
    void agreesWithWalk_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("maxPieces");
        QTest::newRow("short names") << 11u << 4;
        QTest::newRow("longer names") << 12u << 8;
        QTest::newRow("texts over 30 bytes") << 13u << 16;
    }
    void agreesWithWalk()
    {
        QFETCH(quint32, seed);
        QFETCH(int, maxPieces);
        QRandomGenerator random(seed);
        const ReferenceWalk walk;
        int compared = 0;
        // 150 rounds of 20 queries make the 3000 comparisons checked at the end.
        for (int round = 0; round < 150; ++round) {
            // Half one by one, half in one batch: both must give the same dictionary.
            NameDictionary dictionary;
            std::vector<QByteArray> batch;
            QList<QByteArray> added;
            for (int n = int(random.bounded(60)); n > 0; --n) {
                const QByteArray text = randomText(random, maxPieces);
                // What the dictionary should hold for this text. The expected list keeps the cut
                // form, while the dictionary is given the full one.
                const QByteArray stored =
                    cutOnCharacter(text, NameDictionary::kMaxTextBytes).toByteArray();
                if (random.bounded(2))
                    dictionary.add(text);
                else
                    batch.push_back(text);
                added.append(stored);
                // The duplicate goes in by add() even when its first copy waits in the batch, so
                // addAll() also meets texts that are already held.
                if (random.bounded(4) == 0) {
                    dictionary.add(text); // a duplicate
                    added.append(stored);
                }
            }
            // The views point into batch, which must therefore stay unchanged and alive during the
            // call.
            dictionary.addAll(std::vector<QByteArrayView>(batch.begin(), batch.end()));

            // Every text added is there once per addition, in order.
            const std::vector<NameDictionaryEntry> entries = dictionary.entries();
            QList<QByteArray> held = textsOf(dictionary);
            // Both lists are sorted by plain bytes to compare what they hold, however often each
            // text occurs. This loses the dictionary's own order, which the loop below checks on
            // the untouched entries.
            std::sort(held.begin(), held.end());
            std::sort(added.begin(), added.end());
            QCOMPARE(held, added);
            QCOMPARE(dictionary.size(), added.size());
            for (size_t i = 1; i < entries.size(); ++i)
                QVERIFY2(walk.inOrder(entries[i - 1].BDTekst, entries[i].BDTekst),
                         entries[i - 1].BDTekst.toPercentEncoding() + " | " +
                             entries[i].BDTekst.toPercentEncoding());
            for (int query = 0; query < 20; ++query, ++compared) {
                const QByteArray prefix = randomPrefix(random, entries);
                const auto found = dictionary.findCompletion(prefix);
                const auto expected = walk.firstMatch(entries, prefix);
                // The texts can hold lone marks and broken characters, so the message writes them
                // percent-encoded, with all the entries needed to repeat the case.
                if (found != expected) {
                    QByteArray all;
                    for (const NameDictionaryEntry &entry : entries)
                        all += entry.BDTekst.toPercentEncoding() + " ";
                    QFAIL(qPrintable("prefix " + prefix.toPercentEncoding() + ": found " +
                                     shown(found) + ", walk " + shown(expected) +
                                     "\nentries: " + all));
                }
            }
        }
        // Guards against loops that end early or don't run, which would otherwise pass without
        // comparing anything.
        QCOMPARE(compared, 3000);
    }

    void proposalOrders_data()
    {
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QList<QByteArray>>("alphabetical");
        QTest::addColumn<QList<QByteArray>>("mostFrequent");
        // Added once: Kowalski and kowal. Added three times: Kowalczyk. Nowak has four, the
        // highest count, and must still stay out of a list for "kow".
        const QList<QByteArray> kowal = {"Kowalski", "Kowalczyk", "kowal", "Kowalczyk", "Kowalczyk",
                                         "Nowak",    "Nowak",     "Nowak", "Nowak"};
        // Kowalczyk leads with three. The other two have one each and keep their alphabetical
        // order.
        QTest::newRow("most added first")
            << kowal << QByteArray("kow") << QList<QByteArray>{"kowal", "Kowalczyk", "Kowalski"}
            << QList<QByteArray>{"Kowalczyk", "kowal", "Kowalski"};
        QTest::newRow("only matches count")
            << kowal << QByteArray("KOWALS") << QList<QByteArray>{"Kowalski"}
            << QList<QByteArray>{"Kowalski"};
        // Jan and Jakub have two each and Janina one, so both orders give the same list.
        QTest::newRow("equal counts alphabetically")
            << QList<QByteArray>{"Jan", "Jakub", "Jan", "Jakub", "Janina"} << QByteArray("ja")
            << QList<QByteArray>{"Jakub", "Jan", "Janina"}
            << QList<QByteArray>{"Jakub", "Jan", "Janina"};
        // Spellings that differ in case are counted apart: Kowal has two and kowal one. By
        // frequency Kowal leads, while alphabetically the small letter goes first.
        QTest::newRow("letter case apart")
            << QList<QByteArray>{"Kowal", "kowal", "Kowal"} << QByteArray("KOWAL")
            << QList<QByteArray>{"kowal", "Kowal"} << QList<QByteArray>{"Kowal", "kowal"};
        QTest::newRow("no match") << kowal << QByteArray("Kowalsky") << QList<QByteArray>{}
                                  << QList<QByteArray>{};
        // Twelve names, Maa to Mal, all with a count of 1, so either order must stop after the
        // first eight.
        QList<QByteArray> many;
        for (char letter = 'a'; letter <= 'l'; ++letter)
            many << QByteArray("Ma") + letter;
        QTest::newRow("eight at most")
            << many << QByteArray("ma") << many.first(8) << many.first(8);
    }
    void proposalOrders()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QByteArray, prefix);
        QFETCH(QList<QByteArray>, alphabetical);
        QFETCH(QList<QByteArray>, mostFrequent);
        const NameDictionary dictionary = dictionaryOf(entries);
        // Each text is listed once however often it was added. The result is turned into a QList
        // so that QCOMPARE can compare it with the table.
        const auto listed = [&](ProposalOrder order) {
            const std::vector<QByteArray> texts = dictionary.proposals(prefix, order, 8);
            return QList<QByteArray>(texts.begin(), texts.end());
        };
        QCOMPARE(listed(ProposalOrder::Alphabetical), alphabetical);
        QCOMPARE(listed(ProposalOrder::MostFrequent), mostFrequent);
    }

    // Both orders of the proposal list answer what a walk over every entry answers: the
    // different matching texts in the dictionary's order, or by how often each was added with
    // equal counts in that order. Texts are added between the queries, so counts change after
    // the ranking was built.
    void proposalsAgreeWithWalk_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("maxPieces");
        QTest::newRow("short names") << 21u << 3;
        QTest::newRow("longer names") << 22u << 6;
        QTest::newRow("texts over 30 bytes") << 23u << 16;
    }
    void proposalsAgreeWithWalk()
    {
        QFETCH(quint32, seed);
        QFETCH(int, maxPieces);
        QRandomGenerator random(seed);
        const ReferenceWalk walk;
        int compared = 0;
        // 60 rounds of 6 steps with 10 queries each make the 3600 comparisons checked at the end.
        for (int round = 0; round < 60; ++round) {
            NameDictionary dictionary;
            QList<QByteArray> added;
            // The same dictionary goes through all six steps, so later queries meet counts that
            // have changed since the earlier ones.
            for (int step = 0; step < 6; ++step) {
                for (int n = int(random.bounded(30)); n > 0; --n) {
                    // Often a text already held, so that counts differ.
                    const QByteArray text = !added.isEmpty() && random.bounded(2)
                                                ? added[random.bounded(added.size())]
                                                : randomText(random, maxPieces);
                    dictionary.add(text);
                    // The cut form is kept, so a text taken from this list again is exactly one
                    // the dictionary holds and raises its count.
                    added.append(cutOnCharacter(text, NameDictionary::kMaxTextBytes).toByteArray());
                }
                const std::vector<NameDictionaryEntry> entries = dictionary.entries();
                for (int query = 0; query < 10; ++query, ++compared) {
                    const QByteArray prefix = randomPrefix(random, entries);
                    // From 1 to 10, so the limit is sometimes below the number of matches and
                    // sometimes above it.
                    const int limit = 1 + int(random.bounded(10));
                    // The walk: the first entry of each matching text, in the dictionary's order.
                    QList<QByteArray> inOrder;
                    QHash<QByteArray, int> counts;
                    for (size_t i = 0; i < entries.size(); ++i) {
                        const QByteArray &text = entries[i].BDTekst;
                        // The walk gets a list of just this entry, so its answer only says whether
                        // the entry matches the prefix.
                        if (!walk.firstMatch({entries[i]}, prefix))
                            continue;
                        // This must be asked before the count goes up, because the increment
                        // creates the key and the text would then never be listed.
                        if (!counts.contains(text))
                            inOrder.append(text);
                        ++counts[text];
                    }
                    QList<QByteArray> byCount = inOrder;
                    // The sort has to be stable: texts with equal counts then keep the
                    // dictionary's order they had in inOrder.
                    std::stable_sort(byCount.begin(), byCount.end(),
                                     [&](const QByteArray &a, const QByteArray &b) {
                                         return counts[a] > counts[b];
                                     });
                    const auto found = [&](ProposalOrder order) {
                        const std::vector<QByteArray> texts =
                            dictionary.proposals(prefix, order, limit);
                        return QList<QByteArray>(texts.begin(), texts.end());
                    };
                    // first() must not be asked for more than there is, so the limit is lowered to
                    // the number of different matches. With no match both expected lists are
                    // empty.
                    const qsizetype listed = std::min<qsizetype>(limit, inOrder.size());
                    for (const auto &[order, expected] :
                         {std::pair(ProposalOrder::Alphabetical, inOrder.first(listed)),
                          std::pair(ProposalOrder::MostFrequent, byCount.first(listed))})
                        if (found(order) != expected)
                            QFAIL(qPrintable("prefix " + prefix.toPercentEncoding() + ", order " +
                                             QByteArray::number(int(order)) + ": found " +
                                             found(order).join('|').toPercentEncoding() +
                                             ", walk " + expected.join('|').toPercentEncoding()));
                }
            }
        }
        QCOMPARE(compared, 3600);
    }
};

// No window is opened here, so the tests run with a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestNameDictionary)
#include "tst_namedictionary.moc"
