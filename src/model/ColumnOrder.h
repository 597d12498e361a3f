#pragma once

#include <vector>

// A row of columns that can be put into order: the index grid's columns, or a test's list.
class ColumnSequence {
public:
    virtual ~ColumnSequence() = default;
    virtual int count() const = 0;
    // The 1-based place wanted for the column now at `index`.
    virtual int wantedPlace(int index) const = 0;
    // The pass reaches the column now at `index`, before it is moved.
    virtual void visit(int index) = 0;
    // The column at `from` ends at `to`; the columns between shift one place toward the gap.
    virtual void move(int from, int to) = 0;
};

// The repeated column pass of the index grid: each column in turn is moved straight to its
// wanted place, and passes are repeated until one moves nothing.
namespace ColumnOrder {

// The 0-based place each item takes when ordered by its wanted place, ties and all. For
// places that are exactly 1..n each once this is place - 1; anything else (a place missing,
// repeated or out of range) still gives every item its own place, equal places keeping their
// present order.
std::vector<int> ranks(const std::vector<int> &places);

// Runs the passes. The wanted places are read once, before the first pass, and ranked, so
// broken places can neither make the passes go on for ever nor reach past the last column.
void arrange(ColumnSequence &columns);

} // namespace ColumnOrder
