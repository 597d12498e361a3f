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

LoadedIndex failed(const QString &path, const QString &reason)
{
    LoadedIndex loaded;
    loaded.problem = QStringLiteral("Nie można otworzyć indeksu z pliku „%1”.\r%2")
                         .arg(QDir::toNativeSeparators(path), reason);
    return loaded;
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

LoadedIndex fromBytes(const QString &path, QByteArray bytes)
{
    DecodeLimits limits;
    // The kind and the width are checked before the data lines are read, so that a wrong
    // header costs nothing however many lines follow.
    limits.maxColumns = widestTable();
    limits.acceptHeader = [](const QList<QByteArray> &titles) {
        const IndexKind kind = kindFromKeyPrefix(titles.value(0));
        return kind != IndexKind::None && titles.size() == Catalogue::rowCount(kind);
    };
    DecodedIndex decoded = decodeIndex(std::move(bytes), limits);
    switch (decoded.outcome) {
    case DecodedIndex::Outcome::Blank:
        return failed(path, QStringLiteral("Plik jest pusty: nie ma w nim nawet nagłówka."));
    case DecodedIndex::Outcome::HeaderRefused: {
        const QByteArray firstKey = decoded.table.titles.value(0);
        const IndexKind kind = kindFromKeyPrefix(firstKey);
        return failed(path, kind == IndexKind::None ? noKindReason(firstKey)
                                                    : widthReason(decoded.headerFields, kind));
    }
    case DecodedIndex::Outcome::TooLarge:
        return failed(path, QStringLiteral("Plik jest za duży: jego tabela zajęłaby ponad %1 MB "
                                           "pamięci.")
                                .arg(decoded.cellBytesLimit >> 20));
    case DecodedIndex::Outcome::Read:
        break;
    }
    LoadedIndex loaded;
    loaded.kind = kindFromKeyPrefix(decoded.table.titles.value(0));
    loaded.table = std::move(decoded.table);
    return loaded;
}

} // namespace

LoadedIndex loadIndex(const QString &path)
{
    try {
        QString error;
        std::optional<QByteArray> bytes = readWholeFile(path, &error);
        if (!bytes)
            return failed(path, unreadableReason(path, error));
        return loadIndexFromBytes(path, std::move(*bytes));
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}

LoadedIndex loadIndexFromBytes(const QString &path, QByteArray bytes)
{
    try {
        return fromBytes(path, std::move(bytes));
    } catch (const std::bad_alloc &) {
        return failed(path, outOfMemory());
    }
}
