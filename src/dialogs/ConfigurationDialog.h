#pragma once

#include <QDialog>

class Configuration;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Konfiguracja": the indexer's ID, the fill options and the proposal options.
class ConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConfigurationDialog(QWidget *parent = nullptr);

    // The controls show the configuration; what the user leaves in them goes back into it.
    void showConfiguration(const Configuration &configuration);
    void takeConfiguration(Configuration &configuration) const;

    QLabel *idLabel() const { return m_idLabel; } // "ID Indeksującego:"
    QLineEdit *idEdit() const { return m_idEdit; }
    QCheckBox *fillYearBox() const { return m_fillYear; }
    QCheckBox *fillActNumberBox() const { return m_fillActNumber; }
    QCheckBox *mostFrequentBox() const { return m_mostFrequent; }
    QCheckBox *sharedNamesBox() const { return m_sharedNames; }
    QCheckBox *openLastIndexBox() const { return m_openLastIndex; }
    QCheckBox *fillSurnameBox() const { return m_fillSurname; }
    QCheckBox *fillSexBox() const { return m_fillSex; }
    QCheckBox *fitStopsBox() const { return m_fitStops; }
    QDialogButtonBox *buttons() const { return m_buttons; } // OK and Cancel along the bottom
    QPushButton *okButton() const { return m_ok; }          // the default button
    QPushButton *cancelButton() const { return m_cancel; }  // also Esc

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_idLabel = nullptr;
    QLineEdit *m_idEdit = nullptr;
    QCheckBox *m_fillYear = nullptr;
    QCheckBox *m_fillActNumber = nullptr;
    QCheckBox *m_mostFrequent = nullptr;
    QCheckBox *m_sharedNames = nullptr;
    QCheckBox *m_openLastIndex = nullptr;
    QCheckBox *m_fillSurname = nullptr;
    QCheckBox *m_fillSex = nullptr;
    QCheckBox *m_fitStops = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
