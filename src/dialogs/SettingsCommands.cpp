#include "dialogs/SettingsCommands.h"

#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/Prompter.h"
#include "dialogs/TFUstKonfiguracja.h"
#include "model/Configuration.h"
#include "model/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>

SettingsCommands::SettingsCommands(Configuration &configuration, Prompter &prompter,
                                   QWidget *dialogParent)
    : QObject(dialogParent), m_configuration(configuration), m_prompter(prompter),
      m_births(new ColumnSettingsDialog(IndexKind::Births, dialogParent)),
      m_marriages(new ColumnSettingsDialog(IndexKind::Marriages, dialogParent)),
      m_deaths(new ColumnSettingsDialog(IndexKind::Deaths, dialogParent)),
      m_configurationDialog(new TFUstKonfiguracja(dialogParent))
{
}

ColumnSettingsDialog &SettingsCommands::columnSettingsDialog(IndexKind kind) const
{
    return kind == IndexKind::Marriages ? *m_marriages
           : kind == IndexKind::Deaths  ? *m_deaths
                                        : *m_births;
}

void SettingsCommands::editColumnSettings(IndexKind kind)
{
    // The dialog has already taken its list into the catalogue when it closes with OK.
    ColumnSettingsDialog &dialog = columnSettingsDialog(kind);
    if (m_prompter.exec(dialog) != QDialog::Accepted)
        return;
    storeColumnSettings(kind);
    emit columnSettingsChanged(kind);
}

void SettingsCommands::editConfiguration()
{
    TFUstKonfiguracja &dialog = *m_configurationDialog;
    dialog.LEIDAutor->setText(m_configuration.indexerId());
    dialog.CBUzupRok->setChecked(m_configuration.fillYear());
    dialog.CBUzupAkt->setChecked(m_configuration.fillActNumber());
    const bool confirmed = m_prompter.exec(dialog) == QDialog::Accepted;
    // Whatever the user changed is in force for the run; only OK makes it last.
    m_configuration.setIndexerId(dialog.LEIDAutor->text());
    m_configuration.setFillYear(dialog.CBUzupRok->isChecked());
    m_configuration.setFillActNumber(dialog.CBUzupAkt->isChecked());
    if (confirmed)
        m_configuration.store();
}
