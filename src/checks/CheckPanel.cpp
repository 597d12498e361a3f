/*
 * Shows the problems of the index in a dock panel with a level filter, a line of totals and a
 * list. The model exists from construction, but the widgets are made at the first showing, and
 * setVisible, showEvent and follow rely on that order. Changes are followed only while the panel
 * is visible, and showing it catches up with whatever was missed. A chosen list row leaves the
 * panel as a signal carrying the cell's position, so the panel itself never touches the grid.
 */
#include "checks/CheckPanel.h"

#include "checks/DocumentChecks.h"
#include "checks/ProblemListModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

CheckPanel::CheckPanel(const DocumentChecks &checks, std::function<QString(int column)> captionOf,
                       QWidget *parent)
    : QDockWidget(QStringLiteral("Problemy w indeksie"), parent), m_checks(checks),
      m_model(new ProblemListModel(checks.checks(), std::move(captionOf), this))
{
    setObjectName(QStringLiteral("checkPanel"));
    connect(&checks, &DocumentChecks::problemsChanged, this, [this] {
        // Besides saving work, this keeps follow() from using the summary label before it has been
        // built.
        if (isVisible())
            follow();
    });
}

// The panel starts hidden, and its list measures its captions' text as it is made: that waits
// until it is first shown, so that the window at start does not.
void CheckPanel::setVisible(bool visible)
{
    // The list pointer doubles as the sign that the content exists, so it is built once. It must
    // be ready before the base call, whose show event runs follow() and writes to the summary.
    if (visible && !m_list)
        buildContent();
    QDockWidget::setVisible(visible);
}

void CheckPanel::buildContent()
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);

    m_filter = new QComboBox(content);
    m_filter->setObjectName(QStringLiteral("problemFilter"));
    m_filter->addItem(QStringLiteral("Wszystkie"), int(ProblemListModel::Filter::All));
    m_filter->addItem(QStringLiteral("Tylko błędy"), int(ProblemListModel::Filter::Errors));
    m_filter->addItem(QStringLiteral("Tylko uwagi"), int(ProblemListModel::Filter::Notes));
    // The entry is added only while the content is built, so offerRowsWithoutPlace() has to be
    // called before the panel is first shown.
    if (m_offersRowsWithoutPlace)
        m_filter->addItem(QStringLiteral("Wiersze bez miejsca na skanie"),
                          int(ProblemListModel::Filter::WithoutPlace));
    layout->addWidget(m_filter);

    m_summary = new QLabel(content);
    m_summary->setObjectName(QStringLiteral("problemSummary"));
    layout->addWidget(m_summary);

    m_list = new QTableView(content);
    m_list->setObjectName(QStringLiteral("problemList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Widths fixed rather than fitted: fitting reads every row of a long list.
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(ProblemListModel::RowColumn, 55);
    m_list->setColumnWidth(ProblemListModel::CaptionColumn, 90);
    m_list->setColumnWidth(ProblemListModel::LevelColumn, 50);
    layout->addWidget(m_list);
    setWidget(content);

    // Connected after the entries are in: adding the first one selects it, which would otherwise
    // call setFilter during construction.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
        // The filter is read from the entry's data and not its position, so entries may be
        // reordered or left out.
        m_model->setFilter(ProblemListModel::Filter(m_filter->currentData().toInt()));
    });
    connect(m_list, &QTableView::activated, this, &CheckPanel::choose);
    connect(m_list, &QTableView::clicked, this, &CheckPanel::choose);
}

void CheckPanel::offerRowsWithoutPlace(std::function<QList<int>()> rows)
{
    m_model->setRowsWithoutPlace(std::move(rows));
    m_offersRowsWithoutPlace = true;
}

void CheckPanel::placesChanged()
{
    // The other filters do not depend on places, so a change in them needs no new listing.
    if (isVisible() && m_model->filter() == ProblemListModel::Filter::WithoutPlace)
        follow();
}

void CheckPanel::showEvent(QShowEvent *event)
{
    // Hidden, the panel did not follow the index.
    follow();
    QDockWidget::showEvent(event);
}

void CheckPanel::follow()
{
    // The model is refreshed under its present filter, but the totals below cover all problems:
    // with only errors listed, the notes are still counted.
    m_model->refresh();
    const RegisterChecks &checks = m_checks.checks();
    m_summary->setText(QStringLiteral("Błędy: %1, uwagi: %2")
                           .arg(checks.count(CheckLevel::Error))
                           .arg(checks.count(CheckLevel::Note)));
}

void CheckPanel::choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The index row counts lines of the list as filtered, so the model has to translate it into
    // the problem and its own data row.
    const Problem &chosen = m_model->problem(index.row());
    emit problemChosen(chosen.row, chosen.column);
}
