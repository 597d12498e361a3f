// bench_lifecycle: a births index of 200,000 rows, and one of 1,000,000, opened and saved
// through the main window, the recovery journal and the checks on.
//   open_200k_ms        "Otwórz indeks" end to end: read, columns arranged, dictionaries
//                       filled, the journal begun, the grid shown and painted, and a key
//                       (Down) answered by the grid
//   save_200k_ms        Ctrl+S: the file written in catalogue order, the journal begun anew
//   save_200k_write_ms  the format writer alone on the same rows: encoded and written
//   save_200k_vs_write  the two side by side
//   open_parts_sum_ms   read + fill the dictionaries + hand the cells to a grid, each measured
//                       on its own as the open meets it (the index read before still held
//                       while the next is read); the open should not be much more than their
//                       sum
//   open_read_ms, open_fill_ms, open_model_ms   the three parts
//   open_1m_ms, open_1m_parts_sum_ms, open_1m_vs_parts   the same for 1,000,000 rows
//   plain_read_200k_ms  read() of the same file, for scale
//   *_cpu_ms            the same in CPU time of the GUI thread
// Times are medians of several runs; the user's order has one column moved, as a real
// indexer's does, so arranging the columns moves cells; the journal folder holds another
// index's unclosed journal.
#include "FixedPrompter.h"
#include "GeneratedIndex.h"
#include "PlainRead.h"

#include "app/MainWindow.h"
#include "entry/Dictionaries.h"
#include "entry/TypingRules.h"
#include "files/FileForm.h"
#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "files/IndexLifecycle.h"
#include "files/IndexLoad.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include "Figures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kLargeRows = 1000000;
constexpr int kRuns = 7;
constexpr int kLargeRuns = 5;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_lifecycle: %s\n", what);
    std::exit(1);
}

