#pragma once

#include <QObject>

class IndexLifecycle;
class Prompter;
class QWidget;
class ScanViewer;

// Files and folders dropped on the window: a folder becomes the scans folder, a file is
// opened as an index, each as its menu command would, questions included.
class WindowDrops : public QObject {
    Q_OBJECT
public:
    WindowDrops(QWidget &window, ScanViewer &viewer, IndexLifecycle &lifecycle, Prompter &prompter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScanViewer &m_viewer;
    IndexLifecycle &m_lifecycle;
    Prompter &m_prompter;
};
