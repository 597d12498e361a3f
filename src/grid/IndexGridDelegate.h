#pragma once

#include <QAbstractItemDelegate>

// Paints the index grid's cells straight from their bytes: a plain fill for the current cell
// and one line of text, with none of the general item machinery (icons, check boxes, roles).
class IndexGridDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    // Space left of and right of a cell's text.
    static constexpr int kMargin = 3;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
