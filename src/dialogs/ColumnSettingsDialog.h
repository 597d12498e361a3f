#pragma once

#include "dialogs/UpDownButtons.h"
#include "model/ColumnSettingsList.h"
#include "model/IndexKind.h"

#include <QDialog>

class QDialogButtonBox;
class QGroupBox;
class QListWidget;
class QPushButton;

// The "Kolumny" dialog of one kind of index: which columns are shown, in which order, and
// which ones Tab stops in (the "Tab" mark beside each column).
// It keeps nothing between showings; the list is rebuilt from the catalogue each time, and
// only OK takes it back.
class ColumnSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ColumnSettingsDialog(IndexKind kind, QWidget *parent);

    IndexKind kind() const { return m_kind; }

    QGroupBox *group() const { return m_group; }
    QListWidget *columnList() const { return m_list; }
    // Row by row beside the column list: the "Tab" mark of each column.
    QListWidget *tabStopList() const { return m_tabStops; }
    UpDownButtons *arrows() const { return m_arrows; }
    QDialogButtonBox *buttons() const { return m_buttons; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // OK takes the list back into the catalogue before the dialog closes.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The list from the catalogue, in the user's order.
    void loadList();
    // The selected column one place up or down.
    void moveSelected(UpDownButtons::Direction direction);
    // After a check mark changed: required columns stay checked.
    void checkMarkChanged();
    // The list into the catalogue.
    void takeListBack();
    void fitListToCaptions();
    int selectedRow() const;
    std::vector<ColumnListEntry> currentList() const;

    IndexKind m_kind;
    QGroupBox *m_group;
    QListWidget *m_list;
    QListWidget *m_tabStops;
    UpDownButtons *m_arrows;
    QDialogButtonBox *m_buttons;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_listUpdating = false; // check changes made here are not the user's
};
