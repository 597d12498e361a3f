/*
 * Saves and restores the window session and the list of recent indexes through QSettings. Loading
 * and storing open the same settings and use the same key names, so a key changed on one side must
 * be changed on the other. Optional numbers go through the read and write helpers, which represent
 * a missing value by a missing key. Texts, lists and bytes are stored directly and come back empty
 * when their key is absent.
 */
#include "model/SessionStore.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Sesja");
// A full path, because the recent list is read and written without beginGroup(). It lies in the
// same group as the session's keys, and storeSession() leaves it alone since it touches only its
// own keys.
const QString kRecent = QStringLiteral("Sesja/OstatnioOtwierane");

std::optional<int> readInt(const QSettings &settings, const QString &name)
{
    bool ok = false;
    const int number = settings.value(name).toInt(&ok);
    // A missing key and a value that is no number both end as nullopt, so a stored 0 stays
    // distinct from nothing stored.
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<double> readDouble(const QSettings &settings, const QString &name)
{
    bool ok = false;
    const double number = settings.value(name).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Removing the key matters: otherwise a value from an earlier session would stay and be loaded
// again as if it were current.
template <typename T> void write(QSettings &settings, const QString &name, std::optional<T> value)
{
    if (value)
        settings.setValue(name, *value);
    else
        settings.remove(name);
}

} // namespace

Session loadSession()
{
    QSettings settings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
    // From here on the key names are relative to the group, so "Okno" is stored as "Sesja/Okno".
    settings.beginGroup(kGroup);
    Session session;
    session.windowGeometry = settings.value(QStringLiteral("Okno")).toByteArray();
    session.scansPanelWidth = readInt(settings, QStringLiteral("SzerokoscPanelu"));
    session.gridHeight = readInt(settings, QStringLiteral("WysokoscTabeli"));
    session.scansFolder = settings.value(QStringLiteral("FolderSkanow")).toString();
    session.scan = settings.value(QStringLiteral("Skan")).toString();
    session.expandedFolders = settings.value(QStringLiteral("RozwinieteFoldery")).toStringList();
    session.fit = readInt(settings, QStringLiteral("Dopasowanie"));
    session.zoom = readDouble(settings, QStringLiteral("Powiekszenie"));
    session.lastIndex = settings.value(QStringLiteral("OstatniIndeks")).toString();
    session.currentRow = readInt(settings, QStringLiteral("BiezacyWiersz"));
    session.currentColumnTag = readInt(settings, QStringLiteral("BiezacaKolumna"));
    session.gridFontPercent = readInt(settings, QStringLiteral("WielkoscLiter"));
    return session;
}

void storeSession(const Session &session)
{
    QSettings settings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("Okno"), session.windowGeometry);
    write(settings, QStringLiteral("SzerokoscPanelu"), session.scansPanelWidth);
    write(settings, QStringLiteral("WysokoscTabeli"), session.gridHeight);
    settings.setValue(QStringLiteral("FolderSkanow"), session.scansFolder);
    settings.setValue(QStringLiteral("Skan"), session.scan);
    settings.setValue(QStringLiteral("RozwinieteFoldery"), session.expandedFolders);
    write(settings, QStringLiteral("Dopasowanie"), session.fit);
    write(settings, QStringLiteral("Powiekszenie"), session.zoom);
    settings.setValue(QStringLiteral("OstatniIndeks"), session.lastIndex);
    write(settings, QStringLiteral("BiezacyWiersz"), session.currentRow);
    write(settings, QStringLiteral("BiezacaKolumna"), session.currentColumnTag);
    write(settings, QStringLiteral("WielkoscLiter"), session.gridFontPercent);
}

QStringList loadRecentIndexes()
{
    return QSettings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"))
        .value(kRecent)
        .toStringList();
}

void storeRecentIndexes(const QStringList &fileNames)
{
    // The temporary QSettings is destroyed at the end of the statement, which writes out any
    // pending change.
    QSettings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik")).setValue(kRecent, fileNames);
}
