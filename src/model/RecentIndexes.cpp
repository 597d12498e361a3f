/*
 * Both functions work on their own copy of the list; removing the name before prepending it
 * prevents duplicates.
 */
#include "model/RecentIndexes.h"

QStringList withRecentIndex(QStringList recent, const QString &fileName)
{
    recent.removeAll(fileName);
    recent.prepend(fileName);
    while (recent.size() > kMostRecentIndexes)
        recent.removeLast();
    return recent;
}

QStringList withoutIndex(QStringList recent, const QString &fileName)
{
    recent.removeAll(fileName);
    return recent;
}
