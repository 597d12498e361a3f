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

ScanFormat scanFormatOf(QStringView path)
{
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return ScanFormat::None;
    const QStringView extension = name.mid(dot);
    // No letter outside ASCII folds to one of these, so Qt's case folding is the ASCII rule.
    const auto is = [extension](QStringView known) {
        return extension.compare(known, Qt::CaseInsensitive) == 0;
    };
    if (is(u".jpg") || is(u".jpeg"))
        return ScanFormat::Jpeg;
    if (is(u".png"))
        return ScanFormat::Png;
    if (is(u".tif") || is(u".tiff"))
        return ScanFormat::Tiff;
    return ScanFormat::None;
}
