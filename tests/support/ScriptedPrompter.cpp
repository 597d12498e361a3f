/*
 * Stands in for the user in tests: a request is recorded first, then answered from the front of
 * its queue. Questions, file dialogs, lists, text boxes and other dialogs have a queue each, so
 * the order of answers matters only within one kind. QTest::qFail records a failure but does not
 * leave the function, so the branches for an empty queue go on to return a fallback answer.
 */
#include "support/ScriptedPrompter.h"

#include <QTest>

Prompter::Button ScriptedPrompter::ask(const QString &caption, const QString &text, Buttons buttons,
                                       Button defaultButton, const QString &details)
{
    questions.append({caption, text, buttons, defaultButton, details});
    if (m_answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + caption + u' ' + text),
                     __FILE__, __LINE__);
        // Ok when that is the only button, No for a yes-or-no question and Cancel for the rest, so
        // the code under test takes its refusing path where there is one.
        return buttons == Buttons::Ok      ? Button::Ok
               : buttons == Buttons::YesNo ? Button::No
                                           : Button::Cancel;
    }
    const Button answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::nextFile(FileKind kind, const FileRequest &request)
{
    // Save, open and folder requests share one queue, so a test queues their answers in the order
    // the dialogs come, whatever their kind.
    fileRequests.append({kind, request});
    if (m_files.empty()) {
        QTest::qFail("unexpected file or folder dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    auto path = m_files.front();
    m_files.pop_front();
    return path;
}

std::optional<QString> ScriptedPrompter::saveFileName(const FileRequest &request)
{
    return nextFile(FileKind::Save, request);
}

std::optional<QString> ScriptedPrompter::openFileName(const FileRequest &request)
{
    return nextFile(FileKind::Open, request);
}

std::optional<QString> ScriptedPrompter::folder()
{
    return nextFile(FileKind::Folder, {});
}

std::optional<int> ScriptedPrompter::chooseItem(const QString &caption, const QString &label,
                                               const QStringList &items)
{
    choices.append({caption, label, items});
    if (m_choices.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected list: ") + caption), __FILE__, __LINE__);
        return std::nullopt;
    }
    const std::optional<int> item = m_choices.front();
    m_choices.pop_front();
    return item;
}

std::optional<QString> ScriptedPrompter::askText(const QString &caption, const QString &label,
                                                const QString &text)
{
    textsAsked.append({caption, label, text});
    if (m_texts.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected text box: ") + caption), __FILE__,
                     __LINE__);
        return std::nullopt;
    }
    const std::optional<QString> given = m_texts.front();
    m_texts.pop_front();
    return given;
}

int ScriptedPrompter::exec(QDialog &dialog)
{
    ++dialogsShown;
    if (m_dialogs.empty()) {
        QTest::qFail("unexpected dialog", __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a script that leads to another exec gets the next
    // script, not itself again.
    auto script = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    // A script that leaves the result alone counts as cancelling.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        QTest::qFail("dialog not shown", __FILE__, __LINE__);
    script(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
}
