#pragma once

#include "dialogs/Prompter.h"

// Answers every file dialog with one path (cancelled when it is empty) and every question
// with No or Cancel, so that a benchmark never waits for a person.
class FixedPrompter : public Prompter {
public:
    explicit FixedPrompter(QString path = {}) : m_path(std::move(path)) {}
    Button ask(const QString &, const QString &, Buttons buttons, Button,
               const QString & = {}) override
    {
        return buttons == Buttons::YesNo ? Button::No : Button::Cancel;
    }
    std::optional<QString> saveFileName(const FileRequest &) override { return answer(); }
    std::optional<QString> openFileName(const FileRequest &) override { return answer(); }
    std::optional<QString> folder() override { return std::nullopt; }
    std::optional<int> chooseItem(const QString &, const QString &, const QStringList &) override
    {
        return std::nullopt;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    int exec(QDialog &) override { return 0; }

private:
    std::optional<QString> answer() const
    {
        return m_path.isEmpty() ? std::nullopt : std::optional<QString>(m_path);
    }

    QString m_path;
};
