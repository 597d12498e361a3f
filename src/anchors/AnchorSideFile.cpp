/*
 * Keeps row anchors on disk next to their index and turns each failure into a Polish sentence
 * naming the file. Both functions derive the side file's path from the index's path and leave the
 * format to AnchorFile. Saving either writes the whole file or removes an old one. Loading is a
 * chain of early returns, from missing through unreadable and malformed to mismatched, and gives
 * anchors back just when the fingerprint agrees.
 */
#include "anchors/AnchorSideFile.h"

#include "anchors/AnchorFile.h"
#include "files/IndexFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Outcome<void> AnchorSideFile::save(const QString &indexFile, const std::vector<RowAnchor> &anchors,
                                   const JournalFingerprint &index)
{
    const QString side = AnchorFile::sideFileOf(indexFile);
    const bool anyAnchor =
        std::any_of(anchors.begin(), anchors.end(), [](const RowAnchor &a) { return a.isSet(); });
    // Left untouched when there is neither an anchor nor an old side file: having nothing to do
    // counts as success.
    Outcome<void> written;
    if (anyAnchor)
        written = writeWholeFile(side, AnchorFile::write(anchors, index));
    else if (QFileInfo::exists(side) && !QFile::remove(side))
        written = Failure{QStringLiteral("Nie można go usunąć.")};
    if (written)
        return written;
    return Failure{QStringLiteral("Nie można zapisać miejsc wierszy w pliku „%1”. %2")
                       .arg(shown(side), written.reason())};
}

AnchorSideFile::Loaded AnchorSideFile::load(const QString &indexFile,
                                            const JournalFingerprint &index, int rowCount,
                                            Unfit unfit)
{
    const QString side = AnchorFile::sideFileOf(indexFile);
    // No side file is an ordinary case, so the note stays empty and the caller has nothing to
    // tell.
    if (!QFileInfo::exists(side))
        return {};
    const QString unused = QStringLiteral("Wiersze z pliku „%1” nie mają więc miejsc na skanach.")
                               .arg(shown(indexFile));
    const Outcome<QByteArray> bytes = readWholeFile(side);
    if (!bytes)
        return {std::nullopt, QStringLiteral("Nie można odczytać pliku miejsc wierszy „%1”. %2 %3")
                                  .arg(shown(side), bytes.reason(), unused)};
    Outcome<AnchorFile::Contents> contents = AnchorFile::read(*bytes, index, rowCount);
    if (!contents)
        return {std::nullopt, QStringLiteral("Plik miejsc wierszy „%1” jest uszkodzony lub "
                                             "obcy. %2 %3")
                                  .arg(shown(side), contents.reason(), unused)};
    if (contents->matchesIndex)
        return {std::move(contents->anchors), {}};
    QString note = QStringLiteral("Plik miejsc wierszy „%1” zapisano z inną treścią indeksu "
                                  "(indeks zmienił potem inny program), więc jego miejsca "
                                  "wskazywałyby złe wiersze. ")
                       .arg(shown(side));
    if (unfit == Unfit::Left)
        return {std::nullopt, note + unused};
    const QString aside = side + QStringLiteral(".odlozone");
    // QFile::rename does not overwrite, so an earlier set-aside file has to go first. One such
    // copy per index is kept, the latest.
    QFile::remove(aside);
    const bool moved = QFile::rename(side, aside);
    note += moved ? QStringLiteral("Odłożono go jako „%1”. ").arg(shown(aside))
                  : QStringLiteral("Nie udało się go odłożyć; zostaje, jak był. ");
    return {std::nullopt, note + unused};
}
