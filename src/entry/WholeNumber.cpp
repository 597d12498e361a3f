/*
 * Reads a signed decimal text into 64 bits, refusing what leaves the 32-bit range; the successor
 * builds on that same parse.
 */
#include "entry/WholeNumber.h"

#include <limits>

std::optional<qint32> parseWholeNumber(QByteArrayView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == '-';
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+'))
        ++i;
    // Refuses both an empty text and a lone sign.
    if (i == text.size())
        return std::nullopt;
    // The negative end of the range reaches one further than the positive one.
    constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (ch - '0');
        // Checked after each digit, so the magnitude cannot overflow 64 bits however long the text
        // is.
        if (magnitude > kLimit)
            return std::nullopt;
    }
    // 2147483648 passes the loop but fits only with a minus sign.
    if (!negative && magnitude == kLimit)
        return std::nullopt;
    return qint32(negative ? -magnitude : magnitude);
}

QByteArray nextWholeNumber(QByteArrayView text)
{
    const std::optional<qint32> number = parseWholeNumber(text);
    // The largest value must stop here, since adding 1 would overflow.
    if (!number || *number == std::numeric_limits<qint32>::max())
        return {};
    return QByteArray::number(*number + 1);
}
