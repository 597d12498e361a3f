#include "files/IndexLoad.h"

#include "files/IndexFile.h"
#include "model/Catalogue.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

LoadedIndex loadIndex(const QString &path)
{
    QString error;
    std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes)
        return failed(path, unreadableReason(path, error));
    std::optional<IndexTable> table = decodeIndex(std::move(*bytes));
    if (!table)
        return failed(path, QStringLiteral("Plik jest pusty: nie ma w nim nawet nagłówka."));

    const QByteArray firstKey = table->titles.value(0);
    const IndexKind kind = kindFromKeyPrefix(firstKey);
    // The mark is invisible: naming the key would make it seem to begin right.
    if (firstKey.startsWith(kByteOrderMark))
        return failed(path, QStringLiteral("Plik zaczyna się od znacznika kolejności bajtów "
                                           "(BOM), jaki dopisuje arkusz kalkulacyjny przy "
                                           "zapisie jako „CSV UTF-8”. Plik indeksu nie może "
                                           "go mieć."));
    if (kind == IndexKind::None)
        return failed(path, QStringLiteral("Pierwsze pole nagłówka („%1”) nie zaczyna się od "
                                           "„b_”, „m_” ani „d_”, więc nie wiadomo, jakiego "
                                           "rodzaju to indeks.")
                                .arg(shownKey(firstKey)));
    const int fields = int(table->titles.size());
    if (fields != Catalogue::rowCount(kind))
        return failed(path, QStringLiteral("Nagłówek ma nieprawidłową liczbę pól: %1 zamiast %2 "
                                           "(%3).")
                                .arg(fields)
                                .arg(Catalogue::rowCount(kind))
                                .arg(kindName(kind)));
    LoadedIndex loaded;
    loaded.kind = kind;
    loaded.table = std::move(*table);
    return loaded;
}
