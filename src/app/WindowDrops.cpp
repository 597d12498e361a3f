/*
 * Accepts drags that carry local files or folders and opens them after the drop. The filter sits
 * on the window and handles the enter, move and drop events alike, but only the drop queues any
 * work. Everything else goes on to the default handling.
 */
#include "app/WindowDrops.h"

#include "app/CommandGuard.h"
#include "app/StartArguments.h"
#include "files/IndexLifecycle.h"
#include "viewer/ScanViewer.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// URLs that are not local files, such as web links, are skipped, so a drag made only of those
// gives an empty list and is not accepted here.
QStringList localPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

WindowDrops::WindowDrops(QWidget &window, ScanViewer &viewer, IndexLifecycle &lifecycle,
                         Prompter &prompter)
    : QObject(&window), m_viewer(viewer), m_lifecycle(lifecycle), m_prompter(prompter)
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool WindowDrops::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves all three
    // types.
    auto *drop = static_cast<QDropEvent *>(event);
    const QStringList paths = localPaths(drop->mimeData());
    if (paths.isEmpty())
        return QObject::eventFilter(watched, event);
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // The same sorting as on the command line: a folder for the scans, a file to open.
        // Opened once the drop is over, so that the file manager is not kept waiting by the
        // questions.
        const StartArguments dropped = readStartArguments(paths);
        // The sorted paths are captured by value because the drop event is gone when the queued
        // call runs. With this object as the context, Qt discards the call if the object is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, dropped] {
                runGuarded(m_prompter, [&] {
                    if (!dropped.scansFolder.isEmpty())
                        m_viewer.showScansFolder(dropped.scansFolder);
                    if (!dropped.indexFile.isEmpty())
                        m_lifecycle.openIndexFile(dropped.indexFile);
                });
            },
            Qt::QueuedConnection);
    }
    return true;
}
