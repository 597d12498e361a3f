#pragma once

#include "checks/RegisterChecks.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class IndexDocument;

// The checks of the open index, kept up to date from its document's change reports. The rows
// of a large block change (a paste, its undo, a replace over the whole index) and a large
// index checked whole (opened, or its columns changed) are checked in short slices while the
// program waits for input, so that the window shows the rows and answers keys at once; the
// changes made meanwhile are followed as at any other time.
class DocumentChecks : public QObject {
    Q_OBJECT
public:
    // Block changes and whole checks of more rows than this are checked in slices.
    static constexpr int kRowsCheckedAtOnce = 2000;

    DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent = nullptr);

    const RegisterChecks &checks() const { return m_checks; }
    // Today's year or the open scans folder changed: every row is checked again.
    void setContext(CheckContext context);
    // The whole index anew, for a change the document does not report (a column's tag).
    void checkAll();
    // Rows of a large change, or of the whole index, are still to be checked.
    bool isCheckingLater() const { return m_waitingRows > 0 || !m_waitingYears.empty(); }
    // The whole index is being checked in slices: what is found so far is not all, and the
    // marks wait until it is.
    bool isCheckingWhole() const { return m_checkingWhole; }

signals:
    // The problems may have changed: after every change of the document's content or shape,
    // and once more when the rows waiting for their checks have all been checked.
    void problemsChanged();

private:
    enum Waiting : uint8_t { NotWaiting = 0, RowWaits = 1, ActKeyWaits = 2 };

    CheckedIndex view() const;
    void follow(const IndexChange &change);
    // Every row checked anew: at once for a small index, else in slices.
    void checkWhole();
    // Rows [at, at + count) are checked later; keysChanged: their act keys too.
    void checkLater(int at, int count, bool keysChanged);
    void followWaitingRows(const IndexChange &change);
    void stopChecking();
    void checkSlice();
    // One run of rows waiting alike, from `row` on; returns where it ended.
    std::vector<uint8_t>::iterator checkRun(const CheckedIndex &index,
                                            std::vector<uint8_t>::iterator row);

    const IndexDocument &m_document;
    RegisterChecks m_checks;
    // Per row while any row waits, empty otherwise.
    std::vector<uint8_t> m_waiting;
    int m_waitingRows = 0;
    // Years whose act numbers are checked once no row waits.
    std::vector<int> m_waitingYears;
    bool m_checkingWhole = false;
    QTimer m_slice;
};
