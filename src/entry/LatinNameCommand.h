#pragma once

#include "entry/LatinNames.h"

#include <QObject>

#include <optional>

class IndexGrid;

// "Spolszcz imię" (Ctrl+L): the Latin or German form typed in a given-name cell becomes the
// Polish form an index records, in the cell editor and selected; the status bar is told what
// was done, or why nothing was.
class LatinNameCommand : public QObject {
    Q_OBJECT
public:
    explicit LatinNameCommand(IndexGrid &grid, QObject *parent = nullptr);

    void polishCurrentCell();

signals:
    void message(const QString &text);

private:
    // The form typed: the editor's text before a proposal, or the cell's text.
    QString typedForm() const;
    const LatinNames &table();

    IndexGrid &m_grid;
    std::optional<LatinNames> m_table;
};
