#include "viewer/ScanFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

uchar foldedByte(char c)
{
    return (c >= 'a' && c <= 'z') ? uchar(c - 'a' + 'A') : uchar(c);
}

} // namespace

bool scanNameLess(QByteArrayView a, QByteArrayView b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return foldedByte(x) < foldedByte(y);
    });
}

std::vector<ScanFolderEntry> listScanFolder(const QString &folder)
{
    struct Listed {
        ScanFolderEntry entry;
        QByteArray bytes; // the name as the file system holds it
    };
    std::vector<Listed> listed;
    // System brings in broken links and special files; hidden entries stay out.
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    listed.reserve(infos.size());
    for (const QFileInfo &info : infos)
        listed.push_back({{info.fileName(), info.isDir()}, QFile::encodeName(info.fileName())});

    std::sort(listed.begin(), listed.end(), [](const Listed &x, const Listed &y) {
        if (x.entry.isFolder != y.entry.isFolder)
            return x.entry.isFolder;
        const bool before = scanNameLess(x.bytes, y.bytes);
        if (before || scanNameLess(y.bytes, x.bytes))
            return before;
        return x.bytes < y.bytes; // equal but for case: still the same order every time
    });

    std::vector<ScanFolderEntry> entries;
    entries.reserve(listed.size());
    for (Listed &l : listed)
        entries.push_back(std::move(l.entry));
    return entries;
}

bool hasJpgExtension(QStringView path)
{
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // No letter outside ASCII folds to j, p or g, so Qt's case folding is the ASCII rule here.
    return dot >= 0 && name.mid(dot).compare(u".jpg", Qt::CaseInsensitive) == 0;
}
