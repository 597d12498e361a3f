#pragma once

#include <QWidget>

class QToolButton;

// A vertical pair of arrow buttons. It holds no value: each press only reports its direction.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Up, Down };

    explicit UpDownButtons(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void changingEx(UpDownButtons::Direction direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
