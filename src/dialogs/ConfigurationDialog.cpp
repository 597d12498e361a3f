/*
 * Lays out the program's settings and carries them between the controls and a Configuration. The
 * dialog keeps no copy and does not override accept(), so the caller runs showConfiguration()
 * before showing it and takeConfiguration() once it is accepted. After Cancel the edits remain in
 * the controls until showConfiguration() overwrites them. A new setting needs a control, a row in
 * the layout, a place in the Tab order and a line in both of those methods.
 */
#include "dialogs/ConfigurationDialog.h"

#include "dialogs/DialogButtons.h"
#include "model/Configuration.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The designed sizes, kept as the least; larger fonts make the dialog grow.
constexpr QSize kFieldsSize(320, 111);
constexpr QSize kIdFieldSize(96, 23);
constexpr int kLabelColumnWidth = 90;
constexpr int kYearBoxWidth = 206;
constexpr int kActBoxWidth = 250;
constexpr int kRowHeight = 23;
} // namespace

ConfigurationDialog::ConfigurationDialog(QWidget *parent) : QDialog(parent)
{
    // Object names let findChild() and style sheets reach the controls whatever their captions
    // say.
    setObjectName(QStringLiteral("configurationDialog"));
    setWindowTitle(QStringLiteral("Konfiguracja"));

    auto *fields = new QWidget(this);
    // The rows outgrow this height: nine of at least 23 with eight gaps of 9 and margins of 16 and
    // 8 ask for 303. The width can still decide, since the widest minimum set below, 250 with
    // margins of 24 and 16, comes to 290.
    fields->setMinimumSize(kFieldsSize);

    m_idLabel = new QLabel(QStringLiteral("ID Indeksującego:"), fields);
    // The label keeps its designed column unless its text needs more.
    m_idLabel->setMinimumWidth(kLabelColumnWidth);

    m_idEdit = new QLineEdit(fields);
    m_idEdit->setObjectName(QStringLiteral("indexerId"));
    // Its designed width for an ID of a few digits; only its height follows the font.
    m_idEdit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_idEdit->setMinimumSize(kIdFieldSize);

    m_fillYear = new QCheckBox(QStringLiteral("Uzupełniaj rok w nowych wierszach"), fields);
    m_fillYear->setObjectName(QStringLiteral("fillYear"));
    m_fillYear->setMinimumSize(kYearBoxWidth, kRowHeight);

    m_fillActNumber =
        new QCheckBox(QStringLiteral("Uzupełniaj numer aktu w nowych wierszach"), fields);
    m_fillActNumber->setObjectName(QStringLiteral("fillActNumber"));
    m_fillActNumber->setMinimumSize(kActBoxWidth, kRowHeight);

    m_fillSurname =
        new QCheckBox(QStringLiteral("Uzupełniaj nazwisko (wsp) nazwiskiem (org)"), fields);
    m_fillSurname->setObjectName(QStringLiteral("fillSurname"));
    // From here on the boxes get no least width of their own; their captions and the minimum of
    // `fields` settle it.
    m_fillSurname->setMinimumHeight(kRowHeight);

    m_fillSex = new QCheckBox(QStringLiteral("Uzupełniaj płeć według imienia"), fields);
    m_fillSex->setObjectName(QStringLiteral("fillSex"));
    m_fillSex->setMinimumHeight(kRowHeight);

    m_fitStops =
        new QCheckBox(QStringLiteral("Dopasuj przystanki Tab po pierwszych 20 wierszach"), fields);
    m_fitStops->setObjectName(QStringLiteral("fitStopsByItself"));
    m_fitStops->setMinimumHeight(kRowHeight);

    m_mostFrequent = new QCheckBox(QStringLiteral("Podpowiadaj najczęściej wpisywane"), fields);
    m_mostFrequent->setObjectName(QStringLiteral("proposeMostFrequent"));
    m_mostFrequent->setMinimumHeight(kRowHeight);

    m_sharedNames = new QCheckBox(QStringLiteral("Wspólne podpowiedzi imion i nazwisk"), fields);
    m_sharedNames->setObjectName(QStringLiteral("proposeShared"));
    m_sharedNames->setMinimumHeight(kRowHeight);

    m_openLastIndex = new QCheckBox(QStringLiteral("Otwieraj ostatni indeks przy starcie"), fields);
    m_openLastIndex->setObjectName(QStringLiteral("openLastIndex"));
    m_openLastIndex->setMinimumHeight(kRowHeight);

    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    idRow->addWidget(m_idLabel);
    idRow->addWidget(m_idEdit);
    // The stretch takes the spare width of the row; without it the ID field, whose policy lets it
    // grow, would fill the line.
    idRow->addStretch(1);

    auto *rows = new QVBoxLayout(fields);
    rows->setContentsMargins(24, 16, 16, 8);
    rows->setSpacing(9);
    rows->addLayout(idRow);
    rows->addWidget(m_fillYear);
    rows->addWidget(m_fillActNumber);
    rows->addWidget(m_fillSurname);
    rows->addWidget(m_fillSex);
    rows->addWidget(m_fitStops);
    rows->addWidget(m_mostFrequent);
    rows->addWidget(m_sharedNames);
    rows->addWidget(m_openLastIndex);
    // Any height left over gathers here, below the rows, instead of spreading them apart.
    rows->addStretch(1);

    m_buttons = makeOkCancelButtons(*this);

    auto *dialogLayout = new QVBoxLayout(this);
    // `fields` has margins of its own, so the button strip can run the full width of the dialog.
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(fields);
    dialogLayout->addWidget(m_buttons);
    // A fixed border: the dialog takes the size its contents need.
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);

    // Both buttons belong to the box; these pointers are only for the Tab order and the accessors.
    m_ok = m_buttons->button(QDialogButtonBox::Ok);
    m_cancel = m_buttons->button(QDialogButtonBox::Cancel);

    // Each call puts its second widget right after its first, so the chain has to be built front
    // to back. It runs OK, Cancel, the ID, then the boxes from top to bottom as they stand in the
    // layout; by order of creation the ID would come first and the buttons last.
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_idEdit);
    setTabOrder(m_idEdit, m_fillYear);
    setTabOrder(m_fillYear, m_fillActNumber);
    setTabOrder(m_fillActNumber, m_fillSurname);
    setTabOrder(m_fillSurname, m_fillSex);
    setTabOrder(m_fillSex, m_fitStops);
    setTabOrder(m_fitStops, m_mostFrequent);
    setTabOrder(m_mostFrequent, m_sharedNames);
    setTabOrder(m_sharedNames, m_openLastIndex);
}

