#include "dialogs/TFUstKonfiguracja.h"

#include "dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places a control at its designed spot, wider only when its text would otherwise be cut.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, qMax(width, widget->sizeHint().width()), height);
}

} // namespace

TFUstKonfiguracja::TFUstKonfiguracja(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FUstKonfiguracja"));
    setWindowTitle(QStringLiteral("Konfiguracja"));
    setFixedSize(320, 161);

    LEIDAutor = new QLineEdit(this);
    LEIDAutor->setObjectName(QStringLiteral("LEIDAutor"));
    LEIDAutor->setGeometry(120, 16, 96, 23);

    LabelIDAutor = new QLabel(QStringLiteral("ID Indeksującego:"), this);
    LabelIDAutor->adjustSize();
    LabelIDAutor->move(24, LEIDAutor->y() + (LEIDAutor->height() - LabelIDAutor->height()) / 2);

    CBUzupRok = new QCheckBox(QStringLiteral("Uzupełniaj rok w nowych wierszach"), this);
    CBUzupRok->setObjectName(QStringLiteral("CBUzupRok"));
    place(CBUzupRok, 24, 48, 206, CBUzupRok->sizeHint().height());

    CBUzupAkt = new QCheckBox(QStringLiteral("Uzupełniaj numer aktu w nowych wierszach"), this);
    CBUzupAkt->setObjectName(QStringLiteral("CBUzupAkt"));
    place(CBUzupAkt, 24, 80, 250, CBUzupAkt->sizeHint().height());

    Panel1 = makeOkCancelButtons(*this);
    Panel1->setGeometry(0, 161 - 50, 320, 50);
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
