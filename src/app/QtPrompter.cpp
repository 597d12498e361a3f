/*
 * Puts the program's questions to the user through Qt's modal dialogs, shown over m_parent. ask
 * translates the program's buttons to Qt's and the pressed one back again. The two file questions
 * share runFileDialog, which repeats the dialog while a read-only file is refused. The questions
 * for a file, a folder, an item or a text return an empty optional when the dialog is dismissed.
 */
#include "app/QtPrompter.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// QMessageBox has no button for replacing, so Replace borrows Save; ask gives that button its own
// label and turns Save back into Replace. Ok leaves the switch for the return at the end, which
// also serves as the fallback.
QMessageBox::StandardButton standardButton(Prompter::Button button)
{
    switch (button) {
    case Prompter::Button::Yes:
        return QMessageBox::Yes;
    case Prompter::Button::No:
        return QMessageBox::No;
    case Prompter::Button::Retry:
        return QMessageBox::Retry;
    case Prompter::Button::Cancel:
        return QMessageBox::Cancel;
    case Prompter::Button::Replace:
        return QMessageBox::Save;
    case Prompter::Button::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

Prompter::Button QtPrompter::ask(const QString &caption, const QString &text, Buttons buttons,
                                 Button defaultButton, const QString &details)
{
    // The program's texts break lines with a lone carriage return; a label breaks on LF.
    QString shown = text;
    // Each \r is replaced on its own, so "a\rb" shows two lines, while a \r\n pair would leave an
    // empty line between them.
    shown.replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::NoIcon, caption, shown, QMessageBox::NoButton, m_parent);
    box.setDetailedText(details);
    // The answer when the box is dismissed with Esc or from its title bar. Each set of buttons
    // names its refusing one; a box with Ok alone can give nothing but Ok.
    Button escape = Button::Ok;
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        escape = Button::No;
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        escape = Button::Cancel;
        break;
    case Buttons::ReplaceCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
        // The button exists only once setStandardButtons has run, so the label has to be set after
        // it.
        box.button(QMessageBox::Save)->setText(QStringLiteral("Zastąp"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Anuluj"));
        escape = Button::Cancel;
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Anuluj"));
        escape = Button::Cancel;
        break;
    }
    // The default must be among the buttons of the chosen set, as QMessageBox ignores one it does
    // not contain.
    box.setDefaultButton(standardButton(defaultButton));
    box.setEscapeButton(standardButton(escape));
    // The reverse of standardButton: a button added there needs its case here too, or it would be
    // reported as the escape answer.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::Retry:
        return Button::Retry;
    case QMessageBox::Cancel:
        return Button::Cancel;
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Save:
        return Button::Replace;
    default:
        return escape;
    }
}

// The filter alternates descriptions and patterns, and just the descriptions are kept: "Tekst
// (*.txt)|*.txt|Wszystkie (*)|*" becomes "Tekst (*.txt);;Wszystkie (*)". Qt reads the patterns
// from the parentheses, so a description has to carry its own.
QString QtPrompter::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        descriptions << parts[i];
    return descriptions.join(QStringLiteral(";;"));
}

// An existing file without any write permission, which even a user who may write anything
// must not be given to write over.
static bool isReadOnlyFile(const QString &path)
{
    const QFileInfo file(path);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A path that does not exist yet, or a folder, counts as not read-only. A file with mode 0444
    // is caught by its permissions even where isWritable() says yes.
    return file.isFile() && (!file.isWritable() || !(file.permissions() & anyWrite));
}

static std::optional<QString> runFileDialog(QWidget *parent, const Prompter::FileRequest &request,
                                            QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, QString(), QtPrompter::qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet, and so does opening unless mustExist is set.
    dialog.setFileMode(mode == QFileDialog::AcceptSave || !request.mustExist
                           ? QFileDialog::AnyFile
                           : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The same dialog object is run again after a refusal, so the user goes on from where the last
    // choice was made. The loop ends with an accepted file or with the dialog dismissed.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().first();
        if (!request.noReadOnlyReturn || !isReadOnlyFile(chosen))
            return chosen;
        QMessageBox::warning(parent, dialog.windowTitle(),
                             QStringLiteral("Plik „%1” jest tylko do odczytu.\nWybierz inny plik.")
                                 .arg(QDir::toNativeSeparators(chosen)));
    }
}

std::optional<QString> QtPrompter::saveFileName(const FileRequest &request)
{
    return runFileDialog(m_parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompter::openFileName(const FileRequest &request)
{
    return runFileDialog(m_parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompter::folder()
{
    const QString chosen = QFileDialog::getExistingDirectory(m_parent);
    // Qt reports a cancelled choice as an empty string.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<int> QtPrompter::chooseItem(const QString &caption, const QString &label,
                                          const QStringList &items)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The index is found again from the text, so the items should differ: of two equal ones the
    // first is returned. An empty list finds nothing and gives an empty optional.
    const qsizetype chosen = items.indexOf(dialog.textValue());
    if (chosen < 0)
        return std::nullopt;
    return int(chosen);
}

std::optional<QString> QtPrompter::askText(const QString &caption, const QString &label,
                                           const QString &text)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    // A text accepted while empty comes back as an empty string, which callers can tell from a
    // cancelled dialog.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

int QtPrompter::exec(QDialog &dialog)
{
    return dialog.exec();
}
