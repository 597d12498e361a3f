#pragma once

#include <QLineEdit>

// The one-line editor the index grid opens over the cell being edited; one instance serves
// every column. Line breaks, other control characters and NUL never get into its text:
// pasted line breaks and control characters become spaces and NULs are dropped.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditor(QWidget *parent = nullptr);

signals:
    // A key was released while the editor has the focus (repeats of a held key excluded).
    void keyReleased(int qtKey, Qt::KeyboardModifiers modifiers);
    // The editor closed: whatever was shown with it goes too.
    void hidden();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
