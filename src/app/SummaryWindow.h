#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Podsumowanie": the open index's counts as text, which can be selected or copied whole
// with "Kopiuj". It does not block the main window, so the indexer can keep working beside it.
class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit SummaryWindow(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // "Kopiuj": the whole text to the clipboard.
    void copyText();

private:
    QPlainTextEdit *m_text;
};
