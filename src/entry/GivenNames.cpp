/*
 * Parses lists of given names with their sex and answers which names begin with a prefix and which
 * sex a name has. Accepted names go into a hash by case-folded name, which decides duplicates and
 * sex, and into dictionaries for men, women and both. Descending artificial counts turn the order
 * of the lists into the dictionaries' frequency order. The order of addList() calls therefore
 * matters: names from an earlier list rank higher within their sex and cannot be redefined by a
 * later one.
 */
#include "entry/GivenNames.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

struct ColumnOfNames {
    const char *key;
    std::optional<NameSex> sex;
};

// No sex here means the column takes names of both sexes. The marriage columns all have a fixed
// sex, the spouses' own names included.
constexpr ColumnOfNames kColumns[] = {
    {"b_imie1", std::nullopt},         {"b_imieojca", NameSex::Male},
    {"b_imiematki", NameSex::Female},  {"d_imie1", std::nullopt},
    {"d_imieojca", NameSex::Male},     {"d_imiematki", NameSex::Female},
    {"m_mimie1", NameSex::Male},       {"m_wimie1", NameSex::Female},
    {"m_mimieojca", NameSex::Male},    {"m_wimieojca", NameSex::Male},
    {"m_mimiematki", NameSex::Female}, {"m_wimiematki", NameSex::Female},
};

std::optional<NameSex> sexFromLetter(QByteArrayView letter)
{
    if (letter == "M" || letter == "m")
        return NameSex::Male;
    if (letter == "K" || letter == "k")
        return NameSex::Female;
    return std::nullopt;
}

} // namespace

// Two levels of optional: an empty result means the column does not hold given names, while a
// result with an empty `sex` means it holds names of either sex.
std::optional<GivenNameColumn> givenNameColumn(const QByteArray &key)
{
    for (const ColumnOfNames &column : kColumns)
        if (key == column.key)
            return GivenNameColumn{column.sex};
    return std::nullopt;
}

void GivenNames::addList(QByteArrayView data, const QString &source, QStringList *problems)
{
    int number = 0;
    // The raw data is wrapped without a copy, and split() then makes the pieces the loop views.
    for (QByteArrayView line : QByteArray::fromRawData(data.data(), data.size()).split('\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype semicolon = line.indexOf(';');
        const QByteArrayView name = semicolon < 0 ? line : line.first(semicolon).trimmed();
        const std::optional<NameSex> sex =
            semicolon < 0 ? std::nullopt : sexFromLetter(line.sliced(semicolon + 1).trimmed());
        // "Jan;M" passes. "Anna Maria;K" fails on the space, "Jan" alone has no sex, and "Jan;M;x"
        // fails because "M;x" is not a sex letter.
        if (name.isEmpty() || !sex || name.contains(' ') || name.contains(';')) {
            if (problems)
                *problems << QStringLiteral("%1, wiersz %2: „%3” – oczekiwano „imię;M” albo "
                                            "„imię;K”; wiersz pominięty.")
                                 .arg(source)
                                 .arg(number)
                                 .arg(QString::fromUtf8(line));
            continue;
        }
        add(name.toByteArray(), *sex);
    }
}

void GivenNames::add(const QByteArray &name, NameSex sex)
{
    // Folding makes "JAN" and "Jan" one name; the spelling added first is the one proposed later.
    const QString folded = QString::fromUtf8(name).toCaseFolded();
    if (m_known.contains(folded))
        return;
    m_known.insert(folded, {name, sex});
    // A reference, so the decrement below lowers the stored counter of this sex. The first man's
    // name gets 1000000 and the second 999999, and the women's counter runs separately.
    qsizetype &count = m_nextCount[sex == NameSex::Male ? 0 : 1];
    (sex == NameSex::Male ? m_male : m_female).add(name, count);
    // Either sex: the commonest man's and woman's names side by side.
    m_either.add(name, count);
    // Lowered only after both dictionaries have the name, so that it carries the same count in
    // each.
    --count;
}

const NameDictionary &GivenNames::dictionaryOf(std::optional<NameSex> sex) const
{
    if (!sex)
        return m_either;
    return *sex == NameSex::Male ? m_male : m_female;
}

std::vector<QByteArray> GivenNames::proposals(QByteArrayView prefix, std::optional<NameSex> sex,
                                              int limit) const
{
    if (limit < 1)
        return {};
    std::vector<QByteArray> names =
        dictionaryOf(sex).proposals(prefix, ProposalOrder::MostFrequent, limit);
    // The name typed in full goes first, so that typing it whole and Tab keeps it.
    const auto whole = m_known.constFind(QString::fromUtf8(prefix).toCaseFolded());
    // A fully typed name of the other sex is not put forward: a woman's name typed in a man's
    // column leaves the list as it was.
    if (whole == m_known.cend() || (sex && whole->sex != *sex))
        return names;
    const auto listed = std::find(names.begin(), names.end(), whole->name);
    if (listed != names.end()) {
        // Moves the name to the front and keeps the others in order: A, B, C with C typed in full
        // becomes C, A, B.
        std::rotate(names.begin(), listed, listed + 1);
    } else {
        // The typed name ranked below the limit, so the last proposal gives up its place and the
        // result stays within `limit`.
        if (int(names.size()) == limit)
            names.pop_back();
        names.insert(names.begin(), whole->name);
    }
    return names;
}

std::optional<NameSex> GivenNames::sexOf(QByteArrayView name) const
{
    const auto found = m_known.constFind(QString::fromUtf8(name).trimmed().toCaseFolded());
    if (found == m_known.cend())
        return std::nullopt;
    return found->sex;
}

QString GivenNames::userFileName()
{
    // Beside the settings file (KRQ/Wpisownik.conf), whatever the application calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/KRQ/Wpisownik/imiona.txt");
}

// The built-in list goes first, so a user's line for a name already in it changes neither its sex
// nor its rank.
GivenNames GivenNames::installed(QStringList *problems)
{
    GivenNames names;
    QFile builtIn(QStringLiteral(":/names/imiona.txt"));
    if (builtIn.open(QIODevice::ReadOnly))
        names.addList(builtIn.readAll(), QStringLiteral("imiona.txt"), problems);
    QFile own(userFileName());
    // A missing user file is normal and reported nowhere; only one that exists but cannot be
    // opened is a problem.
    if (own.exists()) {
        if (own.open(QIODevice::ReadOnly))
            names.addList(own.readAll(), own.fileName(), problems);
        else if (problems)
            *problems << QStringLiteral("Nie można odczytać pliku imion %1: %2.")
                             .arg(own.fileName(), own.errorString());
    }
    return names;
}
