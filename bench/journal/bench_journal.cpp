// Appending typed cells to the journal on the calling thread while its sync runs beside,
// replaying 1,000,000 changes onto a 200,000-row births index against opening that index, and
// the checksum every record and index file takes, by the processor and by tables.
#include "GeneratedIndex.h"

#include "files/FileForm.h"
#include "files/IndexFormat.h"
#include "files/IndexLoad.h"
#include "files/Journal.h"
#include "files/JournalChecksum.h"
#include "files/JournalReplay.h"
#include "model/IndexChange.h"
#include "model/IndexDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kAppends = 100000;
constexpr int kReplayChanges = 1000000;
constexpr int kRuns = 3;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_journal: %s\n", what);
    std::exit(1);
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

template <typename Run> double medianMs(Run run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return percentile(ms, 0.5);
}

double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Run> double medianCpuMs(Run run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const double start = threadCpuMs();
        run();
        ms.push_back(threadCpuMs() - start);
    }
    return percentile(ms, 0.5);
}

QByteArray saved(IndexKind kind, const std::vector<int> &tags, const CellTable &cells)
{
    const FileForm form = fileForm(kind, tags);
    return encodeIndex(form.titles, cells, form.columnOrder);
}

const QByteArray kNames[] = {"Jan",  "Anna Maria", "Kowalski",        "Wiśniewska", "Zagórze",
                             "1850", "12",         "zob. \"akt 13\"", "Józef",      ""};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString indexPath = folder.filePath("parafia.b.csv");
    {
        const GeneratedIndex generated = generateIndex(IndexKind::Births, kRows, 1);
        QFile file(indexPath);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(encodeIndex(generated.titles, generated.cells)) < 0)
            fail("cannot write the index");
    }

    // Opening the index from its file, for scale.
    IndexDocument document;
    const double openMs = medianMs([&] {
        auto loaded = loadIndex(indexPath);
        if (!loaded.ok() || loaded->table.cells.rowCount() != kRows)
            fail("cannot open the index");
    });
    {
        auto loaded = loadIndex(indexPath);
        std::vector<int> tags(size_t(loaded->table.cells.columnCount()));
        for (size_t c = 0; c < tags.size(); ++c)
            tags[c] = int(c) + 1;
        document.replaceContent(loaded->kind, std::move(loaded->table.cells), tags);
    }

    // Appending: every typed cell as it reaches the journal, timed on this thread. The
    // changes come in bursts with pauses, so that the sync runs beside them many times.
    Journal journal(folder.filePath("dzienniki"));
    QElapsedTimer startTimer;
    startTimer.start();
    journal.start(indexPath, document, JournalFingerprint::absent());
    const double startMs = double(startTimer.nsecsElapsed()) / 1e6;
    std::vector<double> appendUs;
    appendUs.reserve(kAppends);
    QObject::connect(&document, &IndexDocument::changed, [&](const IndexChange &change) {
        const auto begin = std::chrono::steady_clock::now();
        journal.record(change, document);
        appendUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                .count());
    });
    std::mt19937 random(7);
    const uint64_t syncsBefore = journal.syncCount();
    for (int i = 0; i < kAppends; ++i) {
        document.setCell(int(random() % kRows), int(random() % 19),
                         kNames[random() % std::size(kNames)]);
        if (i % 1000 == 999)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const uint64_t syncsBeside = journal.syncCount() - syncsBefore;
    if (!journal.isRecording())
        fail("the journal stopped");

    // Replaying: 1,000,000 changes as an indexer makes them, mostly typed cells, some rows
    // appended at the end and some of those taken back.
    journal.restart(document, JournalFingerprint::absent());
    QObject::disconnect(&document, &IndexDocument::changed, nullptr, nullptr);
    QObject::connect(&document, &IndexDocument::changed,
                     [&](const IndexChange &change) { journal.record(change, document); });
    for (int i = 0; i < kReplayChanges; ++i) {
        const unsigned pick = random() % 100;
        const int rows = document.rowCount();
        if (pick < 94)
            document.setCell(int(random() % rows), int(random() % 19),
                             kNames[random() % std::size(kNames)]);
        else if (pick < 99)
            document.insertRows(rows, 1);
        else
            document.removeRows(rows - 1, 1);
    }
    if (journal.changeCount() != kReplayChanges)
        fail("not every change reached the journal");
    const QString journalPath = journal.filePath();
    JournalReplay replay;
    const double replayMs = medianMs([&] { replay = replayJournalFile(journalPath); });
    if (replay.changes != kReplayChanges ||
        saved(replay.content.kind, replay.content.tags, replay.content.cells) !=
            saved(document.kind(), document.columnTags(), document.cells()))
        fail("the replay differs from the index");

    // The checksum over 64 MB of bytes, as large as the base of a large index.
    QByteArray bytes(64 << 20, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    // Timed in CPU time of this thread: on a busy machine the wall clock counts the time the
    // thread waited for a processor, which says nothing of the checksum.
    uint32_t checksums = 0;
    const double checksumMs = medianCpuMs([&] { checksums ^= journalChecksum(bytes); });
    const double tablesMs = medianCpuMs([&] { checksums ^= JournalChecksum::byTables(bytes); });
    if (checksums != 0 && JournalChecksum::hasInstruction())
        fail("the two checksums differ");

    std::printf("journal_append_us %.2f us\n", percentile(appendUs, 0.5));
    std::printf("journal_append_p99_us %.2f us\n", percentile(appendUs, 0.99));
    std::printf("journal_append_max_us %.0f us\n", percentile(appendUs, 1.0));
    std::printf("journal_syncs_beside_append %llu syncs\n", (unsigned long long)syncsBeside);
    std::printf("journal_start_200k_ms %.1f ms\n", startMs);
    std::printf("journal_replay_1m_ms %.0f ms\n", replayMs);
    std::printf("open_200k_ms %.0f ms\n", openMs);
    std::printf("journal_1m_bytes %lld bytes\n", (long long)QFile(journalPath).size());
    std::printf("journal_checksum_gb_s %.1f GB/s\n", double(bytes.size()) / (checksumMs * 1e6));
    std::printf("journal_checksum_tables_gb_s %.1f GB/s\n",
                double(bytes.size()) / (tablesMs * 1e6));
    journal.close();
    return 0;
}
