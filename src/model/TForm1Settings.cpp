#include "app/TForm1.h"

#include "app/Prompter.h"
#include "dialogs/TFUstKonfiguracja.h"
#include "grid/IndexGrid.h"
#include "model/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TForm1::FormShow()
{
    if (settings_loaded)
        return;
    const StoredConfiguration stored = loadAllSettings();
    if (stored.uzupRok)
        FUstKonfiguracja->CBUzupRok->setChecked(*stored.uzupRok);
    if (stored.uzupAkt)
        FUstKonfiguracja->CBUzupAkt->setChecked(*stored.uzupAkt);
    if (stored.autorId)
        FUstKonfiguracja->LEIDAutor->setText(QString::number(*stored.autorId));
    settings_loaded = true;
}

void TForm1::MenuItem17Click()
{
    // Whatever the user changed stays in the controls for the run; only OK makes it last.
    if (m_prompter.exec(*FUstKonfiguracja) != QDialog::Accepted)
        return;
    storeConfiguration(FUstKonfiguracja->CBUzupRok->isChecked(),
                       FUstKonfiguracja->CBUzupAkt->isChecked(),
                       FUstKonfiguracja->LEIDAutor->text());
}

void TForm1::StoreColumnWidths()
{
    if (index_kind == IndexKind::None)
        return;
    // A hidden column's own width, so that it comes back as wide as it was when shown again.
    std::vector<std::pair<int, int>> tagAndWidth;
    for (int c = 0; c < SGIndeks->ColCount(); ++c)
        tagAndWidth.emplace_back(SGIndeks->columnTag(c), SGIndeks->columnOwnWidth(c));
    storeColumnWidths(index_kind, tagAndWidth);
}
