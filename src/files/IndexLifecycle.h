#pragma once

#include "model/IndexKind.h"

#include <QObject>
#include <QString>

class Configuration;
class IndexGrid;
class Prompter;

// The open index's lifecycle: new, open and save, the questions before an open index is
// replaced or the program ends, and the file the index belongs to.
class IndexLifecycle : public QObject {
    Q_OBJECT
public:
    IndexLifecycle(IndexGrid &grid, const Configuration &configuration, Prompter &prompter,
                   QObject *parent = nullptr);

    // The open index's file; empty while no index is open.
    const QString &fileName() const { return m_fileName; }

    // "Nowy indeks ...": the save question, the file name, then an empty index of the kind.
    void newIndex(IndexKind kind);
    // "Otwórz indeks": the save question, the file, then the index read from it.
    void openIndex();
    // Ctrl+S. False only when a write failed and the user gave up.
    bool saveIndex();
    // Whether the program may end: offers to save the open index, stores the column widths.
    bool mayClose();

signals:
    void newIndexStarted(IndexKind kind);
    void indexOpened(IndexKind kind);
    void fileNameChanged(const QString &fileName);

private:
    bool offerToSave(const QString &caption, const QString &text); // false: stop the command

    IndexGrid &m_grid;
    const Configuration &m_configuration;
    Prompter &m_prompter;
    QString m_fileName;
};
