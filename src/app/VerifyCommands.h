#pragma once

#include <QList>
#include <QObject>

class Configuration;
class IndexGrid;
class Prompter;
class QAction;
class QMenu;
class UndoHistory;

// A verifier's pass over the open index: "Zatwierdź wiersz" signs the current row with the
// configured ID in its verifier's column and goes on to the next row nobody has signed,
// "Następny niezweryfikowany" goes there without signing. Signed rows are marked at the
// grid's left edge, whether or not the verifier's column is shown. The keys work while the
// grid or its cell editor has the focus.
class VerifyCommands : public QObject {
    Q_OBJECT
public:
    VerifyCommands(IndexGrid &grid, UndoHistory &history, const Configuration &configuration,
                   Prompter &prompter, QObject *parent = nullptr);

    // The two items, each running guarded.
    void fillMenu(QMenu &menu);

    // The editor's text is kept first; the signature is one step of the history.
    void signRow();
    // The next row without a verifier's ID below the current one, from the top again past the
    // last row; the cursor keeps its column.
    void goToNextUnverified();

signals:
    // A short note for the status bar.
    void message(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int verifierColumn() const;
    bool isVerified(int dataRow) const;

    IndexGrid &m_grid;
    UndoHistory &m_history;
    const Configuration &m_configuration;
    Prompter &m_prompter;
    QList<QAction *> m_actions;
};
