// bench_compare: two volunteers' indexes of the same 200,000 births, the second with its rows
// in reverse order and one compared cell in a hundred typed otherwise.
//   compare_200k_ms             rows paired and cells compared (what --compare and
//                               "Porównaj z indeksem..." do once both files are read)
//   open_200k_ms                reading one of the files as opening does, for scale
//   compare_next_difference_us  "Następna różnica" in the main window with the comparison
//                               open: the current cell, the panel's row of the other file
// Times are medians of several runs.
#include "FixedPrompter.h"
#include "GeneratedIndex.h"

#include "app/CompareCommands.h"
#include "app/MainWindow.h"
#include "compare/CompareSession.h"
#include "compare/IndexComparison.h"
#include "files/IndexFile.h"
#include "files/IndexFormat.h"
#include "files/IndexLifecycle.h"
#include "files/IndexLoad.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"

#include "Figures.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <numeric>
#include <random>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 5;
constexpr int kMoves = 2000;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_compare: %s\n", what);
    std::exit(1);
}

// The same rows from the last to the first, one compared cell in a hundred changed.
CellTable secondVolunteer(const CellTable &first, const std::vector<int> &compared)
{
    const int rows = first.rowCount();
    CellTable second(first.columnCount());
    second.insertRows(0, rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < first.columnCount(); ++column)
            if (const QByteArrayView text = first.cell(row, column); !text.isEmpty())
                second.setCell(rows - 1 - row, column, text);
    std::mt19937 random(11);
    const size_t changes = size_t(rows) * compared.size() / 100;
    for (size_t i = 0; i < changes; ++i) {
        const int row = int(random() % unsigned(rows));
        const int column = compared[random() % compared.size()] - 1;
        second.setCell(row, column, second.cell(row, column).toByteArray() + "x");
    }
    return second;
}

// Answers the file dialogs with the given paths in turn.
class PathsPrompter : public FixedPrompter {
public:
    explicit PathsPrompter(QStringList paths) : m_paths(std::move(paths)) {}
    std::optional<QString> openFileName(const FileRequest &) override
    {
        if (m_paths.isEmpty())
            return std::nullopt;
        return m_paths.takeFirst();
    }

private:
    QStringList m_paths;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const GeneratedIndex first = generateIndex(IndexKind::Births, kRows, 1850);
    const std::vector<int> compared = defaultComparedTags(IndexKind::Births);
    const CellTable second = secondVolunteer(first.cells, compared);
    std::vector<int> tags(size_t(first.cells.columnCount()));
    std::iota(tags.begin(), tags.end(), 1);
    const CheckedIndex here(IndexKind::Births, first.cells, tags);
    const CheckedIndex there(IndexKind::Births, second, tags);

    std::vector<double> compareMs;
    size_t differences = 0;
    for (int run = 0; run < kRuns; ++run)
        compareMs.push_back(milliseconds(
            [&] { differences = compareIndexes(here, there, compared).cells.size(); }));
    if (differences < size_t(kRows) * compared.size() / 200)
        fail("too few differences found");

    const QString firstPath = dir.filePath(QStringLiteral("pierwszy.b.csv"));
    const QString secondPath = dir.filePath(QStringLiteral("drugi.b.csv"));
    if (!writeWholeFile(firstPath, encodeIndex(first.titles, first.cells)) ||
        !writeWholeFile(secondPath, encodeIndex(first.titles, second)))
        fail("cannot write the indexes");
    std::vector<double> openMs;
    for (int run = 0; run < kRuns; ++run)
        openMs.push_back(milliseconds([&] {
            if (!loadIndex(firstPath))
                fail("cannot read the index");
        }));

    PathsPrompter prompter({firstPath, secondPath});
    MainWindow form(prompter);
    form.resize(1200, 800);
    form.show();
    form.lifecycle().openIndex();
    CompareCommands &compare = form.compare();
    compare.compareWithIndex();
    if (compare.session().differences().size() != differences)
        fail("the window found other differences");
    app.processEvents();
    std::vector<double> nextUs;
    for (int move = 0; move < kMoves; ++move)
        nextUs.push_back(milliseconds([&] { compare.goToNextDifference(); }) * 1e3);
    if (form.grid().currentRow() <= 1)
        fail("the cursor did not move");

    print("compare_200k_ms", median(compareMs), "ms");
    print("open_200k_ms", median(openMs), "ms");
    print("compare_next_difference_us", median(nextUs), "us");
    return 0;
}
