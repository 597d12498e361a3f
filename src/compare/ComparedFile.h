#pragma once

#include "model/CellTable.h"
#include "model/IndexKind.h"
#include "model/Outcome.h"

#include <QList>
#include <QString>

#include <vector>

// An index file read to be compared with another: its kind, its cells, and the catalogue
// number of each of its columns, told by the key in the column's header field.
struct ComparedFile {
    IndexKind kind = IndexKind::None;
    CellTable cells;
    std::vector<int> tags;
};

// Reads the file as opening would; or says, in Polish and naming the file, why it cannot.
Outcome<ComparedFile> loadComparedFile(const QString &path);

// The catalogue number of each header field: the definition with that key, or, for a title
// that is no key of the kind, the field's place, as a file of the catalogue's order has it.
std::vector<int> tagsOfTitles(IndexKind kind, const QList<QByteArray> &titles);
