/*
 * Lets the user tick, reorder and set Tab marks for the columns of one kind of index. Each showing
 * fills two list widgets from the catalogue, and until OK the edits live in those widgets alone.
 * Row n of the Tab list belongs to row n of the column list, so whatever adds, moves or removes a
 * row must do it in both. While code changes the rows, m_listUpdating keeps the change handler
 * from taking that for a click by the user.
 */
#include "dialogs/ColumnSettingsDialog.h"

#include "dialogs/DialogButtons.h"
#include "model/ColumnSettingsList.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The designed sizes, kept as the least; larger fonts make the dialog grow.
constexpr QSize kGroupSize(247, 357);
// The width is also the floor that fitListToCaptions() falls back to at each showing.
constexpr QSize kListSize(184, 320);
constexpr QSize kArrowsSize(25, 46);
} // namespace

// Builds and connects the widgets only; the lists stay empty until showEvent() loads them.
ColumnSettingsDialog::ColumnSettingsDialog(IndexKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setWindowTitle(QStringLiteral("Kolumny"));
    // Births is centred over its parent when shown; the other two keep their own place.
    if (kind != IndexKind::Births)
        move(380, 193);

    m_group = new QGroupBox(kindInfo(kind).groupCaption, this);
    m_group->setObjectName(QStringLiteral("columnsGroup"));
    m_group->setMinimumSize(kGroupSize);

    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("columnList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only its minimum counts: the designed size, or wider when the captions need it.
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_list->setMinimumSize(kListSize);

    m_tabStops = new QListWidget(m_group);
    m_tabStops->setObjectName(QStringLiteral("tabStopList"));
    // A mark beside the column list, never a list of its own: no focus, no selection.
    m_tabStops->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabStops->setFocusPolicy(Qt::NoFocus);
    // Hidden, but still there: the bar keeps the scroll position that the connections below tie to
    // the column list's.
    m_tabStops->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabStops->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabStops->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // The two lists scroll as one; a click on a mark selects its column for the arrows.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, m_tabStops->verticalScrollBar(),
            &QScrollBar::setValue);
    // The two-way link cannot run in circles, because a scroll bar emits valueChanged only when
    // its value really changes.
    connect(m_tabStops->verticalScrollBar(), &QScrollBar::valueChanged, m_list->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_tabStops, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_list->setCurrentRow(m_tabStops->row(item)); });

    m_arrows = new UpDownButtons(m_group);
    m_arrows->setObjectName(QStringLiteral("columnArrows"));
    m_arrows->setFixedSize(kArrowsSize);

    // The stretches above and below hold the arrows at mid-height beside the lists.
    auto *arrowsColumn = new QVBoxLayout;
    arrowsColumn->addStretch();
    arrowsColumn->addWidget(m_arrows);
    arrowsColumn->addStretch();
    auto *groupLayout = new QHBoxLayout(m_group);
    groupLayout->setContentsMargins(10, 8, 13, 6);
    groupLayout->setSpacing(9);
    groupLayout->addWidget(m_list);
    groupLayout->addWidget(m_tabStops);
    groupLayout->addLayout(arrowsColumn);

    m_buttons = makeOkCancelButtons(*this);

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(m_group);
    dialogLayout->addWidget(m_buttons);
    // A fixed border: the dialog takes the size its contents need.
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_ok = m_buttons->button(QDialogButtonBox::Ok);
    m_cancel = m_buttons->button(QDialogButtonBox::Cancel);

    // itemChanged fires for changes made by code as well, hence the flag. The Tab list has no such
    // handler; its marks are simply read by currentList().
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        if (!m_listUpdating)
            checkMarkChanged();
    });
    connect(m_arrows, &UpDownButtons::changingEx, this, &ColumnSettingsDialog::moveSelected);
}

void ColumnSettingsDialog::accept()
{
    // Must come first: QDialog::accept() hides the dialog and emits accepted(), and whoever reacts
    // to that should find the new columns in place.
    takeListBack();
    QDialog::accept();
}

