#pragma once

#include <QString>

#include <optional>

class QDialog;

// Every modal question and file or folder dialog of the program goes through this
// interface, so that tests can script the answers instead of blocking.
class Prompter {
public:
    enum class Button { Ok, Yes, No, Retry, Cancel };
    enum class Buttons { Ok, YesNo, RetryCancel };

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
    // Shows one of the program's own dialogs modally; returns QDialog::Accepted or Rejected.
    virtual int exec(QDialog &dialog) = 0;
};
