// Keys a practised indexer needs for two generated births pages (20 entries each, one typed
// after the other), typed through the real window's key events: for each cell the fewest keys
// that leave the wanted text, given what the program proposes (asked of its own proposal code
// before each cell, and checked in the cell after it) and what it filled in. The saved file
// must hold the pages exactly. Beside it the keys of plain typing: every character and one move
// per cell. Settings: those before the columns filled themselves (default), a first start
// (new user; and taking the command the status bar offers after the first page), everything
// tuned by hand (tuned), and a first start whose Tab stops "Dopasuj przystanki Tab" set after
// the same pages were typed once, saying yes to the fills it offers (learned).
#include "FixedPrompter.h"
#include "RegisterPages.h"

#include "app/MainWindow.h"
#include "entry/TypingRules.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr unsigned kSeed = 1867;
constexpr int kPages = 2;
constexpr int kEntriesPerPage = 20;

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_effort: %s\n", qPrintable(what));
    std::exit(1);
}

QWidget *focus()
{
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        fail(QStringLiteral("nothing has the keyboard"));
    return widget;
}

void key(Qt::Key code, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    QTest::sendKeyEvent(QTest::Press, focus(), code, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, focus(), code, text, modifiers);
}

void typeCharacter(QChar ch)
{
    const QChar upper = ch.toUpper();
    const Qt::Key code = upper.unicode() < 0x80 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
    key(code, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
}

enum class Settings { Default, NewUser, NewUserTakingTheOffer, Tuned, Learned };

// One way to leave the wanted text in a cell, and its keys without the move.
struct Plan {
    enum Kind { AlreadyThere, Ditto, Typed } kind = Typed;
    int typed = 0; // characters typed
    int cycle = 0; // Ctrl+Space presses, negative for Ctrl+Shift+Space
    bool deleteRest = false;
    int keys() const { return kind == Typed ? typed + std::abs(cycle) + (deleteRest ? 1 : 0) : 0; }
};

class Indexer {
public:
    Indexer(MainWindow &form) : m_form(form), m_grid(form.grid()) {}

    // Keys for the entries [first, end) of the index; the last cell of all is left without a
    // move.
    int type(const std::vector<BirthEntry> &entries, size_t first = 0, size_t end = size_t(-1))
    {
        int keys = 0;
        for (size_t e = first; e < std::min(end, entries.size()); ++e) {
            const BirthEntry &entry = entries[e];
            for (qsizetype c = 0; c < entry.cells.size(); ++c) {
                const bool last = e + 1 == entries.size() && c + 1 == entry.cells.size();
                keys += typeCell(entry.cells[c].first, entry.cells[c].second, int(e) + 1, last);
            }
        }
        return keys;
    }

private:
    int column(const QByteArray &key) const
    {
        const IndexKind kind = m_grid.document().kind();
        for (int c = 0; c < m_grid.ColCount(); ++c)
            if (const t_column *definition = Catalogue::findDefinition(kind, m_grid.columnTag(c));
                definition && definition->key == key)
                return c;
        fail(QStringLiteral("no column ") + QString::fromLatin1(key));
    }

    // Gets to the cell: Tab until there (each Tab a key); a column Tab passes by takes a click,
    // counted as one key.
    int reach(int col, int row)
    {
        if (!m_grid.isStop(col)) {
            const QModelIndex cell = m_grid.model()->index(row - 1, col);
            QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {},
                              m_grid.visualRect(cell).center());
            if (m_grid.currentColumn() != col || m_grid.currentRow() != row)
                fail(QStringLiteral("the click did not reach the cell"));
            return 1;
        }
        int keys = 0;
        while (m_grid.currentColumn() != col || m_grid.currentRow() != row) {
            if (++keys > 40)
                fail(QStringLiteral("Tab never reaches the column"));
            key(Qt::Key_Tab, {}, QStringLiteral("\t"));
        }
        return keys;
    }

    Plan plan(const QByteArray &key, const QString &wanted, int col, int row)
    {
        const QString there = QString::fromUtf8(m_grid.cell(col, row));
        if (there == wanted)
            return {Plan::AlreadyThere};
        Plan best;
        int bestKeys = std::numeric_limits<int>::max(); // with its Tab
        if (row > 1 && QString::fromUtf8(m_grid.cell(col, row - 1)) == wanted && !wanted.isEmpty())
            if (1 < bestKeys) {
                best = {Plan::Ditto};
                bestKeys = 1;
            }
        const Configuration &configuration = m_form.configuration();
        const ProposalOptions options{configuration.proposeMostFrequent(),
                                      configuration.proposeShared()};
        for (int typed = 1; typed <= wanted.size(); ++typed) {
            const QString prefix = wanted.left(typed);
            const std::vector<QByteArray> texts = m_form.typing().dictionaries().proposals(
                IndexKind::Births, key, prefix.toUtf8(), options, TypingRules::kListedProposals);
            const int count = int(texts.size());
            for (int j = 0; j < count; ++j) {
                const QString shown = prefix + QString::fromUtf8(texts[size_t(j)]).mid(typed);
                const int cycle = j <= count - j ? j : j - count;
                if (shown == wanted && typed + std::abs(cycle) + 1 < bestKeys) {
                    best = {Plan::Typed, typed, cycle};
                    bestKeys = best.keys() + 1;
                }
            }
            if (typed == wanted.size() && count == 0 && typed + 1 < bestKeys) {
                best = {Plan::Typed, typed};
                bestKeys = best.keys() + 1;
            }
            if (typed == wanted.size() && count > 0) {
                const QString first = prefix + QString::fromUtf8(texts[0]).mid(typed);
                if (first != wanted && typed + 2 < bestKeys) {
                    best = {Plan::Typed, typed, 0, true};
                    bestKeys = best.keys() + 1;
                }
            }
        }
        return best;
    }

    int typeCell(const QByteArray &columnKey, const QString &wanted, int row, bool last)
    {
        const int col = column(columnKey);
        // A cell Tab passes by that the program filled as wanted is left alone.
        if (!m_grid.isStop(col) && QString::fromUtf8(m_grid.cell(col, row)) == wanted)
            return 0;
        int keys = reach(col, row);
        const Plan chosen = plan(columnKey, wanted, col, row);
        switch (chosen.kind) {
        case Plan::AlreadyThere:
            break;
        case Plan::Ditto:
            QTest::keyClick(focus(), Qt::Key_D, Qt::ControlModifier);
            keys += 1;
            break;
        case Plan::Typed:
            for (QChar ch : wanted.left(chosen.typed))
                typeCharacter(ch);
            for (int i = 0; i < std::abs(chosen.cycle); ++i)
                QTest::keyClick(focus(), Qt::Key_Space,
                                chosen.cycle > 0 ? Qt::ControlModifier
                                                 : Qt::ControlModifier | Qt::ShiftModifier);
            if (chosen.deleteRest)
                key(Qt::Key_Delete);
            keys += chosen.keys();
            break;
        }
        if (QString::fromUtf8(m_grid.cell(col, row)) != wanted)
            fail(QStringLiteral("cell %1 holds \"%2\", not \"%3\"")
                     .arg(QString::fromLatin1(columnKey), QString::fromUtf8(m_grid.cell(col, row)),
                          wanted));
        // Ditto has moved on by itself; every other way needs its Tab.
        if (chosen.kind != Plan::Ditto && !last) {
            key(Qt::Key_Tab, {}, QStringLiteral("\t"));
            keys += 1;
        }
        return keys;
    }

    MainWindow &m_form;
    IndexGrid &m_grid;
};

