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
constexpr QSize kListSize(184, 320);
constexpr QSize kArrowsSize(25, 46);
} // namespace

ColumnSettingsDialog::ColumnSettingsDialog(IndexKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setWindowTitle(QStringLiteral("Kolumny"));
    // Births is centred over its parent when shown; the other two keep their own place.
    if (kind != IndexKind::Births)
        move(380, 193);

    GroupBox2 = new QGroupBox(kindInfo(kind).groupCaption, this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setMinimumSize(kGroupSize);

    CLBKolumny = new QListWidget(GroupBox2);
    CLBKolumny->setObjectName(QStringLiteral("CLBKolumny"));
    CLBKolumny->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only its minimum counts: the designed size, or wider when the captions need it.
    CLBKolumny->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    CLBKolumny->setMinimumSize(kListSize);

    UpDown2 = new UpDownButtons(GroupBox2);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setFixedSize(kArrowsSize);

    auto *arrowsColumn = new QVBoxLayout;
    arrowsColumn->addStretch();
    arrowsColumn->addWidget(UpDown2);
    arrowsColumn->addStretch();
    auto *groupLayout = new QHBoxLayout(GroupBox2);
    groupLayout->setContentsMargins(10, 8, 13, 6);
    groupLayout->setSpacing(9);
    groupLayout->addWidget(CLBKolumny);
    groupLayout->addLayout(arrowsColumn);

    Panel1 = makeOkCancelButtons(*this);

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(GroupBox2);
    dialogLayout->addWidget(Panel1);
    // A fixed border: the dialog takes the size its contents need.
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);

    BitBtn1 = Panel1->button(QDialogButtonBox::Ok);
    BitBtn2 = Panel1->button(QDialogButtonBox::Cancel);

    connect(CLBKolumny, &QListWidget::itemChanged, this, [this] {
        if (!m_listUpdating)
            CLBKolumnyClickCheck();
    });
    connect(UpDown2, &UpDownButtons::changingEx, this, &ColumnSettingsDialog::UpDown2ChangingEx);
}

void ColumnSettingsDialog::accept()
{
    BitBtn1Click();
    QDialog::accept();
}

void ColumnSettingsDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FormShow();
        fitListToCaptions();
    }
    // Sized to the captions before QDialog centres it over the main window.
    QDialog::showEvent(event);
}

void ColumnSettingsDialog::fitListToCaptions()
{
    // Room for the widest caption with its check box, beside the scroll bar the long list has.
    const int needed = CLBKolumny->sizeHintForColumn(0) + 2 * CLBKolumny->frameWidth() +
                       CLBKolumny->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                        CLBKolumny->verticalScrollBar());
    CLBKolumny->setMinimumWidth(qMax(kListSize.width(), needed));
    layout()->activate();
}

void ColumnSettingsDialog::FormShow()
{
    const QScopedValueRollback guard(m_listUpdating, true);
    CLBKolumny->clear();
    for (const ColumnListEntry &entry : columnListInScreenOrder(m_kind)) {
        auto *item = new QListWidgetItem(entry.caption, CLBKolumny);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    CLBKolumny->scrollToTop();
}

int ColumnSettingsDialog::selectedRow() const
{
    const QList<QListWidgetItem *> selected = CLBKolumny->selectedItems();
    return selected.isEmpty() ? -1 : CLBKolumny->row(selected.first());
}

std::vector<ColumnListEntry> ColumnSettingsDialog::currentList() const
{
    std::vector<ColumnListEntry> list;
    list.reserve(size_t(CLBKolumny->count()));
    for (int row = 0; row < CLBKolumny->count(); ++row) {
        const QListWidgetItem *item = CLBKolumny->item(row);
        list.push_back({item->text(), item->checkState() == Qt::Checked});
    }
    return list;
}

void ColumnSettingsDialog::UpDown2ChangingEx(UpDownButtons::Direction direction)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const int target = direction == UpDownButtons::Direction::Up ? row - 1 : row + 1;
    if (target < 0 || target >= CLBKolumny->count())
        return;
    const QScopedValueRollback guard(m_listUpdating, true);
    CLBKolumny->insertItem(target, CLBKolumny->takeItem(row));
    CLBKolumny->setCurrentRow(target);
}

void ColumnSettingsDialog::CLBKolumnyClickCheck()
{
    std::vector<ColumnListEntry> list = currentList();
    checkRequiredColumns(m_kind, list);

    const QScopedValueRollback guard(m_listUpdating, true);
    for (int row = 0; row < CLBKolumny->count(); ++row)
        CLBKolumny->item(row)->setCheckState(list[size_t(row)].checked ? Qt::Checked
                                                                       : Qt::Unchecked);
}

void ColumnSettingsDialog::BitBtn1Click()
{
    applyColumnList(m_kind, currentList());
}
