#include "viewer/ScanView.h"

#include "viewer/ScanImage.h"
#include "viewer/Viewport.h"

#include <QMouseEvent>
#include <QPainter>

ScanView::ScanView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Every paint covers the whole view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScanView::drawScan(QPainter &painter, const ScanImage &scan, const QRect &source)
{
    // A view of the scan's own rows: nothing is copied, whatever the scan's size.
    const QImage rows(scan.rows(), int(scan.width()), int(scan.height()), scan.bytesPerLine(),
                      QImage::Format_BGR888);
    const std::optional<Viewport::VisiblePart> part =
        Viewport::visiblePart(source, rows.size(), size());
    if (!part || part->source != source)
        painter.fillRect(rect(), palette().window());
    if (part)
        painter.drawImage(part->target, rows, part->source);
}

void ScanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit painting(painter);
}

void ScanView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y());
}

void ScanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseMove(at.x(), at.y());
    // While a button is held the view keeps getting the moves and Qt holds back its leave
    // event until the release; the pointer has left all the same.
    if (!rect().contains(at))
        emit mouseLeave();
}

void ScanView::mouseReleaseEvent(QMouseEvent *)
{
    emit mouseUp();
}

void ScanView::enterEvent(QEnterEvent *)
{
    emit mouseEnter();
}

void ScanView::leaveEvent(QEvent *)
{
    emit mouseLeave();
}
