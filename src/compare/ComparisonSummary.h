#pragma once

#include <QString>

class CompareSession;
class IndexDocument;

// "Podsumowanie porównania": the rows paired and on one side only, the differing cells per
// column and how many of them are settled, as text a coordinator can copy.
QString comparisonSummary(const CompareSession &session, const IndexDocument &document,
                          const QString &fileName);
