/*
 * Builds a small window around one read-only text field, which is also the only place the text is
 * kept: setText() fills it, and text() and the copy button read it back. Its buttons copy the text
 * or close the window.
 */
#include "app/SummaryWindow.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SummaryWindow::SummaryWindow(QWidget *parent) : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("summaryWindow"));
    setWindowTitle(QStringLiteral("Podsumowanie"));
    setModal(false);
    resize(360, 420);

    m_text->setObjectName(QStringLiteral("summaryText"));
    m_text->setReadOnly(true);
    // Must follow setReadOnly(), which sets interaction flags of its own and would drop selection
    // by keyboard.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Each line of the counts stays on one line, and a long one scrolls sideways.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(QStringLiteral("Kopiuj"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copySummary"));
    // Push buttons in a QDialog are auto-default, so without this Enter could overwrite the
    // clipboard.
    copy->setAutoDefault(false);
    QPushButton *close =
        buttons->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeSummary"));
    connect(copy, &QPushButton::clicked, this, &SummaryWindow::copyText);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
}

void SummaryWindow::setText(const QString &text)
{
    m_text->setPlainText(text);
}

QString SummaryWindow::text() const
{
    return m_text->toPlainText();
}

void SummaryWindow::copyText()
{
    QGuiApplication::clipboard()->setText(text());
}
