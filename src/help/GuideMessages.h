#pragma once

#include "model/UserMessages.h"

#include <QString>

// The guide's tables of messages, made from the messages' catalogue, so that the guide and the
// program never disagree: under "## Komunikaty sprawdzania" the checks' findings, under
// "## Inne komunikaty" the others.

// A message as the guide names it between ‹ and ›: each value as "…", its lines joined.
QString guideMessageForm(const UserMessage &message);
// The Markdown table of the group's messages with their advice, each line ending in '\n'.
QString guideMessageTable(MessageGroup group);
// `markdown` with the table under each heading of messages made anew from the catalogue.
QString withMessageTables(const QString &markdown);
