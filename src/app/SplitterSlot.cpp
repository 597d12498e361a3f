/*
 * Holds a part of the window at zero room in a splitter until the part is first shown. The event
 * filter catches that first Show event and calls reveal(), which lifts the size limit and shares
 * out the splitter's room. Later Show events are ignored, so a size the user has dragged stays.
 */
#include "app/SplitterSlot.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <numeric>

SplitterSlot::SplitterSlot(QWidget *part, int revealedSize, QSplitter *splitter)
    : QWidget(splitter), m_part(part), m_splitter(splitter), m_revealedSize(revealedSize)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(part);
    if (splitter->orientation() == Qt::Horizontal)
        setMaximumWidth(0);
    else
        setMaximumHeight(0);
    part->installEventFilter(this);
    splitter->addWidget(this);
}

bool SplitterSlot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_part && event->type() == QEvent::Show && !m_revealed)
        reveal();
    return QWidget::eventFilter(watched, event);
}

void SplitterSlot::setRevealedSize(int size)
{
    m_revealedSize = size;
    if (m_revealed)
        reveal();
}

int SplitterSlot::shownSize()
{
    return m_revealed ? m_splitter->sizes().value(m_splitter->indexOf(this)) : 0;
}

void SplitterSlot::reveal()
{
    m_revealed = true;
    // The limit has to go before setSizes(), which would otherwise leave the slot at 0.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int at = m_splitter->indexOf(this);
    QList<int> sizes = m_splitter->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // Never more than the splitter has. With sizes 0 and 1000 and 170 wanted, the slot gets 170
    // and the other 1000 * 830 / 1000 = 830.
    const int mine = std::min(m_revealedSize, total);
    // The others share what is left as they had it.
    const int othersBefore = total - sizes[at];
    for (int i = 0; i < sizes.size(); ++i)
        if (i != at)
            sizes[i] = othersBefore > 0 ? sizes[i] * (total - mine) / othersBefore : 0;
    sizes[at] = mine;
    m_splitter->setSizes(sizes);
}
