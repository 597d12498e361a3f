#pragma once

#include <QDockWidget>

#include <functional>

class DocumentChecks;
class ProblemListModel;
class QComboBox;
class QLabel;
class QTableView;

// "Sprawdź indeks": every problem of the open index in a panel beside the grid, filtered by
// level. While shown it follows the index as it changes; hidden, it waits until shown again.
class CheckPanel : public QDockWidget {
    Q_OBJECT
public:
    // The captions come from the grid: the panel names a column as the indexer sees it.
    CheckPanel(const DocumentChecks &checks, std::function<QString(int column)> captionOf,
               QWidget *parent = nullptr);

    ProblemListModel &model() const { return *m_model; }
    // Null until the panel is first shown.
    QTableView *list() const { return m_list; }
    QComboBox *levelFilter() const { return m_filter; }
    QLabel *summary() const { return m_summary; }

    void setVisible(bool visible) override;
    // The filter gains "Wiersze bez miejsca na skanie": these rows, listed anew whenever
    // placesChanged() is called.
    void offerRowsWithoutPlace(std::function<QList<int>()> rows);
    void placesChanged();

signals:
    // A problem was chosen in the list: its data row and table column, from 0.
    void problemChosen(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildContent();
    void follow();
    void choose(const QModelIndex &index);

    const DocumentChecks &m_checks;
    ProblemListModel *m_model;
    QComboBox *m_filter = nullptr;
    QLabel *m_summary = nullptr;
    QTableView *m_list = nullptr;
    bool m_offersRowsWithoutPlace = false;
};
