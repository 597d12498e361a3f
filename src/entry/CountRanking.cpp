/*
 * Ranks places by count with a binary tree of maxima stored in one array, where node n has
 * children 2n and 2n + 1. assign builds the tree, set repairs the path from one leaf to the root,
 * and walk searches from the highest maximum down, opening only the nodes it needs.
 */
#include "entry/CountRanking.h"

#include <bit>
#include <queue>

void CountRanking::assign(const std::vector<qsizetype> &counts)
{
    m_size = qsizetype(counts.size());
    // Five counts get 8 leaves and 16 slots. Slot 0 is unused and the spare leaves stay 0.
    m_leaves = qsizetype(std::bit_ceil(size_t(std::max<qsizetype>(m_size, 1))));
    m_max.assign(size_t(2 * m_leaves), 0);
    std::copy(counts.begin(), counts.end(), m_max.begin() + m_leaves);
    for (qsizetype node = m_leaves - 1; node > 0; --node)
        m_max[size_t(node)] = std::max(m_max[size_t(2 * node)], m_max[size_t(2 * node + 1)]);
}

// The place must lie within the size given to the last assign.
void CountRanking::set(qsizetype place, qsizetype count)
{
    qsizetype node = m_leaves + place;
    m_max[size_t(node)] = count;
    for (node /= 2; node > 0; node /= 2)
        m_max[size_t(node)] = std::max(m_max[size_t(2 * node)], m_max[size_t(2 * node + 1)]);
}

void CountRanking::walk(qsizetype first, qsizetype end,
                        const std::function<bool(qsizetype place)> &take) const
{
    struct Node {
        qsizetype max;
        qsizetype firstPlace;
        qsizetype index;
    };
    // Highest maximum first; among equal maxima the node that starts first. A leaf comes out
    // only when no node left could hold a higher count, or an equal one at an earlier place.
    const auto later = [](const Node &a, const Node &b) {
        return a.max != b.max ? a.max < b.max : a.firstPlace > b.firstPlace;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(later)> open(later);
    const int leafDepth = std::bit_width(size_t(m_leaves));
    const auto push = [&](qsizetype index) {
        // A zero maximum means nothing below counts, so places with count 0 are never passed to
        // take.
        if (m_max[size_t(index)] == 0)
            return;
        // Shifting the index down to leaf level gives the first place it covers: with 8 leaves,
        // node 5 becomes 10, which is place 2.
        const int up = leafDepth - std::bit_width(size_t(index));
        open.push({m_max[size_t(index)], (index << up) - m_leaves, index});
    };
    first = std::max<qsizetype>(first, 0);
    end = std::min(end, m_size);
    // Splits the range into the fewest whole subtrees: with 8 leaves, [1, 5) pushes nodes 9, 12
    // and 5, for places 1, 4 and 2..3. An empty range pushes nothing.
    for (qsizetype low = first + m_leaves, high = end + m_leaves; low < high; low /= 2, high /= 2) {
        if (low & 1)
            push(low++);
        if (high & 1)
            push(--high);
    }
    while (!open.empty()) {
        const Node node = open.top();
        open.pop();
        if (node.index >= m_leaves) {
            if (!take(node.index - m_leaves))
                return;
            continue;
        }
        push(2 * node.index);
        push(2 * node.index + 1);
    }
}
