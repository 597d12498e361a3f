#include "checks/DocumentChecks.h"

#include "model/IndexDocument.h"

DocumentChecks::DocumentChecks(const IndexDocument &document, CheckContext context, QObject *parent)
    : QObject(parent), m_document(document), m_checks(std::move(context))
{
    connect(&document, &IndexDocument::changed, this, [this](const IndexChange &change) {
        m_checks.apply(change, view());
        emit problemsChanged();
    });
    m_checks.checkAll(view());
}

CheckedIndex DocumentChecks::view() const
{
    return CheckedIndex(m_document.kind(), m_document.cells(), m_document.columnTags());
}

void DocumentChecks::setContext(CheckContext context)
{
    m_checks.setContext(std::move(context), view());
    emit problemsChanged();
}

void DocumentChecks::checkAll()
{
    m_checks.checkAll(view());
    emit problemsChanged();
}