// A field as the writer quotes texts with blanks: in double quotes, inner quotes doubled.
QString unquoted(QByteArray field)
{
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2).replace("\"\"", "\"");
    return QString::fromUtf8(field);
}

// The saved births file holds every entry's cells under their keys, in order.
void checkSaved(const QString &fileName, const std::vector<BirthEntry> &entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no saved file"));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QList<QByteArray> keys = lines.value(0).trimmed().split(';');
    int rows = 0;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QByteArray line = lines[l].trimmed();
        if (line.isEmpty())
            continue;
        if (rows >= int(entries.size()))
            fail(QStringLiteral("more rows saved than typed"));
        const QList<QByteArray> fields =
            lines[l].chopped(lines[l].endsWith('\r') ? 1 : 0).split(';');
        for (const auto &[key, text] : entries[size_t(rows)].cells)
            if (unquoted(fields.value(keys.indexOf(key))) != text)
                fail(QStringLiteral("saved row %1 differs in %2").arg(rows + 1).arg(key));
        ++rows;
    }
    if (rows != int(entries.size()))
        fail(QStringLiteral("saved %1 rows of %2").arg(rows).arg(entries.size()));
}

void newBirthsIndex(MainWindow &form)
{
    form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))->trigger();
    if (form.document().kind() != IndexKind::Births)
        fail(QStringLiteral("no index"));
    QTest::qWait(0);
}

