/*
 * Displays matching texts beside a cell without taking focus or mouse events. showUnder refills,
 * sizes and places the list, while mark only moves the highlight.
 */
#include "entry/ProposalList.h"

ProposalList::ProposalList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("proposalList"));
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ProposalList::showUnder(const QRect &cell, const std::vector<QByteArray> &texts, int current)
{
    clear();
    for (const QByteArray &text : texts)
        addItem(QString::fromUtf8(text));
    const int rows = count();
    // Scroll bars are off, so the height has to hold every row.
    const int height = rows * sizeHintForRow(0) + 2 * frameWidth();
    const int width = std::max(cell.width(), sizeHintForColumn(0) + 2 * frameWidth() + 4);
    const QWidget *area = parentWidget();
    // With an area 400 high, a cell spanning 370 to 390 and a list 60 high, 451 exceeds 400, so
    // the list starts at 310.
    const bool roomBelow = !area || cell.bottom() + 1 + height <= area->height();
    const int top = roomBelow ? cell.bottom() + 1 : cell.top() - height;
    setGeometry(cell.left(), std::max(0, top), width, height);
    mark(current);
    raise();
    show();
}

void ProposalList::mark(int current)
{
    setCurrentRow(current);
}
