#pragma once

#include <QString>
#include <QStringList>

// The guide "Podręcznik" as Markdown, shipped in the program's resources (docs/podrecznik.md),
// and what it names: menu items in «», keys in backticks and messages in ‹›, each checked
// against the program.

// The guide's Markdown; its pictures are beside it under ":/docs".
QString guideMarkdown();
inline constexpr const char *kGuideFolder = ":/docs";

// Every text between « and », in order, each once.
QStringList guideMenuItems(const QString &markdown);
// Every text between backticks, in order, each once.
QStringList guideKeys(const QString &markdown);
// Every text between ‹ and ›, in order, each once; "…" stands where a message gives a value.
QStringList guideMessages(const QString &markdown);
// The headings' texts, without their '#' marks.
QStringList guideHeadings(const QString &markdown);
