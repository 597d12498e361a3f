/*
 * Declares the Prompter that puts questions, file choices and dialogs in front of the user. Code
 * that holds only a Prompter reference, such as RecentIndexesMenu or TForm1, reaches these
 * overrides without knowing the parent window.
 */
#pragma once

#include "dialogs/Prompter.h"

class QWidget;

// The real dialogs, shown over a parent window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    // TForm1 takes its Prompter in the constructor, so a prompter must exist before that window
    // and can be given it as parent afterwards.
    void setParent(QWidget *parent) { m_parent = parent; }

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

    // "Desc|pattern|Desc|pattern" as Qt's "Desc;;Desc" (the descriptions hold the patterns).
    static QString qtFilter(const QString &filter);

private:
    // Borrowed, and may be null; a widget that goes away first has to be replaced through
    // setParent.
    QWidget *m_parent;
};
