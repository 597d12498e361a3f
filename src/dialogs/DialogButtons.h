#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and Cancel strip along the bottom of the settings dialogs. They are Qt's standard
// buttons, so every dialog names them alike in whatever translation of Qt's texts is loaded.
// OK is the default button (Enter, or Alt with its underlined letter) and accepts the dialog;
// Cancel, like Esc, rejects it.
QDialogButtonBox *makeOkCancelButtons(QDialog &dialog);
