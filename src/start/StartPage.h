#pragma once

#include "model/IndexKind.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

// What the window offers while no index is open: big buttons for a new index of each kind,
// opening one, the recent indexes, recovery when something waits in the journal folder, and
// the scans folder. Each button has an Alt key and the arrows move among them.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget *parent = nullptr);

    // The recent indexes, most recent first; the first seven get Alt+2 to Alt+8.
    void showRecentIndexes(const QStringList &files);
    // Whether "Odzyskaj zmiany..." is offered.
    void showRecoveryOffer(bool somethingToRecover);
    // The scans folder now shown, named under its button.
    void showScansFolder(const QString &folder);

signals:
    void newIndexChosen(IndexKind kind);
    void openIndexChosen();
    void recentIndexChosen(const QString &fileName);
    void recoverChosen();
    void scansFolderChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *addButton(QVBoxLayout &column, const QString &text, const char *name);
    // The shown buttons, top to bottom, as the arrows walk them.
    std::vector<QPushButton *> walkOrder() const;

    QVBoxLayout *m_recentColumn = nullptr;
    QPushButton *m_recover = nullptr;
    std::vector<QPushButton *> m_fixedTop;
    std::vector<QPushButton *> m_recent;
    QPushButton *m_scans = nullptr;
    QLabel *m_scansFolder = nullptr;
};
