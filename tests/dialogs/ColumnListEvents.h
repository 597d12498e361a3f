#pragma once

// Real mouse events on the column settings dialog, shared by its tests.

#include "dialogs/ColumnSettingsDialog.h"

#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

inline QListWidgetItem *itemWithCaption(const QListWidget *list, const QString &caption)
{
    const auto found = list->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Selects an item by a click on its text.
inline void clickItem(QListWidget *list, const QString &caption)
{
    QListWidgetItem *item = itemWithCaption(list, caption);
    QVERIFY2(item, qPrintable(caption));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Toggles an item's check mark by a click on its check box.
inline void clickCheckBox(QListWidget *list, const QString &caption)
{
    QListWidgetItem *item = itemWithCaption(list, caption);
    QVERIFY2(item, qPrintable(caption));
    list->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

// Presses the arrows of the dialog, 'u' for the upper one and 'd' for the lower one.
inline void pressArrows(ColumnSettingsDialog &dialog, const QString &presses)
{
    for (QChar press : presses) {
        QToolButton *arrow =
            press == u'u' ? dialog.arrows()->upButton() : dialog.arrows()->downButton();
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
}
