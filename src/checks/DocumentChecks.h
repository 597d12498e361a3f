#pragma once

#include "checks/RegisterChecks.h"

#include <QObject>

class IndexDocument;

// The checks of the open index, kept up to date from its document's change reports.
class DocumentChecks : public QObject {
    Q_OBJECT
public:
    DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent = nullptr);

    const RegisterChecks &checks() const { return m_checks; }
    // Today's year or the open scans folder changed: every row is checked again.
    void setContext(CheckContext context);
    // The whole index anew, for a change the document does not report (a column's tag).
    void checkAll();

signals:
    // The problems may have changed: after every change of the document's content or shape.
    void problemsChanged();

private:
    CheckedIndex view() const;

    const IndexDocument &m_document;
    RegisterChecks m_checks;
};
