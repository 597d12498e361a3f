#pragma once

#include <QString>

// Kind of an index, held as the character code of its letter; None means no index is open.
enum class IndexKind : unsigned char { None = 0, Births = 'B', Marriages = 'M', Deaths = 'D' };

// Fixed description of one kind of index.
struct KindInfo {
    IndexKind kind;
    char letter;
    const char *keyPrefix;  // "b_", "m_", "d_"
    const char *extension;  // ".b.csv", ...
    QString saveFilter;     // filter of the save dialog, "Description|pattern"
    QString settingsSubKey; // last part of "Kolumny/<sub-key>" in the settings store
    QString groupCaption;   // caption of the kind's column settings dialog group
};

// The three kinds, in the order births, marriages, deaths.
const KindInfo &kindInfo(IndexKind kind);
constexpr IndexKind allKinds[] = {IndexKind::Births, IndexKind::Marriages, IndexKind::Deaths};

// The kind whose key prefix begins the given text, or None.
IndexKind kindFromKeyPrefix(const QByteArray &text);

// Filter of the open dialog: the three kinds in one filter, births first.
QString openDialogFilter();

// The file name with the kind's extension (".b.csv", ...): kept when it ends in it, put in
// place of another kind's extension or of a bare ".csv", added to any other name.
QString withKindExtension(const QString &fileName, IndexKind kind);

// "urodzeń", "małżeństw", "zgonów": the kind as "indeks ..." ends; empty for None.
QString kindNameGenitive(IndexKind kind);
