/*
 * Counts the filled rows of an index by year, indexer and verifier, and formats the counts as
 * text. of() finds the three columns by their tags, feeds one Tally per column in a single pass
 * over the rows, and stores the sorted results. text() only formats what is stored, so it needs no
 * access to the table.
 */
#include "model/IndexSummary.h"

#include "model/Catalogue.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

const QString kNone = QStringLiteral("(brak)");

// Counts of the texts of one column, shortest first so that numbers stand in their order,
// the empty text last.
class Tally {
public:
    // A text not met before starts at 0 in the hash, so its first row makes it 1.
    void add(QByteArrayView text) { ++m_counts[text.toByteArray()]; }

    IndexSummary::Counts sorted() const
    {
        std::vector<std::pair<QByteArray, int>> counts(m_counts.keyValueBegin(),
                                                       m_counts.keyValueEnd());
        std::sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
            // Decided before the lengths are compared, because by length alone the empty text
            // would come first.
            if (a.first.isEmpty() != b.first.isEmpty())
                return b.first.isEmpty();
            // Comparing lengths first puts "9" before "10", which a plain byte comparison would
            // reverse. Lengths are in bytes, and equal ones fall back to byte order.
            if (a.first.size() != b.first.size())
                return a.first.size() < b.first.size();
            return a.first < b.first;
        });
        IndexSummary::Counts result;
        for (const auto &[text, count] : counts)
            result.emplace_back(text.isEmpty() ? kNone : QString::fromUtf8(text), count);
        return result;
    }

private:
    QHash<QByteArray, int> m_counts;
};

int columnOf(const std::vector<int> &tags, int tag)
{
    const auto found = std::find(tags.begin(), tags.end(), tag);
    return found == tags.end() ? -1 : int(found - tags.begin());
}

QString percent(int part, int whole)
{
    // An empty index gives 0,0 % instead of dividing by zero. Starting with 100.0 keeps the
    // arithmetic in floating point: 1 of 8 gives 12.5, shown as "12,5 %".
    const double share = whole == 0 ? 0.0 : 100.0 * part / whole;
    return QString::number(share, 'f', 1).replace(u'.', u',') + QStringLiteral(" %");
}

void appendCounts(QStringList &lines, const QString &title, const IndexSummary::Counts &counts)
{
    lines << QString() << title;
    for (const auto &[text, count] : counts)
        lines << QStringLiteral("  %1: %2").arg(text).arg(count);
}

} // namespace

IndexSummary IndexSummary::of(IndexKind kind, const CellTable &cells, const std::vector<int> &tags)
{
    IndexSummary summary;
    if (kind == IndexKind::None)
        return summary;
    const int year = columnOf(tags, Catalogue::kYear);
    const int indexer = columnOf(tags, Catalogue::indexerIdColumn(kind));
    const int verifier = columnOf(tags, Catalogue::verifierIdColumn(kind));
    const auto cell = [&](int row, int column) {
        // A column the index lacks reads as empty in every row, so all counted rows land under
        // "(brak)" and each tally still adds up to summary.rows. Without a verifier column,
        // verified stays 0.
        return column < 0 ? QByteArrayView() : cells.cell(row, column);
    };
    Tally years, indexers, verifiers;
    for (int row = 0; row < cells.rowCount(); ++row) {
        if (cells.rowIsEmpty(row))
            continue;
        ++summary.rows;
        years.add(cell(row, year));
        indexers.add(cell(row, indexer));
        const QByteArrayView verifiedBy = cell(row, verifier);
        verifiers.add(verifiedBy);
        if (!verifiedBy.isEmpty())
            ++summary.verified;
    }
    summary.perYear = years.sorted();
    summary.perIndexer = indexers.sorted();
    summary.perVerifier = verifiers.sorted();
    return summary;
}

QString IndexSummary::text(const QString &fileName) const
{
    QStringList lines;
    lines << QStringLiteral("Indeks: %1").arg(QDir::toNativeSeparators(fileName))
          << QStringLiteral("Wiersze: %1").arg(rows)
          << QStringLiteral("Zweryfikowane: %1 z %2 (%3)")
                 .arg(verified)
                 .arg(rows)
                 .arg(percent(verified, rows));
    appendCounts(lines, QStringLiteral("Wiersze według roku:"), perYear);
    appendCounts(lines, QStringLiteral("Wiersze według ID autora:"), perIndexer);
    appendCounts(lines, QStringLiteral("Wiersze według ID weryfikującego:"), perVerifier);
    return lines.join(u'\n') + u'\n';
}
