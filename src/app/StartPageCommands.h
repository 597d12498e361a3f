#pragma once

#include <QObject>

class IndexLifecycle;
class IndexRecovery;
class Prompter;
class QWidget;
class RecentIndexesMenu;
class ScanViewer;
class StartPage;

// The start page over the scan view while no index is open and no scan is chosen:
// its buttons carry out the menus' commands, and it goes once an index is made, opened or
// recovered, or a scan is chosen in the tree, and comes back when the index is closed.
class StartPageCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget &workArea; // the page covers it while shown
        IndexLifecycle &lifecycle;
        IndexRecovery &recovery;
        RecentIndexesMenu &recent;
        ScanViewer &viewer;
        Prompter &prompter;
        QString journalFolder;
    };
    explicit StartPageCommands(const Parts &parts);

    StartPage &page() const { return *m_page; }
    // Shows the page again; the journal folder and the recent files are looked at anew.
    void showPage();
    void hidePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Parts m_parts;
    StartPage *m_page = nullptr;
};
