#include "compare/RowPairing.h"

#include "checks/CellRules.h"
#include "checks/CheckedColumns.h"
#include "model/Catalogue.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// A year or act number as the act checks read it; a cell that is no number by its bytes, so
// that "12" and "012" are one act and "12x" another.
struct NumberPart {
    int number = -1;
    QByteArrayView text;

    explicit NumberPart(QByteArrayView cell)
    {
        if (const std::optional<int> read = CellRules::digitsNumber(cell))
            number = *read;
        else
            text = cell;
    }
    bool operator==(const NumberPart &other) const
    {
        return number == other.number && text == other.text;
    }
    size_t hash(size_t seed) const
    {
        return number >= 0 ? qHash(number, seed) : qHash(text, seed ^ 0x9e3779b9u);
    }
};

// What a row records, as the pairing tells acts apart.
struct ActKey {
    NumberPart year;
    NumberPart act;
    QByteArrayView suffix;

    bool operator==(const ActKey &other) const = default;
    size_t hash() const { return qHash(suffix, act.hash(year.hash(0))); }
};

// Each row's act numbered among all acts of both indexes: a table of open addressing over
// the cells' own bytes, so that no key is copied.
class ActNumbers {
public:
    explicit ActNumbers(qsizetype rows)
    {
        size_t size = 16;
        while (size < size_t(rows) * 2)
            size *= 2;
        m_slots.assign(size, -1);
    }

    std::vector<int> of(const CheckedIndex &index)
    {
        const CheckedColumns &columns = CheckedColumns::of(index.kind());
        std::vector<int> acts(size_t(index.rowCount()));
        const size_t mask = m_slots.size() - 1;
        for (int row = 0; row < index.rowCount(); ++row) {
            const ActKey key{NumberPart(index.cell(row, columns.year)),
                             NumberPart(index.cell(row, columns.actNumber)),
                             index.cell(row, columns.suffix)};
            size_t slot = key.hash() & mask;
            while (m_slots[slot] >= 0 && !(m_keys[size_t(m_slots[slot])] == key))
                slot = (slot + 1) & mask;
            if (m_slots[slot] < 0) {
                m_slots[slot] = int(m_keys.size());
                m_keys.push_back(key);
            }
            acts[size_t(row)] = m_slots[slot];
        }
        return acts;
    }
    int count() const { return int(m_keys.size()); }

private:
    std::vector<int> m_slots;
    std::vector<ActKey> m_keys;
};

// The rows of each act (or other group), group by group, in the order they stand:
// rows[start[a] .. start[a + 1]).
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
// first, then in order. partner[] is filled for `here`'s rows; `taken` is room to work in.
void pairRepeatedAct(const CheckedIndex &here, const CheckedIndex &there, const int *hereRows,
                     int hereCount, const int *thereRows, int thereCount, std::vector<int> &partner,
                     std::vector<char> &taken)
{
    const int scanTag = Catalogue::scanFileColumn(here.kind());
    taken.assign(size_t(thereCount), 0);
    for (int h = 0; h < hereCount; ++h) {
        const QByteArrayView scan = here.cell(hereRows[h], scanTag);
        for (int t = 0; t < thereCount; ++t) {
            if (taken[size_t(t)] || there.cell(thereRows[t], scanTag) != scan)
                continue;
            taken[size_t(t)] = 1;
            partner[size_t(hereRows[h])] = thereRows[t];
            break;
        }
    }
    int t = 0;
    for (int h = 0; h < hereCount; ++h) {
        if (partner[size_t(hereRows[h])] >= 0)
            continue;
        while (t < thereCount && taken[size_t(t)])
            ++t;
        if (t == thereCount)
            return;
        taken[size_t(t)] = 1;
        partner[size_t(hereRows[h])] = thereRows[t];
    }
}

} // namespace

std::vector<RowPair> pairRows(const CheckedIndex &here, const CheckedIndex &there)
{
    ActNumbers numbers(qsizetype(here.rowCount()) + there.rowCount());
    const std::vector<int> hereActs = numbers.of(here);
    const std::vector<int> thereActs = numbers.of(there);
    const RowsByAct hereByAct(hereActs, numbers.count());
    const RowsByAct thereByAct(thereActs, numbers.count());

    std::vector<int> partner(size_t(here.rowCount()), -1);
    std::vector<char> taken;
    for (int act = 0; act < numbers.count(); ++act) {
        const int hereCount = hereByAct.count(act);
        const int thereCount = thereByAct.count(act);
        if (hereCount == 0 || thereCount == 0)
            continue;
        if (hereCount == 1 && thereCount == 1)
            partner[size_t(*hereByAct.begin(act))] = *thereByAct.begin(act);
        else
            pairRepeatedAct(here, there, hereByAct.begin(act), hereCount, thereByAct.begin(act),
                            thereCount, partner, taken);
    }

    // Rows only `there` go after the row here whose partner stands nearest above them:
    // anchor a + 1 for after row a here, 0 for before the first; rows with a partner all go
    // to one more anchor, past the last.
    std::vector<int> hereOfThere(size_t(there.rowCount()), -1);
    for (int row = 0; row < here.rowCount(); ++row)
        if (partner[size_t(row)] >= 0)
            hereOfThere[size_t(partner[size_t(row)])] = row;
    const int paired = here.rowCount() + 1;
    std::vector<int> anchorOf(size_t(there.rowCount()));
    int anchor = 0;
    for (int row = 0; row < there.rowCount(); ++row) {
        if (hereOfThere[size_t(row)] >= 0)
            anchor = hereOfThere[size_t(row)] + 1;
        anchorOf[size_t(row)] = hereOfThere[size_t(row)] >= 0 ? paired : anchor;
    }
    const RowsByAct onlyThere(anchorOf, paired + 1);

    std::vector<RowPair> pairs;
    pairs.reserve(size_t(here.rowCount()) + size_t(there.rowCount() - onlyThere.count(paired)));
    for (int row = 0; row <= here.rowCount(); ++row) {
        for (int i = 0; i < onlyThere.count(row); ++i)
            pairs.push_back({-1, onlyThere.begin(row)[i]});
        if (row < here.rowCount())
            pairs.push_back({row, partner[size_t(row)]});
    }
    return pairs;
}
