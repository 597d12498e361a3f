#include "files/IndexFile.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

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

        const FileResult written = writeWholeFile(path, bytes);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(contents(path), bytes);
        QString error;
        QCOMPARE(readWholeFile(path, &error), bytes);

        const FileResult replaced = writeWholeFile(path, "x\r\n");
        QVERIFY(replaced.ok);
        QCOMPARE(readWholeFile(path, &error), "x\r\n");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"parafia.b.csv"});

        put(path, {});
        QCOMPARE(readWholeFile(path, &error), QByteArray());
    }

    void replacingKeepsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.m.csv");
        put(path, "old");
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
        QVERIFY(writeWholeFile(path, "new").ok);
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

        FileResult result{true, {}};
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
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QCOMPARE(contents(dir.filePath("x.b.csv")), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.b.csv"});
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
        QString error;
        QVERIFY(!readWholeFile(dir.filePath(name), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestIndexFile)
#include "tst_indexfile.moc"
