/*
 * Compares two index files and prints their differences and a summary line. Both files are loaded,
 * their kinds must match, and the columns to compare are settled before compareIndexes() runs.
 * Differences and the summary go to out, reasons for giving up to err.
 */
#include "compare/CompareCommand.h"

#include "compare/ComparedFile.h"
#include "compare/IndexComparison.h"
#include "model/Catalogue.h"

#include <QDir>

namespace {

// A cell's text as the window shows it, between double quotes, a quote inside doubled.
QString quoted(QByteArrayView text)
{
    QString shown = QString::fromUtf8(text);
    shown.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// A reason the window shows on lines of its own, on one terminal line.
QString oneLine(QString reason)
{
    return reason.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

void printDifferences(const IndexComparison &comparison, const ComparedFile &first,
                      const ComparedFile &second, QTextStream &out)
{
    const CheckedIndex a(first.kind, first.cells, first.tags);
    const CheckedIndex b(second.kind, second.cells, second.tags);
    // Moves through the differing cells once, alongside the pairs. This needs comparison.cells to
    // be ordered by pair index.
    size_t nextCell = 0;
    for (size_t p = 0; p < comparison.pairs.size(); ++p) {
        const RowPair &pair = comparison.pairs[p];
        // A negative row number means that the row has no partner in that file. Rows are printed
        // from 1, so here 4 and there 6 give 5:7.
        if (pair.there < 0) {
            out << pair.here + 1 << ":-: wiersz tylko w pierwszym pliku\n";
            continue;
        }
        if (pair.here < 0) {
            out << "-:" << pair.there + 1 << ": wiersz tylko w drugim pliku\n";
            continue;
        }
        for (; nextCell < comparison.cells.size() && comparison.cells[nextCell].pair == int(p);
             ++nextCell) {
            const int tag = comparison.cells[nextCell].tag;
            out << pair.here + 1 << ':' << pair.there + 1 << ':'
                << QString::fromLatin1(Catalogue::definition(first.kind, tag).key) << ": "
                << quoted(a.cell(pair.here, tag)) << " | " << quoted(b.cell(pair.there, tag))
                << '\n';
        }
    }
}

} // namespace

int runCompareCommand(const QString &first, const QString &second, const QStringList &columns,
                      QTextStream &out, QTextStream &err)
{
    // Every return goes through here, so both streams are flushed before the status is handed
    // back.
    const auto finish = [&out, &err](int status) {
        out.flush();
        err.flush();
        return status;
    };
    Outcome<ComparedFile> a = loadComparedFile(first);
    Outcome<ComparedFile> b = loadComparedFile(second);
    // Both files are tried before giving up, so two unreadable files give two messages.
    for (const Outcome<ComparedFile> *file : {&a, &b})
        if (!*file)
            err << oneLine(file->reason()) << '\n';
    if (!a || !b)
        return finish(2);
    // Column tags are looked up by kind, and one list of tags serves both files, so the kinds have
    // to be equal.
    if (a->kind != b->kind) {
        err << QStringLiteral("Nie można porównać plików „%1” i „%2”: pierwszy to indeks %3, "
                              "drugi indeks %4.")
                   .arg(QDir::toNativeSeparators(first), QDir::toNativeSeparators(second),
                        kindNameGenitive(a->kind), kindNameGenitive(b->kind))
            << '\n';
        return finish(2);
    }
    // Without named columns the default ones for the kind are compared.
    const Outcome<std::vector<int>> tags =
        columns.isEmpty() ? defaultComparedTags(a->kind) : comparedTagsNamed(a->kind, columns);
    if (!tags) {
        err << tags.reason() << '\n';
        return finish(2);
    }

    const IndexComparison comparison = compareIndexes(
        CheckedIndex(a->kind, a->cells, a->tags), CheckedIndex(b->kind, b->cells, b->tags), *tags);
    printDifferences(comparison, *a, *b, out);
    out << QStringLiteral("wierszy w parach: %1, tylko w pierwszym: %2, tylko w drugim: %3, "
                          "różnych komórek: %4")
               .arg(comparison.pairedRows)
               .arg(comparison.onlyHere)
               .arg(comparison.onlyThere)
               .arg(comparison.cells.size())
        << '\n';
    // The status is 0 when the indexes agree, 1 when they differ and 2 when no comparison was
    // made.
    return finish(comparison.agrees() ? 0 : 1);
}
