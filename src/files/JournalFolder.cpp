#include "files/JournalFolder.h"

#include "files/FileForm.h"
#include "files/FolderSync.h"
#include "files/JournalFingerprint.h"
#include "files/JournalFormat.h"
#include "files/JournalReplay.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

namespace {

const QString kOpenSuffix = QStringLiteral(".journal");
const QString kDiscardedSuffix = QStringLiteral(".discarded");
const QString kLockSuffix = QStringLiteral(".lock");
// Room left in a file name of 255 bytes for the stamps.
constexpr qsizetype kMaxEncodedPath = 180;

bool keptInName(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("._-+,() ").contains(c) || uchar(c) >= 0x80;
}

QByteArray encodedForName(const QString &text)
{
    QByteArray encoded;
    for (const char c : text.toUtf8()) {
        if (keptInName(c))
            encoded.append(c);
        else
            encoded.append('%').append(QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
    }
    return encoded;
}

// What a journal's first record says, and how many changes of whole commands follow it.
struct JournalHead {
    bool read = false; // the file could be read
    bool readable = false;
    QString indexPath;
    JournalFingerprint baseFile;
    qint64 changes = 0;
};

JournalHead readHead(const QString &journalPath)
{
    JournalHead head;
    const std::optional<QByteArray> bytes = readFileBytes(journalPath);
    if (!bytes)
        return head;
    head.read = true;
    JournalScanner scanner(*bytes);
    JournalRecord record;
    QByteArrayView path;
    if (!scanner.next(record) || record.type != JournalFormat::RecordType::Base)
        return head;
    JournalPayloadReader base(record.payload);
    if (!base.getText(path) || !base.getFingerprint(head.baseFile))
        return head;
    head.readable = true;
    head.indexPath = QString::fromUtf8(path);
    std::vector<JournalRecord> command;
    while (scanner.nextCommand(command))
        head.changes += qint64(command.size());
    return head;
}

// The index path a journal's first record names, read from the head of the file alone (its
// checksum unchecked) to pass over other indexes' journals without reading them whole;
// nullopt when the head does not say.
std::optional<QString> indexPathOf(const QString &journalPath)
{
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qsizetype kPathSizeAt =
        JournalFormat::kMagicSize + JournalFormat::kRecordHeaderSize + 1;
    const QByteArray start = file.read(kPathSizeAt + 4);
    if (start.size() < kPathSizeAt + 4 ||
        JournalFormat::RecordType(start[kPathSizeAt - 1]) != JournalFormat::RecordType::Base)
        return std::nullopt;
    uint32_t pathSize;
    std::memcpy(&pathSize, start.constData() + kPathSizeAt, 4);
    pathSize = qFromLittleEndian(pathSize);
    if (qint64(pathSize) > file.size() - file.pos()) // damaged: no such length is read
        return std::nullopt;
    const QByteArray path = file.read(qint64(pathSize));
    if (path.size() != qsizetype(pathSize))
        return std::nullopt;
    return QString::fromUtf8(path);
}

// Whether recovering the journal would give the file on disk as it is: nothing was changed
// since it, or its last changes were saved (the program stopped after the save replaced the
// file, before the journal began again).
bool endsAsFileOnDisk(const QString &journalPath, const JournalHead &head)
{
    const JournalFingerprint onDisk = JournalFingerprint::ofFile(head.indexPath);
    if (head.changes == 0 && onDisk == head.baseFile)
        return true;
    if (onDisk == JournalFingerprint::absent())
        return false;
    const JournalReplay replay = replayJournalFile(journalPath);
    return replay.readable &&
           JournalFingerprint::ofBytes(savedIndexBytes(replay.content.kind, replay.content.tags,
                                                       replay.content.cells)) == onDisk;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Whether the journal may be one of the index at the absolute path `index`: its head names
// that index, or cannot be read alone.
bool mayBeOf(const QString &journalPath, const QString &index)
{
    const std::optional<QString> named = indexPathOf(journalPath);
    return !named || absolute(*named) == index;
}

bool removeFile(const QString &path)
{
    if (!QFile::remove(path))
        return false;
    syncFolderOf(path);
    return true;
}

bool isDiscarded(const QString &path)
{
    return path.endsWith(kDiscardedSuffix);
}

// When a discarded journal was discarded, from its name; its last change when the name
// does not say.
QDateTime discardedAt(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype stamp = name.lastIndexOf(QLatin1Char('~'));
    bool ok = false;
    const qint64 msecs =
        name.mid(stamp + 1, name.size() - stamp - 1 - kDiscardedSuffix.size()).toLongLong(&ok, 36);
    return stamp >= 0 && ok ? QDateTime::fromMSecsSinceEpoch(msecs)
                            : QFileInfo(path).lastModified();
}

// Journals of the folder, open and discarded.
QStringList journalsIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QLatin1Char('*') + kOpenSuffix, QLatin1Char('*') + kDiscardedSuffix},
                      QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

// Holds an open journal's lock for as long as it lives, when no running copy holds it.
class JournalClaim {
public:
    explicit JournalClaim(const QString &journalPath) : m_lock(journalPath + kLockSuffix)
    {
        // Only a lock whose copy has ended is stale: a running copy may keep its index open
        // for days.
        m_lock.setStaleLockTime(0);
        m_held = isDiscarded(journalPath) || m_lock.tryLock(0);
    }
    bool held() const { return m_held; }
    // Not held because the lock cannot be made (the folder cannot be written), not because
    // a running copy holds it.
    bool cannotLock() const { return !m_held && m_lock.error() != QLockFile::LockFailedError; }
    QLockFile::LockError error() const { return m_lock.error(); }

private:
    QLockFile m_lock;
    bool m_held;
};

} // namespace

QString defaultJournalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/dzienniki");
}

