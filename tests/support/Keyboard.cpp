/*
 * Turns keys into press and release events that QApplication delivers straight to the focus
 * widget. Presses and releases both go through send, which looks up the focus anew for each event,
 * so when a press moves the focus, the release goes to the new widget. Typing derives the key and
 * Shift from each character, while parse only reads a key's name and sends nothing.
 */
#include "support/Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Minus:
        return QStringLiteral("-");
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Plus:
        return QStringLiteral("+");
    default:
        // Key_A to Key_Z have the codes of capital letters, so adding 32 gives the small one: 65
        // becomes 97, 'a'. With Control held a letter gets no text.
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ControlModifier))
            return QString(QChar(modifiers & Qt::ShiftModifier ? key : key + 32));
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QString(QChar(key));
        return {};
    }
}

void send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

} // namespace

namespace Keyboard {

void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Only a null text is filled in from the key; an empty but non-null one is sent as it is.
    send(QEvent::KeyPress, key, modifiers, text.isNull() ? keyText(key, modifiers) : text);
}

void release(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::KeyRelease, key, modifiers, keyText(key, modifiers));
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    press(key, modifiers);
    release(key, modifiers);
}

void type(const QString &text)
{
    for (QChar ch : text) {
        const Qt::Key key = Qt::Key(ch.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        press(key, modifiers, QString(ch));
        release(key, modifiers);
    }
}

QKeyCombination parse(const QString &keys)
{
    // A modifier key on its own is no key sequence.
    if (keys == QLatin1String("Shift"))
        return QKeyCombination(Qt::Key_Shift);
    if (keys == QLatin1String("Alt"))
        return QKeyCombination(Qt::Key_Alt);
    const QKeySequence sequence = QKeySequence::fromString(keys);
    if (sequence.isEmpty())
        qFatal("unknown key %s", qPrintable(keys));
    const QKeyCombination combination = sequence[0];
    // Only the key changes; the modifiers stay, so Shift+Tab comes back as Backtab with Shift
    // still set.
    if (combination.key() == Qt::Key_Tab && (combination.keyboardModifiers() & Qt::ShiftModifier))
        return QKeyCombination(combination.keyboardModifiers(), Qt::Key_Backtab);
    return combination;
}

} // namespace Keyboard
