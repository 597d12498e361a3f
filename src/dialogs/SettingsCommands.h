#pragma once

#include "model/IndexKind.h"

#include <QObject>

class ColumnSettingsDialog;
class Configuration;
class Prompter;
class QWidget;
class ConfigurationDialog;

// The "Ustawienia" commands: the column settings dialog of each kind and the configuration
// dialog, each created on its first use (not at start, where the window would wait for
// them) and kept, shown modally on demand, and what their OK keeps.
class SettingsCommands : public QObject {
    Q_OBJECT
public:
    SettingsCommands(Configuration &configuration, Prompter &prompter, QWidget *dialogParent);

    // "Indeksy urodzeń", "Indeksy małżeństw", "Indeksy zgonów".
    void editColumnSettings(IndexKind kind);
    // "Konfiguracja".
    void editConfiguration();

    ColumnSettingsDialog &columnSettingsDialog(IndexKind kind) const;
    ConfigurationDialog &configurationDialog() const;

signals:
    // OK in a column settings dialog: the catalogue and the store hold the kind's new settings.
    void columnSettingsChanged(IndexKind kind);

private:
    Configuration &m_configuration;
    Prompter &m_prompter;
    QWidget *m_dialogParent;
    mutable ColumnSettingsDialog *m_births = nullptr;
    mutable ColumnSettingsDialog *m_marriages = nullptr;
    mutable ColumnSettingsDialog *m_deaths = nullptr;
    mutable ConfigurationDialog *m_configurationDialog = nullptr;
};
