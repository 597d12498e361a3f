// bench_lifecycle: a births index of 200,000 rows opened and saved through the main window.
//   open_200k_ms        "Otwórz indeks" end to end: read, columns arranged, dictionaries
//                       filled, the grid shown and painted
//   save_200k_ms        Ctrl+S: the file written in catalogue order
//   open_parts_sum_ms   read + fill the dictionaries + hand the cells to a grid, each measured
//                       on its own; the open should not be much more than their sum
//   open_read_ms, open_fill_ms, open_model_ms   the three parts
//   plain_read_200k_ms  read() of the same file, for scale
//   *_cpu_ms            the same in CPU time of the GUI thread
// Times are medians of several runs; the user's order has one column moved, as a real
// indexer's does, so arranging the columns moves cells.
#include "FixedPrompter.h"
#include "GeneratedIndex.h"
#include "PlainRead.h"

#include "app/MainWindow.h"
#include "entry/Dictionaries.h"
#include "entry/TypingRules.h"
#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "files/IndexLifecycle.h"
#include "files/IndexLoad.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include "Figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
constexpr int kRuns = 7;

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

template <typename Prepare, typename Run> Timing measure(Prepare prepare, Run run)
{
    std::vector<double> ms, cpuMs;
    for (int i = 0; i < kRuns; ++i) {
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

template <typename Run> Timing measure(Run run)
{
    return measure([] {}, run);
}

std::vector<int> catalogueTags()
{
    std::vector<int> tags(size_t(Catalogue::rowCount(IndexKind::Births)));
    for (size_t c = 0; c < tags.size(); ++c)
        tags[c] = int(c) + 1;
    return tags;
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

    const QString path = dir.filePath(QStringLiteral("parafia.b.csv"));
    {
        const GeneratedIndex index = generateIndex(IndexKind::Births, kRows, 1850);
        if (!writeWholeFile(path, encodeIndex(index.titles, index.cells)))
            fail("cannot write the index");
    }
    const Outcome<QByteArray> original = readWholeFile(path);
    if (!original)
        fail("cannot read the index");

    FixedPrompter prompter(path);
    MainWindow form(prompter);
    form.resize(1200, 800);
    form.show();
    // "nazwisko (wsp)" before "1 imię".
    for (int number = 5; number < 8; ++number)
        Catalogue::definition(IndexKind::Births, number).position = number + 1;
    Catalogue::definition(IndexKind::Births, 8).position = 5;

    const Timing open = measure([&] {
        form.lifecycle().openIndex();
        form.grid().repaint();
    });
    if (form.document().kind() != IndexKind::Births || form.grid().RowCount() != kRows + 1 ||
        form.typing().dictionaries().BDImiona.size() != kRows)
        fail("the index was not opened");
    const Timing save = measure([&] { form.lifecycle().saveIndex(); });
    const Outcome<QByteArray> saved = readWholeFile(path);
    if (!saved || *saved != *original)
        fail("the saved file differs from the one opened");

    LoadedIndex loaded;
    const auto load = [&] {
        Outcome<LoadedIndex> read = loadIndex(path);
        if (!read)
            fail("the index cannot be read");
        loaded = std::move(*read);
    };
    const Timing read = measure([&] { loaded = LoadedIndex(); }, load);
    Dictionaries dictionaries;
    const std::vector<int> tags = catalogueTags();
    const Timing fill = measure(
        [&] { dictionaries.ResetDictionaries(IndexKind::Births); },
        [&] { dictionaries.FillDictionaries(IndexKind::Births, loaded.table.cells, tags); });
    IndexDocument document;
    IndexGrid grid(document);
    grid.resize(1200, 300);
    grid.show();
    const Timing model = measure(
        [&] {
            grid.replaceContents({}, CellTable());
            load();
        },
        [&] {
            grid.replaceContents(std::move(loaded.table.titles), std::move(loaded.table.cells));
        });
    const Timing plain = measure([&] { plainRead(path); });

    const double parts = read.ms + fill.ms + model.ms;
    const double partsCpu = read.cpuMs + fill.cpuMs + model.cpuMs;
    std::printf("open_200k_ms %.0f ms\n", open.ms);
    std::printf("save_200k_ms %.0f ms\n", save.ms);
    std::printf("open_parts_sum_ms %.0f ms\n", parts);
    std::printf("open_read_ms %.0f ms\n", read.ms);
    std::printf("open_fill_ms %.0f ms\n", fill.ms);
    std::printf("open_model_ms %.0f ms\n", model.ms);
    std::printf("open_vs_parts %.2f x\n", open.ms / parts);
    std::printf("plain_read_200k_ms %.1f ms\n", plain.ms);
    std::printf("open_200k_cpu_ms %.0f ms\n", open.cpuMs);
    std::printf("save_200k_cpu_ms %.0f ms\n", save.cpuMs);
    std::printf("open_parts_sum_cpu_ms %.0f ms\n", partsCpu);
    std::printf("open_vs_parts_cpu %.2f x\n", open.cpuMs / partsCpu);
    return 0;
}
