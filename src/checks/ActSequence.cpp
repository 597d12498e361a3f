#include "checks/ActSequence.h"

#include "checks/ShownText.h"

#include <algorithm>

namespace ActSequence {

namespace {

QByteArray actName(const Entry &entry)
{
    return QByteArray::number(entry.act) + entry.suffix.toByteArray();
}

void findDuplicates(std::span<const Entry> entries, int year, std::vector<ActFinding> &found)
{
    std::vector<const Entry *> numbered;
    for (const Entry &entry : entries)
        if (entry.act >= 0)
            numbered.push_back(&entry);
    // Rows in index order within one act, so the first row of an act is named by the others.
    std::stable_sort(numbered.begin(), numbered.end(), [](const Entry *a, const Entry *b) {
        return a->act != b->act ? a->act < b->act : a->suffix < b->suffix;
    });
    for (size_t first = 0; first < numbered.size();) {
        size_t end = first + 1;
        while (end < numbered.size() && numbered[end]->act == numbered[first]->act &&
               numbered[end]->suffix == numbered[first]->suffix)
            ++end;
        for (size_t i = first; end - first > 1 && i < end; ++i) {
            const Entry &entry = *numbered[i];
            const int other = numbered[i == first ? first + 1 : first]->row;
            const QString message = QStringLiteral("Akt %1 z roku %2 jest też w wierszu ")
                                        .arg(shownText(actName(entry)))
                                        .arg(year);
            found.push_back({entry.row, Finding{CheckLevel::Error, message}, other});
        }
        first = end;
    }
}

void findOrder(std::span<const Entry> entries, int year, std::vector<ActFinding> &found)
{
    const Entry *before = nullptr;
    for (const Entry &entry : entries) {
        if (entry.act < 0)
            continue;
        if (before && entry.act < before->act)
            found.push_back(
                {entry.row, Finding{CheckLevel::Note,
                                    QStringLiteral("Numer aktu %1 jest mniejszy niż poprzedni "
                                                   "z roku %2 (%3).")
                                        .arg(entry.act)
                                        .arg(year)
                                        .arg(before->act)}});
        else if (before && qint64(entry.act) > qint64(before->act) + 1)
            found.push_back(
                {entry.row,
                 Finding{CheckLevel::Note,
                         QStringLiteral("Luka w numeracji: po akcie %1 z roku %2 jest akt %3.")
                             .arg(before->act)
                             .arg(year)
                             .arg(entry.act)}});
        before = &entry;
    }
}

} // namespace

std::vector<ActFinding> check(std::span<const Entry> entries, int year)
{
    std::vector<ActFinding> found;
    findDuplicates(entries, year, found);
    findOrder(entries, year, found);
    return found;
}

} // namespace ActSequence
