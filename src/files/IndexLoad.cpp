#include "files/IndexLoad.h"

#include "files/IndexFile.h"
#include "model/Catalogue.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

constexpr char kByteOrderMark[] = "\xef\xbb\xbf";

QString unreadableReason(const QString &path, const QString &systemReason)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("Taki plik nie istnieje.");
    if (file.isDir())
        return QStringLiteral("To jest folder, a nie plik.");
    if (!file.isReadable())
        return QStringLiteral("Brak uprawnień do odczytu pliku.");
    return QStringLiteral("Nie można odczytać pliku (%1).").arg(systemReason);
}

QString kindName(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Births:
        return QStringLiteral("indeks urodzeń");
    case IndexKind::Marriages:
        return QStringLiteral("indeks małżeństw");
    case IndexKind::Deaths:
        return QStringLiteral("indeks zgonów");
    case IndexKind::None:
        break;
    }
    return {};
}

// The first key as the user may make it out: its beginning, undecodable bytes replaced.
QString shownKey(const QByteArray &key)
{
    constexpr qsizetype kShown = 40;
    QString text = QString::fromUtf8(key.left(kShown));
    if (key.size() > kShown)
        text += QStringLiteral("…");
    return text;
}

Failure failed(const QString &path, const QString &reason)
{
    return {QStringLiteral("Nie można otworzyć indeksu z pliku „%1”.\r%2")
                .arg(QDir::toNativeSeparators(path), reason)};
}

QString outOfMemory()
{
    return QStringLiteral("Brakło pamięci, by go wczytać.");
}

// Why the first key names no kind of index.
QString noKindReason(const QByteArray &firstKey)
{
    // The mark is invisible: naming the key would make it seem to begin right.
    if (firstKey.startsWith(kByteOrderMark))
        return QStringLiteral("Plik zaczyna się od znacznika kolejności bajtów (BOM), jaki "
                              "dopisuje arkusz kalkulacyjny przy zapisie jako „CSV UTF-8”. "
                              "Plik indeksu nie może go mieć.");
    return QStringLiteral("Pierwsze pole nagłówka („%1”) nie zaczyna się od „b_”, „m_” ani "
                          "„d_”, więc nie wiadomo, jakiego rodzaju to indeks.")
        .arg(shownKey(firstKey));
}

QString widthReason(qsizetype fields, IndexKind kind)
{
    return QStringLiteral("Nagłówek ma nieprawidłową liczbę pól: %1 zamiast %2 (%3).")
        .arg(fields)
        .arg(Catalogue::rowCount(kind))
        .arg(kindName(kind));
}

// The widest kind's table: a header wider than this is refused whatever its kind.
qsizetype widestTable()
{
    qsizetype widest = 0;
    for (const IndexKind kind : allKinds)
        widest = std::max<qsizetype>(widest, Catalogue::rowCount(kind));
    return widest;
}

// Why a header is refused: its first key names no kind, or its width is not the kind's.
Outcome<void> checkHeader(const QList<QByteArray> &titles, qsizetype fields)
{
    const QByteArray firstKey = titles.value(0);
    const IndexKind kind = kindFromKeyPrefix(firstKey);
    if (kind == IndexKind::None)
        return Failure{noKindReason(firstKey)};
    if (fields != Catalogue::rowCount(kind))
        return Failure{widthReason(fields, kind)};
    return {};
}

Outcome<LoadedIndex> fromBytes(const QString &path, QByteArray bytes)
{
    const JournalFingerprint file = JournalFingerprint::ofBytes(bytes);
    DecodeLimits limits;
    // The kind and the width are checked before the data lines are read, so that a wrong
    // header costs nothing however many lines follow.
    limits.maxColumns = widestTable();
    limits.checkHeader = checkHeader;
    Outcome<IndexTable> decoded = decodeIndex(std::move(bytes), limits);
    if (!decoded)
        return failed(path, decoded.reason());
    LoadedIndex loaded;
    loaded.kind = kindFromKeyPrefix(decoded->titles.value(0));
    loaded.table = std::move(*decoded);
    loaded.file = file;
    return loaded;
}

} // namespace

Outcome<LoadedIndex> loadIndex(const QString &path)
{
    try {
        Outcome<QByteArray> bytes = readWholeFile(path);
        if (!bytes)
            return failed(path, unreadableReason(path, bytes.reason()));
        return loadIndexFromBytes(path, std::move(*bytes));
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}

Outcome<LoadedIndex> loadIndexFromBytes(const QString &path, QByteArray bytes)
{
    try {
        return fromBytes(path, std::move(bytes));
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}
