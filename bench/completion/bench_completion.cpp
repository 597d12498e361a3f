// Key release to completed text in the real cell editor of the main window, with a
// surname dictionary of 1,000,000 entries and both proposal options on (the most added first,
// surnames proposed across columns, with 200,000 more in the mother's surnames); beside it the
// default proposal with both options off, and the same release in a column without a
// dictionary, which is what the editor costs without any completion. The program's list of
// given names is loaded first; the fathers' given names, 1,000,000 of them with the list
// proposed after them, are timed too.
#include "FixedPrompter.h"
#include "PolishNames.h"

#include "app/MainWindow.h"
#include "entry/TypingRules.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kEntries = 1000000;
constexpr int kReleases = 2000;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_completion: %s\n", what);
    std::exit(1);
}

int columnTitled(const IndexGrid &grid, const QString &caption)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.columnTitle(c) == caption)
            return c;
    fail("no such column");
}

void send(QWidget *to, QEvent::Type type, const QString &text)
{
    const QChar last = text.back();
    QKeyEvent event(type, Qt::Key(last.toUpper().unicode()),
                    last.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(last));
    QApplication::sendEvent(to, &event);
}

struct Timing {
    double medianMs;
    int completed; // releases that changed the text
};

// Each typed prefix: the editor holds it without its last character, the last key is
// pressed, and the release of that key is timed.
Timing timeReleases(MainWindow &form, const QString &caption, const std::vector<QString> &prefixes)
{
    IndexGrid &grid = form.grid();
    if (!grid.setCurrentCell(columnTitled(grid, caption), 1))
        fail("cannot reach the column");
    grid.setFocus();
    std::vector<double> ms;
    int completed = 0;
    for (const QString &prefix : prefixes) {
        send(&grid, QEvent::KeyPress, prefix.left(1)); // opens the editor on the cell
        CellEditor *editor = grid.cellEditor();
        editor->setText(prefix.chopped(1));
        send(editor, QEvent::KeyPress, prefix);
        QElapsedTimer timer;
        timer.start();
        send(editor, QEvent::KeyRelease, prefix);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        completed += editor->text() != prefix;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], completed};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FixedPrompter prompter(dir.filePath(QStringLiteral("bench.b.csv")));
    MainWindow form(prompter);
    form.show();
    form.activateWindow();
    form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))->trigger();
    if (form.document().kind() != IndexKind::Births)
        fail("no index");

    PolishNames names(20240901);
    std::vector<QByteArray> surnames;
    surnames.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        surnames.push_back(names.surname());
    Dictionaries &dictionaries = form.typing().dictionaries();
    dictionaries.BDNazwiskaWsp.addAll({surnames.begin(), surnames.end()});
    if (dictionaries.BDNazwiskaWsp.size() != kEntries)
        fail("dictionary not filled");
    std::vector<QByteArray> mothers;
    for (int i = 0; i < kEntries / 5; ++i)
        mothers.push_back(names.surname());
    dictionaries.BDNazwiskaM.addAll({mothers.begin(), mothers.end()});

    std::vector<QString> prefixes;
    while (int(prefixes.size()) < kReleases)
        if (const QString prefix = QString::fromUtf8(names.typedPrefix()); !prefix.isEmpty())
            prefixes.push_back(prefix);

    const Timing defaultOrder = timeReleases(form, QStringLiteral("nazwisko (wsp)"), prefixes);
    form.configuration().setProposeMostFrequent(true);
    form.configuration().setProposeShared(true);
    QElapsedTimer listLoad;
    listLoad.start();
    if (!dictionaries.givenNames() || dictionaries.givenNames()->size() < 300)
        fail("no list of given names");
    const double listMs = double(listLoad.nsecsElapsed()) / 1e6;
    // The pooled surnames are gathered at the first proposal that needs them.
    QElapsedTimer pooling;
    pooling.start();
    dictionaries.proposals(IndexKind::Births, "b_nazwsp", "Xq", {true, true}, 8);
    const double poolMs = double(pooling.nsecsElapsed()) / 1e6;
    const Timing completion = timeReleases(form, QStringLiteral("nazwisko (wsp)"), prefixes);
    const Timing plain = timeReleases(form, QStringLiteral("uwagi"), prefixes);
    std::vector<QByteArray> fathers;
    fathers.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        fathers.push_back(names.givenName(true));
    dictionaries.BDImionaO.addAll({fathers.begin(), fathers.end()});
    std::vector<QString> givenPrefixes;
    for (int i = 0; int(givenPrefixes.size()) < kReleases; ++i) {
        const QString name = QString::fromUtf8(names.givenName(i % 2 == 0));
        givenPrefixes.push_back(name.left(1 + i % std::min<int>(4, int(name.size()))));
    }
    const Timing givenNames = timeReleases(form, QStringLiteral("imię ojca"), givenPrefixes);
    if (completion.completed == 0 || defaultOrder.completed == 0 || plain.completed != 0 ||
        givenNames.completed == 0)
        fail("the completion did not run as expected");
    std::printf("editor_completion_1m_ms %.4f ms\n", completion.medianMs);
    std::printf("editor_completion_1m_default_ms %.4f ms\n", defaultOrder.medianMs);
    std::printf("editor_completion_pool_1_2m_ms %.2f ms\n", poolMs);
    std::printf("editor_key_release_no_dictionary_ms %.4f ms\n", plain.medianMs);
    std::printf("editor_completion_given_names_1m_ms %.4f ms\n", givenNames.medianMs);
    std::printf("given_names_list_load_ms %.2f ms\n", listMs);
    std::printf("editor_completion_1m_proposals %d of %d\n", completion.completed, kReleases);
    return 0;
}