void ColumnSettingsDialog::showEvent(QShowEvent *event)
{
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; reloading then would throw away the edits under way.
    if (!event->spontaneous()) {
        // Loading comes before fitting, since the widths are measured from the items.
        loadList();
        fitListToCaptions();
    }
    // Sized to the captions before QDialog centres it over the main window.
    QDialog::showEvent(event);
}

// Widens the column list when its captions need it, never below the designed width. A caption hint
// of 190 with a frame of 1 and a scroll bar of 17 needs 190 + 2 + 17 = 209, which replaces 184; a
// hint of 150 needs 169, so 184 stays.
void ColumnSettingsDialog::fitListToCaptions()
{
    // Room for the widest caption with its check box, beside the scroll bar the long list has.
    const int needed = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
                       m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                    m_list->verticalScrollBar());
    m_list->setMinimumWidth(qMax(kListSize.width(), needed));
    // No scroll bar is counted here, as this list never shows one; the 4 is spare room.
    m_tabStops->setFixedWidth(m_tabStops->sizeHintForColumn(0) + 2 * m_tabStops->frameWidth() + 4);
    // Applies the new widths at once; otherwise they would wait for a later layout event and the
    // dialog would be centred at its old size.
    layout()->activate();
}

void ColumnSettingsDialog::loadList()
{
    // Needed for more than speed: setting a flag or check mark fires itemChanged while the Tab
    // list still lacks this row, and currentList() would then read through a null item.
    const QScopedValueRollback guard(m_listUpdating, true);
    m_list->clear();
    m_tabStops->clear();
    for (const ColumnListEntry &entry : columnListInScreenOrder(m_kind)) {
        // Passing the list to the constructor appends the item and gives the list ownership;
        // clear() deletes it at the next load.
        auto *item = new QListWidgetItem(entry.caption, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
        auto *tabStop = new QListWidgetItem(QStringLiteral("Tab"), m_tabStops);
        tabStop->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tabStop->setCheckState(entry.tabStop ? Qt::Checked : Qt::Unchecked);
    }
    m_list->scrollToTop();
}

// The row to move, or -1 when nothing is selected.
int ColumnSettingsDialog::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// Joins the two lists row by row, so both must have the same length. Only the caption tells which
// column an entry stands for.
std::vector<ColumnListEntry> ColumnSettingsDialog::currentList() const
{
    std::vector<ColumnListEntry> list;
    list.reserve(size_t(m_list->count()));
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        list.push_back({item->text(), item->checkState() == Qt::Checked,
                        m_tabStops->item(row)->checkState() == Qt::Checked});
    }
    return list;
}

void ColumnSettingsDialog::moveSelected(UpDownButtons::Direction direction)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const int target = direction == UpDownButtons::Direction::Up ? row - 1 : row + 1;
    // Up from the first row gives -1 and Down from the last gives count(); both are ignored.
    if (target < 0 || target >= m_list->count())
        return;
    const QScopedValueRollback guard(m_listUpdating, true);
    // The target also holds for Down, although taking the item shifts the rows: moving row 3 to 4
    // first brings the old row 4 to 3, and the insertion then lands behind it.
    m_list->insertItem(target, m_list->takeItem(row));
    m_tabStops->insertItem(target, m_tabStops->takeItem(row));
    // Taking the item out disturbed the selection; restoring it lets repeated clicks move the same
    // column on.
    m_list->setCurrentRow(target);
}

void ColumnSettingsDialog::checkMarkChanged()
{
    std::vector<ColumnListEntry> list = currentList();
    // May change the marks in `list`; the loop below relies on its rows keeping their number and
    // order.
    checkRequiredColumns(m_kind, list);

    // Without the guard, writing a corrected mark back would call this method again from within
    // itself.
    const QScopedValueRollback guard(m_listUpdating, true);
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(list[size_t(row)].checked ? Qt::Checked : Qt::Unchecked);
}

void ColumnSettingsDialog::takeListBack()
{
    applyColumnList(m_kind, currentList());
}
