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
    return kBirths.saveFilter + u'|' + kMarriages.saveFilter + u'|' + kDeaths.saveFilter;
}
