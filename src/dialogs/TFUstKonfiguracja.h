#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Konfiguracja": the indexer's ID and the two fill options. Its controls hold these values
// for the whole run; other code reads them there when it needs them.
class TFUstKonfiguracja : public QDialog {
    Q_OBJECT
public:
    explicit TFUstKonfiguracja(QWidget *parent = nullptr);

    QLabel *LabelIDAutor = nullptr; // "ID Indeksującego:"
    QLineEdit *LEIDAutor = nullptr;
    QCheckBox *CBUzupRok = nullptr;
    QCheckBox *CBUzupAkt = nullptr;
    QDialogButtonBox *Panel1 = nullptr; // OK and Cancel along the bottom
    QPushButton *BitBtn1 = nullptr;     // OK, the default button
    QPushButton *BitBtn2 = nullptr;     // Cancel, also Esc

protected:
    void showEvent(QShowEvent *event) override;
};
