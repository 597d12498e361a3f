#pragma once

#include "viewer/FrameRenderer.h"
#include "viewer/ImageAdjustments.h"
#include "viewer/Ruler.h"
#include "viewer/ScanCache.h"
#include "viewer/ScanImage.h"
#include "viewer/ViewerKeys.h"
#include "viewer/Viewport.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QThreadPool>

#include <QObject>

#include <optional>

class ImageFixStrip;
class Prompter;
class QAction;
class QHBoxLayout;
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
    // Scans not held are decoded by `decoder` on the cache's worker.
    ScanViewer(Prompter &prompter, QWidget *parentWidget,
               ScanCache::Decoder decoder = ScanCache::decodeFile);

    QWidget *panel() const { return m_panel; }
    ScanView *view() const { return m_view; }
    ScanTree *tree() const { return m_tree; }
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }

    // The scan shown: null while a scan not held is decoded, then possibly its reduced first
    // frame until the full one comes.
    const ScanImage &scan() const { return m_scan; }
    // The scan selected is being decoded for showing, its first frame possibly shown.
    bool awaitsScan() const { return !m_awaitedScan.isEmpty(); }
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
    // Shows the folder in the tree and the panel, as if chosen in that dialog.
    void showScansFolder(const QString &folder);
    void ZoomIn();
    void ZoomOut();
    // Keeps the pan inside the scan and repaints the view at once.
    void DrawView();
    void ClampPan();

    // Keys pressed and released on the index grid or its editor. No command consumes its key.
    void gridKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void gridKeyUp();

    // The reading aids (ScanViewerDisplay.cpp). A fit holds for every scan shown until a zoom
    // step or 1:1 is chosen; the turning and the ruler are kept per scan for the run; the
    // image fixes hold for the scans folder.
    Viewport::Fit fit() const { return m_fit; }
    // The fit, or without one the zoom, as the indexer left them in an earlier run.
    void restoreZoom(Viewport::Fit fit, double zoom);
    int quarterTurns() const;
    Ruler ruler() const;
    const ImageAdjustments &adjustments() const { return m_adjustments; }
    void setAdjustments(const ImageAdjustments &adjustments);
    void runCommand(ViewerCommand command);

    // Row anchors (ScanViewerLines.cpp). Scan paths there are relative to the scans folder.
    // The shown scan; empty while none is shown.
    QString shownScanRelativePath() const;
    // The line being read on the shown scan: the ruler's band, shown; without the ruler the
    // view's centre line, a twelfth of the view high, not shown. None without a shown scan.
    std::optional<Ruler> readingLine() const;
    // The shown ruler goes down by `distance` image pixels and stays in sight; painted later.
    void advanceRuler(double distance);
    // Shows the scan with its ruler on the band, the view scrolled so that the band is in
    // sight, at the zoom the user has. A scan the tree has not listed yet is shown so once its
    // entries come. False when the scans folder has no such file.
    bool showLine(const QString &scan, double top, double height);
    // One for each of viewerKeys(), in its order, for the menu; their keys work anywhere in
    // the main window.
    const QList<QAction *> &viewerActions() const { return m_actions; }

signals:
    // A press on the view or a zoom button, which take no focus.
    void focuslessPress();
    // The tree shows another scans folder (absolute path).
    void scansFolderOpened(const QString &folder);

private:
    void buildPanel(QWidget *parentWidget);
    void showSelectedScan();
    void decodeInBackground(const QString &path);
    int firstFrameReduction() const;
    void showFirstFrame(const QString &path, const ScanImage &frame);
    void showDecoded(const QString &path);
    void fullScanShown();
    void paintView(QPainter &painter);
    void mouseDown(int x, int y, Qt::KeyboardModifiers modifiers);
    void mouseMove(int x, int y);
    void endDrag();

    QHBoxLayout *buildFitButtons(QWidget *strip);
    void connectReadingAids();
    QSize turnedScanSize() const;
    void scanShown(const QString &path);
    void setZoomStep(double zoom);
    void zoomAbout(QPointF at, double zoom);
    void fitTo(Viewport::Fit fit);
    void wheelTurned(QPoint angleDelta, QPoint pixelDelta, QPointF at,
                     Qt::KeyboardModifiers modifiers);
    void turn(int quarterTurns);
    void startRuler(int y);
    void dragRuler(int y);
    void stepRuler(int direction);
    void toggleRuler();
    void paintRuler(QPainter &painter);
    void syncActions();
    void tellIfDecoderMissing();
    void showPendingLine();

    Prompter &m_prompter;
    QWidget *m_panel = nullptr;
    ScanTree *m_tree = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    ScanView *m_view = nullptr;

    ScanCache m_scans;
    ScanImage m_scan;
    QString m_awaitedScan;     // decoded for showing off the window's thread; empty if none
    QThreadPool m_firstFrames; // decodes the reduced first frame of the scan awaited
    double m_panX = 0.0;
    double m_panY = 0.0;
    double m_zoomFactor = 1.0;
    bool m_dragActive = false;
    qint32 m_dragLastX = 0;
    qint32 m_dragLastY = 0;
    bool m_keyPanActive = false;
    bool m_toldDecoderMissing = false;

    ImageFixStrip *m_fixes = nullptr;
    QList<QAction *> m_actions;
    Viewport::Fit m_fit = Viewport::Fit::None;
    QString m_shownPath;
    QHash<QString, ScanPlacement> m_placements;
    ImageAdjustments m_adjustments;
    std::optional<PixelLook> m_look;       // none while the scan is shown as it is
    std::optional<double> m_rulerDragFrom; // the image row where a Shift+drag began
    int m_wheelZoomRest = 0;               // eighths of a degree short of a notch
    QThreadPool m_averaging;               // makes the shown scan's averaged copies
    // A row's line to be brought into sight once its scan is shown.
    struct PendingLine {
        QString scan; // relative
        double top;
        double height;
    };
    std::optional<PendingLine> m_pendingLine;
};
