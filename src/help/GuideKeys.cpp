/*
 * An application-wide event filter catches F1 and chooses the guide section from where the key was
 * pressed. An open menu is tried first, then the dialog that holds the widget; F1 anywhere else
 * passes on untouched. Menus share the one window kept in m_guide through openGuide, while a
 * dialog gets a GuideWindow of its own as its child.
 */
#include "help/GuideKeys.h"

#include "help/GuideSections.h"
#include "help/GuideWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The title of the menu bar's menu that the open menu is, or is under.
QString menuBarTitle(QMenu *menu)
{
    // Climbs from submenu to parent menu; the limit of 8 levels ends the walk even if menus refer
    // to each other in a ring.
    for (int depth = 0; menu && depth < 8; ++depth) {
        QMenu *parentMenu = nullptr;
        for (QObject *owner : menu->menuAction()->associatedObjects()) {
            // title() returns a copy, so dropping the mnemonic mark leaves the menu itself alone:
            // "&Edycja" gives "Edycja", the form the menu table is keyed by.
            if (qobject_cast<QMenuBar *>(owner))
                return menu->title().remove(u'&');
            if (auto *above = qobject_cast<QMenu *>(owner))
                parentMenu = above;
        }
        menu = parentMenu;
    }
    return {};
}

} // namespace

GuideKeys::GuideKeys(QWidget &window) : QObject(&window), m_window(window)
{
    // Installed on the application, not the window, because dialogs and popup menus receive their
    // own key events.
    qApp->installEventFilter(this);
}

void GuideKeys::openGuide(const QString &heading)
{
    // The QPointer turns null if the guide is destroyed, and a new one is then made; closing this
    // guide only hides it, so it is reused.
    if (!m_guide)
        m_guide = new GuideWindow(&m_window);
    m_guide->openAt(heading);
}

bool GuideKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        const QString title = menuBarTitle(menu);
        // A popup that hangs under no menu bar, such as a context menu, has no title here and
        // keeps its F1.
        if (title.isEmpty())
            return QObject::eventFilter(watched, event);
        // The menus close first: the guide opens over the window.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        openGuide(guideSectionForMenu(title));
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // The guide is itself a window and not a QDialog, so F1 pressed inside it opens no further
    // guide.
    auto *dialog = widget ? qobject_cast<QDialog *>(widget->window()) : nullptr;
    if (!dialog)
        return QObject::eventFilter(watched, event);
    auto *guide = new GuideWindow(dialog);
    // Nothing keeps a pointer to this guide, so it deletes itself when closed, or goes with its
    // dialog.
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->openAt(guideSectionForDialog(dialog->objectName(), dialog->metaObject()->className()));
    return true;
}
