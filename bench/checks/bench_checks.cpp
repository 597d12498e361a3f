// The register checks over a 200,000-row births index: a whole check beside opening the same
// index from a file, the recheck after one typed cell, and the check panel's list following
// that cell.
#include "GeneratedIndex.h"

#include "checks/ProblemListModel.h"
#include "checks/RegisterChecks.h"
#include "files/IndexFormat.h"
#include "files/IndexLoad.h"
#include "model/Catalogue.h"

#include "Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 5;
constexpr int kEdits = 2000;

int column(const char *key)
{
    return Catalogue::rowWithKey(IndexKind::Births, key) - 1;
}

// The generated entries made as consistent as a careful indexer's: acts numbered through each
// year, the sex and the surnames' forms following the first name. About one row in a hundred
// keeps a slip, so the checks find some problems to keep.
void makeConsistent(CellTable &cells)
{
    std::mt19937 random(7);
    int act = 0;
    QByteArray year;
    for (int row = 0; row < cells.rowCount(); ++row) {
        if (cells.cell(row, column("b_rok")) != year) {
            year = cells.cell(row, column("b_rok")).toByteArray();
            act = 0;
        }
        cells.setCell(row, column("b_aktnr"), QByteArray::number(++act));
        cells.setCell(row, column("b_aktsufix"), {});
        const bool woman = cells.cell(row, column("b_imie1")).endsWith('a');
        cells.setCell(row, column("b_plec"), woman ? "k" : "m");
        for (const char *key : {"b_nazorg", "b_nazwsp", "b_nazvel"}) {
            QByteArray surname = cells.cell(row, column(key)).toByteArray();
            if (woman && surname.endsWith("ki"))
                surname.back() = 'a';
            cells.setCell(row, column(key), surname);
        }
        if (random() % 100 == 0)
            cells.setCell(row, column("b_plec"), woman ? "m" : "k");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    GeneratedIndex generated = generateIndex(IndexKind::Births, kRows, 1);
    makeConsistent(generated.cells);
    const CellTable &cells = generated.cells;
    std::vector<int> tags(size_t(cells.columnCount()));
    std::iota(tags.begin(), tags.end(), 1);
    const CheckedIndex index(IndexKind::Births, cells, tags);
    const CheckContext context{2024, std::nullopt};

    std::vector<double> checkMs;
    RegisterChecks checks(context);
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        checks.checkAll(index);
        checkMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.b.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeIndex(generated.titles, cells)) < 0)
        return 1;
    file.close();
    std::vector<double> openMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!loadIndex(path))
            return 1;
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // Typing into a cell: the act number (its year's rows are checked again, 2000 of them)
    // and a first name (its row and the row below).
    const auto recheckUs = [&](int edited, const QByteArrayList &texts) {
        CellTable typed = cells;
        const CheckedIndex typedIndex(IndexKind::Births, typed, tags);
        RegisterChecks kept(context);
        kept.checkAll(typedIndex);
        std::mt19937 random(3);
        std::vector<double> us;
        for (int edit = 0; edit < kEdits; ++edit) {
            const int row = int(random() % kRows);
            typed.setCell(row, edited, texts[edit % texts.size()]);
            QElapsedTimer timer;
            timer.start();
            kept.cellChanged(typedIndex, row, edited);
            us.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
        return median(us);
    };
    // The panel's list brought up to date after each typed act number, as while it is shown;
    // once with the index's own slips and once with a note in every row.
    const auto followUs = [&](bool noteEveryRow) {
        CellTable typed = cells;
        if (noteEveryRow)
            for (int row = 0; row < kRows; ++row)
                typed.setCell(row, column("b_miejsc"), "wieś");
        const CheckedIndex typedIndex(IndexKind::Births, typed, tags);
        RegisterChecks kept(context);
        kept.checkAll(typedIndex);
        ProblemListModel list(kept, [](int) { return QString(); });
        std::mt19937 random(5);
        std::vector<double> us;
        for (int edit = 0; edit < kEdits / 10; ++edit) {
            const int row = int(random() % kRows);
            typed.setCell(row, column("b_aktnr"), edit % 2 ? "1x" : "17");
            kept.cellChanged(typedIndex, row, column("b_aktnr"));
            QElapsedTimer timer;
            timer.start();
            list.refresh();
            us.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
        return std::pair(median(us), list.rowCount());
    };
    const auto [followSlipsUs, slips] = followUs(false);
    const auto [followNotesUs, notes] = followUs(true);

    const double actUs = recheckUs(column("b_aktnr"), {"17", "170", "1x", ""});
    const double nameUs = recheckUs(column("b_imie1"), {"Jan", "anna", "Kuba", ""});

    std::printf("check_200k_ms %.1f ms\n", median(checkMs));
    std::printf("open_200k_ms %.1f ms\n", median(openMs));
    std::printf("check_200k_problems %d count\n",
                checks.count(CheckLevel::Error) + checks.count(CheckLevel::Note));
    std::printf("recheck_after_edit_us %.1f us\n", actUs);
    std::printf("recheck_after_name_edit_us %.1f us\n", nameUs);
    std::printf("panel_follow_us %.1f us\n", followSlipsUs);
    std::printf("panel_follow_problems %d count\n", slips);
    std::printf("panel_follow_note_every_row_us %.1f us\n", followNotesUs);
    std::printf("panel_follow_note_every_row_problems %d count\n", notes);
    return 0;
}
