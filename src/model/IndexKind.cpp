/*
 * Holds one constant record per kind of index and answers questions about kinds from those
 * records. kindInfo() picks the record, and the prefix and file name functions go through it while
 * looping over allKinds. The dialog filter reads the records directly.
 */
#include "model/IndexKind.h"

#include <QByteArray>

namespace {

const KindInfo kBirths{IndexKind::Births,
                       'B',
                       "b_",
                       ".b.csv",
                       QStringLiteral("Indeksy urodzeń (*.b.csv)|*.b.csv"),
                       QStringLiteral("Urodzenia"),
                       QStringLiteral("Kolumny indeksów urodzeń")};
const KindInfo kMarriages{IndexKind::Marriages,
                          'M',
                          "m_",
                          ".m.csv",
                          QStringLiteral("Indeksy małżeństw (*.m.csv)|*.m.csv"),
                          QStringLiteral("Malzenstwa"),
                          QStringLiteral("Kolumny indeksów małżeństw")};
const KindInfo kDeaths{IndexKind::Deaths,
                       'D',
                       "d_",
                       ".d.csv",
                       QStringLiteral("Indeksy zgonów (*.d.csv)|*.d.csv"),
                       QStringLiteral("Zgony"),
                       QStringLiteral("Kolumny indeksów zgonów")};

} // namespace

// None, like any other value without a case of its own, gets the births record, so the caller
// always has a valid reference.
const KindInfo &kindInfo(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Marriages:
        return kMarriages;
    case IndexKind::Deaths:
        return kDeaths;
    default:
        return kBirths;
    }
}

IndexKind kindFromKeyPrefix(const QByteArray &text)
{
    for (IndexKind kind : allKinds)
        if (text.startsWith(kindInfo(kind).keyPrefix))
            return kind;
    return IndexKind::None;
}

QString openDialogFilter()
{
    // Each part is itself "description|pattern", so the result alternates descriptions and
    // patterns.
    return kBirths.saveFilter + u'|' + kMarriages.saveFilter + u'|' + kDeaths.saveFilter;
}

QString withKindExtension(const QString &fileName, IndexKind kind)
{
    const QString own = QString::fromLatin1(kindInfo(kind).extension);
    // The comparison ignores case and the name is returned untouched, so "A.B.CSV" stays as it is
    // for births.
    if (fileName.endsWith(own, Qt::CaseInsensitive))
        return fileName;
    // Has to precede the test for a bare ".csv", which these names also end in: for births
    // "a.m.csv" becomes "a.b.csv" here, but would become "a.m.b.csv" below.
    for (const IndexKind other : allKinds) {
        const QString extension = QString::fromLatin1(kindInfo(other).extension);
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return fileName.chopped(extension.size()) + own;
    }
    const QString bare = QStringLiteral(".csv");
    if (fileName.endsWith(bare, Qt::CaseInsensitive))
        return fileName.chopped(bare.size()) + own;
    return fileName + own;
}

QString kindNameGenitive(IndexKind kind)
{
    switch (kind) {
    case IndexKind::Births:
        return QStringLiteral("urodzeń");
    case IndexKind::Marriages:
        return QStringLiteral("małżeństw");
    case IndexKind::Deaths:
        return QStringLiteral("zgonów");
    case IndexKind::None:
        break;
    }
    return {};
}
