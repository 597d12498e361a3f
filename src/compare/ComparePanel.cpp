/*
 * Builds the side panel of a comparison and keeps it in step with a CompareSession. The session's
 * signals lead to showCounts and showRow, which read the session and the grid again, while a
 * user's choice in the list leaves the panel only as the chosen signal. The panel never changes
 * the session. It holds the session and the grid by reference, so both must outlive it. The last
 * row given to showRow is remembered, so that it can be drawn again when states change.
 */
#include "compare/ComparePanel.h"

#include "compare/CompareSession.h"
#include "compare/DifferenceListModel.h"
#include "grid/IndexGrid.h"
#include "model/IndexDocument.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

ComparePanel::ComparePanel(const CompareSession &session, const IndexGrid &grid, QWidget *parent)
    : QDockWidget(QStringLiteral("Porównanie z indeksem"), parent), m_session(session),
      m_grid(grid), m_model(new DifferenceListModel(session, grid.document(), this))
{
    setObjectName(QStringLiteral("comparePanel"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);

    m_counts = new QLabel(content);
    m_counts->setObjectName(QStringLiteral("compareCounts"));
    m_counts->setWordWrap(true);
    layout->addWidget(m_counts);

    m_list = new QTableView(content);
    m_list->setObjectName(QStringLiteral("differenceList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Widths fixed rather than fitted: fitting reads every row of a long list.
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(DifferenceListModel::RowColumn, 55);
    m_list->setColumnWidth(DifferenceListModel::CaptionColumn, 90);
    layout->addWidget(m_list, 1);

    layout->addWidget(new QLabel(QStringLiteral("Ten wiersz w drugim pliku:"), content));
    m_otherRow = new QTableWidget(1, 0, content);
    m_otherRow->setObjectName(QStringLiteral("otherRow"));
    m_otherRow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_otherRow->verticalHeader()->hide();
    m_otherRow->setFixedHeight(m_otherRow->horizontalHeader()->sizeHint().height() +
                               m_otherRow->verticalHeader()->defaultSectionSize() + 20);
    layout->addWidget(m_otherRow);
    setWidget(content);

    // Tied to the user's clicks and activations, not to the selection, so the selectRow call in
    // showRow does not come back as a chosen signal.
    const auto choose = [this](const QModelIndex &index) {
        if (index.isValid())
            emit chosen(m_model->documentRow(index.row()), m_model->differenceOf(index.row()));
    };
    connect(m_list, &QTableView::activated, this, choose);
    connect(m_list, &QTableView::clicked, this, choose);
    connect(&session, &CompareSession::listChanged, this, &ComparePanel::showCounts);
    connect(&session, &CompareSession::statesChanged, this, [this] {
        showCounts();
        // The -1 leaves the list's selection alone while the row is filled again. Before the first
        // showRow, m_shownRow is -1, which has no partner, and the cells come out blank.
        showRow(m_shownRow, -1);
    });
}

void ComparePanel::showCounts()
{
    const auto &differences = m_session.differences();
    // No running total is kept, so the states are counted at each call: with 5 differences, one
    // Taken and one Kept, 3 are open.
    const auto open = std::count_if(differences.begin(), differences.end(), [](const auto &d) {
        return !CompareSession::isSettled(d.state);
    });
    m_counts->setText(QStringLiteral("Różnic: %1, otwartych: %2. Wierszy tylko tutaj: %3, "
                                     "tylko w drugim: %4.")
                          .arg(differences.size())
                          .arg(open)
                          .arg(m_session.onlyHereRows().size())
                          .arg(m_session.onlyThereRows().size()));
}

void ComparePanel::showRow(int dataRow, int difference)
{
    m_shownRow = dataRow;
    if (difference >= 0)
        m_list->selectRow(DifferenceListModel::listRowOf(difference));
    // The grid's shown columns, in its order.
    std::vector<int> columns;
    // Cell i below stands for grid column columns[i]: with columns 0 to 3 and column 1 hidden, the
    // list is 0, 2, 3 and the second cell shows column 2.
    for (int c = 0; c < m_grid.ColCount(); ++c)
        if (m_grid.isColumnVisible(c))
            columns.push_back(c);
    m_otherRow->setColumnCount(int(columns.size()));
    // -1 for a row without a partner; each cell is then set to empty text, so nothing of the row
    // shown before remains.
    const int otherRow = m_session.partnerOf(dataRow);
    const IndexDocument &document = m_grid.document();
    for (int i = 0; i < int(columns.size()); ++i) {
        const int column = columns[size_t(i)];
        m_otherRow->setHorizontalHeaderItem(i, new QTableWidgetItem(m_grid.columnTitle(column)));
        auto *item = new QTableWidgetItem(
            otherRow < 0
                ? QString()
                : QString::fromUtf8(m_session.otherCell(otherRow, document.columnTag(column))));
        // Settled differences are marked too, since differenceAt does not look at the state.
        if (m_session.differenceAt(dataRow, column) >= 0)
            item->setBackground(QColor(200, 215, 250));
        m_otherRow->setItem(0, i, item);
    }
}
