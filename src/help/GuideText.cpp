/*
 * The guide's Markdown is read from the resources, and the names it mentions are picked out by
 * regular expressions. Each pattern has one capturing group, which matches collects in order of
 * first appearance.
 */
#include "help/GuideText.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QStringList matches(const QString &markdown, const QRegularExpression &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(markdown))
        if (!found.contains(match.captured(1)))
            found << match.captured(1);
    return found;
}

} // namespace

QString guideMarkdown()
{
    QFile file(QStringLiteral("%1/podrecznik.md").arg(QLatin1String(kGuideFolder)));
    // The substitute is Markdown too, so the guide window can show it like the real text.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("# Podręcznik\n\nNie można odczytać podręcznika z programu.\n");
    return QString::fromUtf8(file.readAll());
}

QStringList guideMenuItems(const QString &markdown)
{
    // Excluding the line end keeps a mark left unclosed from swallowing the lines below it.
    static const QRegularExpression pattern(QStringLiteral("«([^»\\n]+)»"));
    return matches(markdown, pattern);
}

QStringList guideKeys(const QString &markdown)
{
    // The search resumes after the closing backtick, so "`F1` lub `F2`" gives F1 and F2, not the
    // text between them.
    static const QRegularExpression pattern(QStringLiteral("`([^`\\n]+)`"));
    return matches(markdown, pattern);
}

QStringList guideMessages(const QString &markdown)
{
    static const QRegularExpression pattern(QStringLiteral("‹([^›\\n]+)›"));
    return matches(markdown, pattern);
}

QStringList guideHeadings(const QString &markdown)
{
    // MultilineOption makes ^ and $ match at each line. The lazy group leaves trailing spaces out:
    // "## Klawisze  " gives "Klawisze". A heading used twice is listed once.
    static const QRegularExpression pattern(QStringLiteral("^#{1,6}\\s+(.+?)\\s*$"),
                                            QRegularExpression::MultilineOption);
    return matches(markdown, pattern);
}
