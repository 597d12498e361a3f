#pragma once

#include <QImage>
#include <QWidget>

class ScanImage;

// The scan view: a drawing area that takes no focus and hands its paint and mouse
// events to the scan viewer, which keeps the pan and zoom.
class ScanView : public QWidget {
    Q_OBJECT
public:
    explicit ScanView(QWidget *parent = nullptr);

    // Draws the source rectangle of the scan (image pixels, may reach past the image) scaled
    // onto the whole view, straight from the scan's rows; background where no image is.
    void drawScan(QPainter &painter, const ScanImage &scan, const QRect &source);

signals:
    void painting(QPainter &painter);
    // Any button, view coordinates.
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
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

private:
    QImage m_frame; // the scaled part of the scan, reused while the view keeps its size
};
