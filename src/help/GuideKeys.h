#pragma once

#include "help/GuideWindow.h"

#include <QObject>
#include <QPointer>

class QWidget;

// F1 opens the guide: from the window at its first section, from a menu at the section of
// that menu's commands, from a dialog at the section about it. A dialog holds the window
// shown from it, so that the guide can be read while the dialog waits.
class GuideKeys : public QObject {
    Q_OBJECT
public:
    explicit GuideKeys(QWidget &window);

    // "Podręcznik" from the window: the guide at the section under `heading`.
    void openGuide(const QString &heading);
    // The guide shown from the window, if it was.
    GuideWindow *guide() const { return m_guide; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QPointer<GuideWindow> m_guide;
};
