// Find over a 200,000-row births index when the only match is in the last cell of the last
// row: every cell is looked at. Beside it, the plain walk over the same cells reading every
// byte, the floor any search stands on.
#include "GeneratedIndex.h"

#include "find/CellPattern.h"
#include "find/CellSearch.h"

#include "Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;

template <typename Work> double medianMs(Work work)
{
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    GeneratedIndex generated = generateIndex(IndexKind::Births, kRows, 1);
    CellTable &cells = generated.cells;
    const int lastColumn = cells.columnCount() - 1;
    // Starts with a letter common in the names; Polish letters fold to it or share its bytes.
    const QString text = QStringLiteral("Kowalczykówna-Ślęzak");
    cells.setCell(kRows - 1, lastColumn, QStringLiteral("KOWALCZYKÓWNA-ŚLĘZAK").toUtf8());
    std::vector<int> columns(size_t(cells.columnCount()));
    std::iota(columns.begin(), columns.end(), 0);

    const auto findMs = [&](CellPattern::Options options) {
        const CellPattern pattern(text, options);
        return medianMs([&] {
            const auto hit =
                CellSearch::find(cells, pattern, columns, 0, 0, CellSearch::Direction::Forward);
            if (!hit || hit->row != kRows - 1 || hit->column != lastColumn)
                std::abort();
        });
    };
    const double anyMs = findMs({});
    CellPattern::Options caseOnly;
    caseOnly.fold.keepDiacritics = true;
    const double polishMs = findMs(caseOnly);
    CellPattern::Options wholeCell;
    wholeCell.wholeCell = true;
    const double wholeMs = findMs(wholeCell);

    size_t bytes = 0;
    unsigned sum = 0;
    const double touchMs = medianMs([&] {
        bytes = 0;
        for (int row = 0; row < cells.rowCount(); ++row) {
            for (const int column : columns) {
                const QByteArrayView cell = cells.cell(row, column);
                bytes += size_t(cell.size());
                for (const char byte : cell)
                    sum += unsigned(byte);
            }
        }
    });

    std::printf("find_next_worst_200k_ms %.1f ms\n", anyMs);
    std::printf("find_next_worst_200k_polish_letters_ms %.1f ms\n", polishMs);
    std::printf("find_next_worst_200k_whole_cell_ms %.1f ms\n", wholeMs);
    std::printf("find_read_every_byte_200k_ms %.1f ms\n", touchMs);
    std::printf("find_index_bytes_200k %.1f MB\n", double(bytes) / 1e6);
    return sum == 1 ? 1 : 0; // keeps the byte walk from being optimised away
}
