#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// Learns the names in a scans folder tree on a thread of its own: a tree of a million entries
// on a slow disk takes minutes to walk, which the window must not wait for. Only the folder
// asked for last is told of; an earlier walk is stopped and its names never come.
class ScanNamesReader : public QObject {
    Q_OBJECT
public:
    // Walks the folder for its names; runs off the GUI thread, stopping early once
    // `cancelled` is set.
    using Lister =
        std::function<QSet<QByteArray>(const QString &folder, const std::atomic<bool> &cancelled)>;

    explicit ScanNamesReader(QObject *parent = nullptr);
    // Stops the walk under way and waits for it.
    ~ScanNamesReader() override;
    ScanNamesReader(const ScanNamesReader &) = delete;
    ScanNamesReader &operator=(const ScanNamesReader &) = delete;

    // scanFolderNames unless set otherwise; for folders asked for from then on.
    void setLister(Lister lister) { m_lister = std::move(lister); }
    // Starts learning the folder's names; namesRead follows on this object's thread.
    void read(const QString &folder);
    // Stops the walk under way, if any: no names come from it.
    void stop();

signals:
    void namesRead(const QString &folder, const QSet<QByteArray> &names);

private:
    struct Walk {
        QString folder;
        std::atomic<bool> cancelled = false;
    };

    Lister m_lister;
    std::shared_ptr<Walk> m_current;
    QThreadPool m_walks;
};
