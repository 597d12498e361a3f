/*
 * Draws a cell from the UTF-8 bytes the model holds, without asking data() for any role. Painting
 * and the size hint share one text helper and one margin.
 */
#include "grid/IndexGridDelegate.h"

#include "grid/IndexGridModel.h"

#include <QPainter>

namespace {

QString cellText(const QModelIndex &index)
{
    // The cast relies on the index coming straight from an IndexGridModel, not from a proxy model
    // over it.
    const auto *model = static_cast<const IndexGridModel *>(index.model());
    return QString::fromUtf8(model->cellBytes(index.row(), index.column()));
}

} // namespace

void IndexGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const bool current = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    if (current)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

    const QString text = cellText(index);
    // The fill comes first, so an empty selected cell still shows its highlight.
    if (text.isEmpty())
        return;
    painter->setPen(
        option.palette.color(group, current ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = option.rect.adjusted(kMargin, 0, -kMargin, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QSize IndexGridDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Text 40 pixels wide asks for 40 + 2 * 3 + 1 = 47.
    return {option.fontMetrics.horizontalAdvance(cellText(index)) + 2 * kMargin + 1,
            option.fontMetrics.height()};
}