// Says yes to what "Dopasuj przystanki Tab" offers; no to everything else, as FixedPrompter.
class LearningPrompter : public FixedPrompter {
public:
    using FixedPrompter::FixedPrompter;
    Button ask(const QString &caption, const QString &text, Buttons buttons, Button fallback,
               const QString &details = {}) override
    {
        if (caption == QStringLiteral("Dopasuj przystanki Tab") && buttons == Buttons::YesNo)
            return Button::Yes;
        return FixedPrompter::ask(caption, text, buttons, fallback, details);
    }
};

int typePages(Settings settings, const std::vector<BirthEntry> &entries)
{
    QTemporaryDir dir;
    // A first start: settings of its own, nothing stored.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("settings"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    Catalogue::resetToDefaults();
    const QString fileName = dir.filePath(QStringLiteral("strona.b.csv"));
    LearningPrompter prompter(fileName);
    MainWindow form(prompter);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        fail(QStringLiteral("window not active"));
    Configuration &configuration = form.configuration();
    if (settings == Settings::Default) {
        configuration.setFillSurname(false);
        configuration.setFillSex(false);
        configuration.setFitStopsByItself(false);
    }
    if (settings == Settings::Tuned) {
        for (t_column &definition : Catalogue::table(IndexKind::Births)) {
            definition.tabstop = false;
            for (const auto &[key, text] : entries.front().cells)
                definition.tabstop = definition.tabstop || definition.key == key;
        }
        configuration.setFillYear(true);
        configuration.setFillActNumber(true);
        configuration.setProposeMostFrequent(true);
        configuration.setProposeShared(true);
    }
    if (settings == Settings::Learned) {
        // The same pages typed once before, in an index of their own.
        newBirthsIndex(form);
        Indexer(form).type(entries);
        form.findChild<QAction *>(QStringLiteral("fitTabStops"))->trigger();
        if (Catalogue::definition(IndexKind::Births, Catalogue::kRunningNumber).tabstop)
            fail(QStringLiteral("no Tab stops learned"));
    }
    newBirthsIndex(form);
    Indexer indexer(form);
    int keys = 0;
    if (settings == Settings::NewUserTakingTheOffer) {
        // The first page, then the command the status bar offers, through its menu: two keys.
        keys += indexer.type(entries, 0, kEntriesPerPage);
        if (!form.statusBar()->currentMessage().contains(QStringLiteral("Dopasuj przystanki")))
            fail(QStringLiteral("no offer after the first page"));
        form.findChild<QAction *>(QStringLiteral("fitTabStops"))->trigger();
        keys += 2 + indexer.type(entries, kEntriesPerPage);
    } else {
        keys += indexer.type(entries);
    }
    QTest::keyClick(focus(), Qt::Key_S, Qt::ControlModifier);
    checkSaved(fileName, entries);
    return keys;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    const std::vector<BirthEntry> entries = registerPages(kSeed, kPages, kEntriesPerPage);
    int plain = 0;
    for (const BirthEntry &entry : entries)
        for (const auto &[key, text] : entry.cells)
            plain += int(text.size()) + 1;
    const int byDefault = typePages(Settings::Default, entries);
    const int newUser = typePages(Settings::NewUser, entries);
    const int offerTaken = typePages(Settings::NewUserTakingTheOffer, entries);
    const int tuned = typePages(Settings::Tuned, entries);
    const int learned = typePages(Settings::Learned, entries);
    std::printf("keys_pages_default %d keys\n", byDefault);
    std::printf("keys_pages_new_user %d keys\n", newUser);
    std::printf("keys_pages_new_user_offer_taken %d keys\n", offerTaken);
    std::printf("keys_pages_tuned %d keys\n", tuned);
    std::printf("keys_pages_learned %d keys\n", learned);
    std::printf("keys_pages_plain %d keys\n", plain);
    std::printf("keys_pages_tuned_to_plain %.3f ratio\n", double(tuned) / plain);
    std::printf("keys_pages_new_user_to_plain %.3f ratio\n", double(newUser) / plain);
    std::printf("keys_pages_learned_to_plain %.3f ratio\n", double(learned) / plain);
    std::printf("keys_pages_new_user_offer_taken_to_plain %.3f ratio\n",
                double(offerTaken) / plain);
    return 0;
}
