#include "app/Prompter.h"
#include "app/TForm1.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "model/SettingsStore.h"

namespace {
// The dialog has already taken its list into the catalogue when it closes with OK; an open
// index of another kind keeps its columns as they are.
void runColumnSettings(TForm1 &form, ColumnSettingsDialog &dialog)
{
    if (form.prompter().exec(dialog) != QDialog::Accepted)
        return;
    storeColumnSettings(dialog.kind());
    if (form.index_kind == dialog.kind())
        form.ArrangeColumns(dialog.kind());
}
} // namespace

void TForm1::MenuItem12Click()
{
    runColumnSettings(*this, *FUstUrodzenia);
}

void TForm1::MenuItem13Click()
{
    runColumnSettings(*this, *FUstMalzenstwa);
}

void TForm1::MenuItem14Click()
{
    runColumnSettings(*this, *FUstZgony);
}
