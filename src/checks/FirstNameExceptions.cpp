/*
 * Holds two fixed lists, each built on its first call and then returned by reference, for the
 * first-name rule to consult before it judges by the last letter.
 */
#include "checks/FirstNameExceptions.h"

namespace FirstNameExceptions {

const QByteArrayList &male()
{
    // Entries stay in small letters: the lookup lowers only the name asked for.
    static const QByteArrayList names = {
        "aba",   "akwila", "attyla", "barnaba", "bodzęta", "bonawentura",
        "dyzma", "ilia",   "ilja",   "jarema",  "jehuda",  "juda",
        "kosma", "kuba",   "nikita", "sawa",    "zawisza",
    };
    return names;
}

const QByteArrayList &female()
{
    static const QByteArrayList names = {
        "abigail", "agnes",    "beatrycze", "dagmar", "ester", "ingrid", "iris", "judyt", "karmen",
        "mariam",  "mercedes", "miriam",    "nel",    "noemi", "rachel", "rut",  "ruth",
    };
    return names;
}

} // namespace FirstNameExceptions
