#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cell editor's completion after a key release: the rest of a dictionary entry that
// begins with the typed part goes behind it, selected. Positions and lengths count characters
// of the editor's text.
namespace CompletionStep {

struct EditorText {
    QString text;
    int selectionStart = 0;  // the text cursor when nothing is selected
    int selectionLength = 0; // 0: nothing selected
    bool operator==(const EditorText &) const = default;
};

// The typed part a proposal goes behind: the text before the selection, or the whole text when
// nothing is selected. None for the keys that remove a proposal or move in the text, for a
// selection over the whole text and for an empty typed part.
std::optional<QString> typedPrefix(int qtKey, const EditorText &editor);

// The typed part followed by the rest of the entry, the rest selected. The typed part keeps
// its own letter case; only what follows it comes from the entry.
EditorText proposing(const QString &prefix, const QByteArray &entry);

} // namespace CompletionStep
