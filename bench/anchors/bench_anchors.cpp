// bench_anchors: the places of rows on their scans, in the main window's thread.
//   anchor_record_us      finishing a row with the ruler on: its place recorded (and kept in
//                         the recovery journal), the ruler stepped on by the learned pitch
//   anchor_goto_ms        a row's scan, held decoded, brought up with the ruler on its line
//   anchors_open_200k_ms  a side file of 200,000 places read for an opened index
//   open_200k_ms          "Otwórz indeks" of a 200,000-row births index, in the same run
//   open_200k_with_places_ms   the same with a place for every row beside it
//   anchors_open_vs_open  the ratio of the two
#include "FixedPrompter.h"
#include "GeneratedIndex.h"
#include "ScanPages.h"

#include "anchors/AnchorBook.h"
#include "anchors/AnchorSideFile.h"
#include "app/AnchorCommands.h"
#include "app/MainWindow.h"
#include "app/RowScanFollower.h"
#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "files/IndexLifecycle.h"
#include "files/JournalFingerprint.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include "Figures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kMoves = 400;
constexpr int kRuns = 7;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_anchors: %s\n", what);
    std::exit(1);
}

double sinceMicroseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

void waitFor(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 30000)
            fail(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

// Median time of finishing a new row on the scan shown, the ruler on; the ruler starts over at
// the scan's top now and then, so that it never sticks at the bottom.
double rowFinishingMicroseconds(MainWindow &form)
{
    IndexDocument &document = form.document();
    ScanViewer &viewer = form.viewer();
    std::vector<double> finishing;
    for (int i = 0; i < kMoves; ++i) {
        const int row = document.rowCount();
        document.insertRows(row, 1);
        if (i % 20 == 0) {
            viewer.showLine(viewer.shownScanRelativePath(), 0.0, viewer.ruler().height);
            QCoreApplication::processEvents();
        }
        QElapsedTimer timer;
        timer.start();
        form.anchors().rowFinished(row);
        finishing.push_back(sinceMicroseconds(timer));
    }
    return median(finishing);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const QString scans = dir.filePath(QStringLiteral("skany"));
    QDir().mkpath(scans);
    writePhoto(scans + QStringLiteral("/001.jpg"), 4000, 6000, 1);
    writePhoto(scans + QStringLiteral("/002.jpg"), 4000, 6000, 2);
    const QString path = dir.filePath(QStringLiteral("parafia.b.csv"));

    FixedPrompter prompter(path);
    MainWindow form(prompter);
    form.resize(1200, 800);
    form.show();
    form.lifecycle().newIndex(IndexKind::Births);
    form.viewer().showScansFolder(scans);
    ScanViewer &viewer = form.viewer();
    if (!viewer.tree()->selectRelativePath(QStringLiteral("001.jpg")))
        fail("no scan 001.jpg");
    waitFor([&] { return !viewer.scan().isNull(); }, "001.jpg not shown");
    viewer.runCommand(ViewerCommand::ToggleRuler);
    form.grid().setFocus();
    form.grid().setCurrentCell(form.grid().firstStopColumn(), 1);

    const double finishing = rowFinishingMicroseconds(form);
    if (form.anchors().book().anchoredCount() < kMoves)
        fail("rows finished took no place");

    // Rows placed on the two scans in turn, both held: each move shows the other.
    AnchorBook &book = form.anchors().book();
    for (int row = 0; row < 8; ++row)
        book.setAnchor(row, {row % 2 ? QStringLiteral("002.jpg") : QStringLiteral("001.jpg"),
                             500.0 + 300.0 * row, 80.0});
    form.scanFollower().follow(1);
    // A scan not held is decoded in the background: both are waited for.
    waitFor(
        [&] {
            return viewer.scans().holds(scans + QStringLiteral("/001.jpg")) &&
                   viewer.scans().holds(scans + QStringLiteral("/002.jpg"));
        },
        "the two scans are not held");
    std::vector<double> gotos;
    for (int i = 0; i < 2 * kRuns; ++i) {
        const int row = i % 8;
        const QString wanted = book.anchor(row)->scan;
        QElapsedTimer timer;
        timer.start();
        form.scanFollower().follow(row);
        gotos.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (viewer.shownScanRelativePath() != wanted)
            fail("the row's scan was not brought up");
        QCoreApplication::processEvents();
    }

    // A large index with a place for every row, and its side file.
    {
        const GeneratedIndex index = generateIndex(IndexKind::Births, kRows, 1850);
        if (!writeWholeFile(path, encodeIndex(index.titles, index.cells)))
            fail("cannot write the index");
    }
    std::vector<double> opens;
    for (int i = 0; i < kRuns; ++i)
        opens.push_back(milliseconds([&] {
            form.lifecycle().openIndex();
            form.grid().repaint();
        }));
    if (form.document().rowCount() != kRows)
        fail("the index was not opened");
    const JournalFingerprint file = JournalFingerprint::ofFile(path);
    std::vector<RowAnchor> anchors(kRows);
    for (int row = 0; row < kRows; ++row)
        anchors[size_t(row)] = {QStringLiteral("rok1850/%1.jpg").arg(row / 25, 4, 10, QChar(u'0')),
                                120.0 + 41.5 * (row % 25), 40.25};
    if (!AnchorSideFile::save(path, anchors, file))
        fail("cannot write the side file");
    std::vector<double> reads;
    for (int i = 0; i < kRuns; ++i) {
        AnchorSideFile::Loaded loaded;
        reads.push_back(milliseconds([&] {
            loaded = AnchorSideFile::load(path, file, kRows, AnchorSideFile::Unfit::Left);
        }));
        if (!loaded.anchors || *loaded.anchors != anchors)
            fail("the side file did not read back");
    }

    std::vector<double> placedOpens;
    for (int i = 0; i < kRuns; ++i)
        placedOpens.push_back(milliseconds([&] {
            form.lifecycle().openIndex();
            form.grid().repaint();
        }));
    if (form.anchors().book().anchoredCount() != kRows)
        fail("the places were not read with the index");

    print("anchor_record_us", finishing, "us");
    print("anchor_goto_ms", median(gotos), "ms");
    print("anchors_open_200k_ms", median(reads), "ms");
    print("open_200k_ms", median(opens), "ms");
    print("anchors_open_vs_open", median(reads) / median(opens), "x");
    print("open_200k_with_places_ms", median(placedOpens), "ms");
    return 0;
}
