#include "compare/RowPairing.h"

#include "checks/CellRules.h"
#include "checks/CheckedColumns.h"
#include "model/Catalogue.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// A number cell as the act checks read it, or its bytes when it is no number; a leading
// byte keeps "12" and the text "12x" apart.
void appendNumberPart(QByteArray &key, QByteArrayView text)
{
    if (const std::optional<int> number = CellRules::digitsNumber(text)) {
        key += '#';
        key += QByteArray::number(*number);
    } else {
        key += '=';
        key += text;
    }
    key += '\x1f';
}

// Each row's act as one text, and the act's number among all acts of both indexes.
class ActNumbers {
public:
    std::vector<int> of(const CheckedIndex &index)
    {
        const CheckedColumns &columns = CheckedColumns::of(index.kind());
        std::vector<int> acts(size_t(index.rowCount()));
        QByteArray key;
        for (int row = 0; row < index.rowCount(); ++row) {
            key.clear();
            appendNumberPart(key, index.cell(row, columns.year));
            appendNumberPart(key, index.cell(row, columns.actNumber));
            key += index.cell(row, columns.suffix);
            const auto found = m_numbers.constFind(key);
            acts[size_t(row)] =
                found != m_numbers.cend() ? *found : *m_numbers.insert(key, int(m_numbers.size()));
        }
        return acts;
    }
    int count() const { return int(m_numbers.size()); }

private:
    QHash<QByteArray, int> m_numbers;
};

// The rows of each act, act by act, in the order they stand: rows[start[a] .. start[a + 1]).
struct RowsByAct {
    std::vector<int> start;
    std::vector<int> rows;

    RowsByAct(const std::vector<int> &acts, int actCount) : start(size_t(actCount) + 1, 0)
    {
        for (const int act : acts)
            ++start[size_t(act) + 1];
        for (size_t a = 1; a < start.size(); ++a)
            start[a] += start[a - 1];
        rows.resize(acts.size());
        std::vector<int> next(start.begin(), start.end() - 1);
        for (size_t row = 0; row < acts.size(); ++row)
            rows[size_t(next[size_t(acts[row])]++)] = int(row);
    }
    int count(int act) const { return start[size_t(act) + 1] - start[size_t(act)]; }
    const int *begin(int act) const { return rows.data() + start[size_t(act)]; }
};

// Pairs the rows of one act that stands in several rows on either side: the same scan
// first, then in order. partner[] is filled for `here`'s rows.
void pairRepeatedAct(const CheckedIndex &here, const CheckedIndex &there, const int *hereRows,
                     int hereCount, const int *thereRows, int thereCount, std::vector<int> &partner)
{
    const int scanTag = Catalogue::scanFileColumn(here.kind());
    std::vector<bool> taken(size_t(thereCount), false);
    std::vector<bool> paired(size_t(hereCount), false);
    for (int h = 0; h < hereCount; ++h) {
        const QByteArrayView scan = here.cell(hereRows[h], scanTag);
        for (int t = 0; t < thereCount; ++t) {
            if (taken[size_t(t)] || there.cell(thereRows[t], scanTag) != scan)
                continue;
            taken[size_t(t)] = paired[size_t(h)] = true;
            partner[size_t(hereRows[h])] = thereRows[t];
            break;
        }
    }
    int t = 0;
    for (int h = 0; h < hereCount; ++h) {
        if (paired[size_t(h)])
            continue;
        while (t < thereCount && taken[size_t(t)])
            ++t;
        if (t == thereCount)
            return;
        taken[size_t(t)] = true;
        partner[size_t(hereRows[h])] = thereRows[t];
    }
}

} // namespace

std::vector<RowPair> pairRows(const CheckedIndex &here, const CheckedIndex &there)
{
    ActNumbers numbers;
    const std::vector<int> hereActs = numbers.of(here);
    const std::vector<int> thereActs = numbers.of(there);
    const RowsByAct hereByAct(hereActs, numbers.count());
    const RowsByAct thereByAct(thereActs, numbers.count());

    std::vector<int> partner(size_t(here.rowCount()), -1);
    for (int act = 0; act < numbers.count(); ++act) {
        const int hereCount = hereByAct.count(act);
        const int thereCount = thereByAct.count(act);
        if (hereCount == 0 || thereCount == 0)
            continue;
        if (hereCount == 1 && thereCount == 1)
            partner[size_t(*hereByAct.begin(act))] = *thereByAct.begin(act);
        else
            pairRepeatedAct(here, there, hereByAct.begin(act), hereCount, thereByAct.begin(act),
                            thereCount, partner);
    }

    // Rows only `there` go after the row here whose partner stands nearest above them.
    std::vector<int> hereOfThere(size_t(there.rowCount()), -1);
    for (int row = 0; row < here.rowCount(); ++row)
        if (partner[size_t(row)] >= 0)
            hereOfThere[size_t(partner[size_t(row)])] = row;
    std::vector<std::vector<int>> onlyThereAfter(size_t(here.rowCount()) + 1);
    int anchor = 0; // onlyThereAfter[0]: before the first row here
    for (int row = 0; row < there.rowCount(); ++row) {
        if (hereOfThere[size_t(row)] >= 0)
            anchor = hereOfThere[size_t(row)] + 1;
        else
            onlyThereAfter[size_t(anchor)].push_back(row);
    }

    std::vector<RowPair> pairs;
    pairs.reserve(size_t(here.rowCount()) + size_t(there.rowCount()));
    for (int row = 0; row <= here.rowCount(); ++row) {
        for (const int thereRow : onlyThereAfter[size_t(row)])
            pairs.push_back({-1, thereRow});
        if (row < here.rowCount())
            pairs.push_back({row, partner[size_t(row)]});
    }
    return pairs;
}
