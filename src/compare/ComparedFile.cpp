/*
 * Turns a loaded index file into its kind, cells and column tags, so that columns of two files are
 * matched by catalogue number and not by place.
 */
#include "compare/ComparedFile.h"

#include "files/IndexLoad.h"
#include "model/Catalogue.h"

Outcome<ComparedFile> loadComparedFile(const QString &path)
{
    Outcome<LoadedIndex> loaded = loadIndex(path);
    if (!loaded)
        return Failure{loaded.reason()};
    ComparedFile file;
    file.kind = loaded->kind;
    file.tags = tagsOfTitles(loaded->kind, loaded->table.titles);
    file.cells = std::move(loaded->table.cells);
    return file;
}

std::vector<int> tagsOfTitles(IndexKind kind, const QList<QByteArray> &titles)
{
    std::vector<int> tags(size_t(titles.size()));
    for (qsizetype field = 0; field < titles.size(); ++field) {
        const int tag = Catalogue::rowWithKey(kind, titles[field]);
        // Zero means the title is no known key: such a title in the third field, field 2, gets tag
        // 3.
        tags[size_t(field)] = tag > 0 ? tag : int(field) + 1;
    }
    return tags;
}
