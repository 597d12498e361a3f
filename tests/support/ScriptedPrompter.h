#pragma once

#include "dialogs/Prompter.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

// Replays answers queued by a test and records every question and dialog request.
// A question or dialog with no queued answer fails the test and answers "cancel", so a test
// never blocks.
class ScriptedPrompter : public Prompter {
public:
    struct Question {
        QString caption;
        QString text;
        Buttons buttons;
        Button defaultButton;
        QString details;
    };
    enum class FileKind { Save, Open, Folder };
    struct FileAsked {
        FileKind kind;
        FileRequest request;
    };
    struct ChoiceAsked {
        QString caption;
        QString label;
        QStringList items;
    };
    struct TextAsked {
        QString caption;
        QString label;
        QString text;
    };

    // Queue answers, consumed in order.
    void answer(Button button) { m_answers.push_back(button); }
    void answerFile(std::optional<QString> path) { m_files.push_back(std::move(path)); }
    // The place of the item to choose from the next list; nullopt closes it.
    void answerChoice(std::optional<int> item) { m_choices.push_back(item); }
    // The text given in the next text box; nullopt closes it.
    void answerText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    // A dialog script gets the dialog shown (not modal); what it leaves in result() is the answer.
    void answerDialog(std::function<void(QDialog &)> script)
    {
        m_dialogs.push_back(std::move(script));
    }

    Button ask(const QString &caption, const QString &text, Buttons buttons, Button defaultButton,
               const QString &details = {}) override;
    std::optional<QString> saveFileName(const FileRequest &request) override;
    std::optional<QString> openFileName(const FileRequest &request) override;
    std::optional<QString> folder() override;
    std::optional<int> chooseItem(const QString &caption, const QString &label,
                                  const QStringList &items) override;
    std::optional<QString> askText(const QString &caption, const QString &label,
                                   const QString &text) override;
    int exec(QDialog &dialog) override;

    QList<Question> questions;
    QList<FileAsked> fileRequests;
    QList<ChoiceAsked> choices;
    QList<TextAsked> textsAsked;
    int dialogsShown = 0;

    // True when every queued answer was used.
    bool allConsumed() const
    {
        return m_answers.empty() && m_files.empty() && m_dialogs.empty() && m_choices.empty() &&
               m_texts.empty();
    }

private:
    std::optional<QString> nextFile(FileKind kind, const FileRequest &request);

    std::deque<Button> m_answers;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<int>> m_choices;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::function<void(QDialog &)>> m_dialogs;
};
