#pragma once

#include <QWidget>

class QSplitter;

// A place in a splitter for a part of the window that is hidden until it is first needed.
// The slot itself stays in the splitter with no room, so the splitter keeps its bar at the
// window's edge; when the part is first shown, the slot takes `revealedSize` pixels.
class SplitterSlot : public QWidget {
    Q_OBJECT
public:
    SplitterSlot(QWidget *part, int revealedSize, QSplitter *splitter);

    // The room the part takes when shown; once it is, its room changes at once.
    void setRevealedSize(int size);
    // The part's room now; 0 until it is first shown.
    int shownSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reveal();

    QWidget *m_part;
    QSplitter *m_splitter;
    int m_revealedSize;
    bool m_revealed = false;
};
