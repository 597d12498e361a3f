#pragma once

#include "model/IndexKind.h"

#include <QObject>

class ColumnSettingsDialog;
class Configuration;
class Prompter;
class QWidget;
class ConfigurationDialog;

// The "Ustawienia" commands: the column settings dialog of each kind and the configuration
// dialog, created once and shown modally on demand, and what their OK keeps.
class SettingsCommands : public QObject {
    Q_OBJECT
public:
    SettingsCommands(Configuration &configuration, Prompter &prompter, QWidget *dialogParent);

    // "Indeksy urodzeń", "Indeksy małżeństw", "Indeksy zgonów".
    void editColumnSettings(IndexKind kind);
    // "Konfiguracja".
    void editConfiguration();

    ColumnSettingsDialog &columnSettingsDialog(IndexKind kind) const;
    ConfigurationDialog &configurationDialog() const { return *m_configurationDialog; }

signals:
    // OK in a column settings dialog: the catalogue and the store hold the kind's new settings.
    void columnSettingsChanged(IndexKind kind);

private:
    Configuration &m_configuration;
    Prompter &m_prompter;
    ColumnSettingsDialog *m_births;
    ColumnSettingsDialog *m_marriages;
    ColumnSettingsDialog *m_deaths;
    ConfigurationDialog *m_configurationDialog;
};
