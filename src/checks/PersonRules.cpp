#include "checks/PersonRules.h"

#include "checks/ByteMasks.h"
#include "checks/FirstNameExceptions.h"
#include "checks/ShownText.h"
#include "model/UserMessages.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>

namespace PersonRules {

namespace {

char lowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

bool isAsciiLetter(char ch)
{
    const char lower = lowerAscii(ch);
    return lower >= 'a' && lower <= 'z';
}

bool isAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char ch) { return uchar(ch) < 0x80; });
}

// The exception lists as one table from a name in small letters to its sex; a name on both
// lists counts as a man's.
struct ExceptionTable {
    QHash<QByteArray, Sex> sexes;
    qsizetype longest = 0;
};

const ExceptionTable &exceptionTable()
{
    static const ExceptionTable table = [] {
        ExceptionTable built;
        for (const auto &[names, sex] : {std::pair(&FirstNameExceptions::female(), Sex::Female),
                                         std::pair(&FirstNameExceptions::male(), Sex::Male)}) {
            for (const QByteArray &name : *names) {
                built.sexes.insert(name, sex);
                built.longest = std::max(built.longest, name.size());
            }
        }
        return built;
    }();
    return table;
}

std::optional<Sex> listedSex(const QByteArray &lower)
{
    const ExceptionTable &table = exceptionTable();
    const auto found = table.sexes.constFind(lower);
    return found == table.sexes.cend() ? std::nullopt : std::optional(*found);
}

// The sex the exception lists give the name, compared in small letters. This runs for every
// row: an ASCII name is lowered on the stack, and a name with other letters (a capital "Ł")
// is lowered the slow way once per distinct name and remembered.
std::optional<Sex> exceptionSex(QByteArrayView name)
{
    if (isAscii(name)) {
        constexpr qsizetype kBuffer = 64;
        if (name.size() > std::min(exceptionTable().longest, kBuffer))
            return std::nullopt;
        char lower[kBuffer];
        std::transform(name.begin(), name.end(), lower, lowerAscii);
        return listedSex(QByteArray::fromRawData(lower, name.size()));
    }
    // Per thread, as the checks may run on several; bounded, as a register holds only so many
    // distinct names.
    constexpr qsizetype kRemembered = 4096;
    thread_local QHash<QByteArray, std::optional<Sex>> remembered;
    const auto known = remembered.constFind(QByteArray::fromRawData(name.data(), name.size()));
    if (known != remembered.cend())
        return *known;
    if (remembered.size() >= kRemembered)
        remembered.clear();
    const std::optional<Sex> sex = listedSex(QString::fromUtf8(name).toLower().toUtf8());
    remembered.insert(name.toByteArray(), sex);
    return sex;
}

QByteArrayView trimmedSpaces(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

bool endsWithLower(QByteArrayView word, QByteArrayView ending)
{
    if (word.size() <= ending.size())
        return false;
    const QByteArrayView tail = word.last(ending.size());
    for (qsizetype i = 0; i < ending.size(); ++i)
        if (lowerAscii(tail[i]) != ending[i])
            return false;
    return true;
}

constexpr QByteArrayView kMaleEndings[] = {"ski", "cki", "dzki"};
constexpr QByteArrayView kFemaleEndings[] = {"ska", "cka", "dzka"};

// The sex a surname's form names, when it has a gendered ending.
std::optional<Sex> surnameSex(QByteArrayView word)
{
    // Every ending has a "k" before its last letter: most surnames are let go on that byte.
    if (word.size() < 2 || lowerAscii(word[word.size() - 2]) != 'k')
        return std::nullopt;
    for (const QByteArrayView male : kMaleEndings)
        if (endsWithLower(word, male))
            return Sex::Male;
    for (const QByteArrayView female : kFemaleEndings)
        if (endsWithLower(word, female))
            return Sex::Female;
    return std::nullopt;
}

// "formę męską" and "formy męskiej": the form found and the form needed.
QString foundForm(Sex sex)
{
    return sex == Sex::Male ? QStringLiteral("męską") : QStringLiteral("żeńską");
}

QString neededForm(Sex sex)
{
    return sex == Sex::Male ? QStringLiteral("męskiej") : QStringLiteral("żeńskiej");
}

} // namespace

std::optional<Sex> sexFromColumn(QByteArrayView text)
{
    if (text.size() != 1)
        return std::nullopt;
    switch (lowerAscii(text.front())) {
    case 'm':
        return Sex::Male;
    case 'k':
        return Sex::Female;
    default:
        return std::nullopt;
    }
}

MaybeFinding sexText(QByteArrayView text)
{
    if (text.isEmpty() || sexFromColumn(text))
        return std::nullopt;
    return Finding{CheckLevel::Error, messageText(MessageId::SexNotMOrK).arg(shownText(text))};
}

std::optional<Sex> sexOfFirstName(QByteArrayView name)
{
    name = trimmedSpaces(name);
    if (name.isEmpty())
        return std::nullopt;
    // A non-ASCII last byte ends a letter such as "ł" or "ś" of a UTF-8 name.
    const char last = name.back();
    if (!isAsciiLetter(last) && uchar(last) < 0x80)
        return std::nullopt;
    if (const std::optional<Sex> listed = exceptionSex(name))
        return listed;
    return lowerAscii(last) == 'a' ? Sex::Female : Sex::Male;
}

MaybeFinding sexMatchesName(QByteArrayView sex, QByteArrayView firstName)
{
    const std::optional<Sex> column = sexFromColumn(sex);
    const std::optional<Sex> byName = sexOfFirstName(firstName);
    if (!column || !byName || *column == *byName)
        return std::nullopt;
    return Finding{
        CheckLevel::Note,
        messageText(MessageId::SexNotMatchingName).arg(shownText(sex), shownText(firstName))};
}

MaybeFinding surnameForm(QByteArrayView surname, Sex expected)
{
    // Most surnames are one part, whose ending is all there is to read.
    const bool severalParts = ByteMasks::anyOf(surname, [](uint64_t word) {
        return ByteMasks::equalTo(word, '-') | ByteMasks::equalTo(word, ' ');
    });
    qsizetype start = 0;
    while (start < surname.size()) {
        qsizetype end = severalParts ? start : surname.size();
        while (end < surname.size() && surname[end] != '-' && surname[end] != ' ')
            ++end;
        const std::optional<Sex> form = surnameSex(surname.sliced(start, end - start));
        if (form && *form != expected)
            return Finding{CheckLevel::Note,
                           messageText(MessageId::SurnameForm)
                               .arg(shownText(surname), foundForm(*form), neededForm(expected))};
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace PersonRules
