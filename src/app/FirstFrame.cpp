#include "app/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the whole application, since the window's native handle may not exist yet.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWidget &window, std::function<void()> work)
        : QObject(&window), m_window(window), m_work(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle() &&
            m_window.windowHandle()->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the window handles this expose, and so draws itself, first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_work();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget &m_window;
    std::function<void()> m_work;
};

} // namespace

void afterFirstFrame(QWidget &window, std::function<void()> work)
{
    new FirstFrameWatch(window, std::move(work));
}
