#pragma once

#include "dialogs/UpDownButtons.h"
#include "model/ColumnSettingsList.h"
#include "model/IndexKind.h"

#include <QDialog>

class QDialogButtonBox;
class QGroupBox;
class QListWidget;
class QPushButton;

// The "Kolumny" dialog of one kind of index: which columns are shown and in which order.
// It keeps nothing between showings; the list is rebuilt from the catalogue each time, and
// only OK takes it back.
class ColumnSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ColumnSettingsDialog(IndexKind kind, QWidget *parent);

    IndexKind kind() const { return m_kind; }

    void FormShow();
    void UpDown2ChangingEx(UpDownButtons::Direction direction);
    void CLBKolumnyClickCheck();
    void BitBtn1Click();

    QGroupBox *GroupBox2;
    QListWidget *CLBKolumny;
    UpDownButtons *UpDown2;
    QDialogButtonBox *Panel1;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

    // OK takes the list back into the catalogue before the dialog closes.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitListToCaptions();
    int selectedRow() const;
    std::vector<ColumnListEntry> currentList() const;

    IndexKind m_kind;
    bool m_listUpdating = false; // check changes made here are not the user's
};

class TFUstUrodzenia : public ColumnSettingsDialog {
    Q_OBJECT
public:
    explicit TFUstUrodzenia(QWidget *parent) : ColumnSettingsDialog(IndexKind::Births, parent) {}
};

class TFUstMalzenstwa : public ColumnSettingsDialog {
    Q_OBJECT
public:
    explicit TFUstMalzenstwa(QWidget *parent) : ColumnSettingsDialog(IndexKind::Marriages, parent)
    {
    }
};

class TFUstZgony : public ColumnSettingsDialog {
    Q_OBJECT
public:
    explicit TFUstZgony(QWidget *parent) : ColumnSettingsDialog(IndexKind::Deaths, parent) {}
};
