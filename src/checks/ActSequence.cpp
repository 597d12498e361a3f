#include "checks/ActSequence.h"

#include "checks/ShownText.h"
#include "model/UserMessages.h"

#include <algorithm>

namespace ActSequence {

namespace {

QByteArray actName(const Entry &entry)
{
    return QByteArray::number(entry.act) + entry.suffix.toByteArray();
}

void findDuplicates(std::span<const Entry> entries, int year, std::vector<ActFinding> &found)
{
    // Act number above, place in the year below: sorting plain numbers keeps this cheap
    // enough to run on every typed act number, and rows stay in index order within an act.
    std::vector<quint64> numbered;
    numbered.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].act >= 0)
            numbered.push_back(quint64(entries[i].act) << 32 | i);
    std::sort(numbered.begin(), numbered.end());
    const auto entryAt = [&](size_t at) -> const Entry & {
        return entries[size_t(numbered[at] & 0xffffffffu)];
    };
    for (size_t first = 0; first < numbered.size();) {
        size_t end = first + 1;
        while (end < numbered.size() && entryAt(end).act == entryAt(first).act)
            ++end;
        // Rows of one act number, by suffix and then in index order: runs of one suffix are
        // duplicates, and each names the first other row of its run.
        if (end - first > 1)
            std::stable_sort(numbered.begin() + qsizetype(first), numbered.begin() + qsizetype(end),
                             [&](quint64 a, quint64 b) {
                                 return entries[size_t(a & 0xffffffffu)].suffix <
                                        entries[size_t(b & 0xffffffffu)].suffix;
                             });
        for (size_t same = first; same < end;) {
            size_t sameEnd = same + 1;
            while (sameEnd < end && entryAt(sameEnd).suffix == entryAt(same).suffix)
                ++sameEnd;
            for (size_t i = same; sameEnd - same > 1 && i < sameEnd; ++i) {
                const Entry &entry = entryAt(i);
                // The other row's number (%3) is given when the finding is shown: rows move.
                const QString message = messageText(MessageId::ActRepeated)
                                            .arg(shownText(actName(entry)), QString::number(year));
                const int other = entryAt(i == same ? same + 1 : same).row;
                found.push_back({entry.row, Finding{CheckLevel::Error, message}, other});
            }
            same = sameEnd;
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
                {entry.row, Finding{CheckLevel::Note, messageText(MessageId::ActNumberBackwards)
                                                          .arg(entry.act)
                                                          .arg(year)
                                                          .arg(before->act)}});
        else if (before && qint64(entry.act) > qint64(before->act) + 1)
            found.push_back(
                {entry.row, Finding{CheckLevel::Note, messageText(MessageId::NumberingGap)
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
