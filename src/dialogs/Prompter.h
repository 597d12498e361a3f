#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;

// Every modal question and file or folder dialog of the program goes through this
// interface, so that tests can script the answers instead of blocking.
class Prompter {
public:
    enum class Button { Ok, Yes, No, Retry, Cancel, Replace };
    // ReplaceCancel: "Zastąp" and "Anuluj"; YesNoCancel: "Tak", "Nie" and "Anuluj".
    enum class Buttons { Ok, YesNo, RetryCancel, ReplaceCancel, YesNoCancel };

    // A file dialog. The filter is in the "Description|pattern|Description|pattern" form.
    struct FileRequest {
        QString title; // empty: the toolkit's own title
        QString filter;
        QString defaultSuffix; // without the leading dot, e.g. "b.csv"
        bool confirmOverwrite = false;
        bool hideReadOnly = false;
        bool noReadOnlyReturn = false; // a read-only file is refused, the dialog stays
        bool mustExist = false;
    };

    virtual ~Prompter() = default;

    // A modal message box with no icon; returns the button chosen (closing the box gives
    // the "negative" button: No, Cancel or Ok). Details, when given, are shown on demand:
    // the system's own words on what went wrong. Every override repeats the default.
    virtual Button ask(const QString &caption, const QString &text, Buttons buttons,
                       Button defaultButton, const QString &details = {}) = 0;
    virtual std::optional<QString> saveFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> openFileName(const FileRequest &request) = 0;
    virtual std::optional<QString> folder() = 0;
    // A modal list of `items` under `label`, the first one selected; the place of the item
    // chosen, or nullopt when the list is closed without a choice.
    virtual std::optional<int> chooseItem(const QString &caption, const QString &label,
                                          const QStringList &items) = 0;
    // A modal line of text under `label`, holding `text` at first; the text given, or
    // nullopt when the box is closed without it.
    virtual std::optional<QString> askText(const QString &caption, const QString &label,
                                           const QString &text) = 0;
    // Shows one of the program's own dialogs modally; returns QDialog::Accepted or Rejected.
    virtual int exec(QDialog &dialog) = 0;
};
