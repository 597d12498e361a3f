/*
 * Puts together the two-line description of a recent index from its path and the given date,
 * without looking at the disk for the file.
 */
#include "start/RecentIndexText.h"

#include "model/IndexKind.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Goes by the end of the name alone, in any letter case, so it works for a file that is gone. The
// first kind that fits wins.
IndexKind kindOfFileName(const QString &fileName)
{
    for (const IndexKind kind : allKinds)
        if (fileName.endsWith(QLatin1String(kindInfo(kind).extension), Qt::CaseInsensitive))
            return kind;
    return IndexKind::None;
}

} // namespace

QString recentIndexText(const QString &fileName, const QDateTime &lastSaved)
{
    const QFileInfo file(fileName);
    QString first = file.fileName();
    const IndexKind kind = kindOfFileName(fileName);
    // A name with no known extension stands alone on its line.
    if (kind != IndexKind::None)
        first += QStringLiteral(" — indeks ") + kindNameGenitive(kind);
    QString second = QDir::toNativeSeparators(file.absolutePath());
    second += lastSaved.isValid() ? QStringLiteral(" — zapisany ") +
                                        lastSaved.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                  : QStringLiteral(" — nie ma pliku");
    return first + QLatin1Char('\n') + second;
}
