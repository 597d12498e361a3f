/*
 * Judges the text of single cells and returns either nothing or one Finding whose message quotes
 * the text. Years, act numbers and dates that cannot be read are errors, while doubtful names, a
 * date far from the row's year and an unknown scan file are only notes. The parsing helpers are
 * shared: validYear serves both year and dateYear, and parseDate serves both date and dateYear. No
 * state is kept between calls, so the checks can run in any order.
 */
#include "checks/CellRules.h"

#include "checks/ByteMasks.h"
#include "checks/ShownText.h"
#include "entry/WholeNumber.h"
#include "model/UserMessages.h"

#include <QChar>
#include <QDate>

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

namespace CellRules {

namespace {

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool allDigits(QByteArrayView text)
{
    for (const char ch : text)
        if (!isDigit(ch))
            return false;
    return true;
}

// Has no overflow guard: callers pass at most four characters, already known to be digits, so the
// result stays within 9999. An empty text would give 0.
int digitsValue(QByteArrayView digits)
{
    int value = 0;
    for (const char ch : digits)
        value = value * 10 + (ch - '0');
    return value;
}

std::optional<int> validYear(QByteArrayView text, int currentYear)
{
    // The length test comes first, so "01900" is refused although its value would be in range.
    if (text.size() != 4 || !allDigits(text))
        return std::nullopt;
    const int value = digitsValue(text);
    if (value < 1500 || value > currentYear)
        return std::nullopt;
    return value;
}

// A digits field of minDigits to maxDigits digits at `at`, up to the separator or the end.
std::optional<int> dateField(QByteArrayView text, qsizetype &at, int minDigits, int maxDigits)
{
    const qsizetype start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    // All digits in a row are consumed before the length is judged, so "123.4.1900" fails as a
    // three-digit day instead of being read as 12 followed by a stray 3.
    const qsizetype length = at - start;
    if (length < minDigits || length > maxDigits)
        return std::nullopt;
    return digitsValue(text.sliced(start, length));
}

// Whether the character at `at` is a small letter: a to z, or a decoded non-ASCII one.
bool smallLetterAt(QByteArrayView text, qsizetype at)
{
    const char first = text[at];
    if (uchar(first) < 0x80)
        return first >= 'a' && first <= 'z';
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data() + at);
    int32_t next = 0;
    UChar32 c;
    // The decoder gets at most the four bytes a UTF-8 character can take, and fewer near the end
    // of the text, so it cannot read past it. Malformed bytes give a negative value, which counts
    // as no small letter.
    U8_NEXT(bytes, next, int32_t(std::min<qsizetype>(text.size() - at, 4)), c);
    return c >= 0 && QChar::isLower(char32_t(c));
}

} // namespace

MaybeFinding year(QByteArrayView text, int currentYear)
{
    if (text.isEmpty() || validYear(text, currentYear))
        return std::nullopt;
    return Finding{
        CheckLevel::Error,
        messageText(MessageId::YearOutOfRange).arg(shownText(text), QString::number(currentYear))};
}

std::optional<int> digitsNumber(QByteArrayView text)
{
    // Requiring a digit in front turns away a leading sign or space before the general parser sees
    // the text.
    if (text.isEmpty() || !isDigit(text.front()))
        return std::nullopt;
    return parseWholeNumber(text);
}

MaybeFinding actNumberText(QByteArrayView text)
{
    if (text.isEmpty() || digitsNumber(text))
        return std::nullopt;
    return Finding{CheckLevel::Error,
                   messageText(MessageId::ActNumberNotWhole).arg(shownText(text))};
}

std::optional<Date> parseDate(QByteArrayView text)
{
    qsizetype at = 0;
    const std::optional<int> day = dateField(text, at, 1, 2);
    // The end of the text must be tested before text[at++], which both reads the separator and
    // steps over it for the next field.
    if (!day || at == text.size() || text[at++] != '.')
        return std::nullopt;
    const std::optional<int> month = dateField(text, at, 1, 2);
    if (!month || at == text.size() || text[at++] != '.')
        return std::nullopt;
    const std::optional<int> year = dateField(text, at, 4, 4);
    // Anything left after the year is refused, as in "1.2.1900 r.", and the calendar test refuses
    // days such as 30.2.1900.
    if (!year || at != text.size() || !QDate::isValid(*year, *month, *day))
        return std::nullopt;
    return Date{*day, *month, *year};
}

