/*
 * Message tables are built from userMessages() and put into the guide's Markdown in place of the
 * old ones. withMessageTables works on a list of lines: for each entry of kTables it finds the
 * heading, replaces the run of table lines below it and leaves the other lines as they were.
 * Running it on its own result changes nothing.
 */
#include "help/GuideMessages.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct TableHeading {
    const char *heading;
    MessageGroup group;
};
constexpr TableHeading kTables[] = {{"## Komunikaty sprawdzania", MessageGroup::Checks},
                                    {"## Inne komunikaty", MessageGroup::Other}};

bool isTableLine(const QString &line)
{
    return line.startsWith(u'|');
}

} // namespace

QString guideMessageForm(const UserMessage &message)
{
    // Matches one digit after the percent sign: "akt %1, rok %2" becomes "akt …, rok …".
    static const QRegularExpression value(QStringLiteral("%\\d"));
    return QString::fromUtf8(message.text).replace(value, QStringLiteral("…")).replace(u'\r', u' ');
}

QString guideMessageTable(MessageGroup group)
{
    QString table = QStringLiteral("| Komunikat | Co znaczy i co zrobić |\n|---|---|\n");
    // The two-argument arg() fills both places in one pass, so a "%1" inside an advice text stays
    // as written. A group without messages still gets the two header lines.
    for (const UserMessage &message : userMessages())
        if (message.group == group)
            table += QStringLiteral("| ‹%1› | %2 |\n")
                         .arg(guideMessageForm(message), QString::fromUtf8(message.advice));
    return table;
}

QString withMessageTables(const QString &markdown)
{
    QStringList lines = markdown.split(u'\n');
    for (const TableHeading &table : kTables) {
        // The whole line must equal the heading; a guide without it is left without that table.
        const qsizetype heading = lines.indexOf(QString::fromUtf8(table.heading));
        if (heading < 0)
            continue;
        // The table is the first one under the heading, before the next heading; without one
        // it goes right under the heading.
        qsizetype first = heading + 1;
        while (first < lines.size() && !isTableLine(lines[first]) && !lines[first].startsWith(u'#'))
            ++first;
        // The old table is the half-open range from first to end, empty when a heading or the end
        // of the text came first.
        qsizetype end = first;
        while (end < lines.size() && isTableLine(lines[end]))
            ++end;
        if (first == end) {
            first = end = heading + 1;
            lines.insert(first++, QString());
        }
        QStringList made = guideMessageTable(table.group).split(u'\n');
        made.removeLast(); // after the last line end
        lines = lines.mid(0, first) + made + lines.mid(end);
    }
    return lines.join(u'\n');
}
