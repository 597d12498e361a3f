/*
 * Two fixed tables pair dialog names and menu titles with guide headings, and lookUp searches
 * them. The section functions turn its empty answer into the first section, so a caller gets a
 * heading for any name. The headings are plain text that must match the guide's own, which is why
 * guideSectionsNamed lists them.
 */
#include "help/GuideSections.h"

#include <QStringList>

namespace {

struct Pairing {
    const char *name; // a dialog's object or class name, or a menu's title, UTF-8
    const char *section;
};

constexpr Pairing kDialogs[] = {
    {"configurationDialog", "Konfiguracja"},
    {"ColumnSettingsDialog", "Ustawienia kolumn"},
    {"allShortcuts", "Klawisze"},
};

// Titles stand here without the '&' mark, since names are compared exactly, letter case included.
constexpr Pairing kMenus[] = {
    {"Indeksy", "Nowy indeks"},           {"Edycja", "Poprawianie i szukanie"},
    {"Wpisywanie", "Wpisywanie wiersza"}, {"Skany", "Folder ze skanami"},
    {"Ustawienia", "Konfiguracja"},       {"Pomoc", "Podręcznik"},
};

template <size_t N> QString lookUp(const Pairing (&table)[N], const QString &name)
{
    for (const Pairing &pairing : table)
        if (name == QString::fromUtf8(pairing.name))
            return QString::fromUtf8(pairing.section);
    return {};
}

} // namespace

QString guideFirstSection()
{
    return QStringLiteral("Pierwszy wieczór");
}

QString guideSectionForDialog(const QString &objectName, const QString &className)
{
    // The object name wins over the class name, so one instance can have a section different from
    // others of its class.
    QString section = lookUp(kDialogs, objectName);
    if (section.isEmpty())
        section = lookUp(kDialogs, className);
    return section.isEmpty() ? guideFirstSection() : section;
}

QString guideSectionForMenu(const QString &menuTitle)
{
    const QString section = lookUp(kMenus, menuTitle);
    return section.isEmpty() ? guideFirstSection() : section;
}

QStringList guideSectionsNamed()
{
    // Repeats are kept: "Konfiguracja" comes once from the dialogs and once from the menus.
    QStringList named{guideFirstSection()};
    for (const Pairing &pairing : kDialogs)
        named << QString::fromUtf8(pairing.section);
    for (const Pairing &pairing : kMenus)
        named << QString::fromUtf8(pairing.section);
    return named;
}
