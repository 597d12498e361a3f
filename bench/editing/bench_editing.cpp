// On a 200,000-row births index followed, as in the program, by the grid's model, the
// recovery journal and the register checks: undoing a paste of 200,000 rows × 5 columns
// (over the rows there and past the end), beside the paste itself and a whole check; copying
// every row's visible cells as clipboard text; and the memory of 10,000 typed-cell steps.
#include "GeneratedIndex.h"

#include "checks/DocumentChecks.h"
#include "entry/CellPaste.h"
#include "files/Journal.h"
#include "grid/IndexGridModel.h"
#include "model/ClipboardText.h"
#include "model/IndexDocument.h"
#include "model/UndoHistory.h"

#include "Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>

namespace {

constexpr int kRows = 200000;
constexpr int kPastedColumns = 5;
constexpr int kRuns = 5;
constexpr int kTypedSteps = 10000;

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Another generated index's first columns of names and places, as a spreadsheet would hold them.
CellTable pastedBlock()
{
    const GeneratedIndex other = generateIndex(IndexKind::Births, kRows, 2);
    const int first = 4; // 1 imię, imiona, nazwisko (org), nazwisko (wsp), vel
    CellTable block(kPastedColumns);
    block.insertRows(0, kRows);
    for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < kPastedColumns; ++c)
            block.setCell(row, c, other.cells.cell(row, first + c));
    return block;
}

struct FollowedIndex {
    explicit FollowedIndex(const QString &journalFolder)
        : model(document), journal(journalFolder), history(document)
    {
        GeneratedIndex generated = generateIndex(IndexKind::Births, kRows, 1);
        std::vector<int> tags(size_t(generated.cells.columnCount()));
        std::iota(tags.begin(), tags.end(), 1);
        document.replaceContent(IndexKind::Births, std::move(generated.cells), tags);
        checks = std::make_unique<DocumentChecks>(document, CheckContext{2024, std::nullopt});
        QObject::connect(&document, &IndexDocument::changed, &journal,
                         [this](const IndexChange &change) { journal.record(change, document); });
        journal.start(QStringLiteral("/nonexistent/bench.b.csv"), document,
                      JournalFingerprint::absent());
    }
    IndexDocument document;
    IndexGridModel model;
    Journal journal;
    std::unique_ptr<DocumentChecks> checks;
    UndoHistory history;
};

void paste(FollowedIndex &index, int row, const CellTable &block)
{
    const UndoHistory::Step step(index.history);
    std::vector<int> columns(kPastedColumns);
    std::iota(columns.begin(), columns.end(), 4);
    CellPaste::paste(index.document, row, columns, block, [](int, QByteArrayView text) {
        return CellPaste::cleanText(text, false, 32767);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    FollowedIndex index(folder.path());
    const CellTable block = pastedBlock();

    // The rows of a large change are checked in slices while the program waits for input.
    const auto settleChecks = [&] {
        while (index.checks->isCheckingLater())
            QCoreApplication::processEvents();
    };
    std::vector<double> pasteMs, undoMs, undoSettledMs, undoAppendedMs, checkMs;
    for (int run = 0; run < kRuns; ++run) {
        pasteMs.push_back(msOf([&] { paste(index, 0, block); }));
        settleChecks();
        undoMs.push_back(msOf([&] { index.history.undo(); }));
        undoSettledMs.push_back(undoMs.back() + msOf(settleChecks));
        paste(index, kRows, block);
        settleChecks();
        undoAppendedMs.push_back(msOf([&] { index.history.undo(); }));
        checkMs.push_back(msOf([&] { index.checks->checkAll(); }));
    }
    std::printf("undo_paste_200k_ms %.1f ms\n", median(undoMs));
    std::printf("undo_paste_checked_200k_ms %.1f ms (until its rows are checked, in slices)\n",
                median(undoSettledMs));
    std::printf("undo_paste_appended_200k_ms %.1f ms\n", median(undoAppendedMs));
    std::printf("paste_200k_ms %.1f ms\n", median(pasteMs));
    std::printf("check_all_200k_ms %.1f ms\n", median(checkMs));

    // Ctrl+A, Ctrl+C: every row, the columns a births index shows by default.
    std::vector<int> visible;
    for (int column = 0; column < index.document.columnCount(); ++column)
        if (column != 0 && column < 17)
            visible.push_back(column);
    std::vector<double> copyMs;
    qsizetype copied = 0;
    for (int run = 0; run < kRuns; ++run)
        copyMs.push_back(msOf([&] {
            const QString text = QString::fromUtf8(
                ClipboardText::copy(index.document.cells(), 0, kRows - 1, visible));
            copied = text.size();
        }));
    std::printf("copy_all_200k_ms %.1f ms\n", median(copyMs));
    std::printf("copy_all_200k_chars %lld chars\n", static_cast<long long>(copied));

    // Typing: each cell its own editing, the editor setting the cell at every keystroke. The
    // heap the same typing takes without a history is left out.
    const CellTable &names = index.document.cells();
    const auto typeInto = [&](IndexDocument &typed, UndoHistory *history) {
        CellTable empty(19);
        empty.insertRows(0, kTypedSteps);
        typed.replaceContent(IndexKind::Births, std::move(empty), {});
        const size_t before = mallinfo2().uordblks;
        for (int row = 0; row < kTypedSteps; ++row) {
            std::optional<UndoHistory::Step> editing;
            if (history)
                editing.emplace(*history);
            const QByteArray name = names.cell(row, 6).toByteArray();
            for (qsizetype length = 1; length <= name.size(); ++length)
                typed.setCell(row, 6, name.left(length));
        }
        return mallinfo2().uordblks - before;
    };
    IndexDocument plain;
    const size_t withoutHistory = typeInto(plain, nullptr);
    IndexDocument typed;
    auto history = std::make_unique<UndoHistory>(typed);
    const size_t withHistory = typeInto(typed, history.get());
    std::printf("undo_history_10k_mb %.2f MB\n",
                double(withHistory - std::min(withHistory, withoutHistory)) / 1e6);
    std::printf("undo_history_10k_counted_mb %.2f MB\n", double(history->memoryBytes()) / 1e6);
    return history->undoCount() == kTypedSteps ? 0 : 1;
}
