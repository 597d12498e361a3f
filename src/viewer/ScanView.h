#pragma once

#include "viewer/FrameRenderer.h"
#include "viewer/Viewport.h"

#include <QImage>
#include <QWidget>

class ScanImage;

// The scan view: a drawing area that takes no focus and hands its paint and mouse
// events to the scan viewer, which keeps the pan and zoom.
class ScanView : public QWidget {
    Q_OBJECT
public:
    explicit ScanView(QWidget *parent = nullptr);

    // Draws the source rectangle of the scan turned clockwise by the quarter turns (turned
    // image pixels, may reach past the image) scaled onto the whole view, straight from the
    // scan's rows or its averaged copies, through the look if one is given; background where
    // no image is.
    void drawScan(QPainter &painter, const ScanImage &scan, const QRect &source,
                  int quarterTurns = 0, const PixelLook *look = nullptr);

signals:
    void painting(QPainter &painter);
    // Any button, view coordinates.
    void mouseDown(int x, int y, Qt::KeyboardModifiers modifiers);
    void mouseMove(int x, int y, Qt::KeyboardModifiers modifiers);
    // Wheel turns in eighths of a degree, or pixels where the device gives them.
    void wheelTurned(QPoint angleDelta, QPoint pixelDelta, QPointF at,
                     Qt::KeyboardModifiers modifiers);
    void mouseUp();
    void mouseEnter();
    void mouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool drawIntoWindow(QPainter &painter, const FrameSource &from,
                        const Viewport::VisiblePart &part);

    QImage m_frame; // the scaled part of the scan, reused while the view keeps its size
};
