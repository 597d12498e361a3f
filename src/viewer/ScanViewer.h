#pragma once

#include "viewer/ScanCache.h"
#include "viewer/ScanImage.h"

#include <QObject>

#include <optional>

class Prompter;
class QPainter;
class QToolButton;
class QWidget;
class ScanTree;
class ScanView;

// The scan viewer: the scans panel (the scans tree with the zoom buttons below it), the scan
// view, the decoded scan with its pan and zoom, the mouse drag, and the viewer's keyboard
// commands taken from the index grid.
class ScanViewer : public QObject {
    Q_OBJECT
public:
    // The panel and the view are made as children of `parentWidget`, for the caller to place.
    ScanViewer(Prompter &prompter, QWidget *parentWidget);

    QWidget *panel() const { return m_panel; }
    ScanView *view() const { return m_view; }
    ScanTree *tree() const { return m_tree; }
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }

    const ScanImage &scan() const { return m_scan; }
    // The scans decoded and held, the one shown and its neighbours in the tree.
    const ScanCache &scans() const { return m_scans; }
    // Image pixels from the scan's top-left corner to the view's.
    double panX() const { return m_panX; }
    double panY() const { return m_panY; }
    void setPan(double x, double y);
    // Image pixels per view pixel.
    double zoomFactor() const { return m_zoomFactor; }
    bool isDragging() const { return m_dragActive; }
    // An Alt+arrow moved the scan: the grid keeps its current cell until a key is released.
    bool keyPanActive() const { return m_keyPanActive; }
    // The selected entry of the scans tree, as new rows record it.
    std::optional<QString> selectedScanName() const;

    // "Otwórz folder ze zdjęciami": the folder dialog, then the tree shows the folder and the
    // panel is shown.
    void openScansFolder();
    void ZoomIn();
    void ZoomOut();
    // Keeps the pan inside the scan and repaints the view at once.
    void DrawView();
    void ClampPan();

    // Keys pressed and released on the index grid or its editor. No command consumes its key.
    void gridKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void gridKeyUp();

signals:
    // A press on the view or a zoom button, which take no focus.
    void focuslessPress();
    // The tree shows another scans folder (absolute path).
    void scansFolderOpened(const QString &folder);

private:
    void buildPanel(QWidget *parentWidget);
    void showSelectedScan();
    void paintView(QPainter &painter);
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void endDrag();

    Prompter &m_prompter;
    QWidget *m_panel = nullptr;
    ScanTree *m_tree = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    ScanView *m_view = nullptr;

    ScanCache m_scans;
    ScanImage m_scan;
    double m_panX = 0.0;
    double m_panY = 0.0;
    double m_zoomFactor = 1.0;
    bool m_dragActive = false;
    qint32 m_dragLastX = 0;
    qint32 m_dragLastY = 0;
    bool m_keyPanActive = false;
};
