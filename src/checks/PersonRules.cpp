#include "checks/PersonRules.h"

#include "checks/FirstNameExceptions.h"
#include "checks/ShownText.h"

#include <QString>

#include <algorithm>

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

// The name in small letters: ASCII lowered in place, the rest (a capital "Ę") the slow way.
QByteArray lowered(QByteArrayView name)
{
    if (std::all_of(name.begin(), name.end(), [](char ch) { return uchar(ch) < 0x80; })) {
        QByteArray lower(name.size(), Qt::Uninitialized);
        std::transform(name.begin(), name.end(), lower.begin(), lowerAscii);
        return lower;
    }
    return QString::fromUtf8(name).toLower().toUtf8();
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

// The sex a surname's form names, when it has a gendered ending.
std::optional<Sex> surnameSex(QByteArrayView word)
{
    for (const char *male : {"ski", "cki", "dzki"})
        if (endsWithLower(word, male))
            return Sex::Male;
    for (const char *female : {"ska", "cka", "dzka"})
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
    return Finding{CheckLevel::Error,
                   QStringLiteral("Płeć %1 to nie „m” ani „k”.").arg(shownText(text))};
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
    // Checked for every row: the name is lowered once for both lists.
    const QByteArray lower = lowered(name);
    if (FirstNameExceptions::male().contains(lower))
        return Sex::Male;
    if (FirstNameExceptions::female().contains(lower))
        return Sex::Female;
    return lowerAscii(last) == 'a' ? Sex::Female : Sex::Male;
}

MaybeFinding sexMatchesName(QByteArrayView sex, QByteArrayView firstName)
{
    const std::optional<Sex> column = sexFromColumn(sex);
    const std::optional<Sex> byName = sexOfFirstName(firstName);
    if (!column || !byName || *column == *byName)
        return std::nullopt;
    return Finding{CheckLevel::Note, QStringLiteral("Płeć %1 nie pasuje do imienia %2.")
                                         .arg(shownText(sex), shownText(firstName))};
}

MaybeFinding surnameForm(QByteArrayView surname, Sex expected)
{
    qsizetype start = 0;
    while (start < surname.size()) {
        qsizetype end = start;
        while (end < surname.size() && surname[end] != '-' && surname[end] != ' ')
            ++end;
        const std::optional<Sex> form = surnameSex(surname.sliced(start, end - start));
        if (form && *form != expected)
            return Finding{CheckLevel::Note,
                           QStringLiteral("Nazwisko %1 ma formę %2, a tu potrzeba formy %3.")
                               .arg(shownText(surname), foundForm(*form), neededForm(expected))};
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace PersonRules
