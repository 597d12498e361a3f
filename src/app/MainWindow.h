/*
 * Declares the window that owns the document and the configuration by value and reaches its
 * subsystems through pointers. The constructor and its helpers set those pointers once, and the
 * accessors hand out references to the same objects. An accessor dereferences its pointer without
 * a check, so it may be called only after the constructor has set it.
 */
#pragma once

#include "model/Configuration.h"
#include "model/IndexDocument.h"

#include <QMainWindow>

class AnchorCommands;
class CompareCommands;
class EditCommands;
class GatherCommands;
class GuideKeys;
class GridFontSize;
class IndexChecker;
class FindCommands;
class IndexGrid;
class IndexLifecycle;
class IndexRecovery;
class Prompter;
class QSplitter;
class RecentIndexesMenu;
class RowScanFollower;
class ScanViewer;
class SessionMemory;
class SettingsCommands;
class StartPageCommands;
class TabStopCommands;
class TypingRules;
class VerifyCommands;

// The main window: lays out the scan viewer above the index grid, builds the menus and
// connects the subsystems, which own their state and carry out the commands.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The prompter is kept by reference and used by the commands and the subsystems, so it must
    // outlive the window.
    explicit MainWindow(Prompter &prompter, QWidget *parent = nullptr);
    ~MainWindow() override;

    static const QString kStartCaption; // "KRQ Wpisownik v1.01"
    static const QString kTitlePrefix;  // "KRQ Wpisownik v0.97 alpha"

    IndexDocument &document() { return m_document; }
    Configuration &configuration() { return m_configuration; }
    // The accessors from here on are const because they leave the pointer alone; the object behind
    // the reference can still be changed through it.
    IndexGrid &grid() const { return *m_grid; }
    ScanViewer &viewer() const { return *m_viewer; }
    TypingRules &typing() const { return *m_typing; }
    IndexLifecycle &lifecycle() const { return *m_lifecycle; }
    EditCommands &edit() const { return *m_edit; }
    IndexRecovery &recovery() const { return *m_recovery; }
    SettingsCommands &settings() const { return *m_settings; }
    FindCommands &find() const { return *m_find; }
    IndexChecker &checker() const { return *m_checker; }
    SessionMemory &session() const { return *m_session; }
    GridFontSize &gridFontSize() const { return *m_fontSize; }
    RecentIndexesMenu &recentIndexes() const { return *m_recent; }
    VerifyCommands &verify() const { return *m_verify; }
    RowScanFollower &scanFollower() const { return *m_scanFollower; }
    GatherCommands &gather() const { return *m_gather; }
    CompareCommands &compare() const { return *m_compare; }
    GuideKeys &guide() const { return *m_guide; }
    StartPageCommands &start() const { return *m_start; }
    AnchorCommands &anchors() const { return *m_anchors; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectSubsystems();
    void showShortcuts(); // "Skróty klawiaturowe"
    void showAbout();     // "O programie..."
    void showTitleFor(const QString &fileName);

    Prompter &m_prompter;
    // Members are destroyed after the destructor's body but before the base class deletes the
    // remaining children. Widgets that show the document must therefore be deleted in that body.
    IndexDocument m_document;
    Configuration m_configuration;
    // Turned true by the first showEvent and not reset.
    bool m_settingsLoaded = false;
    // Raised by the destructor so that closeEvent accepts without asking.
    bool m_destroying = false;
    // The grid and the viewer are set by buildLayout.
    IndexGrid *m_grid = nullptr;
    ScanViewer *m_viewer = nullptr;
    TypingRules *m_typing = nullptr;
    IndexLifecycle *m_lifecycle = nullptr;
    EditCommands *m_edit = nullptr;
    IndexRecovery *m_recovery = nullptr;
    SettingsCommands *m_settings = nullptr;
    FindCommands *m_find = nullptr;
    IndexChecker *m_checker = nullptr;
    // A child of the grid, so it is gone as soon as the grid is.
    GridFontSize *m_fontSize = nullptr;
    // Set by buildMenus, unlike the subsystems the constructor creates itself.
    RecentIndexesMenu *m_recent = nullptr;
    SessionMemory *m_session = nullptr;
    VerifyCommands *m_verify = nullptr;
    RowScanFollower *m_scanFollower = nullptr;
    GatherCommands *m_gather = nullptr;
    CompareCommands *m_compare = nullptr;
    TabStopCommands *m_tabStops = nullptr;
    GuideKeys *m_guide = nullptr;
    StartPageCommands *m_start = nullptr;
    AnchorCommands *m_anchors = nullptr;
};
