/*
 * Builds a modal window with a two-column list of keys and what they do, in three passes: the menu
 * bar walked recursively, the key table for keys outside the menus, then the viewer's mouse
 * gestures. The passes append headed groups to one tree, so their order is the order on screen.
 * The menus are read anew at each call, so changed shortcuts show up the next time the window
 * opens.
 */
#include "app/AllShortcuts.h"

#include "app/KeyTable.h"
#include "dialogs/Prompter.h"
#include "viewer/ViewerKeys.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem *group(QTreeWidget &list, const QString &title)
{
    auto *item = new QTreeWidgetItem(&list, {title});
    item->setFirstColumnSpanned(true);
    item->setExpanded(true);
    return item;
}

// Adds the shortcuts of one menu under a heading. A submenu B of menu A gets a top-level group of
// its own, "A › B", not one nested under A.
void addMenuShortcuts(QTreeWidget &list, const QMenu &menu, const QString &title)
{
    // Created at the first action worth listing, so a menu without shortcuts leaves no empty
    // heading.
    QTreeWidgetItem *menuGroup = nullptr;
    for (const QAction *action : menu.actions()) {
        if (action->menu()) {
            addMenuShortcuts(list, *action->menu(),
                             title + QStringLiteral(" › ") + action->text().remove(u'&'));
            continue;
        }
        // Disabled actions are still listed: what is disabled now may be usable later.
        if (action->isSeparator() || !action->isVisible() || action->shortcuts().isEmpty())
            continue;
        if (!menuGroup)
            menuGroup = group(list, title);
        QStringList keys;
        for (const QKeySequence &shortcut : action->shortcuts())
            keys << shortcut.toString(QKeySequence::NativeText);
        new QTreeWidgetItem(menuGroup,
                            {keys.join(QStringLiteral(", ")), action->text().remove(u'&')});
    }
}

} // namespace

void showAllShortcuts(const QMenuBar &menus, Prompter &prompter, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("allShortcuts"));
    dialog.setWindowTitle(QStringLiteral("Wszystkie skróty"));
    auto *list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("shortcutList"));
    list->setHeaderLabels({QStringLiteral("Skrót"), QStringLiteral("Polecenie")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);

    for (const QAction *action : menus.actions())
        if (action->menu())
            addMenuShortcuts(*list, *action->menu(), action->text().remove(u'&'));

    // Finds the heading of an area already begun, so entries of one area share it even when they
    // are not adjacent in the table. Headings appear in the order of their first entry, not in the
    // map's sorted order.
    QMap<QString, QTreeWidgetItem *> areas;
    for (const KeyTableEntry &entry : keysWithoutMenuItems()) {
        const QString area = QString::fromUtf8(entry.area);
        if (!areas.contains(area))
            areas.insert(area, group(*list, area));
        new QTreeWidgetItem(areas[area],
                            {QString::fromUtf8(entry.keys), QString::fromUtf8(entry.description)});
    }
    QTreeWidgetItem *mouse = group(*list, QStringLiteral("Mysz nad zdjęciem"));
    for (const ViewerGesture &gesture : viewerGestures())
        new QTreeWidgetItem(
            mouse, {QString::fromUtf8(gesture.gesture), QString::fromUtf8(gesture.description)});
    list->expandAll();
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    // Qt gives the Close button the reject role, so a click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(560, 520);
    prompter.exec(dialog);
}
