#include "files/IndexFile.h"

#include "files/FolderSync.h"
#include "files/IndexBackup.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

// What every fsync of the process synced, by its path: the folders synced are seen.
static QStringList g_synced;

extern "C" int fsync(int fd)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t size = readlink(link.constData(), target, sizeof target);
    if (size > 0)
        g_synced << QFile::decodeName(QByteArray(target, size));
    return int(syscall(SYS_fsync, fd));
}

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Runs `work` in a child process as a user whom permission bits bind (root ignores them), and
// gives its exit code: 0 when `work` returned true.
int exitCodeAsUser(const std::function<bool()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestIndexFile : public QObject {
    Q_OBJECT
private slots:
    void writesAndReadsWholeFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("parafia.b.csv");
        const QByteArray bytes =
            QByteArrayLiteral("b_lp;b_rok\r\n1;\"Jan Maria\"\r\n\xef\xbb\xbf\0;\xff\r\n");

        const Outcome<void> written = writeWholeFile(path, bytes);
        QVERIFY2(written, qPrintable(written.reason()));
        QCOMPARE(contents(path), bytes);
        const Outcome<QByteArray> read = readWholeFile(path);
        QVERIFY2(read, qPrintable(read.reason()));
        QCOMPARE(*read, bytes);

        QVERIFY(writeWholeFile(path, "x\r\n"));
        const Outcome<QByteArray> replaced = readWholeFile(path);
        QVERIFY2(replaced, qPrintable(replaced.reason()));
        QCOMPARE(*replaced, "x\r\n");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"parafia.b.csv"});

        put(path, {});
        const Outcome<QByteArray> empty = readWholeFile(path);
        QVERIFY2(empty, qPrintable(empty.reason()));
        QCOMPARE(*empty, QByteArray());
    }

    void replacingKeepsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.m.csv");
        put(path, "old");
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
        QVERIFY(writeWholeFile(path, "new"));
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
    }

    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing folder" << reason(ENOENT);
        QTest::newRow("read-only file") << "read-only file" << reason(EACCES);
        QTest::newRow("full disk") << "full disk" << reason(EFBIG);
    }
    void failedWritesLeaveTheOldFile()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("x.b.csv");
        const QByteArray old("b_lp\r\n1\r\n");
        put(path, old);
        const QByteArray bytes(100000, 'y');

        Outcome<void> result;
        if (failure == "missing folder") {
            path = dir.filePath("gone/x.b.csv");
            result = writeWholeFile(path, bytes);
        } else if (failure == "read-only file") {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
            result = writeWholeFile(path, bytes);
        } else {
            FileSizeLimit limit(4096);
            result = writeWholeFile(path, bytes);
        }
        QVERIFY(!result);
        QVERIFY2(result.reason().contains(reason), qPrintable(result.reason()));
        QCOMPARE(contents(dir.filePath("x.b.csv")), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.b.csv"});
    }

    // The first births save keeps the old file as the backup, and the index's name holds a
    // whole file all the time: here the write after the backup step fails for a full disk.
    void backupLeavesTheIndexInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.b.csv");
        const QString backup = backupPath(path);
        const QByteArray old("b_lp\r\n1\r\n");
        put(path, old);

        QVERIFY(moveToBackup(path));
        {
            FileSizeLimit limit(4096);
            QVERIFY(!writeWholeFile(path, QByteArray(100000, 'y')));
        }
        QCOMPARE(contents(path), old);
        QCOMPARE(contents(backup), old);

        // The next save finds the backup and leaves it as it was.
        QVERIFY(!moveToBackup(path));
        QVERIFY(writeWholeFile(path, "b_lp\r\n2\r\n"));
        QCOMPARE(contents(path), "b_lp\r\n2\r\n");
        QCOMPARE(contents(backup), old);
        QVERIFY(!moveToBackup(path));
        QCOMPARE(contents(backup), old);

        // A new index whose file does not exist yet gets no backup.
        QVERIFY(!moveToBackup(dir.filePath("nowy.b.csv")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{"x.b.csv", "x.b.csv.kopia"}));
    }

    // A read-only file is replaced only once the backup keeps it, as if moved aside; the new
    // file can be written again.
    void readOnlyFileKeptAsBackupIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.b.csv");
        const QByteArray old("b_lp\r\n1\r\n");
        put(path, old);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(!writeWholeFile(path, "b_lp\r\n2\r\n"));

        QVERIFY(moveToBackup(path));
        const Outcome<void> result = writeWholeFile(path, "b_lp\r\n2\r\n");
        QVERIFY2(result, qPrintable(result.reason()));
        QCOMPARE(contents(path), "b_lp\r\n2\r\n");
        QCOMPARE(contents(backupPath(path)), old);
        QVERIFY(writeWholeFile(path, "b_lp\r\n3\r\n"));
        QCOMPARE(contents(path), "b_lp\r\n3\r\n");
    }

    // A folder where the user may write the index file but create none: no temporary file
    // and no backup can be made beside it, and the file is written in place.
    void folderWithoutCreatePermission_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("saved");
        QTest::newRow("marriages") << "writable" << true;
        QTest::newRow("births, backup step first") << "births" << true;
        QTest::newRow("read-only file") << "read-only" << false;
        // Writing in place would change the backup under its other name too.
        QTest::newRow("file linked to its backup") << "linked" << false;
    }
    void folderWithoutCreatePermission()
    {
        QFETCH(QString, file);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.b.csv");
        const QByteArray old("b_lp\r\n1\r\n");
        const QByteArray bytes("b_lp\r\n1\r\n2\r\n");
        put(path, old);
        QStringList names{"x.b.csv"};
        if (file == "linked") {
            QCOMPARE(::link(QFile::encodeName(path), QFile::encodeName(backupPath(path))), 0);
            names.append("x.b.csv.kopia");
        }
        const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(path, file == "read-only" ? everyone : everyone | writable));
        const auto search = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), everyone | search));

        const int exitCode = exitCodeAsUser([&] {
            if (file == "births" && moveToBackup(path))
                return false;
            return writeWholeFile(path, bytes).ok();
        });
        QVERIFY(QFile::setPermissions(dir.path(), everyone | search | QFile::WriteOwner));
        QCOMPARE(exitCode, saved ? 0 : 1);
        QCOMPARE(contents(path), saved ? bytes : old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), names);
        if (file == "linked")
            QCOMPARE(contents(backupPath(path)), old);
    }

    // Folders, FIFOs and devices are refused from their type, never opened: opening a FIFO
    // waits for a writer, and a device may give bytes without end.
    void notRegularFilesAreNeverOpened_data()
    {
        QTest::addColumn<QString>("name"); // "/..." stands as it is
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("written"); // tried as a file to write, too
        QTest::newRow("folder") << "folder.b.csv"
                                << "To jest folder" << true;
        QTest::newRow("FIFO") << "kolejka.b.csv"
                              << "kolejka (FIFO)" << true;
        QTest::newRow("character device") << "/dev/null"
                                          << "urządzenie" << false;
        QTest::newRow("endless device") << "/dev/zero"
                                        << "urządzenie" << false;
    }
    void notRegularFilesAreNeverOpened()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.b.csv"));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("kolejka.b.csv")).constData(), 0600), 0);
        const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
        QVERIFY2(notAFileReason(path).contains(reason), qPrintable(notAFileReason(path)));

        const Outcome<QByteArray> read = readWholeFile(path);
        QVERIFY(!read);
        QCOMPARE(read.reason(), notAFileReason(path));
        if (written) {
            const Outcome<void> write = writeWholeFile(path, "b_lp\r\n");
            QVERIFY(!write);
            QCOMPARE(write.reason(), notAFileReason(path));
            QVERIFY(!QFileInfo(path).isFile());
        }
        QCOMPARE(notAFileReason(dir.filePath("brak.b.csv")), QString());
        put(dir.filePath("plik.b.csv"), "b_lp\r\n");
        QCOMPARE(notAFileReason(dir.filePath("plik.b.csv")), QString());
    }

    // A new name of an index file or its backup is made durable: the folder is synced after
    // the file is written under it and after the backup is made.
    void folderIsSyncedAfterNewNames()
    {
        QTemporaryDir dir;
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        const QString path = dir.filePath("parafia.b.csv");
        g_synced.clear();
        QVERIFY(writeWholeFile(path, "stary\r\n"));
        QVERIFY2(g_synced.contains(folder), qPrintable(g_synced.join(u' ')));
        QCOMPARE(g_synced.last(), folder); // after the file's own sync: its name follows it

        g_synced.clear();
        QVERIFY(moveToBackup(path));
        QVERIFY2(g_synced.contains(folder), qPrintable(g_synced.join(u' ')));

        g_synced.clear();
        QVERIFY(syncFolderOf(path));
        QCOMPARE(g_synced, QStringList{folder});
        QVERIFY(!syncFolderOf(dir.filePath("brak/parafia.b.csv")));
    }

    void failedReadsSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "brak.b.csv" << reason(ENOENT);
        QTest::newRow("folder") << "folder.b.csv" << QString();
    }
    void failedReadsSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.b.csv"));
        const Outcome<QByteArray> read = readWholeFile(dir.filePath(name));
        QVERIFY(!read);
        QVERIFY(!read.reason().isEmpty());
        QVERIFY2(read.reason().contains(reason), qPrintable(read.reason()));
    }
};

QTEST_GUILESS_MAIN(TestIndexFile)
#include "tst_indexfile.moc"
