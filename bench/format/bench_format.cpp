// Reading and writing index files of 200,000 rows, against a plain read() of the same file
// and against Python's csv module loading all its rows.
#include "GeneratedIndex.h"
#include "PlainRead.h"

#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "model/PageMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 5;

// Median seconds of kRuns runs. Memory freed by a run goes back to the system first, so
// that every run pays for fresh pages, as opening a file in the program does. A run that
// prepares something first restarts the timer after it.
template <typename Run> double medianSeconds(Run run)
{
    std::vector<double> seconds;
    for (int i = 0; i < kRuns; ++i) {
        malloc_trim(0);
        QElapsedTimer timer;
        timer.start();
        run(timer);
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_format: %s\n", what);
    std::exit(1);
}

// The least a safe replacement of the file costs: a temporary file written and flushed,
// then renamed over the old one.
void plainWrite(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temporary = name + ".tmp";
    const int fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            fail("plain write failed");
        done += n;
    }
    if (fdatasync(fd) != 0 || close(fd) != 0 ||
        rename(temporary.constData(), name.constData()) != 0)
        fail("plain write failed");
}

// MB/s of Python's csv module reading every row of the file: median of three runs.
double pythonCsvMbPerSecond(const QString &path)
{
    const char *script = R"(
import csv, os, sys, time
path = sys.argv[1]
runs = []
for _ in range(3):
    start = time.perf_counter()
    with open(path, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f, delimiter=';'))
    runs.append(time.perf_counter() - start)
    del rows
print(os.path.getsize(path) / 1e6 / sorted(runs)[1])
)";
    QProcess python;
    python.start("python3", {"-c", script, path});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        fail("python3 could not read the file");
    return python.readAllStandardOutput().trimmed().toDouble();
}

void measure(IndexKind kind, const char *suffix, const QTemporaryDir &dir)
{
    const GeneratedIndex index = generateIndex(kind, kRows, 1850);
    const QString path =
        dir.filePath(QStringLiteral("bench.%1.csv").arg(QChar(char(kind)).toLower()));

    qsizetype size = 0;
    const double write = medianSeconds([&](QElapsedTimer &) {
        const QByteArray bytes = encodeIndex(index.titles, index.cells);
        size = bytes.size();
        if (!writeWholeFile(path, bytes))
            fail("write failed");
    });
    const QByteArray written = encodeIndex(index.titles, index.cells);
    const double encode =
        medianSeconds([&](QElapsedTimer &) { encodeIndex(index.titles, index.cells); });
    const double plainWritten = medianSeconds([&](QElapsedTimer &) { plainWrite(path, written); });
    const double plain = medianSeconds([&](QElapsedTimer &) {
        if (plainRead(path).size() != size)
            fail("plain read short");
    });
    const double decode = medianSeconds([&](QElapsedTimer &timer) {
        QByteArray bytes = PageMemory::uninitializedBytes(size, CellTable::kTextSlack);
        std::memcpy(bytes.data(), written.constData(), size_t(size));
        timer.restart();
        decodeIndex(std::move(bytes));
    });
    std::optional<IndexTable> table;
    const double read = medianSeconds([&](QElapsedTimer &timer) {
        table.reset();
        malloc_trim(0);
        timer.restart();
        Outcome<QByteArray> bytes = readWholeFile(path);
        if (!bytes)
            fail("read failed");
        Outcome<IndexTable> decoded = decodeIndex(std::move(*bytes));
        if (!decoded)
            fail("decoding failed");
        table = std::move(*decoded);
    });
    if (!table || table->titles != index.titles || !sameCells(table->cells, index.cells))
        fail("the file read back differs from the table written");
    const double python = pythonCsvMbPerSecond(path);

    const double mb = double(size) / 1e6;
    std::printf("format_file%s_mb %.1f MB\n", suffix, mb);
    std::printf("format_read%s_mb_s %.0f MB/s\n", suffix, mb / read);
    std::printf("format_write%s_mb_s %.0f MB/s\n", suffix, mb / write);
    std::printf("plain_read%s_mb_s %.0f MB/s\n", suffix, mb / plain);
    std::printf("plain_write%s_mb_s %.0f MB/s\n", suffix, mb / plainWritten);
    std::printf("format_decode%s_mb_s %.0f MB/s\n", suffix, mb / decode);
    std::printf("format_encode%s_mb_s %.0f MB/s\n", suffix, mb / encode);
    std::printf("python_csv%s_mb_s %.1f MB/s\n", suffix, python);
    std::printf("format_read_vs_python%s %.0f x\n", suffix, mb / read / python);
    std::printf("format_table%s_memory_mb %.1f MB\n", suffix,
                double(table->cells.memoryBytes()) / 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    measure(IndexKind::Births, "", dir);
    measure(IndexKind::Marriages, "_m", dir);
    return 0;
}
