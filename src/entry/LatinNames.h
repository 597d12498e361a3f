#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Latin and German forms of given names as registers write them, each with the one Polish form
// an index records (Joannes → Jan). A form is found whole, or by a beginning that only forms
// of one Polish name share; letter case never counts.
class LatinNames {
public:
    // Reads lines "forma;imię" (blank lines and lines beginning with # skipped). A line that
    // does not parse, or names a form again, is skipped and described in `problems` in Polish,
    // with `source` naming the file.
    void addTable(QByteArrayView data, const QString &source, QStringList *problems);

    struct Answer {
        enum class Kind { Whole, Beginning, Several, Unknown } kind = Kind::Unknown;
        QString polish;          // Whole, Beginning: the Polish form
        QString form;            // Whole, Beginning: the form of the table found
        QStringList polishForms; // Several: the Polish names the beginning may stand for
    };
    Answer polish(const QString &typed) const;
    int size() const { return int(m_forms.size()); }

    // The program's table from its resources.
    static LatinNames installed(QStringList *problems);

private:
    struct Form {
        QString form;
        QString folded;
        QString polish;
    };
    std::vector<Form> m_forms;
    QHash<QString, qsizetype> m_byFolded;
};
