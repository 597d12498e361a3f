/*
 * Two stacked arrow buttons whose clicks become one signal carrying a direction; they are placed
 * by hand on each resize, without a layout.
 */
#include "dialogs/UpDownButtons.h"

#include <QToolButton>

UpDownButtons::UpDownButtons(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    const auto setUp = [this](QToolButton *button, Qt::ArrowType arrow, Direction direction) {
        button->setArrowType(arrow);
        // Holding a button down repeats clicked, so changingEx comes once for each repeat.
        button->setAutoRepeat(true);
        // The list keeps the focus, so its selection stays in sight while items move.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this, direction] { emit changingEx(direction); });
    };
    setUp(m_up, Qt::UpArrow, Direction::Up);
    setUp(m_down, Qt::DownArrow, Direction::Down);
}

void UpDownButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel: a height of 25 gives 12 above and 13 below.
    const int upperHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upperHeight);
    m_down->setGeometry(0, upperHeight, width(), height() - upperHeight);
}
