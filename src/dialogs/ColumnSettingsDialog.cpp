#include "dialogs/ColumnSettingsDialog.h"

#include "dialogs/DialogButtons.h"
#include "model/ColumnSettingsList.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int kClientWidth = 247;
constexpr int kClientHeight = 407;
constexpr int kPanelHeight = 50;
} // namespace

ColumnSettingsDialog::ColumnSettingsDialog(IndexKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setWindowTitle(QStringLiteral("Kolumny"));
    setFixedSize(kClientWidth, kClientHeight);
    // Births is centred over its parent when shown; the other two keep their own place.
    if (kind != IndexKind::Births)
        move(380, 193);

    GroupBox2 = new QGroupBox(kindInfo(kind).groupCaption, this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    // The list and the arrows stand at fixed places inside the box, below its caption.
    auto *groupClient = new QWidget(GroupBox2);
    auto *groupLayout = new QVBoxLayout(GroupBox2);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->addWidget(groupClient);

    CLBKolumny = new QListWidget(groupClient);
    CLBKolumny->setObjectName(QStringLiteral("CLBKolumny"));
    CLBKolumny->setGeometry(13, 8, 184, 320);
    CLBKolumny->setSelectionMode(QAbstractItemView::SingleSelection);

    UpDown2 = new UpDownButtons(groupClient);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(206, 128, 25, 46);

    Panel1 = makeOkCancelButtons(*this);
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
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
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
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
