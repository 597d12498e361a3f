#pragma once

#include "entry/NameDictionary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which given names a column takes: a man's, a woman's, or either (the child, the deceased).
enum class NameSex { Male, Female };

// Polish given names known before the index has any: the program's own list and the user's
// additions, each name with its sex, proposed after the index's own names. Commoner names
// stand earlier in a list and are proposed first.
class GivenNames {
public:
    // Reads lines "imię;M" or "imię;K" (blank lines and lines beginning with # skipped). A name
    // already known keeps its first sex and place. Lines that do not parse are skipped, each
    // described in `problems` in Polish, with `source` naming the file.
    void addList(QByteArrayView data, const QString &source, QStringList *problems);

    // Up to `limit` names of the sex (either, without one) that begin with the prefix as the
    // dictionaries match it: a name equal to the prefix first, then the commoner ones.
    std::vector<QByteArray> proposals(QByteArrayView prefix, std::optional<NameSex> sex,
                                      int limit) const;
    // The sex of a name, letter case ignored.
    std::optional<NameSex> sexOf(QByteArrayView name) const;
    int size() const { return int(m_known.size()); }

    // The program's list from its resources, then the user's file if there is one.
    static GivenNames installed(QStringList *problems);
    // The user's own names: "imiona.txt" in the program's configuration folder, KRQ/Wpisownik
    // beside its settings file.
    static QString userFileName();

private:
    void add(const QByteArray &name, NameSex sex);
    const NameDictionary &dictionaryOf(std::optional<NameSex> sex) const;

    // Counts stand for commonness: the first name added gets the highest.
    static constexpr qsizetype kFirstCount = 1'000'000;
    qsizetype m_nextCount[2] = {kFirstCount, kFirstCount};
    NameDictionary m_male, m_female, m_either;
    struct Known {
        QByteArray name;
        NameSex sex;
    };
    QHash<QString, Known> m_known; // by case-folded name
};

// The sex a given-name column takes (none for the child's or the deceased's own name), or
// whether the column is a given-name column at all.
struct GivenNameColumn {
    std::optional<NameSex> sex;
};
std::optional<GivenNameColumn> givenNameColumn(const QByteArray &key);
