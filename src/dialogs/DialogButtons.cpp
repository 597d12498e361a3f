/*
 * Builds the OK and Cancel strip and ties it to the dialog, which owns it as its parent; the
 * caller still has to put it in a layout.
 */
#include "dialogs/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {
constexpr int kStripHeight = 50;
constexpr QSize kButtonSize(75, 30);
} // namespace

QDialogButtonBox *makeOkCancelButtons(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setCenterButtons(true);
    buttons->setMinimumHeight(kStripHeight);
    for (QAbstractButton *button : buttons->buttons())
        button->setMinimumSize(kButtonSize);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // Alt+O confirms as well; Qt's own "OK" carries no access key.
    if (!ok->text().contains(u'&'))
        ok->setText(u'&' + ok->text());
    // accept() is virtual, so a dialog that overrides it gets its own version run on OK.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
