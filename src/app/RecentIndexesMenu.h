#pragma once

#include <QObject>
#include <QStringList>

class IndexLifecycle;
class Prompter;
class QMenu;

// "Ostatnio otwierane": the indexes opened or saved lately, most recent first, kept in the
// settings store. Choosing one opens it as "Otwórz indeks" would, questions included; one that
// is no longer there is said so and taken off the list.
class RecentIndexesMenu : public QObject {
    Q_OBJECT
public:
    RecentIndexesMenu(QMenu &menu, IndexLifecycle &lifecycle, Prompter &prompter);

    const QStringList &files() const { return m_files; }
    // The index the indexer is now working on goes to the front.
    void add(const QString &fileName);
    // Opens the index, or says it is gone and takes it off the list.
    void choose(const QString &fileName);

signals:
    void filesChanged(const QStringList &files);

private:
    void keep(const QStringList &files);

    QMenu &m_menu;
    IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
    QStringList m_files;
};
