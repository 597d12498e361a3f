/*
 * Writes the state of a comparison as plain text. One pass over the session's differences fills
 * counts per column, per state and in total, and the lines are then put together from these and
 * the session's row lists. Nothing is stored, so each call reflects the states at that moment.
 */
#include "compare/ComparisonSummary.h"

#include "compare/CompareSession.h"
#include "model/Catalogue.h"
#include "model/IndexDocument.h"

#include <QDir>

#include <map>

namespace {

using State = CompareSession::State;

// "3 z 4 (75%)"
QString share(int settled, int all)
{
    // The division rounds down, so 199 of 200 gives 99 and only a fully settled count reaches 100.
    // No differences at all count as 100. The long long keeps the product from overflowing an int.
    const int percent = all == 0 ? 100 : int(settled * 100LL / all);
    return QStringLiteral("%1 z %2 (%3%)").arg(settled).arg(all).arg(percent);
}

} // namespace

QString comparisonSummary(const CompareSession &session, const IndexDocument &document,
                          const QString &fileName)
{
    struct Count {
        int all = 0;
        int settled = 0;
    };
    std::map<int, Count> byTag;
    std::map<State, int> byState;
    Count total;
    for (const CompareSession::Difference &d : session.differences()) {
        const bool settled = CompareSession::isSettled(d.state);
        // Both counters start at zero, the column's being created by its first difference.
        for (Count *count : {&byTag[d.tag], &total}) {
            ++count->all;
            count->settled += settled ? 1 : 0;
        }
        ++byState[d.state];
    }

    QStringList lines;
    lines << QStringLiteral("Podsumowanie porównania")
          << QStringLiteral("Indeks: %1").arg(QDir::toNativeSeparators(fileName))
          << QStringLiteral("Porównany z: %1").arg(QDir::toNativeSeparators(session.otherPath()))
          << QString() << QStringLiteral("Wierszy w parach: %1").arg(session.pairedRows())
          << QStringLiteral("Wierszy tylko tutaj: %1").arg(session.onlyHereRows().size())
          << QStringLiteral("Wierszy tylko w drugim: %1").arg(session.onlyThereRows().size())
          << QString()
          << QStringLiteral("Różnych komórek: %1, rozstrzygniętych: %2")
                 .arg(total.all)
                 .arg(share(total.settled, total.all));
    // A state that no difference has is still listed, since byState yields 0 for it.
    for (const State state : {State::Taken, State::Kept, State::Third, State::Noted, State::Open})
        lines
            << QStringLiteral("  %1: %2").arg(CompareSession::stateName(state)).arg(byState[state]);
    if (!byTag.empty()) {
        lines << QString() << QStringLiteral("Różne komórki według kolumn (rozstrzygnięte):");
        // The map is ordered by tag, so columns come in catalogue order, whatever their order on
        // screen.
        for (const auto &[tag, count] : byTag)
            lines << QStringLiteral("  %1: %2")
                         .arg(Catalogue::definition(document.kind(), tag).caption,
                              share(count.settled, count.all));
    }
    return lines.join(QLatin1Char('\n'));
}
