#pragma once

#include <QObject>

#include <functional>
#include <optional>

class Configuration;
class IndexGrid;
class QAction;
class ScanTree;

// "Skan bieżącego wiersza": while it is on, the scans tree selects the scan named in the
// scan-file column of each row the current cell moves to (or of the nearest row above that
// names one), so going back to a row brings up the page it came from. The option is kept in
// the configuration and stored as soon as it is switched.
class RowScanFollower : public QObject {
    Q_OBJECT
public:
    RowScanFollower(IndexGrid &grid, ScanTree &tree, Configuration &configuration,
                    QObject *parent = nullptr);

    // Checkable, Ctrl+J.
    QAction *action() const { return m_action; }
    // The configuration was loaded: the item shows its option.
    void showConfiguration();
    // Selects the scan of the row now, whether or not the option is on.
    void follow(int dataRow);
    // Brings up the row's own place on its scan, given the scan its scan-file cell names (or
    // the nearest one above), when it has one that fits (true); otherwise that named scan is
    // selected.
    using PlaceShower = std::function<bool(int dataRow, const std::optional<QString> &named)>;
    void setPlaceShower(PlaceShower shower) { m_placeShower = std::move(shower); }

private:
    void switchTo(bool on);
    std::optional<QString> scanNameFor(int dataRow) const;

    IndexGrid &m_grid;
    ScanTree &m_tree;
    Configuration &m_configuration;
    QAction *m_action;
    PlaceShower m_placeShower;
};
