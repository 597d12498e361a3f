#pragma once

#include <QString>

#include <optional>

class NameDictionary;

// The cell editor's completion after a key release: the rest of the first dictionary entry
// that begins with the typed part goes behind it, selected. Positions and lengths count
// characters of the editor's text; the dictionary is searched with the prefix's bytes.
namespace CompletionStep {

struct EditorText {
    QString text;
    int selectionStart = 0;  // the text cursor when nothing is selected
    int selectionLength = 0; // 0: nothing selected
    bool operator==(const EditorText &) const = default;
};

// The editor's new text and selection, or nothing to change: for the keys that remove a
// proposal or move in the text, a selection over the whole text, an empty prefix, no
// dictionary (null) or no entry beginning with the prefix.
std::optional<EditorText> afterKeyRelease(int qtKey, const EditorText &editor,
                                          const NameDictionary *dictionary);

} // namespace CompletionStep
