#include "dialogs/SettingsCommands.h"

#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/ConfigurationDialog.h"
#include "dialogs/Prompter.h"
#include "model/Configuration.h"
#include "model/SettingsStore.h"

SettingsCommands::SettingsCommands(Configuration &configuration, Prompter &prompter,
                                   QWidget *dialogParent)
    : QObject(dialogParent), m_configuration(configuration), m_prompter(prompter),
      m_births(new ColumnSettingsDialog(IndexKind::Births, dialogParent)),
      m_marriages(new ColumnSettingsDialog(IndexKind::Marriages, dialogParent)),
      m_deaths(new ColumnSettingsDialog(IndexKind::Deaths, dialogParent)),
      m_configurationDialog(new ConfigurationDialog(dialogParent))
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
    ConfigurationDialog &dialog = *m_configurationDialog;
    dialog.showConfiguration(m_configuration);
    const bool confirmed = m_prompter.exec(dialog) == QDialog::Accepted;
    // Whatever the user changed is in force for the run; only OK makes it last.
    dialog.takeConfiguration(m_configuration);
    if (confirmed)
        m_configuration.store();
}
