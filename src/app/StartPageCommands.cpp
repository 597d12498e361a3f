#include "app/StartPageCommands.h"

#include "app/CommandGuard.h"
#include "app/RecentIndexesMenu.h"
#include "files/IndexLifecycle.h"
#include "files/IndexRecovery.h"
#include "files/JournalFolder.h"
#include "start/StartPage.h"
#include "viewer/ScanFolder.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QEvent>
#include <QWidget>

StartPageCommands::StartPageCommands(const Parts &parts) : QObject(&parts.workArea), m_parts(parts)
{
    // Over the work area, as large as it: its place in the window stays as it is.
    m_page = new StartPage(&m_parts.workArea);
    m_page->setGeometry(m_parts.workArea.rect());
    m_parts.workArea.installEventFilter(this);

    Prompter *prompter = &m_parts.prompter;
    // An exception escaping a command is reported and the program goes on, as from the menus.
    const auto guarded = [prompter](auto command) {
        return [prompter, command] { runGuarded(*prompter, command); };
    };
    IndexLifecycle *lifecycle = &m_parts.lifecycle;
    connect(m_page, &StartPage::newIndexChosen, this, [prompter, lifecycle](IndexKind kind) {
        runGuarded(*prompter, [lifecycle, kind] { lifecycle->newIndex(kind); });
    });
    connect(m_page, &StartPage::openIndexChosen, this,
            guarded([lifecycle] { lifecycle->openIndex(); }));
    RecentIndexesMenu *recent = &m_parts.recent;
    connect(m_page, &StartPage::recentIndexChosen, this, [prompter, recent](const QString &file) {
        runGuarded(*prompter, [recent, file] { recent->choose(file); });
    });
    IndexRecovery *recovery = &m_parts.recovery;
    connect(m_page, &StartPage::recoverChosen, this,
            guarded([recovery] { recovery->recoverChosen(); }));
    ScanViewer *viewer = &m_parts.viewer;
    connect(m_page, &StartPage::scansFolderChosen, this,
            guarded([viewer] { viewer->openScansFolder(); }));
    connect(viewer, &ScanViewer::scansFolderOpened, m_page, &StartPage::showScansFolder);
    // A scan chosen in the tree is what the indexer wants to see.
    connect(viewer->tree(), &ScanTree::selectedEntryChanged, this, [this, viewer] {
        if (scanFormatOf(viewer->tree()->selectedEntryPath()) != ScanFormat::None)
            hidePage();
    });

    connect(recent, &RecentIndexesMenu::filesChanged, m_page, &StartPage::showRecentIndexes);
    connect(lifecycle, &IndexLifecycle::newIndexStarted, this, &StartPageCommands::hidePage);
    connect(lifecycle, &IndexLifecycle::indexOpened, this, &StartPageCommands::hidePage);
    connect(recovery, &IndexRecovery::indexRecovered, this, &StartPageCommands::hidePage);
    connect(lifecycle, &IndexLifecycle::indexClosed, this, &StartPageCommands::showPage);
    showPage();
}

bool StartPageCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        m_page->setGeometry(m_parts.workArea.rect());
    return QObject::eventFilter(watched, event);
}

void StartPageCommands::showPage()
{
    m_page->showRecoveryOffer(!recoverableJournals(m_parts.journalFolder).empty());
    // The dates of the last saves may have changed since the list was shown.
    m_page->showRecentIndexes(m_parts.recent.files());
    m_page->show();
    m_page->raise();
}

void StartPageCommands::hidePage()
{
    m_page->hide();
}
