/*
 * Pure functions on the editor's text and selection: typedPrefix finds the part to complete, if
 * there is one, and proposing builds the text and selection to show.
 */
#include "entry/CompletionStep.h"

namespace CompletionStep {

namespace {

bool leavesTextAlone(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_End:
    case Qt::Key_Home:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QString> typedPrefix(int qtKey, const EditorText &editor)
{
    if (leavesTextAlone(qtKey))
        return std::nullopt;
    const qsizetype length = editor.text.size();
    // This also catches an empty text, where both lengths are 0.
    if (editor.selectionStart == 0 && editor.selectionLength == length)
        return std::nullopt;
    const QString prefix =
        editor.selectionLength != 0 ? editor.text.left(editor.selectionStart) : editor.text;
    if (prefix.isEmpty())
        return std::nullopt;
    return prefix;
}

EditorText proposing(const QString &prefix, const QByteArray &entry)
{
    // With prefix "ko" and entry "Kowalski" the result is "kowalski" with 6 characters selected
    // from position 2.
    const QString rest = QString::fromUtf8(entry).mid(prefix.size());
    return EditorText{prefix + rest, int(prefix.size()), int(rest.size())};
}

} // namespace CompletionStep
