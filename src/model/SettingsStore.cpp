/*
 * Moves the column settings and the indexer's options between QSettings and memory. Loading runs
 * once through the column tables of the catalogue, filling them in place, and then collects the
 * options into a structure of optionals, so a caller can tell a stored "no" from a missing value.
 * All reading passes through readInt32, which accepts integers and decimal text alike and turns
 * anything else into "absent". The store functions each open their own QSettings on the same
 * organisation and application, so none depends on another having run. Column values sit in a
 * group per kind, options at the top level.
 */
#include "model/SettingsStore.h"

#include "model/Catalogue.h"

#include <QSettings>
#include <QVariant>

#include <limits>

namespace {

const QString kOrganisation = QStringLiteral("KRQ");
const QString kApplication = QStringLiteral("Wpisownik");
const QString kUzupRok = QStringLiteral("UzupRok");
const QString kUzupAkt = QStringLiteral("UzupAkt");
const QString kAutorId = QStringLiteral("AutorID");
const QString kPodpowiedziCzeste = QStringLiteral("PodpowiedziCzeste");
const QString kPodpowiedziWspolne = QStringLiteral("PodpowiedziWspolne");
const QString kSkanZaWierszem = QStringLiteral("SkanZaWierszem");
const QString kOtwierajOstatni = QStringLiteral("OtwierajOstatni");
const QString kUzupNazwiskoWsp = QStringLiteral("UzupNazwiskoWsp");
const QString kUzupPlec = QStringLiteral("UzupPlec");
const QString kDopasujPrzystanki = QStringLiteral("DopasujPrzystanki");

QString columnsGroup(IndexKind kind)
{
    // The slash makes a group within a group, so column values stay apart from the options stored
    // at the top level.
    return QStringLiteral("Kolumny/") + kindInfo(kind).settingsSubKey;
}

QString valueName(const t_column &definition, const char *suffix)
{
    // The stored name is the key with the suffix straight after it: a key "x" has its width under
    // "x_width". Loading and storing both build names here and so agree.
    return QString::fromLatin1(definition.key + suffix);
}

std::optional<qint32> inInt32Range(qint64 value)
{
    // Compared while still 64 bits wide, since the cast below would lose the upper bits:
    // 2147483647 passes, 2147483648 is refused.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// The registry hands back numbers; a text-based store (the INI file elsewhere) hands back
// every value as text, so a decimal text counts as the number it spells.
std::optional<qint32> readInt32(const QSettings &settings, const QString &name)
{
    const QVariant value = settings.value(name);
    // A missing name yields an invalid QVariant, which matches no case and ends in the default
    // branch together with booleans, fractions and binary data.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return inInt32Range(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Compared as unsigned, so a large value is refused instead of turning negative:
        // 4294967295 gives an empty result, not -1.
        if (number > qulonglong(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        return qint32(number);
    }
    case QMetaType::QString:
        return int32FromText(value.toString());
    default:
        return std::nullopt;
    }
}

void readInto(const QSettings &settings, const QString &name, int &field)
{
    // Without a usable number the field is not touched, so the value the catalogue already holds
    // remains as the default.
    if (const auto number = readInt32(settings, name))
        field = *number;
}

void readInto(const QSettings &settings, const QString &name, bool &field)
{
    // Any number but 0 counts as true, so 2 or -1 reads the same as 1.
    if (const auto number = readInt32(settings, name))
        field = *number != 0;
}

void loadColumns(QSettings &settings, IndexKind kind)
{
    settings.beginGroup(columnsGroup(kind));
    // Taken by reference: the values go straight into the catalogue's own definitions.
    for (t_column &definition : Catalogue::table(kind)) {
        readInto(settings, valueName(definition, "_visible"), definition.visible);
        readInto(settings, valueName(definition, "_width"), definition.width);
        readInto(settings, valueName(definition, "_position"), definition.position);
        readInto(settings, valueName(definition, "_tabstop"), definition.tabstop);
    }
    // The same QSettings object serves the next kind and then the options; a group left open would
    // become a prefix to all their names.
    settings.endGroup();
    // Checked only after the whole table is read, because each position is read on its own and a
    // partly stored set can clash: defaults 0, 1, 2 with only the first stored, as 2, give 2, 1,
    // 2.
    if (!Catalogue::positionsArePermutation(kind))
        Catalogue::resetVisibilityAndPositions(kind);
}

std::optional<bool> readYesNo(const QSettings &settings, const QString &name)
{
    if (const auto number = readInt32(settings, name))
        return *number != 0;
    return std::nullopt;
}

} // namespace

std::optional<qint32> int32FromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype first = 0;
    if (trimmed.startsWith(u'-') || trimmed.startsWith(u'+'))
        first = 1;
    // Catches blank text and a lone sign, which have no digit for the loop below to test.
    if (first == trimmed.size())
        return std::nullopt;
    // Only the digits 0 to 9 pass, so "1e3", "1 000" and digits of other scripts are refused. "
    // +12 " is trimmed to "+12", its sign is skipped and 12 comes back.
    for (qsizetype i = first; i < trimmed.size(); ++i)
        if (trimmed[i] < u'0' || trimmed[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Text can fit 64 bits and still be too large here: "3000000000" converts above and is refused
    // by this last test.
    return inInt32Range(number);
}

StoredConfiguration loadAllSettings()
{
    QSettings settings(kOrganisation, kApplication);
    for (IndexKind kind : allKinds)
        loadColumns(settings, kind);

    StoredConfiguration configuration;
    configuration.uzupRok = readYesNo(settings, kUzupRok);
    configuration.uzupAkt = readYesNo(settings, kUzupAkt);
    configuration.autorId = readInt32(settings, kAutorId);
    configuration.podpowiedziCzeste = readYesNo(settings, kPodpowiedziCzeste);
    configuration.podpowiedziWspolne = readYesNo(settings, kPodpowiedziWspolne);
    configuration.skanZaWierszem = readYesNo(settings, kSkanZaWierszem);
    configuration.otwierajOstatni = readYesNo(settings, kOtwierajOstatni);
    configuration.uzupNazwiskoWsp = readYesNo(settings, kUzupNazwiskoWsp);
    configuration.uzupPlec = readYesNo(settings, kUzupPlec);
    configuration.dopasujPrzystanki = readYesNo(settings, kDopasujPrzystanki);
    return configuration;
}

void storeColumnWidths(IndexKind kind, const std::vector<std::pair<int, int>> &tagAndWidth)
{
    if (kind == IndexKind::None)
        return;
    QSettings settings(kOrganisation, kApplication);
    // No endGroup follows: the settings object is local and the group ends with it.
    settings.beginGroup(columnsGroup(kind));
    for (const auto &[tag, width] : tagAndWidth) {
        t_column *definition = Catalogue::findDefinition(kind, tag);
        if (!definition)
            continue;
        // The catalogue and the store change together, so the width holds for this run as well as
        // for the next.
        definition->width = width;
        settings.setValue(valueName(*definition, "_width"), qint32(width));
    }
}

bool hasStoredColumnWidths(IndexKind kind)
{
    if (kind == IndexKind::None)
        return false;
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(columnsGroup(kind));
    // One stored name is enough, and its value is not looked at.
    for (const t_column &definition : Catalogue::table(kind))
        if (settings.contains(valueName(definition, "_width")))
            return true;
    return false;
}

void storeColumnSettings(IndexKind kind)
{
    if (kind == IndexKind::None)
        return;
    QSettings settings(kOrganisation, kApplication);
    settings.beginGroup(columnsGroup(kind));
    // Takes the values from the catalogue as it stands, so changes must be made there first.
    // Widths are left out; storeColumnWidths writes them.
    for (const t_column &definition : Catalogue::table(kind)) {
        settings.setValue(valueName(definition, "_visible"), qint32(definition.visible ? 1 : 0));
        settings.setValue(valueName(definition, "_position"), qint32(definition.position));
        settings.setValue(valueName(definition, "_tabstop"), qint32(definition.tabstop ? 1 : 0));
    }
}

void storeProposalOptions(bool podpowiedziCzeste, bool podpowiedziWspolne)
{
    QSettings settings(kOrganisation, kApplication);
    // Written as 1 or 0 and not as a boolean, because readInt32 takes neither a boolean variant
    // nor the text "true".
    settings.setValue(kPodpowiedziCzeste, qint32(podpowiedziCzeste ? 1 : 0));
    settings.setValue(kPodpowiedziWspolne, qint32(podpowiedziWspolne ? 1 : 0));
}

void storeStartOption(bool otwierajOstatni)
{
    // Off is the default, so it leaves no value behind: the configuration keys stay as they were.
    QSettings settings(kOrganisation, kApplication);
    if (otwierajOstatni)
        settings.setValue(kOtwierajOstatni, qint32(1));
    else
        settings.remove(kOtwierajOstatni);
}

void storeNewUserAids(bool uzupNazwiskoWsp, bool uzupPlec, bool dopasujPrzystanki)
{
    // On is the default, so it leaves no value behind, as the start option's off does.
    QSettings settings(kOrganisation, kApplication);
    for (const auto &[name, on] :
         {std::pair{kUzupNazwiskoWsp, uzupNazwiskoWsp}, std::pair{kUzupPlec, uzupPlec},
          std::pair{kDopasujPrzystanki, dopasujPrzystanki}}) {
        // Switching an aid on also clears a 0 left from before; switching it off writes the 0 that
        // readYesNo turns into false.
        if (on)
            settings.remove(name);
        else
            settings.setValue(name, qint32(0));
    }
}

void storeScanFollowsRow(bool skanZaWierszem)
{
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kSkanZaWierszem, qint32(skanZaWierszem ? 1 : 0));
}

void storeConfiguration(bool uzupRok, bool uzupAkt, const QString &autorIdText)
{
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(kUzupRok, qint32(uzupRok ? 1 : 0));
    settings.setValue(kUzupAkt, qint32(uzupAkt ? 1 : 0));
    // Text that is no such number writes nothing, so an ID stored earlier stays.
    if (const auto autorId = int32FromText(autorIdText))
        settings.setValue(kAutorId, *autorId);
}
