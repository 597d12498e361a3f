#pragma once

#include "checks/RegisterChecks.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class IndexDocument;

// The checks of the open index, kept up to date from its document's change reports. The rows
// of a large block change (a paste, its undo, a replace over the whole index) are checked in
// short slices while the program waits for input, so that the change itself does not hold the
// window for as long as checking them takes.
class DocumentChecks : public QObject {
    Q_OBJECT
public:
    // Block changes of more rows than this are checked in slices.
    static constexpr int kRowsCheckedAtOnce = 2000;

    DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent = nullptr);

    const RegisterChecks &checks() const { return m_checks; }
    // Today's year or the open scans folder changed: every row is checked again.
    void setContext(CheckContext context);
    // The whole index anew, for a change the document does not report (a column's tag).
    void checkAll();
    // Rows of a large change are still to be checked.
    bool isCheckingLater() const { return m_waitingRows > 0; }

signals:
    // The problems may have changed: after every change of the document's content or shape,
    // and once more when the rows waiting for their checks have all been checked.
    void problemsChanged();

private:
    enum Waiting : uint8_t { NotWaiting = 0, RowWaits = 1, ActKeyWaits = 2 };

    CheckedIndex view() const;
    void follow(const IndexChange &change);
    // Rows [at, at + count) are checked later; keysChanged: their act keys too.
    void checkLater(int at, int count, bool keysChanged);
    void followWaitingRows(const IndexChange &change);
    void dropWaitingRows();
    void checkSlice();

    const IndexDocument &m_document;
    RegisterChecks m_checks;
    // Per row while any row waits, empty otherwise.
    std::vector<uint8_t> m_waiting;
    int m_waitingRows = 0;
    QTimer m_slice;
};