// Enter confirms from the ID field because a line edit lets the key through to the dialog, which
// then clicks its default button, the OK set up by makeOkCancelButtons().
void ConfigurationDialog::showEvent(QShowEvent *event)
{
    // The ID is what the indexer comes here to type; Enter still confirms.
    m_idEdit->setFocus();
    QDialog::showEvent(event);
}

// Sets every control, ticked or not, so nothing from an earlier cancelled showing survives. No
// signal of these controls is connected here, so filling them has no side effects.
void ConfigurationDialog::showConfiguration(const Configuration &configuration)
{
    m_idEdit->setText(configuration.indexerId());
    m_fillYear->setChecked(configuration.fillYear());
    m_fillActNumber->setChecked(configuration.fillActNumber());
    m_mostFrequent->setChecked(configuration.proposeMostFrequent());
    m_sharedNames->setChecked(configuration.proposeShared());
    m_openLastIndex->setChecked(configuration.openLastIndex());
    m_fillSurname->setChecked(configuration.fillSurname());
    m_fillSex->setChecked(configuration.fillSex());
    m_fitStops->setChecked(configuration.fitStopsByItself());
}

// The mirror of showConfiguration(): each value is written whether or not the user changed it. It
// only reads the controls, so it works after the dialog has closed, as long as the object lives.
void ConfigurationDialog::takeConfiguration(Configuration &configuration) const
{
    // The text goes over just as typed, even when it is empty.
    configuration.setIndexerId(m_idEdit->text());
    configuration.setFillYear(m_fillYear->isChecked());
    configuration.setFillActNumber(m_fillActNumber->isChecked());
    configuration.setProposeMostFrequent(m_mostFrequent->isChecked());
    configuration.setProposeShared(m_sharedNames->isChecked());
    configuration.setOpenLastIndex(m_openLastIndex->isChecked());
    configuration.setFillSurname(m_fillSurname->isChecked());
    configuration.setFillSex(m_fillSex->isChecked());
    configuration.setFitStopsByItself(m_fitStops->isChecked());
}
