#pragma once

#include "model/IndexKind.h"

#include <QObject>

#include <vector>

class Configuration;
class IndexGrid;
class IndexLifecycle;
class Prompter;
class QMenu;
class QWidget;
class ScanTree;

// Tab stops that learn from the index: "Dopasuj przystanki Tab" stops Tab in the columns the
// indexer types, done by itself or offered once after the first rows of a new index; a year typed
// as the row above's and act numbers counted on by hand are offered to the filling of new rows
// first. While stops are set, Ctrl+Down from the grid begins the next row at its first stop instead
// of showing the next scan, which Ctrl+PageDown shows whatever the stops.
class TabStopCommands : public QObject {
    Q_OBJECT
public:
    TabStopCommands(IndexGrid &grid, IndexLifecycle &lifecycle, Configuration &configuration,
                    Prompter &prompter, ScanTree &scans, QObject *parent = nullptr);

    // "Dopasuj przystanki Tab".
    void fillTypingMenu(QMenu &typing);
    // "Następne zdjęcie" and "Poprzednie zdjęcie", their keys working anywhere in the window.
    void fillScansMenu(QMenu &scans, QWidget &window);

    // "Dopasuj przystanki Tab": the kind's stops become the columns typed in this index.
    void fitTabStops();
    // Some shown column is passed by Tab.
    bool stopsSet() const;

    // Rows typed in a new index before the command is offered.
    static constexpr int kRowsBeforeOffer = 20;

signals:
    // For the status bar.
    void message(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<bool> programFills() const;
    std::vector<int> chosenColumns() const;
    // After the first rows of a new index: fits the stops when the configuration lets it and
    // no stops are chosen yet, or offers the command in the status bar.
    void offerOnce();
    // Makes the given columns the kind's only stops, stored; returns the shown ones' captions.
    QString setStops(const std::vector<int> &columns);
    // Asks whether new rows should fill the year and the act number the indexer types as the
    // filling would; whatever is switched on is stored and left out of the stops.
    void offerRowFills();

    IndexGrid &m_grid;
    Configuration &m_configuration;
    Prompter &m_prompter;
    ScanTree &m_scans;
    bool m_offerPending = false;
};
