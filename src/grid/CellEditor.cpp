#include "grid/CellEditor.h"

#include <QKeyEvent>
#include <QValidator>

#include <limits>

namespace {

// Cleans every text the editor takes, typed, pasted or set, before it reaches a cell.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (!input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n')) &&
            !input.contains(QChar(0)))
            return Acceptable;
        QString clean;
        clean.reserve(input.size());
        int cleanPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar ch = input.at(i);
            const bool crlf = ch == QLatin1Char('\r') && i + 1 < input.size() &&
                              input.at(i + 1) == QLatin1Char('\n');
            if (ch == QChar(0) || crlf) {
                if (i < pos)
                    --cleanPos;
                continue;
            }
            clean += ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ? QLatin1Char(' ') : ch;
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
