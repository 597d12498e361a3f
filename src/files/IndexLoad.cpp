#include "files/IndexLoad.h"

#include "files/IndexFile.h"
#include "model/Catalogue.h"
#include "model/UserMessages.h"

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
    if (const QString notAFile = notAFileReason(path); !notAFile.isEmpty())
        return notAFile;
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
    return {messageText(MessageId::OpenRefused).arg(QDir::toNativeSeparators(path), reason)};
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

// The keys of a header set against the kind's: each list in the order met.
struct KeyMismatch {
    QList<QByteArray> unknown;
    QList<QByteArray> missing;
    QList<QByteArray> repeated;
    bool any() const { return !unknown.isEmpty() || !missing.isEmpty() || !repeated.isEmpty(); }
};

KeyMismatch compareKeys(const QList<QByteArray> &titles, IndexKind kind)
{
    KeyMismatch mismatch;
    std::vector<bool> seen(size_t(Catalogue::rowCount(kind)) + 1, false);
    for (const QByteArray &title : titles) {
        const int number = Catalogue::rowWithKey(kind, title);
        if (number == 0)
            mismatch.unknown.append(title);
        else if (seen[size_t(number)])
            mismatch.repeated.append(title);
        else
            seen[size_t(number)] = true;
    }
    for (int number = 1; number <= Catalogue::rowCount(kind); ++number)
        if (!seen[size_t(number)])
            mismatch.missing.append(Catalogue::definition(kind, number).key);
    return mismatch;
}

QString keyList(const QList<QByteArray> &keys)
{
    constexpr qsizetype kNamed = 10;
    QStringList shown;
    for (qsizetype i = 0; i < keys.size() && i < kNamed; ++i)
        shown << QStringLiteral("„%1”").arg(shownKey(keys[i]));
    if (keys.size() > kNamed)
        shown << QStringLiteral("i %1 innych").arg(keys.size() - kNamed);
    return shown.join(QStringLiteral(", "));
}

// The keys that are wrong, one line for each sort.
QString mismatchLines(const KeyMismatch &mismatch)
{
    QString lines;
    if (!mismatch.unknown.isEmpty())
        lines += QStringLiteral("\rNieznane klucze: %1.").arg(keyList(mismatch.unknown));
    if (!mismatch.missing.isEmpty())
        lines += QStringLiteral("\rBrakujące klucze: %1.").arg(keyList(mismatch.missing));
    if (!mismatch.repeated.isEmpty())
        lines += QStringLiteral("\rPowtórzone klucze: %1.").arg(keyList(mismatch.repeated));
    return lines;
}

// The widest kind's table: a header wider than this is refused whatever its kind.
qsizetype widestTable()
{
    qsizetype widest = 0;
    for (const IndexKind kind : allKinds)
        widest = std::max<qsizetype>(widest, Catalogue::rowCount(kind));
    return widest;
}

// Where the header's columns go in the kind's table, matched by their keys: nothing when
// they stand in catalogue order already. Or why the header is refused: its first key names
// no kind, its width is not the kind's, or its keys are not the kind's, each named.
Outcome<std::vector<int>> placeHeader(const QList<QByteArray> &titles, qsizetype fields)
{
    const QByteArray firstKey = titles.value(0);
    const IndexKind kind = kindFromKeyPrefix(firstKey);
    if (kind == IndexKind::None)
        return Failure{noKindReason(firstKey)};
    // Every field kept: the keys can be named.
    const KeyMismatch mismatch =
        fields == titles.size() ? compareKeys(titles, kind) : KeyMismatch{};
    if (fields != Catalogue::rowCount(kind))
        return Failure{widthReason(fields, kind) + mismatchLines(mismatch)};
    if (mismatch.any())
        return Failure{
            QStringLiteral("Klucze nagłówka nie są kluczami kolumn (%1).").arg(kindName(kind)) +
            mismatchLines(mismatch)};
    std::vector<int> places;
    bool moved = false;
    for (qsizetype field = 0; field < titles.size(); ++field) {
        places.push_back(Catalogue::rowWithKey(kind, titles[field]) - 1);
        moved = moved || places.back() != int(field);
    }
    return moved ? places : std::vector<int>();
}

Outcome<LoadedIndex> fromBytes(const QString &path, QByteArray bytes, const QDateTime &modified)
{
    const JournalFingerprint file = JournalFingerprint::ofBytes(bytes);
    DecodeLimits limits;
    // The kind and the width are checked before the data lines are read, so that a wrong
    // header costs nothing however many lines follow.
    limits.maxColumns = widestTable();
    bool reordered = false;
    limits.checkHeader = [&](const QList<QByteArray> &titles, qsizetype fields) {
        Outcome<std::vector<int>> places = placeHeader(titles, fields);
        reordered = places && !places->empty();
        return places;
    };
    Outcome<IndexTable> decoded = decodeIndex(std::move(bytes), limits);
    if (!decoded)
        return failed(path, decoded.reason());
    LoadedIndex loaded;
    loaded.kind = kindFromKeyPrefix(decoded->titles.value(0));
    loaded.table = std::move(*decoded);
    loaded.file = file;
    loaded.stamp = {file.size, modified, file.checksum};
    loaded.columnsReordered = reordered;
    return loaded;
}

} // namespace

Outcome<LoadedIndex> loadIndex(const QString &path)
{
    try {
        // The time before the read: a write during the read then shows as a changed time.
        const QDateTime modified = QFileInfo(path).lastModified();
        Outcome<QByteArray> bytes = readWholeFile(path);
        if (!bytes)
            return failed(path, unreadableReason(path, bytes.reason()));
        return fromBytes(path, std::move(*bytes), modified);
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}

Outcome<LoadedIndex> loadIndexFromBytes(const QString &path, QByteArray bytes)
{
    try {
        return fromBytes(path, std::move(bytes), QDateTime());
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}
