#pragma once

#include "checks/CheckedIndex.h"
#include "checks/Finding.h"
#include "checks/RowChecks.h"

#include <QList>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// One problem of the index: the cell (row and table column, from 0), the level and the message.
struct Problem {
    int row;
    int column;
    CheckLevel level;
    QString message;
    bool operator==(const Problem &) const = default;
};

// The problems of an open index, kept cell by cell and brought up to date by what changed: a
// changed cell rechecks its row and the row below (the copy check), and for the year, act
// number and suffix the rows of the years concerned; inserted and removed rows recheck their
// neighbours and the years they left. Every update is given the index as it now stands.
struct IndexChange;

class RegisterChecks {
public:
    explicit RegisterChecks(CheckContext context = {});

    const CheckContext &context() const { return m_context; }
    // Rechecks every row with the new context (today's year, the open scans folder).
    void setContext(CheckContext context, const CheckedIndex &index);

    // The whole index anew: after opening, replacing the content or changing the columns.
    void checkAll(const CheckedIndex &index);
    void cellChanged(const CheckedIndex &index, int row, int column);
    void rowsInserted(const CheckedIndex &index, int at, int count);
    void rowsRemoved(const CheckedIndex &index, int at, int count);
    void blockChanged(const CheckedIndex &index, int at, int count, int column, int columns);
    // Every problem forgotten, to check the whole index again a part at a time: rows by
    // rowsChanged with their keys, then the years they gave by yearsChanged.
    void forgetAll(const CheckedIndex &index);
    // Rows at .. at + count - 1 changed in any of their cells; keysChanged: maybe in their
    // year, act number or suffix. The years whose acts those keys touch are checked at once,
    // or added to `yearsLater` when given.
    void rowsChanged(const CheckedIndex &index, int at, int count, bool keysChanged,
                     std::vector<int> *yearsLater = nullptr);
    // The act-number checks of the year anew.
    void yearChanged(const CheckedIndex &index, int year);
    // Whether a change of these table columns may move rows among the act-number checks.
    bool touchesActKeys(const CheckedIndex &index, int column, int columns);
    // The table's columns were moved: the problems follow their cells.
    void columnsMoved(const CheckedIndex &index);
    // Any change the open index reports, once it is made.
    void apply(const IndexChange &change, const CheckedIndex &index);

    int rowCount() const { return int(m_rows.size()); }
    QList<Problem> problemsAt(int row, int column) const;
    // The row's problems by table column, each cell's in the order they were found.
    QList<Problem> problemsInRow(int row) const;
    QList<Problem> allProblems() const;
    // The most serious level among the cell's problems, without building them: cheap enough
    // to ask for every painted cell.
    std::optional<CheckLevel> levelAt(int row, int column) const;
    int count(CheckLevel level) const { return m_counts[level == CheckLevel::Error ? 0 : 1]; }
    // The first problem of the nearest cell with problems after (before) the given one, in
    // reading order: along the row, then the rows below (above). From row -1 the search
    // starts at the top, from rowCount() at the bottom.
    std::optional<Problem> nextProblem(int row, int column) const;
    std::optional<Problem> previousProblem(int row, int column) const;

private:
    struct Stored {
        int tag;
        CheckLevel level;
        bool fromActs; // found by the checks of the row's year
        int otherRow;  // a duplicate's other row, whose number ends the message; else -1
        QString message;
    };
    // The row's place among the act-number checks.
    struct ActKey {
        int year = -1; // -1: the row belongs to no year
        int act = -1;
        // Whether the suffix cell holds text: most do not, and reading the cells of a year's
        // rows spread over a large index costs a cache miss each.
        bool suffixed = false;
    };

    void recheckRow(const CheckedIndex &index, int row);
    void recheckYear(const CheckedIndex &index, int year);
    void recheckRows(const CheckedIndex &index, int at, int count, bool keysChanged,
                     std::vector<int> *yearsLater = nullptr);
    // Reads the row's year and act number; returns the years whose checks it affects.
    std::vector<int> refreshActKey(const CheckedIndex &index, int row);
    void replaceProblems(int row, bool fromActs, std::vector<Stored> problems);
    void clearAll(int rows);
    // The table's column order as the index now has it.
    void syncTags(const CheckedIndex &index);
    void shiftRows(int from, int by);
    Problem shown(int row, const Stored &stored) const;
    QList<Problem> rowProblems(int row) const;

    CheckContext m_context;
    std::vector<int> m_tags;
    std::vector<std::vector<Stored>> m_rows;
    std::vector<ActKey> m_actKeys;
    // The rows of each year, in index order.
    std::unordered_map<int, std::vector<int>> m_years;
    int m_counts[2] = {0, 0};
};
