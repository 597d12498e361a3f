#include "dialogs/TFUstKonfiguracja.h"

#include "dialogs/DialogButtons.h"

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

TFUstKonfiguracja::TFUstKonfiguracja(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FUstKonfiguracja"));
    setWindowTitle(QStringLiteral("Konfiguracja"));

    auto *fields = new QWidget(this);
    fields->setMinimumSize(kFieldsSize);

    LabelIDAutor = new QLabel(QStringLiteral("ID Indeksującego:"), fields);
    // The label keeps its designed column unless its text needs more.
    LabelIDAutor->setMinimumWidth(kLabelColumnWidth);

    LEIDAutor = new QLineEdit(fields);
    LEIDAutor->setObjectName(QStringLiteral("LEIDAutor"));
    // Its designed width for an ID of a few digits; only its height follows the font.
    LEIDAutor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    LEIDAutor->setMinimumSize(kIdFieldSize);

    CBUzupRok = new QCheckBox(QStringLiteral("Uzupełniaj rok w nowych wierszach"), fields);
    CBUzupRok->setObjectName(QStringLiteral("CBUzupRok"));
    CBUzupRok->setMinimumSize(kYearBoxWidth, kRowHeight);

    CBUzupAkt = new QCheckBox(QStringLiteral("Uzupełniaj numer aktu w nowych wierszach"), fields);
    CBUzupAkt->setObjectName(QStringLiteral("CBUzupAkt"));
    CBUzupAkt->setMinimumSize(kActBoxWidth, kRowHeight);

    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    idRow->addWidget(LabelIDAutor);
    idRow->addWidget(LEIDAutor);
    idRow->addStretch(1);

    auto *rows = new QVBoxLayout(fields);
    rows->setContentsMargins(24, 16, 16, 8);
    rows->setSpacing(9);
    rows->addLayout(idRow);
    rows->addWidget(CBUzupRok);
    rows->addWidget(CBUzupAkt);
    rows->addStretch(1);

    Panel1 = makeOkCancelButtons(*this);

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(fields);
    dialogLayout->addWidget(Panel1);
    // A fixed border: the dialog takes the size its contents need.
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);

    BitBtn1 = Panel1->button(QDialogButtonBox::Ok);
    BitBtn2 = Panel1->button(QDialogButtonBox::Cancel);

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, LEIDAutor);
    setTabOrder(LEIDAutor, CBUzupRok);
    setTabOrder(CBUzupRok, CBUzupAkt);
}

void TFUstKonfiguracja::showEvent(QShowEvent *event)
{
    // The ID is what the indexer comes here to type; Enter still confirms.
    LEIDAutor->setFocus();
    QDialog::showEvent(event);
}
