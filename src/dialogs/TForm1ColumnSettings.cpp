#include "app/Prompter.h"
#include "app/TForm1.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "model/SettingsStore.h"

namespace {
// The dialog has already taken its list into the catalogue when it closes with OK.
bool confirmed(TForm1 &form, ColumnSettingsDialog &dialog)
{
    if (form.prompter().exec(dialog) != QDialog::Accepted)
        return false;
    storeColumnSettings(dialog.kind());
    return true;
}
} // namespace

void TForm1::MenuItem12Click()
{
    confirmed(*this, *FUstUrodzenia);
}

void TForm1::MenuItem13Click()
{
    confirmed(*this, *FUstMalzenstwa);
}

void TForm1::MenuItem14Click()
{
    confirmed(*this, *FUstZgony);
}