MaybeFinding date(QByteArrayView text)
{
    if (text.isEmpty() || parseDate(text))
        return std::nullopt;
    return Finding{CheckLevel::Error, messageText(MessageId::DateNotReal).arg(shownText(text))};
}

MaybeFinding dateYear(QByteArrayView date, QByteArrayView year, int currentYear)
{
    const std::optional<int> rowYear = validYear(year, currentYear);
    if (!rowYear)
        return std::nullopt;
    // A valid date ends in its four-digit year: one near the row's is let go unparsed, as
    // the date of almost every row is.
    if (date.size() >= 4 && allDigits(date.last(4)) &&
        std::abs(digitsValue(date.last(4)) - *rowYear) <= 1)
        return std::nullopt;
    // Only a date that failed the quick test gets here. With a row year of 1900, "5.3.1901" was
    // let go above, while "5.3.1910" is parsed, found ten years apart and noted. An unreadable
    // date gives nothing here because date() reports it.
    const std::optional<Date> parsed = parseDate(date);
    if (!parsed || std::abs(parsed->year - *rowYear) <= 1)
        return std::nullopt;
    return Finding{
        CheckLevel::Note,
        messageText(MessageId::DateFarFromYear).arg(shownText(date), QString::number(*rowYear))};
}

MaybeFinding nameText(QByteArrayView text, NameKind kind)
{
    if (text.isEmpty())
        return std::nullopt;
    // This runs on most cells of every row: digits and spaces are found eight bytes at a
    // time, and only a text with spaces is walked for its words and two spaces in a row.
    const uint64_t found = ByteMasks::anyOf(text, [](uint64_t word) {
        // Both answers share one word: a digit leaves the high bit of its byte (0x80), and a space
        // is shifted down to the low bit (0x01), so neither can be taken for the other.
        return ByteMasks::digits(word) | ByteMasks::equalTo(word, ' ') >> 7;
    });
    const bool digit = found & ByteMasks::kHighs;
    const bool space = found & ByteMasks::kOnes;
    // With a space in front, the first word is left to the loop below, which tests word starts for
    // given names only.
    bool startsSmall = text.front() != ' ' && smallLetterAt(text, 0);
    bool twoSpaces = false;
    for (qsizetype at = 1; space && at < text.size(); ++at) {
        if (text[at - 1] != ' ')
            continue;
        if (text[at] == ' ')
            twoSpaces = true;
        else if (kind == NameKind::GivenNames && !startsSmall)
            startsSmall = smallLetterAt(text, at);
    }
    MessageId what;
    // A cell gets one finding, the first that applies in this order: "jan  2" is reported for its
    // small letter, not for its digit or its two spaces.
    if (startsSmall)
        what = MessageId::StartsSmall;
    else if (digit)
        what = MessageId::ContainsDigit;
    else if (text.front() == ' ' || text.back() == ' ')
        what = MessageId::SpaceAtEdge;
    else if (twoSpaces)
        what = MessageId::TwoSpaces;
    else
        return std::nullopt;
    return Finding{CheckLevel::Note, messageText(what).arg(shownText(text))};
}

MaybeFinding scanFile(QByteArrayView text, const QSet<QByteArray> &scanNames)
{
    if (text.isEmpty())
        return std::nullopt;
    // lastIndexOf gives -1 when a separator is absent, so without either one mid(0) below is the
    // whole text. For "skany\12.jpg" the position is 5 and the name looked up is "12.jpg".
    const qsizetype slash = std::max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    const QByteArray whole = text.toByteArray();
    if (scanNames.contains(whole) || scanNames.contains(whole.mid(slash + 1)))
        return std::nullopt;
    return Finding{CheckLevel::Note, messageText(MessageId::ScanFileMissing).arg(shownText(text))};
}

} // namespace CellRules
