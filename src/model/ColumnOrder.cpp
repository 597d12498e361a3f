/*
 * Turns wanted places into a permutation and carries it out on a ColumnSequence by single moves.
 * arrange keeps its own target list, which must change in step with the sequence.
 */
#include "model/ColumnOrder.h"

#include <algorithm>
#include <numeric>

namespace ColumnOrder {

std::vector<int> ranks(const std::vector<int> &places)
{
    std::vector<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&places](int a, int b) { return places[size_t(a)] < places[size_t(b)]; });
    // Inverts the sorted order: places 5, 2, 2 sort as items 1, 2, 0, giving ranks 2, 0, 1.
    std::vector<int> rank(places.size());
    for (size_t r = 0; r < order.size(); ++r)
        rank[size_t(order[r])] = int(r);
    return rank;
}

void arrange(ColumnSequence &columns)
{
    const int count = columns.count();
    std::vector<int> places(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        places[size_t(i)] = columns.wantedPlace(i);
    // Mirrors the columns, so the target of the column now at each index is known.
    std::vector<int> target = ranks(places);

    bool moved = true;
    while (moved) {
        moved = false;
        for (int c = 0; c < count; ++c) {
            columns.visit(c);
            const int to = target[size_t(c)];
            if (to == c)
                continue;
            // Another column now stands at c, and this pass goes on without looking at it; hence
            // the repeated passes.
            columns.move(c, to);
            if (c < to)
                std::rotate(target.begin() + c, target.begin() + c + 1, target.begin() + to + 1);
            else
                std::rotate(target.begin() + to, target.begin() + c, target.begin() + c + 1);
            moved = true;
        }
    }
}

} // namespace ColumnOrder
