/*
 * Lists a folder on a pool thread and reports the names on the reader's own thread. The task and
 * the reader share a Walk, whose flag stop() sets to end the listing early.
 */
#include "checks/ScanNamesReader.h"

#include "checks/ScanFolderNames.h"

ScanNamesReader::ScanNamesReader(QObject *parent)
    : QObject(parent), m_lister([](const QString &folder, const std::atomic<bool> &cancelled) {
          return scanFolderNames(folder, &cancelled);
      })
{
}

ScanNamesReader::~ScanNamesReader()
{
    stop();
    // The tasks use this object, so they must end before it is gone.
    m_walks.waitForDone();
}

void ScanNamesReader::stop()
{
    if (m_current)
        m_current->cancelled = true;
    m_current.reset();
}

void ScanNamesReader::read(const QString &folder)
{
    stop();
    auto walk = std::make_shared<Walk>();
    walk->folder = folder;
    m_current = walk;
    m_walks.start([this, walk, lister = m_lister] {
        QSet<QByteArray> names = lister(walk->folder, walk->cancelled);
        if (walk->cancelled)
            return;
        // Told on the reader's own thread, where a later folder may have replaced this one.
        QMetaObject::invokeMethod(
            this,
            [this, walk, names = std::move(names)] {
                // The walk may have been stopped after its result was queued; it is then no longer
                // m_current.
                if (walk != m_current)
                    return;
                m_current.reset();
                emit namesRead(walk->folder, names);
            },
            Qt::QueuedConnection);
    });
}
