#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// Counts by place (0 .. size - 1) that give back the places of a range in the order of their
// counts, highest first, equal counts by place; each next place costs a few steps of a tree of
// maxima, however long the range.
class CountRanking {
public:
    void assign(const std::vector<qsizetype> &counts);
    void set(qsizetype place, qsizetype count);
    qsizetype size() const { return m_size; }

    // Calls `take` with the places of [first, end) in ranking order until it returns false.
    void walk(qsizetype first, qsizetype end,
              const std::function<bool(qsizetype place)> &take) const;

private:
    qsizetype m_size = 0;
    qsizetype m_leaves = 0;       // a power of two, at least m_size
    std::vector<qsizetype> m_max; // node 1 is the root, leaves at m_leaves + place
};