QString newJournalFileName(const QString &indexPath)
{
    static std::atomic<unsigned> made{0};
    QByteArray encoded = encodedForName(indexPath);
    if (encoded.size() > kMaxEncodedPath) {
        const QByteArray hash =
            QCryptographicHash::hash(indexPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        encoded = hash + '-' + encodedForName(QFileInfo(indexPath).fileName().left(60));
    }
    const QString stamp = QStringLiteral("~%1-%2-%3")
                              .arg(QString::number(QDateTime::currentMSecsSinceEpoch(), 36),
                                   QString::number(QCoreApplication::applicationPid(), 36),
                                   QString::number(made++, 36));
    return QString::fromUtf8(encoded) + stamp + kOpenSuffix;
}

QString discardedJournalPath(const QString &journalPath, const QDateTime &when)
{
    QString base = journalPath;
    if (base.endsWith(kOpenSuffix))
        base.chop(kOpenSuffix.size());
    return base + QLatin1Char('~') + QString::number(when.toMSecsSinceEpoch(), 36) +
           kDiscardedSuffix;
}

bool isJournalInUse(const QString &journalPath)
{
    return !JournalClaim(journalPath).held();
}

std::vector<RecoverableJournal> recoverableJournals(const QString &folder,
                                                    const QString &unclosedOf)
{
    const QString index = unclosedOf.isEmpty() ? QString() : absolute(unclosedOf);
    std::vector<RecoverableJournal> found;
    for (const QString &path : journalsIn(folder)) {
        if (!index.isEmpty() && (isDiscarded(path) || !mayBeOf(path, index)))
            continue;
        const JournalClaim claim(path);
        if (!claim.held())
            continue;
        const JournalHead head = readHead(path);
        if (!head.readable || (!index.isEmpty() && absolute(head.indexPath) != index))
            continue;
        const QFileInfo indexFile(head.indexPath);
        const bool changed = JournalFingerprint::ofFile(head.indexPath) != head.baseFile;
        const bool discarded = isDiscarded(path);
        if (!discarded && head.changes == 0 && !changed)
            continue;
        RecoverableJournal journal;
        journal.journalPath = path;
        journal.indexPath = head.indexPath;
        journal.lastChange = QFileInfo(path).lastModified();
        journal.changes = head.changes;
        journal.indexFileChanged = changed;
        if (indexFile.exists())
            journal.indexFileTime = indexFile.lastModified();
        journal.discarded = discarded;
        if (discarded)
            journal.discardedAt = discardedAt(path);
        found.push_back(journal);
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.lastChange > b.lastChange; });
    return found;
}

QStringList unusableJournals(const QString &folder)
{
    QStringList reasons;
    for (const QString &path : journalsIn(folder)) {
        const JournalClaim claim(path);
        const QString shownFolder = QDir::toNativeSeparators(folder);
        if (claim.cannotLock() && claim.error() == QLockFile::PermissionError)
            reasons << QStringLiteral("brak prawa zapisu w folderze „%1”").arg(shownFolder);
        else if (claim.cannotLock())
            reasons << QStringLiteral("nie można założyć blokady dziennika w folderze „%1”")
                           .arg(shownFolder);
        else if (claim.held() && !readHead(path).read)
            reasons << QStringLiteral("nie można odczytać pliku „%1”")
                           .arg(QDir::toNativeSeparators(path));
    }
    reasons.removeDuplicates();
    return reasons;
}

void removeExpiredJournals(const QString &folder, const QDateTime &now)
{
    for (const QString &path : journalsIn(folder)) {
        if (isDiscarded(path)) {
            if (discardedAt(path).daysTo(now) > kDiscardedJournalDays)
                removeFile(path);
            continue;
        }
        const JournalClaim claim(path);
        if (!claim.held())
            continue;
        const JournalHead head = readHead(path);
        if ((head.read && !head.readable) || (head.readable && endsAsFileOnDisk(path, head)))
            removeFile(path);
    }
    // A lock whose journal is gone (removed by hand, or the program stopped between the two):
    // taken over when its copy has ended, and given up at once, which removes it.
    const QDir dir(folder);
    const QStringList locks =
        dir.entryList({QLatin1Char('*') + kOpenSuffix + kLockSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : locks) {
        const QString lockPath = dir.filePath(name);
        if (QFileInfo::exists(lockPath.chopped(kLockSuffix.size())))
            continue;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            lock.unlock();
            syncFolderOf(lockPath);
        }
    }
}

void retireSupersededJournals(const QString &folder, const QString &indexPath,
                              const QDateTime &before)
{
    const QString index = absolute(indexPath);
    for (const QString &path : journalsIn(folder)) {
        if (isDiscarded(path) || QFileInfo(path).lastModified() >= before)
            continue;
        if (!mayBeOf(path, index))
            continue;
        const JournalClaim claim(path);
        if (!claim.held())
            continue;
        const JournalHead head = readHead(path);
        if (head.readable && absolute(head.indexPath) == index)
            removeFile(path);
    }
}

bool removeJournal(const QString &journalPath)
{
    const JournalClaim claim(journalPath);
    return claim.held() && removeFile(journalPath);
}

bool discardJournal(const QString &journalPath, const QDateTime &when)
{
    if (isDiscarded(journalPath))
        return true;
    const JournalClaim claim(journalPath);
    if (!claim.held() || !QFile::rename(journalPath, discardedJournalPath(journalPath, when)))
        return false;
    syncFolderOf(journalPath);
    return true;
}
