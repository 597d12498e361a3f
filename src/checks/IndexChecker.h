#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

class CheckMarks;
class CheckPanel;
class DocumentChecks;
class IndexGrid;
class QWidget;
class ScanNamesReader;

// The register checks of the open index in the window: kept up to date as the index changes,
// marked on the grid while the indexer types, listed on demand in the check panel. Their
// context follows the program: today's year and the names in the open scans folder, learned
// in the background; scan files are looked for once they are known.
class IndexChecker : public QObject {
    Q_OBJECT
public:
    // The panel and the status line are made as children of `parentWidget`, for the caller
    // to place.
    IndexChecker(IndexGrid &grid, QWidget *parentWidget);
    ~IndexChecker() override;

    const DocumentChecks &checks() const { return *m_checks; }
    CheckMarks &marks() const { return *m_marks; }
    CheckPanel *panel() const { return m_panel; }

    // "Sprawdź indeks": the panel is shown and brought forward.
    void showPanel();
    // A new or opened index: checked whole, against today's year.
    void startIndex();
    // Another scans folder was opened: scan files are looked for there once its names are
    // learned, and in no folder until then.
    void setScansFolder(const QString &folder);
    ScanNamesReader &scanNames() const { return *m_scanNames; }

private:
    void setScanNames(std::optional<QSet<QByteArray>> names);

    std::unique_ptr<DocumentChecks> m_checks;
    CheckMarks *m_marks;
    CheckPanel *m_panel;
    ScanNamesReader *m_scanNames;
};
