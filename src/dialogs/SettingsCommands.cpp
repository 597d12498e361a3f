#include "dialogs/SettingsCommands.h"

#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/ConfigurationDialog.h"
#include "dialogs/Prompter.h"
#include "model/Configuration.h"
#include "model/SettingsStore.h"

SettingsCommands::SettingsCommands(Configuration &configuration, Prompter &prompter,
                                   QWidget *dialogParent)
    : QObject(dialogParent), m_configuration(configuration), m_prompter(prompter),
      m_dialogParent(dialogParent)
{
}

ColumnSettingsDialog &SettingsCommands::columnSettingsDialog(IndexKind kind) const
{
    // The dialog reads the catalogue whenever it is shown, so a late start changes nothing.
    ColumnSettingsDialog *&dialog = kind == IndexKind::Marriages ? m_marriages
                                    : kind == IndexKind::Deaths  ? m_deaths
                                                                 : m_births;
    if (!dialog)
        dialog = new ColumnSettingsDialog(kind, m_dialogParent);
    return *dialog;
}

ConfigurationDialog &SettingsCommands::configurationDialog() const
{
    if (!m_configurationDialog)
        m_configurationDialog = new ConfigurationDialog(m_dialogParent);
    return *m_configurationDialog;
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
    ConfigurationDialog &dialog = configurationDialog();
    dialog.showConfiguration(m_configuration);
    const bool confirmed = m_prompter.exec(dialog) == QDialog::Accepted;
    // Whatever the user changed is in force for the run; only OK makes it last.
    dialog.takeConfiguration(m_configuration);
    if (confirmed)
        m_configuration.store();
}
