/*
 * Loads a table of foreign name forms and finds the Polish name for a typed form or its beginning.
 * The forms stand in a vector in table order, and a hash maps the case-folded form to its index
 * there. polish() tries the hash first and falls back to scanning the vector for forms that begin
 * with the typed text. A beginning is accepted only when the matching forms lead to a single
 * Polish name.
 */
#include "entry/LatinNames.h"

#include <QFile>

void LatinNames::addTable(QByteArrayView data, const QString &source, QStringList *problems)
{
    const auto complain = [&](int number, const QString &what) {
        if (problems)
            *problems << QStringLiteral("%1, wiersz %2: %3; wiersz pominięty.")
                             .arg(source)
                             .arg(number)
                             .arg(what);
    };
    int number = 0;
    for (QByteArrayView line : QByteArray::fromRawData(data.data(), data.size()).split('\n')) {
        ++number;
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList parts = text.split(u';');
        const auto oneWord = [](const QString &part) {
            return !part.isEmpty() && !part.contains(u' ') && !part.contains(u',');
        };
        // "Joannes;Jan" passes; "Joannes;Jan, Janusz" does not, because the target must be one
        // word and the answer is written into a cell as it is.
        if (parts.size() != 2 || !oneWord(parts[0].trimmed()) || !oneWord(parts[1].trimmed())) {
            complain(
                number,
                QStringLiteral("„%1” – oczekiwano „forma;imię”, jedno imię polskie").arg(text));
            continue;
        }
        Form form{parts[0].trimmed(), parts[0].trimmed().toCaseFolded(), parts[1].trimmed()};
        // The first line for a form wins, with letter case ignored, so one typed form cannot have
        // two answers.
        if (m_byFolded.contains(form.folded)) {
            complain(number, QStringLiteral("forma „%1” jest już w tabeli").arg(form.form));
            continue;
        }
        // The index is taken before push_back(), when the vector's size is the position the form
        // is about to get. Indices stay valid when the vector grows, unlike pointers.
        m_byFolded.insert(form.folded, qsizetype(m_forms.size()));
        m_forms.push_back(std::move(form));
    }
}

LatinNames::Answer LatinNames::polish(const QString &typed) const
{
    const QString folded = typed.trimmed().toCaseFolded();
    if (folded.isEmpty())
        return {};
    // An exact form wins even if longer forms of other names begin with it; otherwise such a form
    // could only ever be ambiguous.
    if (const auto whole = m_byFolded.constFind(folded); whole != m_byFolded.cend()) {
        const Form &form = m_forms[size_t(*whole)];
        return {Answer::Kind::Whole, form.polish, form.form, {}};
    }
    // The shortest form that begins so stands for the others in the message.
    const Form *shortest = nullptr;
    QStringList polishForms;
    for (const Form &form : m_forms) {
        if (!form.folded.startsWith(folded))
            continue;
        // Counts different Polish names, not forms: two forms that both lead to Jan are still
        // unambiguous, while one for Jan and one for Joanna are not.
        if (!polishForms.contains(form.polish))
            polishForms << form.polish;
        // The strict comparison keeps the earlier form of the table when lengths are equal.
        if (!shortest || form.form.size() < shortest->form.size())
            shortest = &form;
    }
    // With one Polish name, each matching form leads to it, so the shortest one's `polish` is that
    // name, and `shortest` is set.
    if (polishForms.size() == 1)
        return {Answer::Kind::Beginning, shortest->polish, shortest->form, {}};
    if (polishForms.size() > 1)
        return {Answer::Kind::Several, {}, {}, polishForms};
    return {};
}

LatinNames LatinNames::installed(QStringList *problems)
{
    LatinNames names;
    QFile table(QStringLiteral(":/names/formy-imion.txt"));
    if (table.open(QIODevice::ReadOnly))
        names.addTable(table.readAll(), QStringLiteral("formy-imion.txt"), problems);
    return names;
}
