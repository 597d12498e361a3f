// bench_grid: the index grid holding 200,000 marriages rows (26 columns) read from a file's
// bytes, in a 1600 x 1000 window.
//   grid_show_200k_ms     contents handed to the grid until its first paint is done
//   grid_show_200k_cpu_ms the same in CPU time of the GUI thread
//   grid_cells_mb         memory the grid's cells take
//   grid_text_mb          the bytes of the cells' texts
//   grid_cells_vs_text    the first over the second
//   grid_tablewidget_mb   the same texts in a QTableWidget (one item per cell), same run
//   grid_move_repaint_ms  Page Down or Ctrl+End / Ctrl+Home and the repaint of the view
//   grid_move_repaint_cpu_ms           the same in CPU time of the GUI thread (steadier on a
//                                      busy machine)
//   qtableview_move_repaint_ms         the same keys in a plain QTableView with Qt's default
//   qtableview_move_repaint_cpu_ms     item delegate over the grid's model, same run
// Times are medians.
#include "GeneratedIndex.h"

#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "grid/IndexGrid.h"
#include "grid/IndexGridModel.h"
#include "model/IndexDocument.h"

#include "Figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

constexpr int kRows = 200000;
constexpr QSize kViewSize(1600, 1000);

double threadMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_grid: %s\n", what);
    std::exit(1);
}

// The index as opening its file hands it to the grid.
IndexTable readIndex()
{
    const GeneratedIndex generated = generateIndex(IndexKind::Marriages, kRows, 20240601);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.m.csv"));
    if (!writeWholeFile(path, encodeIndex(generated.titles, generated.cells)))
        fail("cannot write the generated index");
    Outcome<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        fail("cannot read the generated index");
    Outcome<IndexTable> table = decodeIndex(std::move(*bytes));
    if (!table)
        fail("the generated index did not read back");
    return std::move(*table);
}

double textBytes(const CellTable &cells)
{
    double total = 0;
    for (int row = 0; row < cells.rowCount(); ++row)
        for (int column = 0; column < cells.columnCount(); ++column)
            total += double(cells.cell(row, column).size());
    return total;
}

std::unique_ptr<IndexGrid> shownGrid(IndexDocument &document)
{
    auto grid = std::make_unique<IndexGrid>(document);
    grid->resize(kViewSize);
    grid->show();
    QApplication::processEvents();
    return grid;
}

struct Times {
    double wall;
    double cpu;
};

Times showTime(const IndexTable &index)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < 7; ++run) {
        IndexDocument document;
        std::unique_ptr<IndexGrid> grid = shownGrid(document);
        CellTable cells = index.cells;
        QElapsedTimer timer;
        const double cpuStart = threadMilliseconds();
        timer.start();
        grid->replaceContents(index.titles, std::move(cells));
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->setColumnOwnWidth(c, 60);
        grid->repaint();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadMilliseconds() - cpuStart);
    }
    return {median(wall), median(cpu)};
}

// Page Down through the first part of the index, then Ctrl+End and Ctrl+Home, over again.
Times moveAndRepaintTime(QTableView &view)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    QElapsedTimer timer;
    for (int step = 0; step < 120; ++step) {
        const Qt::Key key = step % 40 == 38   ? Qt::Key_End
                            : step % 40 == 39 ? Qt::Key_Home
                                              : Qt::Key_PageDown;
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_PageDown ? Qt::NoModifier : Qt::ControlModifier;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        const double cpuStart = threadMilliseconds();
        timer.start();
        QApplication::sendEvent(&view, &event);
        view.viewport()->repaint();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadMilliseconds() - cpuStart);
    }
    return {median(wall), median(cpu)};
}

double tableWidgetBytes(const IndexTable &index)
{
    const size_t before = heapInUse();
    auto table = std::make_unique<QTableWidget>(index.cells.rowCount(), index.cells.columnCount());
    for (int row = 0; row < index.cells.rowCount(); ++row)
        for (int column = 0; column < index.cells.columnCount(); ++column)
            table->setItem(row, column,
                           new QTableWidgetItem(QString::fromUtf8(index.cells.cell(row, column))));
    return double(heapInUse() - before);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const IndexTable index = readIndex();

    const Times show = showTime(index);
    std::printf("grid_show_200k_ms %.1f ms\n", show.wall);
    std::printf("grid_show_200k_cpu_ms %.1f ms\n", show.cpu);

    IndexDocument shownDocument;
    std::unique_ptr<IndexGrid> grid = shownGrid(shownDocument);
    grid->replaceContents(index.titles, index.cells);
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->setColumnOwnWidth(c, 60);
    grid->setFocus();
    QApplication::processEvents();
    std::printf("grid_cells_mb %.1f MB\n", megabytes(double(grid->cells().memoryBytes())));
    std::printf("grid_text_mb %.1f MB\n", megabytes(textBytes(grid->cells())));
    std::printf("grid_cells_vs_text %.2f x\n",
                double(grid->cells().memoryBytes()) / double(textBytes(grid->cells())));
    const Times ours = moveAndRepaintTime(*grid);
    std::printf("grid_move_repaint_ms %.2f ms\n", ours.wall);
    std::printf("grid_move_repaint_cpu_ms %.2f ms\n", ours.cpu);
    {
        IndexDocument document;
        document.replaceContent(IndexKind::Births, index.cells, {});
        IndexGridModel model(document);
        QTableView plain;
        plain.setModel(&model);
        plain.horizontalHeader()->setDefaultSectionSize(60);
        plain.resize(kViewSize);
        plain.show();
        plain.setCurrentIndex(model.index(0, 0));
        QApplication::processEvents();
        const Times theirs = moveAndRepaintTime(plain);
        std::printf("qtableview_move_repaint_ms %.2f ms\n", theirs.wall);
        std::printf("qtableview_move_repaint_cpu_ms %.2f ms\n", theirs.cpu);
    }
    grid.reset();

    std::printf("grid_tablewidget_mb %.1f MB\n", megabytes(tableWidgetBytes(index)));
    return 0;
}
