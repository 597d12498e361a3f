#include "grid/CellEditor.h"

#include "model/ClipboardText.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Cleans every text the editor takes, typed, pasted or set, before it reaches a cell: one
// line, as a paste into cells makes it.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (std::all_of(input.begin(), input.end(), [](QChar ch) {
                return ClipboardText::inCell(ch.unicode()) == ClipboardText::InCell::Kept;
            }))
            return Acceptable;
        QString clean;
        clean.reserve(input.size());
        int cleanPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar ch = input.at(i);
            const bool crlf = ch == QLatin1Char('\r') && i + 1 < input.size() &&
                              input.at(i + 1) == QLatin1Char('\n');
            const ClipboardText::InCell becomes = ClipboardText::inCell(ch.unicode());
            if (crlf || becomes == ClipboardText::InCell::Dropped) {
                if (i < pos)
                    --cleanPos;
                continue;
            }
            clean += becomes == ClipboardText::InCell::Space ? QLatin1Char(' ') : ch;
        }
        input = clean;
        pos = cleanPos;
        return Acceptable;
    }
};

} // namespace

CellEditor::CellEditor(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new SingleLineValidator(this));
}

void CellEditor::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // Keys the line edit has no use for stop here instead of reaching the grid behind it.
    event->accept();
}

void CellEditor::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key(), event->modifiers());
    // Never let a release travel on to the grid: the grid's key-up is for its own releases.
    event->accept();
}

void CellEditor::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    emit hidden();
}
