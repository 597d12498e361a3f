/*
 * Quotes a text cut by a limit of 60 bytes, adding an ellipsis when the cut left something out.
 */
#include "checks/ShownText.h"

#include "entry/Utf8Cut.h"

QString shownText(QByteArrayView text)
{
    constexpr qsizetype kShownBytes = 60;
    const QByteArrayView shown = cutOnCharacter(text, kShownBytes);
    QString quoted = QStringLiteral("„") + QString::fromUtf8(shown);
    if (shown.size() < text.size())
        quoted += QStringLiteral("…");
    return quoted + QStringLiteral("”");
}
