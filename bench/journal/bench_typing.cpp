// Keystrokes through the real cell editor of the main window with the recovery journal
// recording every change, against the same keystrokes with the journal off.
#include "FixedPrompter.h"

#include "app/MainWindow.h"
#include "files/IndexRecovery.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"

#include "Figures.h"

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

constexpr int kKeystrokes = 10000;
constexpr int kCellLength = 20; // keystrokes typed into one cell before Down
constexpr int kRuns = 5;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_journal_typing: %s\n", what);
    std::exit(1);
}

int columnTitled(const IndexGrid &grid, const QString &caption)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.columnTitle(c) == caption)
            return c;
    fail("no such column");
}

void key(Qt::Key code, const QString &text = {})
{
    QWidget *to = QApplication::focusWidget();
    if (!to)
        fail("nothing has the keyboard");
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

struct Times {
    double onMs = 0;
    double offMs = 0;
};

// A fresh births index, then kKeystrokes letters typed with the journal on and as many with it
// off, into the "uwagi" cells of row after row, Down after each cell and the window's events
// handled; on and off take turns cell by cell, so that both see the machine alike.
Times typeIntoNewIndex(MainWindow &form)
{
    form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))->trigger();
    IndexGrid &grid = form.grid();
    if (!grid.setCurrentCell(columnTitled(grid, QStringLiteral("uwagi")), 1))
        fail("cannot reach the column");
    grid.setFocus();
    QCoreApplication::processEvents();
    IndexDocument &document = form.document();
    IndexRecovery &recovery = form.recovery();
    const QString text = QStringLiteral("zob. akt trzynasty i");
    Times times;
    for (int cell = 0; cell < 2 * kKeystrokes / kCellLength; ++cell) {
        const bool on = cell % 2 == 0;
        if (!on)
            QObject::disconnect(&document, &IndexDocument::changed, &recovery,
                                &IndexRecovery::record);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCellLength; ++i) {
            const QChar ch = text.at(i % text.size());
            key(ch == u' ' ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode()), QString(ch));
        }
        key(Qt::Key_Down);
        QCoreApplication::processEvents();
        (on ? times.onMs : times.offMs) += double(timer.nsecsElapsed()) / 1e6;
        if (!on)
            QObject::connect(&document, &IndexDocument::changed, &recovery, &IndexRecovery::record);
    }
    if (document.rowCount() < 2 * kKeystrokes / kCellLength)
        fail("the typing did not append the rows");
    if (recovery.journal().changeCount() < kKeystrokes)
        fail("the journal did not record the typing");
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    // The settings and the journals of this run stay in a folder of its own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    FixedPrompter prompter(home.filePath(QStringLiteral("bench.b.csv")));
    MainWindow form(prompter);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();

    std::vector<double> ratios, on, off;
    for (int run = 0; run < kRuns; ++run) {
        const Times times = typeIntoNewIndex(form);
        ratios.push_back(times.onMs / times.offMs);
        on.push_back(times.onMs);
        off.push_back(times.offMs);
    }
    std::printf("typing_with_journal_vs_without %.3f x\n", median(ratios));
    std::printf("typing_10k_keys_journal_ms %.1f ms\n", median(on));
    std::printf("typing_10k_keys_no_journal_ms %.1f ms\n", median(off));
    return 0;
}