double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Medians of kRuns runs, in wall-clock and in CPU milliseconds of the GUI thread (steadier on
// a busy machine); `prepare` runs untimed before each.
struct Timing {
    double ms;
    double cpuMs;
};

template <typename Prepare, typename Run> Timing measure(Prepare prepare, Run run, int runs = kRuns)
{
    std::vector<double> ms, cpuMs;
    for (int i = 0; i < runs; ++i) {
        prepare();
        malloc_trim(0);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        run();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpuMs.push_back(threadCpuMs() - cpuStart);
    }
    return {median(ms), median(cpuMs)};
}

template <typename Run> Timing measure(Run run, int runs = kRuns)
{
    return measure([] {}, run, runs);
}

std::vector<int> catalogueTags()
{
    std::vector<int> tags(size_t(Catalogue::rowCount(IndexKind::Births)));
    for (size_t c = 0; c < tags.size(); ++c)
        tags[c] = int(c) + 1;
    return tags;
}

QString writeIndex(const QDir &dir, const QString &name, int rows)
{
    const QString path = dir.filePath(name);
    const GeneratedIndex index = generateIndex(IndexKind::Births, rows, 1850);
    if (!writeWholeFile(path, encodeIndex(index.titles, index.cells)))
        fail("cannot write the index");
    return path;
}

// The window shown, and the work queued at its start (journals offered) done before any
// timing.
void showSettled(MainWindow &form)
{
    form.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// "Otwórz indeks" until the rows are painted and the grid has answered a key.
void openAndAnswer(MainWindow &form)
{
    form.lifecycle().openIndex();
    form.grid().repaint();
    const int row = form.grid().currentRow();
    QCoreApplication::postEvent(&form.grid(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    while (form.grid().currentRow() == row)
        QCoreApplication::processEvents();
}

struct OpenFigures {
    Timing open;
    Timing read;
    Timing fill;
    Timing model;
    double partsMs() const { return read.ms + fill.ms + model.ms; }
    double partsCpuMs() const { return read.cpuMs + fill.cpuMs + model.cpuMs; }
};

// The open through the window, then its three parts on their own.
OpenFigures measureOpen(MainWindow &form, const QString &path, int rows, int runs)
{
    OpenFigures figures;
    figures.open = measure([&] { openAndAnswer(form); }, runs);
    if (form.document().kind() != IndexKind::Births || form.grid().RowCount() != rows + 1 ||
        form.typing().dictionaries().BDImiona.size() != rows)
        fail("the index was not opened");

    LoadedIndex loaded;
    const auto load = [&] {
        Outcome<LoadedIndex> read = loadIndex(path);
        if (!read) {
            std::fprintf(stderr, "%s\n", qPrintable(read.reason()));
            fail("the index cannot be read");
        }
        loaded = std::move(*read);
    };
    // As in the open, the index read before is let go only once the next one is read.
    figures.read = measure(load, runs);
    Dictionaries dictionaries;
    const std::vector<int> tags = catalogueTags();
    figures.fill = measure(
        [&] { dictionaries.ResetDictionaries(IndexKind::Births); },
        [&] { dictionaries.FillDictionaries(IndexKind::Births, loaded.table.cells, tags); }, runs);
    IndexDocument document;
    IndexGrid grid(document);
    grid.resize(1200, 300);
    grid.show();
    figures.model = measure(
        [&] {
            grid.replaceContents({}, CellTable());
            load();
        },
        [&] {
            grid.replaceContents(std::move(loaded.table.titles), std::move(loaded.table.cells));
        },
        runs);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    // The user's own settings are never touched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    // "nazwisko (wsp)" before "1 imię".
    for (int number = 5; number < 8; ++number)
        Catalogue::definition(IndexKind::Births, number).position = number + 1;
    Catalogue::definition(IndexKind::Births, 8).position = 5;

    const QDir folder(dir.path());
    {
        // An indexer's journal folder holds other indexes' journals: here one with typed work,
        // left by a copy that ended without closing its index.
        const QString path = writeIndex(folder, QStringLiteral("inna.b.csv"), kRows);
        FixedPrompter prompter(path);
        MainWindow form(prompter);
        showSettled(form);
        form.lifecycle().openIndex();
        form.document().setCell(0, 4, "Kowalski");
    }
    OpenFigures figures;
    Timing save;
    Timing write;
    {
        const QString path = writeIndex(folder, QStringLiteral("parafia.b.csv"), kRows);
        const Outcome<QByteArray> original = readWholeFile(path);
        if (!original)
            fail("cannot read the index");
        FixedPrompter prompter(path);
        MainWindow form(prompter);
        form.resize(1200, 800);
        showSettled(form);
        figures = measureOpen(form, path, kRows, kRuns);

        save = measure([&] { form.lifecycle().saveIndex(); });
        const Outcome<QByteArray> saved = readWholeFile(path);
        if (!saved || *saved != *original)
            fail("the saved file differs from the one opened");
        // The same rows through the format writer alone, beside the index.
        const IndexDocument &document = form.document();
        const QString copy = folder.filePath(QStringLiteral("kopia.b.csv"));
        write = measure([&] {
            if (!writeWholeFile(copy, savedIndexBytes(document.kind(), document.columnTags(),
                                                      document.cells())))
                fail("cannot write the copy");
        });
    }
    OpenFigures large;
    {
        const QString path = writeIndex(folder, QStringLiteral("duza.b.csv"), kLargeRows);
        FixedPrompter prompter(path);
        MainWindow form(prompter);
        form.resize(1200, 800);
        showSettled(form);
        large = measureOpen(form, path, kLargeRows, kLargeRuns);
    }
    const Timing plain =
        measure([&] { plainRead(folder.filePath(QStringLiteral("parafia.b.csv"))); });

    std::printf("open_200k_ms %.0f ms\n", figures.open.ms);
    std::printf("save_200k_ms %.0f ms\n", save.ms);
    std::printf("save_200k_write_ms %.0f ms\n", write.ms);
    std::printf("save_200k_vs_write %.2f x\n", save.ms / write.ms);
    std::printf("open_parts_sum_ms %.0f ms\n", figures.partsMs());
    std::printf("open_read_ms %.0f ms\n", figures.read.ms);
    std::printf("open_fill_ms %.0f ms\n", figures.fill.ms);
    std::printf("open_model_ms %.0f ms\n", figures.model.ms);
    std::printf("open_vs_parts %.2f x\n", figures.open.ms / figures.partsMs());
    std::printf("open_1m_ms %.0f ms\n", large.open.ms);
    std::printf("open_1m_parts_sum_ms %.0f ms\n", large.partsMs());
    std::printf("open_1m_vs_parts %.2f x\n", large.open.ms / large.partsMs());
    std::printf("plain_read_200k_ms %.1f ms\n", plain.ms);
    std::printf("open_200k_cpu_ms %.0f ms\n", figures.open.cpuMs);
    std::printf("save_200k_cpu_ms %.0f ms\n", save.cpuMs);
    std::printf("open_parts_sum_cpu_ms %.0f ms\n", figures.partsCpuMs());
    std::printf("open_vs_parts_cpu %.2f x\n", figures.open.cpuMs / figures.partsCpuMs());
    return 0;
}
