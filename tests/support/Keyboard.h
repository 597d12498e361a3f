#pragma once

#include <QKeyCombination>
#include <QString>

// Key events sent to whatever widget has the focus at that moment, as from a real keyboard,
// with the texts a keyboard gives them.
namespace Keyboard {

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {});
void release(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Each character pressed and released, Shift held for capitals.
void type(const QString &text);
// A key as QKeySequence writes it ("Alt+Down", "Num+-"), or "Shift" or "Alt" alone; Shift+Tab
// comes as Backtab, as from a keyboard. Stops the test on anything else.
QKeyCombination parse(const QString &keys);

} // namespace Keyboard
