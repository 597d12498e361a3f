#include "app/RecentIndexesMenu.h"

#include "app/CommandGuard.h"
#include "dialogs/Prompter.h"
#include "files/IndexLifecycle.h"
#include "model/RecentIndexes.h"
#include "model/SessionStore.h"
#include "model/UserMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

RecentIndexesMenu::RecentIndexesMenu(QMenu &menu, IndexLifecycle &lifecycle, Prompter &prompter)
    : QObject(&menu), m_menu(menu), m_lifecycle(lifecycle), m_prompter(prompter)
{
    keep(loadRecentIndexes());
}

void RecentIndexesMenu::add(const QString &fileName)
{
    keep(withRecentIndex(m_files, fileName));
}

void RecentIndexesMenu::keep(const QStringList &files)
{
    if (files != m_files)
        storeRecentIndexes(files);
    m_files = files;
    // The list changes from its own items' commands too: they go once the command is done.
    for (QAction *old : m_menu.actions()) {
        m_menu.removeAction(old);
        old->deleteLater();
    }
    for (const QString &file : m_files) {
        // A file no longer there stays listed, marked, until it is chosen.
        // An "&" in a path is shown as itself, not taken for a menu accelerator.
        QString text = QDir::toNativeSeparators(file).replace(u'&', QStringLiteral("&&"));
        if (!QFileInfo(file).isFile())
            text += QStringLiteral(" (brak pliku)");
        QAction *action = m_menu.addAction(text);
        action->setData(file);
        connect(action, &QAction::triggered, this,
                [this, file] { runGuarded(m_prompter, [this, &file] { choose(file); }); });
    }
    m_menu.setEnabled(!m_files.isEmpty());
    emit filesChanged(m_files);
}

void RecentIndexesMenu::choose(const QString &fileName)
{
    if (QFileInfo(fileName).isFile()) {
        m_lifecycle.openIndexFile(fileName);
        return;
    }
    keep(withoutIndex(m_files, fileName));
    m_prompter.ask(QStringLiteral("Ostatnio otwierane"),
                   messageText(MessageId::RecentFileGone).arg(QDir::toNativeSeparators(fileName)),
                   Prompter::Buttons::Ok, Prompter::Button::Ok);
}
