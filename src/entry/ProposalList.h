#pragma once

#include <QListWidget>

#include <vector>

// The small list under the cell being edited: the matching texts Ctrl+Space and
// Ctrl+Shift+Space go through, the one shown in the editor marked. It never takes the focus.
class ProposalList : public QListWidget {
    Q_OBJECT
public:
    explicit ProposalList(QWidget *parent);

    // Shows the texts under `cell` (in the parent's coordinates), the current one marked; above
    // the cell when there is no room below.
    void showUnder(const QRect &cell, const std::vector<QByteArray> &texts, int current);
    void mark(int current);
};
