#pragma once

#include "compare/ComparedFile.h"
#include "model/IndexChange.h"
#include "model/Outcome.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class IndexDocument;

// The open index compared with another file of the same pages, kept while the indexer settles
// the differences. The other file is read once and never written. Each difference follows its
// row as rows are inserted and removed, and its state follows the index: whatever changes the
// cell (a decision, typing, undo) is seen in the document's reports. Rows are data rows of
// the open index, from 0.
class CompareSession : public QObject {
    Q_OBJECT
public:
    enum class State {
        Open,  // the cell still holds its own text, nothing decided
        Taken, // it holds the other file's text
        Kept,  // its own text kept on purpose
        Third, // another text typed: a third reading
        Noted, // the other reading written into the row's "uwagi"
    };
    struct Difference {
        int row;
        int otherRow;
        int tag;
        QByteArray original; // the text here when compared
        QByteArray other;
        bool kept = false;
        State state = State::Open;
    };

    explicit CompareSession(IndexDocument &document, QObject *parent = nullptr);

    // Compares the open index with the file's, in the columns compared by default; or says,
    // in Polish and naming the file, why it cannot: it cannot be read or holds another kind.
    Outcome<void> start(const QString &path);
    void end();
    bool isActive() const { return m_active; }
    const QString &otherPath() const { return m_otherPath; }

    const std::vector<Difference> &differences() const { return m_differences; }
    const std::vector<int> &onlyHereRows() const { return m_onlyHere; }
    const std::vector<int> &onlyThereRows() const { return m_onlyThere; }
    int pairedRows() const { return m_pairedRows; }
    // The row of the other file paired with a row here, or -1.
    int partnerOf(int row) const;
    // A cell of the other file, by its row and catalogue number.
    QByteArrayView otherCell(int otherRow, int tag) const;
    // The difference in the cell (table column), or -1.
    int differenceAt(int row, int column) const;
    // The nearest open difference after (forward) or before the cell in reading order, over
    // the columns as they stand; past the end the search goes round. -1 when none is open.
    int nearestOpen(int row, int column, bool forward) const;
    // The column of the open index that shows the difference, or -1.
    int columnOf(const Difference &difference) const;

    // Keeping the text here is a decision about the comparison, not a change of the index.
    void setKept(int difference, bool kept);
    // What the row's "uwagi" gets to keep the other reading beside this one.
    QByteArray noteOf(const Difference &difference) const;
    // The column of "uwagi" in the open index, or -1.
    int notesColumn() const;

    static QString stateName(State state);
    static bool isSettled(State state) { return state != State::Open; }

signals:
    // Differences came or went, or rows moved: the list is to be read anew.
    void listChanged();
    // Only states changed; told once after the changes of one event, however many.
    void statesChanged();

private:
    void documentChanged(const IndexChange &change);
    void updateRows(int first, int last);
    void tellStatesChanged();
    void updateState(Difference &difference) const;
    void shiftRows(int at, int count, bool removed);
    void index();
    static uint64_t cellKey(int row, int tag)
    {
        return uint64_t(uint32_t(row)) << 32 | uint32_t(tag);
    }

    IndexDocument &m_document;
    bool m_active = false;
    QString m_otherPath;
    std::vector<Difference> m_differences; // by row
    std::vector<int> m_onlyHere;
    std::vector<int> m_onlyThere;
    ComparedFile m_other;
    std::vector<int> m_partner; // per row here
    int m_pairedRows = 0;
    std::unordered_map<uint64_t, int> m_byCell;
    bool m_statesToTell = false;
};
